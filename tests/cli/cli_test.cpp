/*
 * Runs the whole command line in process through runCli, which fixes today's date, and checks the
 * exit status, standard output and standard error of each command. Status 0 is success with
 * results on standard output. Status 2 is a malformed command line, with the usage text on
 * standard error. Status 1 is input that parses but cannot be used or solved. A solved term prints
 * as one number on a line, with two decimals except for a rate. amortize prints a delimited table
 * with CR LF line ends.
 */
#include "cli/cli.h"
#include "cli_run.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

using namespace std::chrono;

using rova::test::CliRun;
using rova::test::runCli;

// A substring check, used where a message holds more text around the part tested.
bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(Cli, UsageErrorsExitWithTwo) {
    // No arguments at all and an unknown command both count as usage errors.
    for (const auto& args : {std::vector<std::string>{}, std::vector<std::string>{"frobnicate"}}) {
        const CliRun r = runCli(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("Usage: tallyrate-cli"), std::string::npos);
        EXPECT_TRUE(r.out.empty());
    }
}

TEST(Cli, HelpGoesToStandardOutput) {
    // Help that was asked for goes to standard output with status 0, unlike the usage printed
    // after an error.
    const CliRun r = runCli({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("Usage: tallyrate-cli"), std::string::npos);
}

TEST(Cli, VersionIsTheProjectsOwn) {
    const CliRun r = runCli({"--version"});
    EXPECT_EQ(r.status, 0);
    // TALLYRATE_VERSION is a build definition, so this expectation follows the project version
    // without edits here.
    EXPECT_EQ(r.out, std::string("tallyrate-cli (Tallyrate Rova) ") + TALLYRATE_VERSION + "\n");
    EXPECT_TRUE(r.err.empty());
}

TEST(Cli, CommandHelp) {
    const struct {
        std::vector<std::string> args;
        const char* usage;
    } cases[] = {
        {{"help", "solve"}, "Usage: tallyrate-cli solve <unknown> [options]"},
        {{"solve", "--help"}, "Usage: tallyrate-cli solve <unknown> [options]"},
        {{"amortize", "-h"}, "Usage: tallyrate-cli amortize [options]"},
        {{"help"}, "Usage: tallyrate-cli <command> [options]"},
        {{"help", "export"}, "Usage: tallyrate-cli export --fields CAPTIONS --out FILE [options]"},
        {{"import", "--help"}, "Usage: tallyrate-cli import FILE --fields ASSIGNMENTS [options]"},
        {{"help", "show"}, "Usage: tallyrate-cli show NAME [--data DIR]"},
    };
    // Every way of asking for help, whether "help COMMAND", --help or -h after the command, prints
    // that command's usage as its first line and exits 0.
    for (const auto& c : cases) {
        const CliRun r = runCli(c.args);
        EXPECT_EQ(r.status, 0) << c.usage;
        EXPECT_TRUE(r.out.starts_with(c.usage)) << r.out;
        EXPECT_TRUE(r.err.empty());
    }
    // The amortize help also explains that 2/month payments are undated.
    EXPECT_TRUE(contains(runCli({"amortize", "--help"}).out, "2/month payments are undated"));
}

// An option takes its value either as the next argument or after '=', and only the solved term is
// printed.
TEST(Cli, SolvesEachTerm) {
    const struct {
        std::vector<std::string> args;
        const char* out;
    } cases[] = {
        {{"solve", "payment", "--price", "250000", "--down", "50000", "--rate", "6", "--length", "30"},
         "1199.10\n"},
        {{"solve", "payment", "--price=200000", "--rate=6", "--length=25", "--convention=CAN"}, "1279.61\n"},
        {{"solve", "payment", "--price", "200000", "--rate", "6", "--length", "30", "--tax", "1200", "--ins",
          "600"},
         "1349.10\n"},
        {{"solve", "payment", "--price", "100000", "--rate", "6", "--interest-only", "--balloon", "5000"},
         "500.00\n"},
        {{"solve", "payment", "--price", "12000", "--rate", "0", "--length", "12", "--length-unit", "months"},
         "1000.00\n"},
        {{"solve", "rate", "--price", "200000", "--payment", "1199.10", "--length", "360", "--length-unit",
          "months"},
         "6\n"},
        {{"solve", "length", "--price", "200000", "--rate", "6", "--payment", "1199.10", "--length-unit",
          "months"},
         "360.00\n"},
        {{"solve", "length", "--price", "200000", "--rate", "6", "--payment", "1199.10"}, "30.00\n"},
        {{"solve", "price", "--down", "20", "--down-unit", "%", "--rate", "6", "--payment", "800",
          "--interest-only"},
         "200000.00\n"},
        {{"solve", "down", "--price", "200000", "--down-unit", "%", "--rate", "6", "--payment", "800",
          "--interest-only"},
         "20.00\n"},
        {{"solve", "balloon", "--price", "100000", "--rate", "6", "--length", "1", "--payment", "5000"},
         "44489.97\n"},
        {{"solve", "payment", "--price", "1000", "--rate", "12", "--length", "2", "--frequency", "quarterly"},
         "142.46\n"},
    };
    // Worked checks: 250000 less 50000 down at 6 % over 30 years leaves 200000, at 1199.10 a
    // month. Adding 1200 tax and 600 insurance a year adds 150, giving 1349.10. Interest-only on
    // 100000 at 6 % is 100000 × 0.005 = 500. Paying 1000 at 12 % quarterly for 2 years is 8
    // payments at 3 %, and 30 / (1 − 1.03^-8) = 142.46.
    for (const auto& c : cases) {
        // Without --length-unit a solved length is in years (30.00), and with months it is 360.00.
        // An interest-only 800 at 6 % covers a 160000 loan: 20 % down gives a price of 200000, and
        // a 200000 price gives 20 % down.
        const CliRun r = runCli(c.args);
        EXPECT_EQ(r.status, 0) << c.out << r.err;
        EXPECT_EQ(r.out, c.out);
        EXPECT_TRUE(r.err.empty()) << r.err;
    }
}

TEST(Cli, FieldsAfterTheSolve) {
    // The loan amount follows price and a percentage down as the window keeps it.
    const CliRun r = runCli({"solve", "payment", "--price", "250000", "--down", "20", "--down-unit", "%",
                             "--rate", "6.0", "--length", "30", "--fields"});
    // Prin is 250000 less 20 %, which is 200000. Balloon prints empty because none was given.
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "Price=250000.00\nDown=20.00\nPrin=200000.00\nAPR=6\nLength=30.00\nPmt=1199.10\nBalloon=\n");
}

