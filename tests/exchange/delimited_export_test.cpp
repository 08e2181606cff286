/*
 * Checks the delimited export byte for byte. The output is a header line of the chosen captions,
 * then one line per record that the record filter shows, with each value followed by the delimiter
 * and each line ended by CR LF. Table-driven cases cover quoting, stripped line breaks and caption
 * lookup. Further tests cover export by key, the field cap, the stored delimiter settings, and a
 * writer that fails part-way, which must leave the old file as it was.
 */
#include "common/failing_writer.h"
#include "common/temp_dir.h"
#include "exchange/delimited_export.h"
#include "exchange_fixture.h"

#include <gtest/gtest.h>

namespace rova::exchange {
namespace {

using rova::test::readFile;
using rova::test::TempDir;
using rova::test::writeFile;
using test::addRecord;
using test::Fields;
using test::loanTable;

// One table-driven case. Records are given as stored field name and value pairs, while captions
// are what the user picks; the two can differ, as "Sales Price" reads the field Price.
struct ExportCase {
    const char* what;
    std::vector<std::string> captions;
    std::string delimiter;
    std::vector<Fields> records;
    std::string expected;
};

// The expected texts spell out the quoting rules. With the comma, a value holding the comma or a
// quote is quoted and its quotes are doubled. With the tab, only a tab forces quotes. A custom
// delimiter is searched for without regard to letter case, so under "x" both Max and BOX are
// quoted while Jones is not.
const std::vector<ExportCase> kExportCases = {
    {"a name holding the delimiter is quoted; every line ends in the delimiter",
     {"Name", "Sales Price"},
     ",",
     {{{"Name", "Smith, Jr"}, {"Price", "250000"}}, {{"Name", "Jones"}, {"Price", "180000"}}},
     "Name,Sales Price,\r\n\"Smith, Jr\",250000,\r\nJones,180000,\r\n"},
    {"line breaks leave values: CR LF pairs, lone CRs and lone LFs",
     {"Name", "Note"},
     ",",
     {{{"Name", "A"}, {"Note", "two\r\nlines"}}, {{"Name", "B"}, {"Note", "a\rb\nc\r\r\n"}}},
     "Name,Note,\r\nA,twolines,\r\nB,abc,\r\n"},
    {"with the comma, quotes are doubled inside quotes",
     {"Name", "Note"},
     ",",
     {{{"Name", "Say \"Hi\""}, {"Note", "\"quoted\", then more"}}},
     "Name,Note,\r\n\"Say \"\"Hi\"\"\",\"\"\"quoted\"\", then more\",\r\n"},
    {"with the tab only a value holding a tab is quoted, its quotes as they are",
     {"Name", "Note"},
     "\t",
     {{{"Name", "Smith, \"Jr\""}, {"Note", "a\tb\"c"}}},
     "Name\tNote\t\r\nSmith, \"Jr\"\t\"a\tb\"c\"\t\r\n"},
    {"a custom delimiter is found without regard to case",
     {"Name", "Sales Price"},
     "x",
     {{{"Name", "Max"}, {"Price", "1"}},
      {{"Name", "BOX"}, {"Price", "2"}},
      {{"Name", "Jones"}, {"Price", "3"}}},
     "NamexSales Pricex\r\n\"Max\"x1x\r\n\"BOX\"x2x\r\nJonesx3x\r\n"},
    {"a custom delimiter of several characters",
     {"Name", "Length Type"},
     "||",
     {{{"Name", "a||b"}, {"LengthType", "(years)"}}},
     "Name||Length Type||\r\n\"a||b\"||(years)||\r\n"},
    {"captions are looked up exactly: another letter case or an unknown caption gives empty values",
     {"Name", "name", "Nope", "Rate (APR)"},
     ",",
     {{{"Name", "Smith"}, {"APR", "6.5"}}},
     "Name,name,Nope,Rate (APR),\r\nSmith,,,6.5,\r\n"},
    {"the stored texts are written as they are",
     {"Down Pmt Type", "Start Date", "Tax", "US/CAN"},
     ",",
     {{{"Name", "Smith"}, {"DownType", "(%)"}, {"Date", "07/01/2025"}, {"Tax", "%1.2"}, {"USCAN", "CAN"}}},
     "Down Pmt Type,Start Date,Tax,US/CAN,\r\n(%),07/01/2025,%1.2,CAN,\r\n"},
    {"no records: the header line only", {"Name"}, ",", {}, "Name,\r\n"},
};

TEST(DelimitedExport, WritesTheFileByteForByte) {
    const FieldCatalogue catalogue;
    for (const auto& c : kExportCases) {
        store::CdbTable t = loanTable();
        for (const auto& r : c.records)
            addRecord(t, r);
        ASSERT_TRUE(t.setFilter(store::kRecordFilter));
        // No key list (nullopt) exports every record the filter shows, in table order.
        auto bytes = exportFileBytes(t, catalogue, {c.captions, c.delimiter, std::nullopt});
        ASSERT_TRUE(bytes) << c.what;
        EXPECT_EQ(bytes->bytes, c.expected) << c.what;
        // records counts data lines only, not the header, so the empty case gives zero while the
        // header line is still written.
        EXPECT_EQ(bytes->records, c.records.size()) << c.what;
    }
}

// Four loans with different statuses: Baker is marked deleted and must stay out of every export,
// while Davis, marked unchanged, is still exported.
store::CdbTable threeLoans() {
    store::CdbTable t = loanTable();
    addRecord(t, {{"Name", "Adams"}, {"Price", "1"}});
    addRecord(t, {{"Name", "Baker"}, {"Price", "2"}}, store::kStatusDeleted);
    addRecord(t, {{"Name", "Clark"}, {"Price", "3"}});
    addRecord(t, {{"Name", "Davis"}, {"Price", "4"}}, store::kStatusUnchanged);
    EXPECT_TRUE(t.setFilter(store::kRecordFilter));
    return t;
}

TEST(DelimitedExport, AllRecordsInTableOrderOrTheSelectionInListOrder) {
    const FieldCatalogue catalogue;
    store::CdbTable t = threeLoans();
    std::vector<std::size_t> progress;
    // The progress callback receives the running count of records written, once per record.
    auto all = exportFileBytes(t, catalogue, {{"Name", "Sales Price"}, ",", std::nullopt},
                               [&](std::size_t n) { progress.push_back(n); });
    ASSERT_TRUE(all);
    EXPECT_EQ(all->bytes, "Name,Sales Price,\r\nAdams,1,\r\nClark,3,\r\nDavis,4,\r\n")
        << "deleted records stay out";
    EXPECT_EQ(progress, (std::vector<std::size_t>{1, 2, 3}));

    // The keys are given in other letter cases and still match. The output follows the key list,
    // Davis before Adams, not the table order, and the captions are in reversed order too.
    auto selected = exportFileBytes(
        t, catalogue, {{"Sales Price", "Name"}, ",", std::vector<std::string>{"davis", "ADAMS"}});
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->bytes, "Sales Price,Name,\r\n4,Davis,\r\n1,Adams,\r\n");
    EXPECT_EQ(selected->records, 2u);

