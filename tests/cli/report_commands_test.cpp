// tallyrate-cli report: the three reports of a data folder's scenarios or of a loan given by options,
// written as RTF or PDF; the options each report takes and the ones it refuses.
#include "cli/cli.h"
#include "cli/report_commands.h"
#include "common/failing_writer.h"
#include "common/temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using rova::test::readFile;
using rova::test::TempDir;
using rova::test::writeFile;
using ::testing::HasSubstr;
using ::testing::Not;

// The field count of 23 is the key plus the 22 fields loanLine writes. The record count of 3
// matches the three records of kLoans.
const std::string kHeader = "#CDBID: CASL\r\n#MAJREV: 2\r\n#MINREV: 0\r\n#FLDCNT: 23\r\n#RECCNT: 3\r\n"
                            "#SYNCMODE: MERGE\r\n";

// resize(22) pads with empty strings, or cuts, so each record has exactly 22 quoted fields after
// the key. For example, smith's six given fields are followed by 16 empty ones.
std::string loanLine(const std::string& status, const std::string& key, std::vector<std::string> fields) {
    fields.resize(22);
    // Every record starts with the same first field, then the unquoted status, then the quoted
    // key.
    std::string line = "0x00A10001," + status + ",\"" + key + "\"";
    for (const std::string& f : fields)
        line += ",\"" + f + "\"";
    return line + "\r\n";
}

// File order smith, adams (deleted), jones; key order jones, smith.
const std::string kLoans = kHeader +
                           loanLine("0x0000", "smith", {"Smith", "250000", "20", "(%)", "200000", "6.5"}) +
                           loanLine("0x0002", "adams", {"Adams", "1"}) +
                           loanLine("0x0000", "jones", {"Jones", "99000", "", "($)", "", "7"});

// The preferences file holds one record, keyed escrow_tax, and it is found through --data. The
// amortization test expects its escrow from it.
const std::string kPrefs = "#CDBID: CASL\r\n#MAJREV: 2\r\n#MINREV: 0\r\n#FLDCNT: 7\r\n#RECCNT: 1\r\n"
                           "#SYNCMODE: MERGE\r\n"
                           "0x00B20002,0x0000,\"escrow_tax\",\"2\",\"\",\"\",0,0,0\r\n";

// The outcome of one report run: exit status, both captured streams, and the output file's
// contents (empty when no file exists).
struct ReportRun {
    int status;
    std::string out, err, file;
};

// Each test gets a fresh TempDir holding both data files before its body runs.
class ReportCommand : public ::testing::Test {
protected:
    TempDir dir;
    ReportCommand() {
        writeFile(dir / "TallyrateDB.cdb", kLoans);
        writeFile(dir / "TallyratePrefs.cdb", kPrefs);
    }

    // Appends --out with the file inside the temporary folder, so callers never pass --out
    // themselves. The date and the timestamp string are fixed, so page headers can be matched
    // exactly. The folder callback returns no folder, so data is read only through --data.
    ReportRun run(std::vector<std::string> args, const std::string& file = "report.rtf",
                  rova::FileWriter& writer = rova::defaultFileWriter()) {
        args.push_back("--out");
        args.push_back((dir / file).string());
        std::ostringstream out, err;
        const auto noFolder = [] { return std::optional<std::filesystem::path>(); };
        const int status = rova::cli::reportCommand(
            args, out, err,
            std::chrono::year_month_day{std::chrono::year{2026}, std::chrono::month{12},
                                        std::chrono::day{13}},
            noFolder, [] { return std::string("12/13/2026 9:05:00 AM"); }, writer);
        // The file is read only if it exists, so an empty file field means either no file or an
        // empty one.
        const bool written = std::filesystem::exists(dir / file);
        return {status, out.str(), err.str(), written ? readFile(dir / file) : std::string()};
    }
    std::string data() const { return dir.path().string(); }
};

// The first position of each text in the RTF, to compare orders.
std::size_t at(const std::string& rtf, const std::string& text) {
    // A missing text records a failure naming it, and also returns npos into the order comparison
    // that follows.
    const std::size_t found = rtf.find(text);
    EXPECT_NE(found, std::string::npos) << text;
    return found;
}

