#include "cli/cli.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

struct CliRun {
    int status;
    std::string out, err;
};

CliRun runCli(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int status = rova::cli::run(args, out, err);
    return {status, out.str(), err.str()};
}

TEST(Cli, UsageErrorsExitWithTwo) {
    for (const auto& args : {std::vector<std::string>{}, std::vector<std::string>{"frobnicate"}}) {
        const CliRun r = runCli(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("Usage: tallyrate-cli"), std::string::npos);
        EXPECT_TRUE(r.out.empty());
    }
}

TEST(Cli, HelpGoesToStandardOutput) {
    const CliRun r = runCli({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("Usage: tallyrate-cli"), std::string::npos);
}

} // namespace
