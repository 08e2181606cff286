// tallyrate-cli: the engine from the command line.
#pragma once

#include <chrono>
#include <iosfwd>
#include <string>
#include <vector>

namespace rova::cli {

// Runs one command line (without the program name) and returns the process exit status:
// 0 done, 1 the command failed (a message went to err), 2 a usage error.
// `today` stands in for a schedule's missing start date.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        std::chrono::year_month_day today);

// The same with today's date from the machine's clock.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace rova::cli
