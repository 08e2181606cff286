/*
 * Runs the command-line tool through runCli for the summary and amortize commands, with extra
 * payments, lump sums, points and closing costs, and compares the exit status, standard output and
 * error text with fixed strings. The shared loan option lists are joined with a command name and
 * extra options by plus. Multi-line output is split by lines so that single amortization rows can
 * be compared. Usage errors are expected to exit with 2 and a message that starts with the program
 * and command names. A value the engine refuses exits with 1 and prints only the engine's message.
 */
#include "cli/cli.h"
#include "cli_run.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono;

using rova::test::CliRun;
using rova::test::runCli;

// Takes a by value, so the caller's vector is left as it was. It returns a followed by b; for
// example, {"summary"} plus kPlainLoan gives the command name and then the eight loan arguments.
std::vector<std::string> plus(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Splits on '\n' only, so a row written with "\r\n" keeps its trailing '\r', which is why the
// expected rows below end in "\r". A last line without a newline is still returned, and empty text
// gives no lines.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// 250,000 with 25,000 down at 6.5 % over 30 years, PMI 1,125 a year, 1 point and 2,000 closing costs.
const std::vector<std::string> kPmiLoan = {"--price",  "250000", "--down",    "25000",   "--rate", "6.5",
                                           "--length", "30",     "--payment", "1515.90", "--pmi",  "1125",
                                           "--points", "1",      "--closing", "2000"};
// 200,000 at 6 % over 30 years.
const std::vector<std::string> kPlainLoan = {"--price",  "200000", "--rate",    "6",
                                             "--length", "30",     "--payment", "1199.10"};

TEST(SummaryCommand, PrintsTheFiguresInOrder) {
    // Each case fixes the whole output, so the order and formatting of the nine Name=value lines
    // are tested too. A loan without PMI still prints the PMI keys with empty values, and one
    // without fees prints AprWithFees equal to the rate, 6 for kPlainLoan.
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {"PMI loan with extras", plus(plus({"summary"}, kPmiLoan), {"--extra", "200@13", "--lump", "5:1000"}),
         "TotalPayments=545724.00\nTotalInterest=286974.00\nInterestSaved=90038.47\nPaymentsSaved=99\n"
         "AprWithFees=6.684\nPmiRequestPayment=57\nPmiAutoPayment=109\nPmiFinalPayment=181\nPmiPaid=10218."
         "75\n"},
        {"no PMI, no fees, no extras", plus({"summary"}, kPlainLoan),
         "TotalPayments=431676.00\nTotalInterest=231676.00\nInterestSaved=0.00\nPaymentsSaved=0\n"
         "AprWithFees=6\nPmiRequestPayment=\nPmiAutoPayment=\nPmiFinalPayment=\nPmiPaid=\n"},
        {"closing costs as a percentage, a recurring extra",
         plus(plus({"summary"}, kPlainLoan),
              {"--points", "1", "--closing=1", "--closing-unit=%", "--extra=100"}),
         "TotalPayments=431676.00\nTotalInterest=231676.00\nInterestSaved=49138.69\nPaymentsSaved=65\n"
         "AprWithFees=6.189\nPmiRequestPayment=\nPmiAutoPayment=\nPmiFinalPayment=\nPmiPaid=\n"},
    };
    for (const auto& c : cases) {
        // SCOPED_TRACE adds the case name to every failure reported inside this iteration.
        SCOPED_TRACE(c.name);
        const CliRun r = runCli(c.args);
        // Streaming r.err shows the tool's own message whenever the status is not 0.
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, "");
    }
    // An interest-only loan has no payments to discount: no APR with fees.
    const CliRun interestOnly = runCli({"summary", "--price", "100000", "--rate", "6", "--interest-only",
                                        "--payment", "500", "--points", "1"});
    EXPECT_EQ(interestOnly.status, 0);
    // Searching for the two adjacent lines checks that the APR value is empty and that the next
    // key follows directly, without fixing the other figures of this loan.
    EXPECT_NE(interestOnly.out.find("\nAprWithFees=\nPmiRequestPayment=\n"), std::string::npos)
        << interestOnly.out;
}

