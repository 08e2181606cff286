/*
 * Tests amortExportBytes, which turns amortization table cells into delimited text, and
 * writeAmortExport, which writes that text to a file. threeMonths builds a three-payment table,
 * and each case fixes the exact bytes: a heading line, one line per payment, every cell followed
 * by the delimiter, and every line ended by CRLF. The write test goes through FailingWriter to
 * refuse file creation or to fill the disk part-way. It then checks the reported outcome and what
 * is left on disk.
 */
#include "common/failing_writer.h"
#include "common/temp_dir.h"
#include "exchange/amort_export.h"

#include <gtest/gtest.h>

namespace rova::exchange {
namespace {

using namespace std::chrono;
using rova::test::FailingWriter;
using rova::test::readFile;
using rova::test::TempDir;
using rova::test::writeFile;
using Outcome = AmortExportResult::Outcome;
namespace fs = std::filesystem;

// 1000 over three months at 12 %, dated from the 31st of January.
calc::AmortCells threeMonths(std::optional<std::string> dateStyle) {
    calc::LoanTerms t;
    t.loanAmount = 1000;
    t.payment = 340.02;
    t.apr = 0.12;
    t.paymentsPerYear = 12;
    // periodRate is 12 % / 12 = 0.01. So payment 1 pays 1000 × 0.01 = 10.00 interest and 340.02 −
    // 10.00 = 330.02 principal, leaving 669.98, as in the expected rows.
    t.periodRate = 0.01;
    t.years = 0.25;
    calc::AmortInputs in;
    // Starting on the 31st, the second row shows 28 February in D.M.YY and M.D.YY, so later dates
    // fall back to the end of a shorter month.
    in.startDate = 2011y / January / 31d;
    in.dateStyle = std::move(dateStyle);
    // Only four columns are requested; the export still begins each line with Pmt # and a date
    // column.
    in.columns = {"Beg Bal", "Int", "Prin", "End Bal"};
    return calc::amortCells(t, in);
}

TEST(AmortExport, EveryCellAsShownFollowedByTheDelimiter) {
    struct Case {
        const char* what;
        std::optional<std::string> dateStyle;
        std::string delimiter;
        std::string expected;
    };
    const Case cases[] = {
        {"comma", "M.YY", ",",
         "Pmt #,M.YY ,Beg Bal ,Int  ,Prin ,End Bal ,\r\n"
         "1,1.2011,1000.00,10.00,330.02,669.98,\r\n"
         "2,2.2011,669.98,6.70,333.32,336.66,\r\n"
         "3,3.2011,336.66,3.37,336.65,0.01,\r\n"},
        {"tab: six cells give six tabs, the last at the line's end", "D.M.YY", "\t",
         "Pmt #\tD.M.YY \tBeg Bal \tInt  \tPrin \tEnd Bal \t\r\n"
         "1\t31.1.2011\t1000.00\t10.00\t330.02\t669.98\t\r\n"
         "2\t28.2.2011\t669.98\t6.70\t333.32\t336.66\t\r\n"
         "3\t31.3.2011\t336.66\t3.37\t336.65\t0.01\t\r\n"},
        {"a custom delimiter found inside the cells is written unquoted, in Windows-1252", "M.D.YY", ".\xA7",
         "Pmt #.\xA7M.D.YY .\xA7"
         "Beg Bal .\xA7Int  .\xA7Prin .\xA7"
         "End Bal .\xA7\r\n"
         "1.\xA7"
         "1.31.2011.\xA7"
         "1000.00.\xA7"
         "10.00.\xA7"
         "330.02.\xA7"
         "669.98.\xA7\r\n"
         "2.\xA7"
         "2.28.2011.\xA7"
         "669.98.\xA7"
         "6.70.\xA7"
         "333.32.\xA7"
         "336.66.\xA7\r\n"
         "3.\xA7"
         "3.31.2011.\xA7"
         "336.66.\xA7"
         "3.37.\xA7"
         "336.65.\xA7"
         "0.01.\xA7\r\n"},
        {"no date style: empty date cells", std::nullopt, ",",
         "Pmt #, ,Beg Bal ,Int  ,Prin ,End Bal ,\r\n"
         "1,,1000.00,10.00,330.02,669.98,\r\n"
         "2,,669.98,6.70,333.32,336.66,\r\n"
         "3,,336.66,3.37,336.65,0.01,\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(amortExportBytes(threeMonths(c.dateStyle), c.delimiter), c.expected) << c.what;
}

TEST(AmortExport, HeadingAloneForATableWithoutRows) {
    calc::AmortCells cells;
    cells.heading = {"Pmt #", "M.YY ", "Prin ", "Int  ", "Tot Prin ", "Tot Int "};
    // With no rows the export is just the heading line, each caption followed by the delimiter.
    EXPECT_EQ(amortExportBytes(cells, ","), "Pmt #,M.YY ,Prin ,Int  ,Tot Prin ,Tot Int ,\r\n");
}

// A file replaced whole or not at all: a write that fails part-way keeps the old file; a name where no
// file can be made says so, leaving whatever is there.
TEST(AmortExport, WritesWholeOrLeavesTheOldFile) {
    TempDir dir;
    const fs::path target = dir / "amort.csv";
    const std::string bytes = amortExportBytes(threeMonths("M.YY"), ",");

    AmortExportResult r = writeAmortExport(target, bytes);
    EXPECT_EQ(r.outcome, Outcome::Written);
    EXPECT_EQ(readFile(target), bytes);

    writeFile(target, "the user's old table");
    FailingWriter full(FailingWriter::FailAt::Write, 20);
    // The writer refuses after 20 bytes. The failure is reported with the no-space code, the old
    // contents stay, and the folder holds only the target, so no temporary file is left.
    r = writeAmortExport(target, bytes, full);
    EXPECT_EQ(r.outcome, Outcome::Failed);
    EXPECT_EQ(r.failure().code, static_cast<int>(std::errc::no_space_on_device));
    EXPECT_EQ(readFile(target), "the user's old table");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 1);

    FailingWriter readOnly(FailingWriter::FailAt::Create);
    // A refused create, a missing parent folder, and a target that is a folder all give
    // NotCreated. The folder is left in place, and the earlier file is still unchanged.
    EXPECT_EQ(writeAmortExport(target, bytes, readOnly).outcome, Outcome::NotCreated);
    EXPECT_EQ(writeAmortExport(dir / "gone" / "amort.csv", bytes).outcome, Outcome::NotCreated);
    fs::create_directory(dir / "folder");
    EXPECT_EQ(writeAmortExport(dir / "folder", bytes).outcome, Outcome::NotCreated);
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
    EXPECT_EQ(readFile(target), "the user's old table");
}

} // namespace
} // namespace rova::exchange
