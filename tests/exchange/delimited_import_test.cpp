/*
 * Tests the delimited import from raw file bytes to stored records. The bytes are decoded to
 * Windows-1252, split at any kind of line end, and each line is cut into a fixed number of column
 * values that are stored under their assigned captions. Parse cases pin down the quoting rules for
 * the comma and the tab. The table tests check header skipping, unique names and width cuts. They
 * also check that a line which cannot be cut stops the import, whereas a record which cannot be
 * stored is only left out and the import goes on.
 */
#include "common/temp_dir.h"
#include "exchange/delimited_import.h"
#include "exchange_fixture.h"
#include "store/loan_table.h"

#include <gtest/gtest.h>
#include <tuple>

namespace rova::exchange {
namespace {

using rova::test::TempDir;
using rova::test::writeFile;
using test::addRecord;
using test::loanTable;
using test::rows;

// One parse case: the line, how many column values the caller wants, the delimiter, and the values
// expected.
struct ParseCase {
    const char* what;
    std::string line;
    std::size_t columns;
    std::string delimiter;
    std::vector<std::string> expected;
};

// With the comma, a field that starts with a quote runs to a quote followed by the delimiter or
// the line end. Inside it, a doubled quote gives one quote and any other quote is kept. For
// example, "a"b",c gives a"b and c, because the quote after a is followed by b, not by a comma.
const std::vector<ParseCase> kParseCases = {
    {"plain fields", "a,b,c", 3, ",", {"a", "b", "c"}},
    {"missing fields are empty", "a,b", 4, ",", {"a", "b", "", ""}},
    {"extra fields are ignored", "a,b,c,d", 2, ",", {"a", "b"}},
    {"empty fields", "a,,c,", 4, ",", {"a", "", "c", ""}},
    {"a quoted field holds commas", "\"Smith, Jr\",250000", 2, ",", {"Smith, Jr", "250000"}},
    {"doubled quotes become one", "\"Say \"\"Hi\"\"\",x", 2, ",", {"Say \"Hi\"", "x"}},
    {"a doubled quote before the closing one", "\"a\"\"\",b", 2, ",", {"a\"", "b"}},
    {"a doubled quote and a comma right after the opening quote", "\"\"\",x\",y", 2, ",", {"\",x", "y"}},
    {"two doubled quotes before a comma", "\"x\"\"\"\",y\",z", 2, ",", {"x\"\",y", "z"}},
    {"an empty quoted field", "\"\",b", 2, ",", {"", "b"}},
    {"a quoted last field", "a,\"b,c\"", 2, ",", {"a", "b,c"}},
    {"a lone quote inside a quoted field stays", "\"a\"b\",c", 2, ",", {"a\"b", "c"}},
    {"a quote inside an unquoted field is ordinary", "ab\"c,d", 2, ",", {"ab\"c", "d"}},
    {"an unclosed quote past the last column is not read", "a,b,\"c", 2, ",", {"a", "b"}},
    {"tab: quotes are ordinary characters", "\"a,b\"\t\"c\"\"d\"", 2, "\t", {"\"a,b\"", "\"c\"\"d\""}},
    {"tab: missing fields", "x", 3, "\t", {"x", "", ""}},
    {"tab: a line of tabs is not blank", "\t\t", 2, "\t", {"", ""}},
    {"no columns", "a,b", 0, ",", {}},
};

TEST(DelimitedImport, ParsesLines) {
    for (const auto& c : kParseCases) {
        // parseImportLine returns exactly columns values, padding with empties or dropping extras,
        // and stops reading once it has them.
        const auto parsed = parseImportLine(c.line, c.columns, c.delimiter);
        ASSERT_TRUE(parsed) << c.what;
        EXPECT_FALSE(parsed->blank) << c.what;
        EXPECT_EQ(parsed->values, c.expected) << c.what;
    }
    // Lines that are empty or hold only spaces are marked blank rather than parsed into empty
    // values.
    for (const std::string blank : {"", " ", "    "}) {
        const auto parsed = parseImportLine(blank, 2, ",");
        ASSERT_TRUE(parsed);
        EXPECT_TRUE(parsed->blank) << "[" << blank << "]";
    }
}

TEST(DelimitedImport, AQuotedFieldThatIsNeverClosedCannotBeCut) {
    // Each line opens a quoted field within the first three columns and never closes it. In "a"",b
    // the doubled quote is not a closing one, so the field runs on to the end of the line.
    for (const std::string line : {"\"abc,def", "x,\"abc", "\"a\"\",b", "\""}) {
        const auto parsed = parseImportLine(line, 3, ",");
        ASSERT_FALSE(parsed) << line;
        EXPECT_NE(parsed.error().find("not closed"), std::string::npos) << parsed.error();
    }
}

TEST(DelimitedImport, SplitsLinesAtEveryKindOfLineEnd) {
    // CR LF counts as one line end, and a lone CR or LF as one each. A final line end adds no
    // empty line, so "\r\n" is one empty line and an empty text has none.
    const std::vector<std::pair<std::string, std::vector<std::string_view>>> cases = {
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}}, {"a\r\n", {"a"}}, {"a\n\nb", {"a", "", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},           {"\r\n", {""}},   {"", {}},
    };
    for (const auto& [text, lines] : cases)
        EXPECT_EQ(splitImportLines(text), lines) << text;
}

TEST(DelimitedImport, ReadsUtf8FilesAsWindows1252) {
    // The file's bytes, the text, and how many characters became "?".
    const std::vector<std::tuple<std::string, std::string, std::size_t>> cases = {
        {"\xEF\xBB\xBFName,Price\r\nJos\xC3\xA9", "Name,Price\r\nJos\xE9", 0}, // mark dropped
        {"Jos\xC3\xA9 \xE2\x82\xAC 5", "Jos\xE9 \x80 5", 0},                   // no mark, valid UTF-8
        {"\xEF\xBB\xBF\xE4\xB8\xAD,\xF0\x9F\x98\x80", "?,?", 2},               // not in the code page
        {"\xC5\x81\xC3\xB3"
         "d\xC5\xBA?",
         "?\xF3"
         "d??",
         2},                                                   // a "?" of its own
        {"\xEF\xBB\xBFplain", "plain", 0},                     // ASCII after the mark
        {"Jos\xE9 M\xFCller", "Jos\xE9 M\xFCller", 0},         // Windows-1252 already
        {"caf\xC3\xA9 \xE9", "caf\xC3\xA9 \xE9", 0},           // one stray byte: not UTF-8
        {"\xC0\xAF \xED\xA0\x80", "\xC0\xAF \xED\xA0\x80", 0}, // overlong, surrogate
        {"Name,Price\r\n", "Name,Price\r\n", 0},               // ASCII
    };
    // Text is converted only when all of it is valid UTF-8, with or without the byte-order mark. A
    // single invalid sequence leaves every byte as read, as the stray-byte, overlong and surrogate
    // cases show. Characters with no Windows-1252 form become "?" and are counted, but a "?"
    // already in the text is not counted.
    for (const auto& [bytes, text, replaced] : cases) {
        // The count starts at 99 so that each case proves decodeImportText sets it, zero included.
        std::size_t count = 99;
        EXPECT_EQ(decodeImportText(bytes, &count), text) << bytes;
        EXPECT_EQ(count, replaced) << bytes;
    }
    // Plain ASCII does not count as UTF-8 that needs converting.
    EXPECT_FALSE(isUtf8WithNonAscii("ascii only"));
    EXPECT_TRUE(isUtf8WithNonAscii("\xC3\xA9"));
    // sampleLine gives the first line only, decoded, without the byte-order mark and without its
    // line end.
    EXPECT_EQ(sampleLine("\xEF\xBB\xBF\"Jos\xC3\xA9\",1\r\nnext"), "\"Jos\xE9\",1");
    EXPECT_EQ(sampleLine(""), "");
}

// The columns read back by rows(). REC_ID and STATUS show what the import stores for new records,
// and Key is the lookup key made from the name.
const std::vector<std::string> kLoanFields = {"REC_ID", "STATUS", "Key", "Name", "Price"};

TEST(DelimitedImport, AddsNewRecordsUnderUniqueNames) {
    const FieldCatalogue catalogue;
    store::CdbTable t = loanTable();
    // The existing names are Smith, a deleted Gone, and a name that already fills the 50-character
    // Name width.
    addRecord(t, {{"Name", "Smith"}}, store::kStatusUnchanged);
    addRecord(t, {{"Name", "Gone"}}, store::kStatusDeleted);
    addRecord(t, {{"Name", std::string(50, 'L')}}, store::kStatusUnchanged);
    ASSERT_TRUE(t.setFilter(store::kRecordFilter));

    // Two blank lines follow the header, one empty and one of spaces only; they are skipped and
    // not counted as records. The 60-character name is wider than Name, and the 14-digit price is
    // wider than the 11 characters of Price.
    const std::string text = "Name,Skip,Price\r\n"
                             "Smith,x,100\r\n"
                             "\r\n"
                             "   \n" +
                             std::string(60, 'L') + ",y,12345678901234\r\n" + "Gone,z,5\r\n" + "smith,,\r\n";
    std::vector<std::size_t> progress;
    // The second column is ignored, and Sales Price maps to the Price field.
    const auto outcome = importRecords(t, catalogue, text, {{"Name", kIgnoreField, "Sales Price"}, ",", true},
                                       [&](std::size_t n) { progress.push_back(n); });
    EXPECT_FALSE(outcome.stopped);
    EXPECT_TRUE(outcome.failedRecords.empty());
    EXPECT_EQ(outcome.recordsRead, 4u);
    EXPECT_EQ(outcome.imported, 4u);
    EXPECT_EQ(progress, (std::vector<std::size_t>{1, 2, 3, 4}));

    // Clipped names leave room for the suffix: 47 characters plus " #2" fill the 50-character
    // width. The price keeps its first 11 digits.
    const std::string cut(47, 'L');
    // The existing rows keep their status and come first, and the imported ones follow in file
    // order. Smith clashes with the stored key smith and becomes "Smith #2". The lower-case smith
    // clashes as well, since keys are lower-cased, yet it keeps the file's casing in "smith #3".
    // Gone is stored as it is, because only the deleted record held that name.
    EXPECT_EQ(rows(t, kLoanFields),
              (std::vector<std::string>{
                  "0x00000000|0x0000|smith|Smith|",
                  "0x00000000|0x0000|" + std::string(50, 'l') + "|" + std::string(50, 'L') + "|",
                  "0x00000000|0x0008|smith #2|Smith #2|100",
                  "0x00000000|0x0008|" + std::string(47, 'l') + " #2|" + cut + " #2|12345678901",
                  "0x00000000|0x0008|gone|Gone|5",
                  "0x00000000|0x0008|smith #3|smith #3|",
              }));
}

TEST(DelimitedImport, HeaderColumnsAndAssignments) {
    const FieldCatalogue catalogue;
    // Each case imports into a fresh table and compares Name, Price and Note for every stored row.
    struct Case {
        const char* what;
        std::string text;
        ImportRequest request;
        std::vector<std::string> expected; // Name|Price|Note
    };
    // The header option drops the first line whatever it holds, even a blank one. A caption given
    // twice is filled from the later column. A caption that does not match exactly, such as "sales
    // price", fills nothing, just like an ignored column.
    const std::vector<Case> cases = {
        {"the header is skipped even when it looks like data",
         "A,1\r\nB,2\r\n",
         {{"Name", "Sales Price"}, ",", true},
         {"B|2|"}},
        {"a blank first line is the header",
         "\r\nA,1\r\nB,2",
         {{"Name", "Sales Price"}, ",", true},
         {"A|1|", "B|2|"}},
        {"without the header option every line is a record",
         "A,1\r\nB,2\r\n",
         {{"Name", "Sales Price"}, ",", false},
         {"A|1|", "B|2|"}},
        {"a caption assigned twice: the later column wins",
         "A,1,2\r\n",
         {{"Name", "Sales Price", "Sales Price"}, ",", false},
         {"A|2|"}},
        {"captions match exactly; ignored columns fill nothing",
         "A,1,2,3\r\n",
         {{"Name", "sales price", kIgnoreField, "Note"}, ",", false},
         {"A||3"}},
        {"missing fields stay empty", "A\r\n", {{"Name", "Sales Price", "Note"}, ",", false}, {"A||"}},
        {"with the tab, quotes stay in the values",
         "\"Smith\"\t\"1,5\"\t\"a\"\"b\"\n",
         {{"Name", "Sales Price", "Note"}, "\t", false},
         {"\"Smith\"|\"1,5\"|\"a\"\"b\""}},
        {"quoted comma fields",
         "\"Smith, Jr\",\"1,000\",\"say \"\"hi\"\"\"\r\n",
         {{"Name", "Sales Price", "Note"}, ",", false},
         {"Smith, Jr|1,000|say \"hi\""}},
    };
    for (const auto& c : cases) {
        store::CdbTable t = loanTable();
        const auto outcome = importRecords(t, catalogue, c.text, c.request);
        EXPECT_FALSE(outcome.stopped) << c.what;
        EXPECT_EQ(rows(t, {"Name", "Price", "Note"}), c.expected) << c.what;
    }
}

TEST(DelimitedImport, ALineThatCannotBeCutStopsTheImportKeepingEarlierRecords) {
    const FieldCatalogue catalogue;
    store::CdbTable t = loanTable();
    const auto outcome =
        importRecords(t, catalogue, "A,1\r\n\"B,2\r\nC,3\r\n", {{"Name", "Sales Price"}, ",", false});
    ASSERT_TRUE(outcome.stopped);
    // rfind from position 0 checks for a prefix: the description must start with the one-based
    // line number.
    EXPECT_EQ(outcome.stopped->description.rfind("Line 2: ", 0), 0u) << outcome.stopped->description;
    EXPECT_EQ(outcome.imported, 1u);
    EXPECT_EQ(rows(t, {"Name"}), (std::vector<std::string>{"A"}));
}

TEST(DelimitedImport, ARecordThatCannotBeStoredIsLeftOutAndTheImportGoesOn) {
    // A table whose price holds fewer characters than the catalogue allows.
    auto fields = FieldCatalogue().loanFields();
    // Only the table's Price is narrowed, to 3 characters. The import still cuts to the
    // catalogue's 11, so 12345 gets through and the table then refuses it.
    fields[1].width = 3;
    store::CdbTable t = store::makeLoanTable(fields);
    const auto outcome = importRecords(t, FieldCatalogue(), "A,1\r\nB,12345\r\nC,2\r\n",
                                       {{"Name", "Sales Price"}, ",", false});
    EXPECT_FALSE(outcome.stopped);
    EXPECT_EQ(outcome.recordsRead, 3u);
    EXPECT_EQ(outcome.imported, 2u);
    ASSERT_EQ(outcome.failedRecords.size(), 1u);
    // Failures carry their one-based line in the file, here 2 for B.
    EXPECT_EQ(outcome.failedRecords[0].line, 2u);
    EXPECT_EQ(rows(t, {"Name", "Price"}), (std::vector<std::string>{"A|1", "C|2"}));
}

// A name the data file could not give back (it holds "," or ends in ",) is left out with the reason,
// never stored cut.
TEST(DelimitedImport, AValueTheDataFileCannotHoldIsLeftOutWithItsReason) {
    store::CdbTable t = loanTable();
    const auto outcome = importRecords(t, FieldCatalogue(), "A,1\r\n\"B\"\",\"\"x\",2\r\n\"C\"\",\",3\r\n",
                                       {{"Name", "Sales Price"}, ",", false});
    EXPECT_FALSE(outcome.stopped);
    EXPECT_EQ(outcome.imported, 1u);
    ASSERT_EQ(outcome.failedRecords.size(), 2u);
    EXPECT_EQ(outcome.failedRecords[0].line, 2u);
    EXPECT_NE(outcome.failedRecords[0].failure.description.find("cannot contain \",\""), std::string::npos);
    EXPECT_EQ(outcome.failedRecords[1].line, 3u);
    EXPECT_EQ(rows(t, {"Name", "Price"}), (std::vector<std::string>{"A|1"}));
}

TEST(DelimitedImport, ImportsAFileFromDisk) {
    const FieldCatalogue catalogue;
    TempDir dir;
    // A UTF-8 file with the byte-order mark and a header line; the names must arrive in
    // Windows-1252 form, and so must their keys.
    writeFile(dir / "utf8.csv", "\xEF\xBB\xBFName,Sales Price\r\nJos\xC3\xA9,1\r\nM\xC3\xBCller,2\r\n");
    store::CdbTable t = loanTable();
    const auto outcome = importFile(t, catalogue, dir / "utf8.csv", {{"Name", "Sales Price"}, ",", true});
    EXPECT_FALSE(outcome.stopped);
    EXPECT_EQ(rows(t, {"Key", "Name", "Price"}),
              (std::vector<std::string>{"jos\xE9|Jos\xE9|1", "m\xFCller|M\xFCller|2"}));

    // A missing file and a directory both stop the import with a nonzero code, and no record is
    // stored.
    for (const auto& missing : {dir / "none.csv", dir.path()}) {
        const auto failed = importFile(t, catalogue, missing, {{"Name"}, ",", false});
        ASSERT_TRUE(failed.stopped) << missing;
        EXPECT_NE(failed.stopped->code, 0);
        EXPECT_EQ(failed.imported, 0u);
    }
}

} // namespace
} // namespace rova::exchange
