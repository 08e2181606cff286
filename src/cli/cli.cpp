#include "cli.h"

#include <ostream>

namespace rova::cli {

namespace {

constexpr const char* kUsage = "Usage: tallyrate-cli <command> [options]\n"
                               "\n"
                               "Tallyrate Rova loan calculator from the command line.\n"
                               "\n"
                               "Commands:\n"
                               "  help        Show this text\n"
                               "\n"
                               "Run 'tallyrate-cli <command> --help' for a command's options.\n";

} // namespace

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        err << kUsage;
        return 2;
    }
    const std::string& command = args.front();
    if (command == "--help" || command == "-h" || command == "help") {
        out << kUsage;
        return 0;
    }
    err << "tallyrate-cli: unknown command '" << command << "'\n\n" << kUsage;
    return 2;
}

} // namespace rova::cli
