// The program's own command line: --help and --version are answered on the terminal before the window
// system is touched, so that they work without a display.
#pragma once

#include <optional>

namespace rova::app {

// When the command line asks for the help or the version, prints it to standard output and returns the
// exit status; otherwise returns nothing and the program starts its window. An option the program does
// not know is reported on standard error with exit status 1.
std::optional<int> answerCommandLine(int argc, char* argv[]);

} // namespace rova::app
