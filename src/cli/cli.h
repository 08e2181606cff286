// tallyrate-cli: the engine from the command line.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace rova::cli {

// Runs one command line (without the program name) and returns the process exit status:
// 0 done, 1 the command failed (a message went to err), 2 a usage error.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace rova::cli