TEST(Cli, RefusedFieldsAndUnsolvableTermsExitWithOne) {
    // Both refused fields are reported, tax before price although price comes first on the command
    // line, so the order of messages is fixed by the fields and not by the arguments.
    CliRun r = runCli({"solve", "payment", "--price", "-5", "--tax", "-1", "--length", "30"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.empty());
    EXPECT_EQ(r.err, "Tax cannot be negative.\nPrice must be greater than 0.\n");

    // 900 a month cannot cover the first month's interest, 200000 × 6 % / 12 = 1000, so no length
    // exists.
    r = runCli({"solve", "length", "--price", "200000", "--rate", "6", "--payment", "900"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.empty());
    EXPECT_EQ(r.err, "The payment is too small to repay this loan.\n");

    // The rate range is also checked for amortize, before any table is built.
    r = runCli({"amortize", "--price", "200000", "--rate", "101", "--length", "30", "--payment", "1000"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.empty());
    EXPECT_EQ(r.err, "Yearly interest rate (APR) must be from 0 to 100.\n");
}

TEST(Cli, BadCommandLinesExitWithTwo) {
    const struct {
        std::vector<std::string> args;
        const char* problem;
    } cases[] = {
        {{"solve"}, "which term to solve is missing"},
        {{"solve", "interest"}, "'interest' is not one of payment"},
        {{"solve", "payment", "rate"}, "only one term"},
        {{"solve", "payment", "--colour", "red"}, "unknown option '--colour'"},
        {{"solve", "payment", "--start", "07/14/2010"}, "unknown option '--start'"},
        {{"solve", "payment", "--frequency", "fortnightly"}, "'fortnightly' is not one of 2/month"},
        {{"solve", "payment", "--down-unit=EUR"}, "'EUR' is not one of $, %"},
        {{"solve", "payment", "--convention", "us"}, "'us' is not one of CAN, US"},
        {{"solve", "payment", "--length-unit", "days"}, "is not one of months, weeks, years"},
        {{"solve", "payment", "--tax-unit", "pct"}, "'pct' is not one of $, %"},
        {{"solve", "payment", "--price"}, "option '--price' needs a value"},
        {{"solve", "payment", "--fields=yes"}, "option '--fields' takes no value"},
        {{"solve", "length", "--interest-only"}, "an interest-only loan has no length"},
        {{"amortize", "--fields"}, "unknown option '--fields'"},
        {{"amortize", "extra"}, "unexpected argument 'extra'"},
        {{"amortize", "--start", "13/01/2010"}, "not a date of the form mm/dd/yyyy"},
        {{"amortize", "--start", "02/30/2010"}, "not a date"},
        {{"amortize", "--start", "7/4/10"}, "not a date"},
        {{"amortize", "--date-style", "YY.M"}, "'YY.M' is not one of M.YY, M.D.YY, D.M.YY"},
        {{"amortize", "--columns", "Prin,Int,Tot Prin"}, "four columns are needed, not 3"},
        {{"amortize", "--columns", "Prin,Int,Tot Prin,Tot Int,Int"}, "four columns are needed, not more"},
        {{"amortize", "--columns", "Prin,Int,Balance,Tot Int"}, "'Balance' is not one of Prin, Int"},
        {{"help", "frobnicate"}, "unknown command 'frobnicate'"},
        {{"export", "--fields", "Name,Price", "--out", "-"}, "'Price' is not a field caption"},
        {{"export", "--fields", "name", "--out", "-"}, "'name' is not a field caption"},
        {{"export", "--fields", "20", "--out", "-"}, "'20' is not a field caption"},
        {{"export", "--fields", "Name", "--header"}, "unknown option '--header'"},
        {{"export", "--fields", "Name", "--out"}, "option '--out' needs a value"},
        {{"export", "extra"}, "unexpected argument 'extra'"},
        {{"import", "--fields", "Name"}, "the file to import is missing"},
        {{"import", "a.csv", "b.csv"}, "unexpected argument 'b.csv'"},
        {{"import", "a.csv", "--fields", "Name,Ignore"}, "'Ignore' is not a field caption"},
        {{"import", "a.csv", "--fields", "Name", "--delimiter", ";"}, "the delimiter is 'comma' or 'tab'"},
        {{"import", "a.csv", "--header=yes"}, "option '--header' takes no value"},
        {{"show"}, "the record's NAME is missing"},
        {{"show", "a", "b"}, "unexpected argument 'b'"},
        {{"show", "a", "--out", "x"}, "unknown option '--out'"},
    };
    // Every bad line also repeats the usage text. --start is unknown to solve but valid for
    // amortize, and --fields is the other way round. Both "02/30/2010", which is not a real day,
    // and "7/4/10" are refused as not dates.
    for (const auto& c : cases) {
        const CliRun r = runCli(c.args);
        EXPECT_EQ(r.status, 2) << c.problem;
        EXPECT_TRUE(r.out.empty()) << c.problem;
        EXPECT_TRUE(contains(r.err, c.problem)) << r.err;
        EXPECT_TRUE(contains(r.err, "Usage: tallyrate-cli")) << r.err;
    }
}

TEST(Cli, AmortizeWritesTheTableAsTheExportDoes) {
    // Tab delimiter, chosen columns (blanks around the names ignored), a date style, and a start on the
    // 31st: every cell followed by the delimiter, CR LF line ends, the last payment's overshoot closed.
    // The heading cells are the grid's, their trailing blanks kept (two after the second value column).
    CliRun r = runCli({"amortize", "--price", "1000", "--rate", "12", "--length", "3", "--length-unit",
                       "months", "--payment", "340.02", "--delimiter", "tab", "--columns",
                       "Beg Bal, Int ,Prin,End Bal", "--date-style", "D.M.YY", "--start", "01/31/2011"});
    EXPECT_EQ(r.status, 0) << r.err;
    // Worked rows: 1 % a month on 1000 is 10.00 interest, so 340.02 pays 330.02 of principal and
    // leaves 669.98; the last principal of 336.65 against 336.66 leaves 0.01. A start on the 31st
    // gives 28.2.2011 in February and 31.3.2011 again in March, so the shortened day is not
    // carried on.
    EXPECT_EQ(r.out, "Pmt #\tD.M.YY \tBeg Bal \tInt  \tPrin \tEnd Bal \t\r\n"
                     "1\t31.1.2011\t1000.00\t10.00\t330.02\t669.98\t\r\n"
                     "2\t28.2.2011\t669.98\t6.70\t333.32\t336.66\t\r\n"
                     "3\t31.3.2011\t336.66\t3.37\t336.65\t0.01\t\r\n");

    // Defaults: comma, the four first columns, M.YY for monthly payments, today for the start date.
    r = runCli(
        {"amortize", "--price=12000", "--rate=0", "--length=2", "--length-unit=months", "--payment=6000"});
    // There is no --start, so the first date is the month of runCli's fixed day, 12.2026, and the
    // second rolls over into 1.2027.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Pmt #,M.YY ,Prin ,Int  ,Tot Prin ,Tot Int ,\r\n"
                     "1,12.2026,6000.00,0.00,6000.00,0.00,\r\n"
                     "2,1.2027,6000.00,0.00,12000.00,0.00,\r\n");

    // Weekly payments are undated unless a style is asked for, as in the window.
    r = runCli({"amortize", "--price", "5200", "--rate", "0", "--length", "2", "--length-unit", "weeks",
                "--payment", "2600", "--frequency", "weekly", "--start", "07/14/2010"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The date heading is a single blank, and each date cell is empty.
    EXPECT_EQ(r.out, "Pmt #, ,Prin ,Int  ,Tot Prin ,Tot Int ,\r\n"
                     "1,,2600.00,0.00,2600.00,0.00,\r\n"
                     "2,,2600.00,0.00,5200.00,0.00,\r\n");

    // Dated with their day on request; any text can be the delimiter.
    r = runCli({"amortize", "--price", "5200", "--rate", "0", "--length", "2", "--length-unit", "weeks",
                "--payment", "2600", "--frequency", "weekly", "--start", "07/14/2010", "--delimiter", "; ",
                "--date-style", "M.D.YY"});
    EXPECT_EQ(r.status, 0) << r.err;
    // Weekly dates begin one week after the start, 7.14 to 7.21, while the monthly table above
    // begins in the start month. The two-character delimiter follows every cell, the last one
    // included.
    EXPECT_EQ(r.out, "Pmt #; M.D.YY ; Prin ; Int  ; Tot Prin ; Tot Int ; \r\n"
                     "1; 7.21.2010; 2600.00; 0.00; 2600.00; 0.00; \r\n"
                     "2; 7.28.2010; 2600.00; 0.00; 5200.00; 0.00; \r\n");

    // An interest-only loan has the heading row alone.
    r = runCli({"amortize", "--price", "100000", "--rate", "6", "--payment", "500", "--interest-only"});
    EXPECT_EQ(r.status, 0) << r.err;
    // An interest-only loan has no length and so no rows, yet the heading row and status 0 remain.
    EXPECT_EQ(r.out, "Pmt #,M.YY ,Prin ,Int  ,Tot Prin ,Tot Int ,\r\n");
}

TEST(Cli, AmortizeFailureShowsTheStandardMessage) {
    const CliRun r = runCli({"amortize", "--price", "5200", "--rate", "5", "--length", "10", "--length-unit",
                             "weeks", "--payment", "600"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.empty());
    // Only the opening of the fixed failure message is compared.
    EXPECT_TRUE(r.err.starts_with("An error occurred while building amortization table (err_status = 9.2).\n"
                                  "\n"
                                  "ErrorCode = 94 (Invalid use of Null)\n"
                                  "\n"
                                  "If you continue to get this error,\n"))
        << r.err;
    // The failure text uses plain newlines, unlike the CR LF lines of a table.
    EXPECT_FALSE(contains(r.err, "\r"));
}

} // namespace