    // One key naming a deleted record fails the whole export, and the error quotes that key as it
    // was given.
    auto gone = exportFileBytes(t, catalogue, {{"Name"}, ",", std::vector<std::string>{"adams", "baker"}});
    ASSERT_FALSE(gone) << "a deleted record cannot be exported by its key";
    EXPECT_EQ(gone.error(), "No record has the key \"baker\".");
}

TEST(DelimitedExport, TakesAtMostOneHundredFields) {
    const FieldCatalogue catalogue;
    // 130 captions, all Name, to go past the cap of kMaxExportFields.
    const std::vector<std::string> captions(130, "Name");
    // exportFields keeps only the first kMaxExportFields captions. Duplicates are kept, so the
    // last entry kept is still Name.
    const auto fields = exportFields(catalogue, captions);
    ASSERT_EQ(fields.size(), kMaxExportFields);
    EXPECT_EQ(fields.back().fieldName, "Name");
    store::CdbTable t = loanTable();
    addRecord(t, {{"Name", "N"}});
    auto bytes = exportFileBytes(t, catalogue, {captions, ",", std::nullopt});
    ASSERT_TRUE(bytes);
    std::string line;
    // The expected record line is 100 copies of "N,", one per field kept under the cap.
    for (int i = 0; i < 100; ++i)
        line += "N,";
    EXPECT_TRUE(bytes->bytes.ends_with("\r\n" + line + "\r\n"));
}

TEST(DelimitedExport, DelimiterChoicesAndTheirSettings) {
    // The custom text is passed through untouched, spaces included, while the fixed choices ignore
    // it.
    EXPECT_EQ(delimiterText(DelimiterChoice::Comma, "x"), ",");
    EXPECT_EQ(delimiterText(DelimiterChoice::Tab, "x"), "\t");
    EXPECT_EQ(delimiterText(DelimiterChoice::Custom, " ; "), " ; ");
    for (const auto c : {DelimiterChoice::Comma, DelimiterChoice::Tab, DelimiterChoice::Custom})
        EXPECT_EQ(delimiterFromSetting(delimiterSetting(c)), c);
    EXPECT_EQ(delimiterSetting(DelimiterChoice::Custom), "2");
    // An empty or unknown setting falls back to the comma.
    EXPECT_EQ(delimiterFromSetting(""), DelimiterChoice::Comma);
    EXPECT_EQ(delimiterFromSetting("7"), DelimiterChoice::Comma);
}

TEST(DelimitedExport, WritesThroughTheWriterAndKeepsTheOldFileOnFailure) {
    const FieldCatalogue catalogue;
    TempDir dir;
    const auto path = dir / "loans.csv";
    store::CdbTable t = threeLoans();
    const ExportRequest request{{"Name"}, ",", std::nullopt};

    writeFile(path, "old contents\r\n");
    // A writer made to fail while writing, as when a disk fills up part-way through the file.
    rova::test::FailingWriter diskFull(rova::test::FailingWriter::FailAt::Write, 10);
    const auto failed = exportToFile(t, catalogue, request, path, diskFull);
    ASSERT_FALSE(failed);
    EXPECT_FALSE(failed.error().empty());
    EXPECT_EQ(readFile(path), "old contents\r\n") << "a disk that fills part-way leaves the old file whole";
    // The directory must hold only the original file afterwards, so nothing written during the
    // failed attempt may remain beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no scraps left";

    // Without a writer argument the export writes to disk and returns the number of records, here
    // three because Baker is deleted.
    const auto written = exportToFile(t, catalogue, request, path);
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, 3u);
    EXPECT_EQ(readFile(path), "Name,\r\nAdams,\r\nClark,\r\nDavis,\r\n");
}

} // namespace
} // namespace rova::exchange
