// The program folder the handheld side works with: where the files shipped with the program lie (the
// empty loan and preferences files a first run copies, the INI file and graphics an installer may add,
// the handheld tools and packages).
#pragma once

#include "support/environment.h"

#include <filesystem>

namespace rova::handheld {

// The package's data folder of an installed program, relative to the folder of the program file.
inline constexpr const char* kPackageDataFolder = "../share/tallyrate";

// The folder of the program file (env.programFolder), with a trailing separator. A program installed
// where its own folder holds only programs (bin/ of a Unix installation) keeps those files in the
// package's data folder beside it, share/tallyrate: when the program's folder holds no loan file and
// that folder exists, it is the one returned. This is the one place that choice is made.
std::filesystem::path applicationFolder(const Environment& env);

} // namespace rova::handheld
