// The Environment of the machine the program runs on, found through Qt.
#pragma once

#include "support/environment.h"

namespace rova::platform {

// An Environment of the real system: the documents folder, the program's folder (from the running
// QCoreApplication when there is one), the settings stores (the registry on Windows, where the two
// files stay empty; the XDG files elsewhere) and the system clock. The data folder and the install
// type are left for the first-run configuration.
Environment systemEnvironment();

} // namespace rova::platform
