/*
 * Tests the preferences table: reading record lines made of REC_ID, STATUS, four quoted strings
 * and three numbers, writing them back with prefsRecordLine and savePrefsTable, and the getPref
 * and putPref lookups. prefsFrom loads bytes and applies kRecordFilter and kPrefsSort before the
 * lookups run. lineOf shows one stored record, deleted or not, as it would be written. The last
 * test covers cleanRepeatedPrefsKeys, which rewrites raw file text before it is loaded.
 */
#include "common/temp_dir.h"
#include "store/prefs_table.h"
#include "store_fixtures.h"

#include <gtest/gtest.h>

namespace rova::store {
namespace {

using rova::test::readFile;
using rova::test::TempDir;
using rova::test::writeFile;
using test::fixture;

// A header that declares 0 records and 7 fields, ended by CRLF, so record lines can follow it
// directly.
const std::string kHeader = freshCdbHeader(0, 7, 'N') + "\r\n";

CdbTable prefsFrom(const std::string& bytes) {
    CdbTable t = makePrefsTable();
    readPrefsRecords(t, bytes);
    EXPECT_TRUE(t.setFilter(kRecordFilter));
    EXPECT_TRUE(t.setSort(kPrefsSort));
    return t;
}

// The line the table holds for key, as it would be written.
std::string lineOf(CdbTable& t, const std::string& key) {
    // The filter is saved and cleared so that deleted records can be found too, and it is put back
    // before returning. When the key is absent, "(none)" is returned.
    const std::string filter = t.filter();
    t.clearFilter();
    // The search starts from the first record so that earlier records are not missed.
    t.moveFirst();
    const std::string line = t.findValue("PrefsKey", key) ? prefsRecordLine(t) : "(none)";
    (void)t.setFilter(filter);
    return line;
}

TEST(PrefsTable, LoadAndSaveGiveTheExpectedBytes) {
    TempDir dir;
    const auto path = dir / kPrefsFileName;
    writeFile(path, readFile(fixture("prefs_synced.cdb")));
    CdbTable t = makePrefsTable();
    readPrefsRecords(t, readFile(path));
    // No filter is set here, so all five lines of the fixture count.
    EXPECT_EQ(t.recordCount(), 5u);
    t.moveFirst();
    t.moveNext();
    EXPECT_EQ(t.value("PrefsStr1"), "\x80") << "the line ended by a lone CR is read";
    t.moveNext();
    EXPECT_EQ(t.value("PrefsStr1"), "open \"sesame\"");
    t.moveNext();
    t.moveNext();
    EXPECT_EQ(t.value("PrefsKey"), "amort_col0");
    EXPECT_EQ(t.number(t.fieldIndex("PrefsNum1").value()), 2.5f);
    EXPECT_EQ(t.number(t.fieldIndex("PrefsNum2").value()), -2.5f);

    ASSERT_TRUE(t.setFilter(kRecordFilter));
    ASSERT_TRUE(savePrefsTable(t, path));
    // The numbers are written as whole numbers rounded away from zero: 2.5 becomes 3 and -2.5
    // becomes -3.
    EXPECT_EQ(readFile(path), readFile(fixture("prefs_synced_saved.cdb")))
        << "7 declarations, 2.5 written as 3 and -2.5 as -3";
}

TEST(PrefsTable, BadNumbersAndMissingSeparatorsLeaveFieldsEmpty) {
    CdbTable t = makePrefsTable();
    // "x" is not a number and 3.4 is written as 3. A line ending after the strings leaves all
    // three numbers empty. A single number with no separators before it lands in the third numeric
    // field, as the expected lines show.
    readPrefsRecords(t, kHeader + "0x1,0x0000,\"a\",\"A\",\"\",\"\",1,x,3.4\r\n" +
                            "0x2,0x0000,\"b\",\"B\",\"\",\"\"\r\n" + // no numbers at all
                            "0x3,0x0000,\"c\",\"C\",\"\",\"\",,,\r\n" +
                            "0x4,0x0000,\"d\",\"D\",\"\",\"\",7\r\n");
    ASSERT_EQ(t.recordCount(), 4u);
    const std::string expected[] = {
        "0x1,0x0000,\"a\",\"A\",\"\",\"\",1,,3",
        "0x2,0x0000,\"b\",\"B\",\"\",\"\",,,",
        "0x3,0x0000,\"c\",\"C\",\"\",\"\",,,",
        "0x4,0x0000,\"d\",\"D\",\"\",\"\",,,7",
    };
    std::size_t i = 0;
    for (t.moveFirst(); !t.eof(); t.moveNext(), ++i)
        EXPECT_EQ(prefsRecordLine(t), expected[i]);
}

TEST(PrefsTable, GetPrefFindsTheFirstVisibleRowWithoutRegardToCase) {
    CdbTable empty = prefsFrom("");
    // An empty table gives no value rather than an empty string.
    EXPECT_FALSE(getPref(empty, "password"));

    CdbTable t = prefsFrom(kHeader + "0x1,0x0002,\"escrow_tax\",\"9\",\"\",\"\",0,0,0\r\n" +
                           "0x2,0x0000,\"Escrow_Tax\",\"3\",\"\",\"\",0,0,0\r\n" +
                           "0x3,0x0000,\"amort_col1\",\"Int\",\"\",\"\",0,0,0\r\n");
    // Keys match without regard to case. The first row is deleted and hidden by the filter, so
    // "Escrow_Tax" answers.
    EXPECT_EQ(getPref(t, "escrow_tax"), "3") << "the deleted row does not count";
    EXPECT_EQ(getPref(t, "AMORT_COL1"), "Int");
    EXPECT_FALSE(getPref(t, "amort_col2"));
    EXPECT_FALSE(getPref(t, "it's"));
}

TEST(PrefsTable, PutPrefMarksChangesForTheNextSynchronisation) {
    CdbTable t = prefsFrom(kHeader + "0x00B20001,0x0000,\"escrow_tax\",\"2\",\"s2\",\"s3\",1,2,3\r\n" +
                           "0x00000000,0x0008,\"escrow_ins\",\"14\",\"\",\"\",0,0,0\r\n");

    // When the new value equals the one given beside it, the record, its STATUS included, is left
    // as it was.
    ASSERT_TRUE(putPref(t, "escrow_tax", "2", "2"));
    EXPECT_EQ(lineOf(t, "escrow_tax"), "0x00B20001,0x0000,\"escrow_tax\",\"2\",\"s2\",\"s3\",1,2,3")
        << "an unchanged value touches nothing";

    // A real change to a synchronised record (0x0000) sets STATUS to 0x0004, for the next
    // synchronisation.
    ASSERT_TRUE(putPref(t, "ESCROW_TAX", "2", "3"));
    EXPECT_EQ(lineOf(t, "escrow_tax"), "0x00B20001,0x0004,\"escrow_tax\",\"3\",\"s2\",\"s3\",1,2,3");

    // A record created on the PC (0x0008) keeps that status when its value changes.
    ASSERT_TRUE(putPref(t, "escrow_ins", "14", "12"));
    EXPECT_EQ(lineOf(t, "escrow_ins"), "0x00000000,0x0008,\"escrow_ins\",\"12\",\"\",\"\",0,0,0");

    // A missing key adds a record with REC_ID 0x00000000 and STATUS 0x0008; the quote inside the
    // value is written doubled.
    ASSERT_TRUE(putPref(t, "password", "", "s\"cret"));
    EXPECT_EQ(lineOf(t, "password"), "0x00000000,0x0008,\"password\",\"s\"\"cret\",\"\",\"\",0,0,0");
    EXPECT_EQ(getPref(t, "password"), "s\"cret");
    EXPECT_EQ(t.recordCount(), 3u);

    CdbTable empty = prefsFrom("");
    ASSERT_TRUE(putPref(empty, "currency_symbol", "$", "\x80"));
    EXPECT_EQ(getPref(empty, "currency_symbol"), "\x80");
}

TEST(PrefsTable, PutPrefWithAValueTooLongChangesNothing) {
    CdbTable t = prefsFrom(kHeader + "0x1,0x0000,\"amort_col0\",\"M.YY\",\"\",\"\",0,0,0\r\n");
    // 201 characters is one more than the field holds, so putPref refuses; it also refuses a
    // 201-character key, and no record is changed or added.
    EXPECT_FALSE(putPref(t, "amort_col0", "M.YY", std::string(201, 'x')));
    EXPECT_EQ(lineOf(t, "amort_col0"), "0x1,0x0000,\"amort_col0\",\"M.YY\",\"\",\"\",0,0,0");
    EXPECT_FALSE(putPref(t, "new_key", "", std::string(201, 'x')));
    EXPECT_FALSE(putPref(t, std::string(201, 'k'), "", "v"));
    EXPECT_EQ(t.storedRecordCount(), 1u);
}

TEST(PrefsTable, RepeatedNeighbouringKeysAreMarkedDeleted) {
    // Records 0x1 to 0x0 share the key "password" as neighbours, and the line ended by a lone CR
    // still counts as a record of its own. The blank line and the digits-only line are dropped, so
    // they do not break that run.
    const std::string file = "#CDBID: CASL\r\n#RECCNT: 7\r\n"
                             "0x1,0x0000,\"password\",\"first\",\"\",\"\",0,0,0\r\n"
                             "0x2,0x0004,\"password\",\"second\",\"\",\"\",0,0,0\r"
                             "0x3,0x0002,\"password\",\"gone\",\"\",\"\",0,0,0\r\n"
                             "0x0,0x0008,\"password\",\"third\",\"\",\"\",0,0,0\r\n"
                             "\r\n"
                             "12345\r\n"
                             "0x4,0x0000,\"Password\",\"case differs\",\"\",\"\",0,0,0\r\n"
                             "no key here\r\n"
                             "0x5,0x0000,\"escrow_tax\",\"2\",\"\",\"\",0,0,0\r\n"
                             "0x6,0x0000,\"password\",\"not a neighbour\",\"\",\"\",0,0,0";
    // Every later record in a run of equal keys gets STATUS 0x0002. A key differing only in case,
    // a line without a key, and a record with another record between it and the run are all left
    // alone. Every line ends in CRLF afterwards, the last one included.
    EXPECT_EQ(cleanRepeatedPrefsKeys(file),
              "#CDBID: CASL\r\n#RECCNT: 7\r\n"
              "0x1,0x0000,\"password\",\"first\",\"\",\"\",0,0,0\r\n"
              "0x2,0x0002,\"password\",\"second\",\"\",\"\",0,0,0\r\n"
              "0x3,0x0002,\"password\",\"gone\",\"\",\"\",0,0,0\r\n"
              "0x0,0x0002,\"password\",\"third\",\"\",\"\",0,0,0\r\n"
              "0x4,0x0000,\"Password\",\"case differs\",\"\",\"\",0,0,0\r\n"
              "no key here\r\n"
              "0x5,0x0000,\"escrow_tax\",\"2\",\"\",\"\",0,0,0\r\n"
              "0x6,0x0000,\"password\",\"not a neighbour\",\"\",\"\",0,0,0\r\n");

    CdbTable t = prefsFrom(cleanRepeatedPrefsKeys(file));
    // Only the first record of the run stays not deleted, so the lookup answers with its value.
    EXPECT_EQ(getPref(t, "password"), "first") << "the first of the run stays active";
}

} // namespace
} // namespace rova::store
