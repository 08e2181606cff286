/*
 * Tests how a loan table built from the catalogue reads loan records from file bytes, writes them
 * back, and derives keys and unique names. Most tests build bytes in memory from kHeader and
 * loanLine, load them through loansFrom, then walk the table with moveFirst and moveNext and
 * compare field values. Save tests go through a file in a TempDir and compare the result with
 * fixture files. Tests that apply kRecordFilter count only records not marked deleted, while the
 * saved bytes still hold the deleted ones. Round trips (save, then reload) check that the escapes
 * for quotes and line breaks undo each other.
 */
#include "common/temp_dir.h"
#include "store/loan_table.h"
#include "store_fixtures.h"

#include <gtest/gtest.h>
#include <random>
#include <set>

namespace rova::store {
namespace {

using rova::test::readFile;
using rova::test::TempDir;
using rova::test::writeFile;
using test::addLoan;
using test::catalogue;
using test::fixture;

// Loads the bytes into an empty table with the catalogue's fields and sets no filter or sort, so
// deleted records are still counted and records stay in file order.
CdbTable loansFrom(const std::string& bytes) {
    CdbTable t = makeLoanTable(catalogue());
    readLoanRecords(t, bytes);
    return t;
}

// A record line with REC_ID, STATUS and the 23 quoted fields given (missing ones empty).
std::string loanLine(const std::string& id, const std::string& status, std::vector<std::string> values) {
    // Pads with empty strings, or drops extra values, so the line always carries exactly 23 quoted
    // fields after REC_ID and STATUS. For example, {"a", "A"} gives two filled fields and 21 empty
    // ones.
    values.resize(23);
    std::string line = id + "," + status;
    for (const auto& v : values)
        line += ",\"" + v + "\"";
    return line;
}

// A header that declares 0 records and 23 fields, ended by CRLF, so record lines can be appended
// straight after it.
const std::string kHeader = freshCdbHeader(0, 23, 'S') + "\r\n";

TEST(LoanTable, FieldsFollowTheCatalogue) {
    const CdbTable t = makeLoanTable(catalogue());
    std::string names;
    for (const auto& f : t.fields())
        names += f.name + ":" + std::to_string(f.maxLength) + " ";
    // The expected text fixes both the order and the maximum lengths: REC_ID and STATUS come
    // first, then the 23 catalogue fields, ending with the one-character Other2 and Other3.
    EXPECT_EQ(names, "REC_ID:10 STATUS:6 Key:200 Name:50 Price:11 Down:11 DownType:10 Prin:11 APR:11 "
                     "Length:11 LengthType:20 Pmt:11 PmtType:20 Balloon:11 Date:10 Closing:11 ClosingType:20 "
                     "Tax:11 Ins:11 Note:1000 Points:11 USCAN:20 PMI:11 Other2:1 Other3:1 ");
}

TEST(LoanTable, LoadsASynchronisedFile) {
    CdbTable t = loansFrom(readFile(fixture("loans_synced.cdb")));
    EXPECT_EQ(t.recordCount(), 4u);
    // The file holds four records, one of them deleted; the filter hides that one and leaves
    // three.
    ASSERT_TRUE(t.setFilter(kRecordFilter));
    EXPECT_EQ(t.recordCount(), 3u) << "the deleted record is hidden";

    t.moveFirst();
    EXPECT_EQ(t.value("REC_ID"), "0x00A10001");
    EXPECT_EQ(t.value("STATUS"), "0x0000");
    EXPECT_EQ(t.value("Name"), "Smith") << "the line ended by a lone CR is a record of its own";
    // The file stores a line break inside a value as backslash-n, and reading turns it into CRLF.
    EXPECT_EQ(t.value("Note"), "Call back\r\nafter rates drop") << "backslash-N is a line break too";
    EXPECT_EQ(t.value("Tax"), "%1.2");
    EXPECT_EQ(t.value("PMI"), "0.5");
    t.moveNext();
    EXPECT_EQ(t.value("REC_ID"), "0x00A10002");
    EXPECT_EQ(t.value("Name"), "Jones - Refi");
    EXPECT_EQ(t.value("USCAN"), "CAN");
    t.moveNext();
    EXPECT_EQ(t.value("STATUS"), "0x0008");
    EXPECT_EQ(t.value("Key"), "say \"hi\"");
    EXPECT_EQ(t.value("Name"), "Say \"Hi\"");
    EXPECT_EQ(t.value("Note"), "two\r\nlines");
}

TEST(LoanTable, LoadAndSaveGiveTheExpectedBytes) {
    TempDir dir;
    const auto path = dir / kLoanFileName;
    writeFile(path, readFile(fixture("loans_synced.cdb")));
    CdbTable loaded = loansFrom(readFile(path));
    ASSERT_TRUE(loaded.setFilter(kRecordFilter));
    // The result is compared with a separate expected fixture, not with the input file, because
    // the saved bytes differ from what was read.
    ASSERT_TRUE(saveLoanTable(loaded, path));
    EXPECT_EQ(readFile(path), readFile(fixture("loans_synced_saved.cdb")));
    // saveLoanTable must leave the caller's filter in place, and the visible count must stay at 3
    // afterwards.
    EXPECT_EQ(loaded.filter(), kRecordFilter) << "the filter is put back";
    EXPECT_EQ(loaded.recordCount(), 3u);

    // Saving what was saved changes nothing.
    CdbTable again = loansFrom(readFile(path));
    // A reloaded, unfiltered table saved a second time must give the same bytes, so load and save
    // settle after one pass.
    ASSERT_TRUE(saveLoanTable(again, path));
    EXPECT_EQ(readFile(path), readFile(fixture("loans_synced_saved.cdb")));
}

TEST(LoanTable, SavesInTheCurrentOrderWithDeletedRecordsCounted) {
    CdbTable t = makeLoanTable(catalogue());
    addLoan(t, "Zeta");
    addLoan(t, "alpha", kStatusDeleted);
    addLoan(t, "Beta");
    // Sorting by Key orders the records alpha, beta, zeta. The filter then hides the deleted alpha
    // from recordCount, yet the expected bytes below still hold it, with STATUS 0x0002, and the
    // header counts 3 records.
    ASSERT_TRUE(t.setSort("Key ASC"));
    ASSERT_TRUE(t.setFilter(kRecordFilter));
    const std::string bytes = loanFileBytes(t, std::nullopt);
    // As the expected lines show, addLoan stores REC_ID 0x00000000, STATUS 0x0008 by default, and
    // a Key that is the Name in lower case.
    EXPECT_EQ(bytes, freshCdbHeader(3, 23, 'S') + "\r\n" +
                         loanLine("0x00000000", "0x0002", {"alpha", "alpha"}) + "\r\n" +
                         loanLine("0x00000000", "0x0008", {"beta", "Beta"}) + "\r\n" +
                         loanLine("0x00000000", "0x0008", {"zeta", "Zeta"}) + "\r\n");
    EXPECT_EQ(t.recordCount(), 2u);
}

TEST(LoanTable, ValuesSurviveSaveAndReload) {
    CdbTable t = makeLoanTable(catalogue());
    std::vector<std::string> names;
    // Every byte from 0x20 to 0xFF, in Names of at most 50 bytes.
    std::string all;
    // The range holds 0xFF - 0x20 + 1 = 224 bytes, which splits into four Names of 50 bytes and
    // one of 24. With the three names added below, that makes 8 records.
    for (int c = 0x20; c <= 0xFF; ++c)
        all.push_back(static_cast<char>(c));
    for (std::size_t at = 0; at < all.size(); at += 50)
        names.push_back(all.substr(at, 50));
    names.push_back("say \"hi\"");
    names.push_back("\"\"\"");
    names.push_back("C:\\new\\notes");
    for (const auto& n : names) {
        t.addNew();
        ASSERT_TRUE(t.setValue("Name", n)) << n;
        ASSERT_TRUE(t.setValue("Note", "first line\r\nsecond \"line\"\r\n\r\nlast"));
    }
    const std::string bytes = loanFileBytes(t, std::nullopt);
    EXPECT_NE(bytes.find(",\"say \"\"hi\"\"\","), std::string::npos) << "quotes are written twice";
    EXPECT_NE(bytes.find("\"first line\\nsecond \"\"line\"\"\\n\\nlast\""), std::string::npos)
        << "the Note is one file line with backslash-n between its lines";
    // The expected count is 29 lines besides the records, plus exactly one line per record; the
    // Notes with embedded CRLFs add no lines.
    EXPECT_EQ(splitLines(bytes).size(), 29u + names.size());

    CdbTable back = loansFrom(bytes);
    ASSERT_EQ(back.recordCount(), names.size());
    std::size_t i = 0;
    for (back.moveFirst(); !back.eof(); back.moveNext(), ++i) {
        EXPECT_EQ(back.value("Name"), names[i]);
        EXPECT_EQ(back.value("Note"), "first line\r\nsecond \"line\"\r\n\r\nlast");
    }
    back.moveFirst();
    // A Name holding a literal backslash followed by n is not turned into a line break on reload,
    // unlike in Note, so the search finds it unchanged.
    ASSERT_TRUE(back.findValue("Name", "C:\\new\\notes")) << "a backslash-n in a Name stays two characters";
}

TEST(LoanTable, ACarriageReturnInAValueNeverSplitsTheRecord) {
    CdbTable t = makeLoanTable(catalogue());
    t.addNew();
    ASSERT_TRUE(t.setValue("Name", "Old\rMac"));
    ASSERT_TRUE(t.setValue("Note", "one\rtwo\nthree"));
    ASSERT_TRUE(t.setValue("PMI", "1"));
    // The written record line contains no CR at all, so a lone CR (which ends a record when
    // reading) cannot cut this record in two.
    EXPECT_EQ(loanRecordLine(t).find('\r'), std::string::npos);
    CdbTable back = loansFrom(loanFileBytes(t, std::nullopt));
    ASSERT_EQ(back.recordCount(), 1u);
    back.moveFirst();
    // In Name, the CR comes back as the two characters backslash and n. In Note, it comes back as
    // CRLF.
    EXPECT_EQ(back.value("Name"), "Old\\nMac");
    EXPECT_EQ(back.value("Note"), "one\r\ntwo\nthree") << "a lone LF stays as it is";
    EXPECT_EQ(back.value("PMI"), "1");
}

// A REC_ID or STATUS longer than its field is no identity the handheld gave: it is left empty. A
// value longer than its field (a name, a note another program wrote) is kept as it was read, so that
// saving the file again does not lose it.
TEST(LoanTable, BadLinesLeaveOnlyTheFieldsThatCannotBeCutEmpty) {
    // One byte over Note's 1000-character limit.
    const std::string bigNote(1001, 'x');
    const std::string bytes =
        kHeader + "\r\n" +               // blank line
        "abc\r\n" +                      // 3 characters: skipped
        "#comment between records\r\n" + // skipped
        loanLine("0x00000001", "0x0000", {"a", "A", "1"}) + "\r\n" +
        "0x00000002,0x0004\"b\",\"B\",\"2\"\r\n" +     // STATUS separator missing
        "0x00000003,0x0000,\"c\",\"C\",\"3" + "\r\n" + // truncated after Price
        loanLine("0x00000004", "0x0000",
                 {"d", "D", "4", "", "", "", "", "", "", "", "", "", "", "", "", "", "", bigNote, "1"}) +
        "\r\n" +           // Note over 1000
        "0x00000005\r\n" + // no separators at all
        loanLine("0x00000006", "0x0000", {"e", std::string(51, 'E'), "6"}) + "\r\n" +
        loanLine("0x000000070", "0x00000", {"f", "F"}) + "\r\n";
    CdbTable t = loansFrom(bytes);
    // Seven records are expected. The blank line, the 3-character line and the comment line make
    // none, while the line with no separators still gives an all-empty record.
    ASSERT_EQ(t.recordCount(), 7u);
    struct Expect {
        const char* id;
        const char* status;
        std::string key, name, price, points, note = {};
    };
    // Row 2: STATUS swallowed the text up to the next comma-quote, was too long and was emptied,
    // so every later value moved one field to the left. Rows 4 and 6 keep values longer than their
    // fields. Row 7 empties only REC_ID (11 characters) and STATUS (7 characters).
    const Expect expected[] = {
        {"0x00000001", "0x0000", "a", "A", "1", ""},
        {"0x00000002", "", "B", "", "", ""}, // STATUS takes up to the next comma-quote: fields shift
        {"0x00000003", "0x0000", "c", "C", "", ""},
        {"0x00000004", "0x0000", "d", "D", "4", "1", bigNote},
        {"", "", "", "", "", ""},
        {"0x00000006", "0x0000", "e", std::string(51, 'E'), "6", ""},
        {"", "", "f", "F", "", ""},
    };
    std::size_t i = 0;
    for (t.moveFirst(); !t.eof(); t.moveNext(), ++i) {
        const Expect& e = expected[i];
        EXPECT_EQ(t.value("REC_ID"), e.id) << i;
        EXPECT_EQ(t.value("STATUS"), e.status) << i;
        EXPECT_EQ(t.value("Key"), e.key) << i;
        EXPECT_EQ(t.value("Name"), e.name) << i;
        EXPECT_EQ(t.value("Price"), e.price) << i;
        EXPECT_EQ(t.value("Points"), e.points) << i;
        EXPECT_EQ(t.value("Note"), e.note) << i;
    }
}

TEST(LoanTable, HostileFilesNeverLoseTheGoodRecords) {
    const std::string good1 = loanLine("0x00000001", "0x0000", {"first", "First", "100"});
    const std::string good2 = loanLine("0x00000002", "0x0000", {"last", "Last", "200"});
    // A fixed seed gives the same garbage bytes on every run, so a failure can be repeated.
    std::mt19937 random(20240601);
    std::string garbage;
    for (int i = 0; i < 20000; ++i)
        garbage.push_back(static_cast<char>(random() & 0xFF));
    const std::string megabyte(1 << 20, '"');
    const std::string hugeQuoted = "0x00000003,0x0000,\"" + std::string(1 << 20, 'q') + "\",\"Q\"";
    // The four hostile middles are 20000 random bytes, a megabyte of quote characters, a record
    // whose Key is a megabyte long, and five NUL bytes.
    for (const std::string& middle : {garbage, megabyte, hugeQuoted, std::string("\0\0\0\0\0", 5)}) {
        CdbTable t = loansFrom(kHeader + good1 + "\r\n" + middle + "\r\n" + good2 + "\r\n");
        // At least 2, not exactly 2, because the middle may itself produce records.
        ASSERT_GE(t.recordCount(), 2u);
        t.moveFirst();
        EXPECT_EQ(t.value("Name"), "First");
        EXPECT_EQ(t.value("Price"), "100");
        t.moveFirst();
        // The last good record is found by Key because its position depends on how many records
        // the middle produced.
        ASSERT_TRUE(t.findValue("Key", "last"));
        EXPECT_EQ(t.value("Name"), "Last");
        EXPECT_EQ(t.value("Price"), "200");
        // Whatever was read can be written and read again.
        CdbTable again = loansFrom(loanFileBytes(t, std::nullopt));
        EXPECT_EQ(again.storedRecordCount(), t.storedRecordCount());
    }
}

TEST(LoanTable, EmptyAndHeaderOnlyFilesGiveAnEmptyTable) {
    TempDir dir;
    const auto path = dir / kLoanFileName;
    // Three inputs: no bytes at all, a 0-record header, and a header declaring 5 records and 20
    // fields with no record lines. Each is saved as a fresh 0-record, 23-field header.
    for (const std::string& bytes : {std::string(), kHeader, freshCdbHeader(5, 20, 'S')}) {
        writeFile(path, bytes);
        CdbTable loaded = loansFrom(readFile(path));
        EXPECT_EQ(loaded.recordCount(), 0u);
        EXPECT_TRUE(loaded.eof());
        ASSERT_TRUE(saveLoanTable(loaded, path));
        EXPECT_EQ(readFile(path), freshCdbHeader(0, 23, 'S') + "\r\n");
    }
}

TEST(LoanTable, MakeKeyDropsStarsAndApostrophesAndLowersCase) {
    const std::pair<const char*, const char*> cases[] = {
        {"O'Brien *Refi*", "obrien refi"}, {"**''*", ""}, {"\xC9LAN Vital", "\xE9lan vital"}, {"", ""}};
    for (const auto& [name, key] : cases)
        EXPECT_EQ(makeKey(name), key) << name;
}

TEST(LoanTable, UniqueNameCountsPastTakenSuffixes) {
    CdbTable t = makeLoanTable(catalogue());
    EXPECT_EQ(uniqueName(t, "Smith"), "Smith") << "an empty table needs no search";
    addLoan(t, "smith");
    addLoan(t, "Smith #2");
    ASSERT_TRUE(t.setFilter(kRecordFilter));
    // Both "smith" and "Smith #2" are taken, so the search goes on to #3; "smith" blocks "Smith"
    // because names are compared through their keys.
    EXPECT_EQ(uniqueName(t, "Smith"), "Smith #3");
    EXPECT_EQ(uniqueName(t, "Jones"), "Jones");

    addLoan(t, "Gone", kStatusDeleted);
    ASSERT_TRUE(t.setFilter(kRecordFilter));
    // The deleted record is hidden by the filter set just before, so its name counts as free.
    EXPECT_EQ(uniqueName(t, "Gone"), "Gone") << "a deleted record's name may be used again";
}

TEST(LoanTable, UniqueNameNeverReturnsANameInUse) {
    CdbTable t = makeLoanTable(catalogue());
    ASSERT_TRUE(t.setFilter(kRecordFilter));
    std::set<std::string> keys;
    // Calls 2 to 120 must give #2 to #120 in turn, each with a key not seen before; the two
    // searches below check two of those suffixes.
    for (int i = 0; i < 120; ++i) {
        const std::string name = uniqueName(t, "Smith");
        EXPECT_TRUE(keys.insert(makeKey(name)).second) << name;
        addLoan(t, name);
    }
    t.moveFirst();
    EXPECT_TRUE(t.findValue("Key", "smith #100"));
    t.moveFirst();
    EXPECT_TRUE(t.findValue("Key", "smith #120"));
}

TEST(LoanTable, UniqueNameFitsTheNameField) {
    CdbTable t = makeLoanTable(catalogue());
    const std::string fifty(50, 'n');
    addLoan(t, fifty);
    // After a 50-character name, 11 more calls give suffixes #2 to #12. The base is cut so each
    // result fits: 47 + 3 = 50 for " #2" and 46 + 4 = 50 for " #12".
    for (int i = 0; i < 11; ++i) {
        const std::string name = uniqueName(t, fifty);
        ASSERT_LE(name.size(), 50u) << name;
        addLoan(t, name);
    }
    t.moveFirst();
    EXPECT_TRUE(t.findValue("Name", std::string(47, 'n') + " #2"));
    t.moveFirst();
    EXPECT_TRUE(t.findValue("Name", std::string(46, 'n') + " #12"));
}

} // namespace
} // namespace rova::store
