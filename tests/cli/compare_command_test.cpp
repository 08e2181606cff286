/*
 * Builds a data folder of loan records and runs the compare command in process. It checks the
 * side-by-side table, its break-even line, agreement with the summary command, and the refusals.
 * DataFolder writes both files for each test inside a TempDir, and compare calls compareCommand
 * and returns its status and both outputs. Records are found by name without regard to case. A
 * record that fails to read shows its message in the output.
 */
#include "cli/cli.h"
#include "cli/compare_command.h"
#include "common/temp_dir.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

using rova::test::TempDir;
using rova::test::writeFile;

// A loan record line: the catalogue fields from Name on, the rest empty.
std::string loanLine(const std::string& status, const std::string& key, std::vector<std::string> fields) {
    // Pads to 22 catalogue fields, so callers list fields only up to the last one they set; each
    // field is written quoted.
    fields.resize(22);
    // The leading hex value and the status word go in unquoted, ahead of the quoted key.
    std::string line = "0x00000000," + status + ",\"" + key + "\"";
    for (const std::string& f : fields)
        line += ",\"" + f + "\"";
    return line + "\r\n";
}

// Two offers on a house of 200,000 with 20 % down: Smith pays 1 point and 3,000 closing costs for 6 %,
// Jones pays neither for 6.75 %; both with 2,400 tax and 1,200 insurance a year, two months of tax
// collected at closing. Smith costs 4,600 more up front and 78.48 less a month. Lee puts 5 % down and
// pays PMI of 0.5 % of the loan a year.
struct DataFolder {
    TempDir dir;
    DataFolder() {
        const auto offer = [](const std::string& key, const std::string& name, const std::string& rate,
                              const std::string& payment, const std::string& closing,
                              const std::string& points) {
            // Fields in order: name, price, down and its unit, loan amount, rate, length and its
            // unit, payment and frequency, then closing costs and unit, tax, insurance, points,
            // convention and one last field.
            return loanLine("0x0008", key,
                            {name,      "200000", "20",        "(%)",  "160000", rate,    "30",
                             "(years)", payment,  "(monthly)", "",     "",       closing, "($)",
                             "2400",    "1200",   "",          points, "US",     ""});
        };
        // Six records: three full offers, Lee with its last field set, Broken with a price of 0,
        // and Adams, whose status 0x0002 differs from the others' 0x0008 and which the refusal
        // test expects not to be found.
        writeFile(
            dir / "TallyrateDB.cdb",
            "#CDBID: CASL\r\n#MAJREV: 2\r\n#MINREV: 0\r\n#FLDCNT: 23\r\n#RECCNT: 6\r\n#SYNCMODE: MERGE\r\n" +
                offer("smith", "Smith", "6", "1259.28", "3000", "1") +
                offer("jones", "Jones", "6.75", "1337.76", "", "") +
                offer("\x80uro", "\x80uro", "6", "1259.28", "3000", "1") +
                loanLine("0x0008", "lee",
                         {"Lee", "200000", "5", "(%)", "", "6", "30", "(years)", "1218.31", "(monthly)",
                          "",    "",       "",  "($)", "", "",  "",   "",        "US",      "%0.5"}) +
                loanLine("0x0008", "broken", {"Broken", "0"}) +
                loanLine("0x0002", "adams", {"Adams", "100000"}));
        // An escrow_tax of 2 gives the two months of tax counted at closing: 2 × 2400 / 12 = 400.
        writeFile(
            dir / "TallyratePrefs.cdb",
            "#CDBID: CASL\r\n#MAJREV: 2\r\n#MINREV: 0\r\n#FLDCNT: 7\r\n#RECCNT: 1\r\n#SYNCMODE: MERGE\r\n"
            "0x00B20002,0x0000,\"escrow_tax\",\"2\",\"\",\"\",0,0,0\r\n");
    }
    std::string path() const { return dir.path().string(); }
};

struct CmdRun {
    int status;
    std::string out, err;
};

CmdRun compare(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int status = rova::cli::compareCommand(args, out, err, {});
    return {status, out.str(), err.str()};
}

