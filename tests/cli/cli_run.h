// Runs the command line as a user would, on a fixed day, and keeps what it said.
#pragma once

#include "cli/cli.h"

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

namespace rova::test {

struct CliRun {
    int status;
    std::string out, err;
};

inline CliRun runCli(std::vector<std::string> args) {
    using namespace std::chrono;
    std::ostringstream out, err;
    const int status = rova::cli::run(args, out, err, 2026y / December / 12d);
    return {status, out.str(), err.str()};
}

} // namespace rova::test