TEST_F(ReportCommand, ListReportShowsTheChosenColumnsOfEveryRecordInKeyOrder) {
    // The column names differ from the captions in case and spacing, yet are accepted. The caption
    // is printed exactly as given ("name"). Jones must come before Smith, although smith is first
    // in the file, and the deleted Adams must not appear at all.
    const ReportRun r =
        run({"list", "--columns", "name, sales price,RATE (APR)", "--underline", "--data", data()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.file.rfind("{\\rtf1", 0), 0u);
    EXPECT_THAT(r.file, HasSubstr("Tallyrate Rova\\tab 12/13/2026 9:05:00 AM\\tab Page "));
    EXPECT_THAT(r.file, HasSubstr("\\cellx3120\\clbrdrb\\brdrs\\brdrw10\\cellx6240")); // 9360 / 3, ruled rows
    EXPECT_THAT(r.file, HasSubstr("\\b name\\cell"));                                  // captions as given
    EXPECT_LT(at(r.file, " Jones\\cell"), at(r.file, " Smith\\cell"));
    EXPECT_THAT(r.file, HasSubstr(" 250000\\cell"));
    EXPECT_THAT(r.file, Not(HasSubstr("Adams")));
}

TEST_F(ReportCommand, RecordsComeInTheOrderGiven) {
    // "SMITH" matches the key smith regardless of case. The records come in the given order, smith
    // before jones, against key order, and --new-page puts a \page between them.
    const ReportRun r = run({"details", "--records", "SMITH,jones", "--new-page", "--data", data()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.file, HasSubstr("Tallyrate Detailed Report"));
    const std::size_t smith = at(r.file, "Tallyrate: Smith");
    const std::size_t page = at(r.file, "\\page");
    EXPECT_LT(smith, page);
    EXPECT_LT(page, at(r.file, "Tallyrate: Jones"));
    EXPECT_THAT(r.file, HasSubstr("Amount Down (%): 20\\line "));
}

TEST_F(ReportCommand, AmortizationReportOfALoanGivenByOptions) {
    // The loan comes from options; --data still supplies the preferences. A one-year loan ends
    // with payment 12, whose row the last check finds.
    const ReportRun r = run({"amortization", "--price", "200000", "--down", "40000", "--rate", "6",
                             "--length", "1", "--payment", "13770.57", "--tax", "1200", "--start",
                             "01/15/2026", "--columns", "Int,Prin,End Bal,Tot Int", "--data", data()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.file, HasSubstr("Tallyrate Amortization Report"));
    EXPECT_THAT(r.file, HasSubstr("Sales Price: 200000"));
    EXPECT_THAT(r.file, HasSubstr("Escrow: 200.00")); // two months of the yearly tax, from the preferences
    EXPECT_THAT(r.file, HasSubstr("\\cellx780\\clbrdrb\\brdrs\\brdrw10\\cellx2028"));
    EXPECT_THAT(r.file, HasSubstr("\\b End Bal\\cell"));
    EXPECT_THAT(r.file, HasSubstr("\\qr 12\\cell"));
}

TEST_F(ReportCommand, AmortizationReportWithExtrasAndClosingCosts) {
    // A lump sum with payment 6 repays the loan: the schedule ends there.
    const ReportRun r =
        run({"amortization", "--price",  "200000",    "--down",    "40000",   "--rate",     "6",
             "--length",     "1",        "--payment", "13770.57",  "--start", "01/15/2026", "--lump",
             "6:100000",     "--points", "1",         "--closing", "400",     "--data",     data()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.file, HasSubstr("Fees: 2000.00"));
    EXPECT_THAT(r.file, HasSubstr("\\qr 6\\cell"));
    EXPECT_THAT(r.file, Not(HasSubstr("\\qr 7\\cell")));
}

TEST_F(ReportCommand, PdfByTheFilesExtension) {
    // The extension is matched regardless of case: ".PDF" still chooses PDF output, which begins
    // with "%PDF-".
    const ReportRun r = run({"list", "--columns", "Name", "--data", data()}, "report.PDF");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.file.rfind("%PDF-", 0), 0u);
}

TEST_F(ReportCommand, AFailedWriteIsReportedAndLeavesNoFile) {
    // The writer lets 10 bytes through and then reports a full disk. The command must exit with 1,
    // name the failed write, and leave no report file behind.
    rova::test::FailingWriter writer(rova::test::FailingWriter::FailAt::Write, 10);
    const ReportRun r = run({"list", "--columns", "Name", "--data", data()}, "report.rtf", writer);
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr("cannot write"));
    EXPECT_TRUE(r.file.empty());
}

// One refused command: arguments before --data, the output file name, the expected exit status,
// and a text the error must contain.
struct Refusal {
    std::vector<std::string> args;
    const char* file;
    int status;
    const char* message;
};

// The case's command line, in test names and failure messages.
void PrintTo(const Refusal& r, std::ostream* os) {
    // gtest finds this PrintTo for Refusal by argument-dependent lookup and prints the case as its
    // command line.
    for (const std::string& a : r.args)
        *os << a << ' ';
    *os << r.file;
}

// Reuses the ReportCommand fixture, so every case runs against the same folder and data files.
class ReportRefusal : public ReportCommand, public ::testing::WithParamInterface<Refusal> {};

TEST_P(ReportRefusal, SaysWhyAndWritesNothing) {
    // Appends --data here; run appends --out, so the file name in the case sets the extension
    // being tested.
    std::vector<std::string> args = GetParam().args;
    args.push_back("--data");
    args.push_back(data());
    const ReportRun r = run(args, GetParam().file);
    EXPECT_EQ(r.status, GetParam().status);
    EXPECT_THAT(r.err, HasSubstr(GetParam().message));
    EXPECT_TRUE(r.file.empty());
}

// Unknown report kinds, bad file extensions, missing or unknown columns and options that do not
// apply to a report are usage errors with status 2. Unknown or deleted records, and an engine
// refusal such as a missing payment, exit with 1.
INSTANTIATE_TEST_SUITE_P(
    Options, ReportRefusal,
    ::testing::Values(
        Refusal{{"summary"}, "r.rtf", 2, "'summary' is not one of details, list, amortization"},
        Refusal{{"list", "--columns", "Name"}, "r.txt", 2, "ends neither in .rtf nor in .pdf"},
        Refusal{{"list"}, "r.rtf", 2, "needs its columns"},
        Refusal{{"list", "--columns", "Name,Points"}, "r.rtf", 2, "'Points' is not a column"},
        Refusal{{"list", "--columns", "Name", "--new-page"}, "r.rtf", 2, "does not apply"},
        Refusal{{"details", "--underline"}, "r.rtf", 2, "does not apply"},
        Refusal{{"details", "--columns", "Name"}, "r.rtf", 2, "does not apply"},
        Refusal{{"amortization", "--delimiter", "tab"}, "r.rtf", 2, "does not apply"},
        Refusal{{"details", "--records", "Smith,Nobody"}, "r.rtf", 1, "no record is named 'Nobody'"},
        Refusal{{"details", "--records", "Adams"}, "r.rtf", 1, "no record is named 'Adams'"},
        Refusal{{"amortization", "--price", "200000", "--rate", "6", "--length", "30"},
                "r.rtf",
                1,
                "Payment must be greater than 0."}));

TEST(ReportHelp, IsListedAndShown) {
    std::ostringstream out, err;
    // Calls rova::cli::run directly with its own streams, as the help is not part of the report
    // command.
    EXPECT_EQ(rova::cli::run({"help", "report"}, out, err), 0);
    EXPECT_THAT(out.str(), HasSubstr("Usage: tallyrate-cli report details|list|amortization --out FILE"));
    std::ostringstream all;
    EXPECT_EQ(rova::cli::run({"--help"}, all, err), 0);
    EXPECT_THAT(all.str(), HasSubstr("  report      Write a report"));
}

} // namespace