TEST(CliCompare, TwoOffersSideBySideWithTheirBreakEven) {
    DataFolder data;
    // JONES finds the record keyed jones and named Jones, so the lookup ignores case.
    const CmdRun r = compare({"smith", "JONES", "--data", data.path()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
              "                         Smith        Jones\n"
              "Loan Amount:         160000.00    160000.00\n"
              "Rate (APR) %:                6         6.75\n"
              "Length:            30.00 years  30.00 years\n"
              "Payments:          360 monthly  360 monthly\n"
              "P & I:                  959.28      1037.76\n"
              "Payment (PITI):        1259.28      1337.76\n"
              "Total Payments:      453340.80    481593.60\n"
              "Total Interest:      185340.80    213593.60\n"
              "Closing Estimate:     45000.00     40400.00\n"
              "APR with Fees %:         6.274         6.75\n"
              "PMI Ends:                    -            -\n"
              "\n"
              "Break-even: after payment 59, Smith (higher up-front cost) has cost less than Jones.\n");
}

// The figures a saved scenario shows in the comparison are those `summary` prints for the same loan.
TEST(CliCompare, AgreesWithTheSummaryOfTheSameLoans) {
    DataFolder data;
    const CmdRun r = compare({"lee", "smith", "--data", data.path()});
    ASSERT_EQ(r.status, 0) << r.err;
    // Cuts one labelled line out of the table, or gives empty text when the label is missing, so
    // the comparison below fails visibly.
    const auto row = [&](const std::string& label) {
        const std::size_t at = r.out.find(label);
        return at == std::string::npos ? std::string() : r.out.substr(at, r.out.find('\n', at) - at);
    };
    const auto summary = [](std::vector<std::string> args) {
        args.insert(args.begin(), "summary");
        std::ostringstream out, err;
        EXPECT_EQ(rova::cli::run(args, out, err), 0) << err.str();
        return out.str();
    };
    const std::string lee =
        summary({"--price", "200000", "--down", "5", "--down-unit", "%", "--rate", "6", "--length", "30",
                 "--payment", "1218.31", "--pmi", "0.5", "--pmi-unit", "%"});
    const std::string smith =
        summary({"--price", "200000",   "--down",   "20",        "--down-unit", "%",     "--rate",
                 "6",       "--length", "30",       "--payment", "1259.28",     "--tax", "2400",
                 "--ins",   "1200",     "--points", "1",         "--closing",   "3000"});
    // Lee's total is 1218.31 × 360 = 438591.60, the figure the comparison prints in Lee's column.
    EXPECT_NE(lee.find("TotalPayments=438591.60\nTotalInterest=220090.40\n"), std::string::npos) << lee;
    EXPECT_NE(lee.find("AprWithFees=6\n"), std::string::npos) << lee;
    EXPECT_NE(lee.find("PmiAutoPayment=129\nPmiFinalPayment=181\n"), std::string::npos) << lee;
    EXPECT_NE(smith.find("AprWithFees=6.274\n"), std::string::npos) << smith;
    EXPECT_EQ(row("Total Payments:"), "Total Payments:      438591.60    453340.80");
    EXPECT_EQ(row("Total Interest:"), "Total Interest:      220090.40    185340.80");
    EXPECT_EQ(row("APR with Fees %:"), "APR with Fees %:             6        6.274");
    // Only Lee has PMI, ending at payment 129 as the summary's PmiAutoPayment says; Smith shows a
    // dash.
    EXPECT_EQ(row("PMI Ends:"), "PMI Ends:          payment 129            -");
}

TEST(CliCompare, NamesInUtf8AndAScenarioThatDoesNotRead) {
    DataFolder data;
    // The first name is given in UTF-8 and must appear that way in the output. Broken's refusal
    // appears as text in the output, and the status stays 0.
    const CmdRun r = compare({"\xE2\x82\xAC"
                              "uro",
                              "broken", "Smith", "--data=" + data.path()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\xE2\x82\xAC"
                         "uro"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Price must be greater than 0."), std::string::npos) << r.out;
    // With a record that does not read, no break-even line is printed.
    EXPECT_EQ(r.out.find("Break-even"), std::string::npos) << r.out;
}

TEST(CliCompare, RefusesTooFewTooManyAndUnknownNames) {
    DataFolder data;
    const struct {
        std::vector<std::string> names;
        std::string err;
    } cases[] = {
        {{"smith"}, "tallyrate-cli: compare takes two to four record names, not 1\n"},
        {{"smith", "jones", "smith", "jones", "smith"},
         "tallyrate-cli: compare takes two to four record names, not 5\n"},
        {{"smith", "nobody"}, "tallyrate-cli: no record is named 'nobody'\n"},
        {{"adams", "smith"}, "tallyrate-cli: no record is named 'adams'\n"}, // deleted
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.names;
        args.insert(args.end(), {"--data", data.path()});
        const CmdRun r = compare(args);
        // A wrong number of names or an unknown name gives status 1 with only the error line,
        // while an unknown option is a usage error with 2.
        EXPECT_EQ(r.status, 1) << c.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
    }
    EXPECT_EQ(compare({"smith", "jones", "--bogus"}).status, 2);
    const CmdRun help = compare({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: tallyrate-cli compare NAME NAME [NAME NAME]"));
}

} // namespace