TEST(AmortizeCommand, ExtrasShortenTheTableAndReduceTheBalloon) {
    // 100,000 at 7 % over 7 years with a balloon of 60,000; 10,000 more with payment 12, 50 more from 24.
    const std::vector<std::string> loan = {
        "amortize", "--price", "100000",    "--rate",    "7",
        "--length", "7",       "--payment", "953.71",    "--balloon",
        "60000",    "--start", "3/31/2027", "--columns", "Prin,Int,Beg Bal,End Bal"};
    // The two runs differ only in the lump sum at payment 12 and the recurring 50 from payment 24
    // appended for extra.
    const CliRun plain = runCli(loan);
    const CliRun extra = runCli(plus(loan, {"--lump", "12:10000", "--extra", "50@24"}));
    ASSERT_EQ(plain.status, 0);
    ASSERT_EQ(extra.status, 0) << extra.err;
    const auto plainRows = lines(plain.out), extraRows = lines(extra.out);
    // Both tables have 85 lines: one heading and 84 payments, 7 years of 12. The row at index 84
    // starts with "84,".
    ASSERT_EQ(plainRows.size(), 85u);
    ASSERT_EQ(extraRows.size(), 85u);
    EXPECT_EQ(extraRows[1], plainRows[1]); // no extra yet
    // Payment 12 with and without the lump sum: interest is 558.86 in both, because the beginning
    // balance is the same. Principal grows by exactly 10000, from 394.85 to 10394.85, and the end
    // balance drops from 95410.08 to 85410.08.
    EXPECT_EQ(plainRows[12], "12,2.2028,394.85,558.86,95804.92,95410.08,\r");
    EXPECT_EQ(extraRows[12], "12,2.2028,10394.85,558.86,95804.92,85410.08,\r");
    // At the last payment the plain loan leaves 59999.70, about the 60000 balloon, while the
    // extras leave 41148.12, so less is due at the end.
    EXPECT_EQ(plainRows[84], "84,2.2034,600.21,353.50,60599.91,59999.70,\r");
    EXPECT_EQ(extraRows[84], "84,2.2034,759.25,244.46,41907.37,41148.12,\r");

    // Enough extra ends the table at the payment that repays the loan, that payment reduced.
    const CliRun repaid =
        runCli({"amortize", "--price", "100000", "--rate", "6", "--length", "1", "--payment", "8606.64",
                "--extra", "1000", "--lump", "3:5000", "--start", "1/15/2027"});
    ASSERT_EQ(repaid.status, 0) << repaid.err;
    const auto rows = lines(repaid.out);
    // 12 lines are the heading and payments 1 to 11, so with the extras this one-year loan is
    // repaid one payment early.
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows.back(), "11,11.2027,1679.40,8.40,100000.00,2754.20,\r");
}

// Each case expects status 2, nothing on standard output, and an error text starting with the
// given problem. Because the check is by prefix, a case such as '-5' may give only the start of
// the message.
TEST(ExtrasOptions, BadValuesAreUsageErrors) {
    const struct {
        std::vector<std::string> args;
        const char* problem;
    } cases[] = {
        {{"amortize", "--extra", "abc"},
         "option '--extra': 'abc' is not an amount with an optional first payment, such as 200 or 200@13"},
        {{"summary", "--extra=-5"}, "option '--extra': '-5' is not an amount with"},
        {{"amortize", "--extra", "200@0"},
         "option '--extra': '200@0': the first payment must be a payment number from 1 to 32767"},
        {{"summary", "--extra", "100", "--extra", "200"},
         "option '--extra': '200': only one recurring extra amount can be given"},
        {{"amortize", "--lump", "5"},
         "option '--lump': '5' is not a payment number and an amount, such as 12:1000"},
        {{"summary", "--lump", "0:100"},
         "option '--lump': '0:100': the payment number must be from 1 to 32767"},
        {{"amortize", "--lump", "5:lots"}, "option '--lump': '5:lots': 'lots' is not an amount"},
        {{"summary", "--lump"}, "option '--lump' needs a value"},
        {{"summary", "--closing-unit", "EUR"}, "option '--closing-unit': 'EUR' is not one of $, %"},
        {{"summary", "--start", "1/1/2027"}, "unknown option '--start'"},
        {{"summary", "now"}, "unexpected argument 'now'"},
        {{"solve", "payment", "--extra", "100"}, "unknown option '--extra'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.problem);
        const CliRun r = runCli(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        // c.args.front() is the command name, so the expected prefix reads, for example,
        // "tallyrate-cli summary: option '--lump' needs a value".
        EXPECT_TRUE(r.err.starts_with("tallyrate-cli " + c.args.front() + ": " + c.problem)) << r.err;
    }
    // A refused field: the engine's message, exit status 1.
    const CliRun refused = runCli({"summary", "--price", "200000", "--rate", "6", "--length", "30",
                                   "--payment", "1199.10", "--pmi", "-1"});
    // A well-formed option whose value the engine rejects is not a usage error. It exits with 1,
    // and the error text is exactly the engine's message plus a newline.
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "PMI cannot be negative.\n");
}

TEST(ExtrasOptions, HelpNamesThem) {
    // The three ways of asking for help on a command must each list the new options with their
    // value forms.
    for (const auto& args :
         {std::vector<std::string>{"help", "summary"}, std::vector<std::string>{"summary", "-h"},
          std::vector<std::string>{"amortize", "--help"}}) {
        const CliRun r = runCli(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(r.out.find("--extra AMOUNT[@FROM]") != std::string::npos);
        EXPECT_TRUE(r.out.find("--lump N:AMOUNT") != std::string::npos);
        EXPECT_TRUE(r.out.find("--points PERCENT") != std::string::npos);
    }
    EXPECT_TRUE(runCli({"summary", "--help"}).out.starts_with("Usage: tallyrate-cli summary [options]\n"));
    // The general help must list summary among the commands.
    EXPECT_TRUE(runCli({"--help"}).out.find("  summary  ") != std::string::npos);
}

} // namespace
