/*
 * Tests the record rules above the loan table: saving an edit from the window, deleting by key,
 * copies, unique keys, retiring repeated keys, and RecordStatus flags. A parameterised suite
 * crosses Smith's starting status with each operation and compares stored(), a text of every
 * record with deleted ones included. As the tests show, 0x0000 is synchronised and unchanged,
 * 0x0002 deleted, 0x0004 changed and 0x0008 created on the PC. editOfSmith reads the edit from the
 * same table it is later saved into, as the window would.
 */
#include "store/loan_record.h"
#include "store/loan_table.h"
#include "store/record_rules.h"
#include "store_fixtures.h"

#include <gtest/gtest.h>

namespace rova::store {
namespace {

using test::catalogue;

// A shown loan table: "Jones" (synchronised, unchanged) and "Smith" with the given status; REC_IDs
// as the handheld gives them, "0x00000000" for a record created on the PC.
CdbTable shownTable(const std::string& smithStatus) {
    // Each record is written through writeLoanRecord with spare fields included, then stored with
    // update. Any failure ends the test at once.
    CdbTable t = makeLoanTable(catalogue());
    auto add = [&t](const std::string& id, const std::string& status, const std::string& name) {
        LoanRecord r;
        r.recId = id;
        r.status = RecordStatus::fromText(status);
        r.key = makeKey(name);
        r.name = name;
        r.price = "100";
        r.other2 = "x"; // spare fields the handheld wrote are kept
        t.addNew();
        ASSERT_TRUE(writeLoanRecord(t, r, true));
        ASSERT_TRUE(t.update());
    };
    add("0x00A10002", "0x0000", "Jones");
    // A record created on the PC gets kNewRecordId, while any other status keeps the handheld's
    // REC_ID.
    add(smithStatus == kStatusCreated ? kNewRecordId : "0x00A10001", smithStatus, "Smith");
    EXPECT_TRUE(t.setFilter(kRecordFilter));
    EXPECT_TRUE(t.setSort(kListOrder));
    return t;
}

// Every record the table holds, deleted ones included, in file order: REC_ID, STATUS, Key, Name,
// Price and Other2, records apart by " | ".
std::string stored(CdbTable& t) {
    // Clears the filter and sort so that deleted records appear in file order. The table is left
    // unfiltered, so callers that go on using it must set the filter again.
    t.clearFilter();
    (void)t.setSort("");
    std::string text;
    for (t.moveFirst(); !t.eof(); t.moveNext()) {
        const LoanRecord r = readLoanRecord(t);
        text += (text.empty() ? "" : " | ") + r.recId + "," + r.status.text() + "," + r.key + "," + r.name +
                "," + r.price + "," + r.other2;
    }
    return text;
}

// The edit of the shown record "Smith" as the window hands it in.
RecordEdit editOfSmith(CdbTable& t) {
    t.moveFirst();
    EXPECT_TRUE(t.findValue(kKeyField, "smith"));
    RecordEdit edit;
    edit.record = readLoanRecord(t);
    // Clearing Other2 checks that saving an edit keeps the spare value already stored.
    edit.record.other2.clear(); // the window has no spare fields
    edit.mode = EditMode::Editing;
    // savedName records the name the record was opened with; it is what lets saving tell a rename
    // from a plain edit.
    edit.savedName = edit.record.name;
    return edit;
}

enum class Operation { EditPrice, Rename, RenameLetterCase, Delete, CopyAndSave };

struct Case {
    const char* status; // of "Smith" at the start
    Operation operation;
    const char* expected; // stored() afterwards
    bool added;           // the list must be filled again
};

class RecordOperation : public ::testing::TestWithParam<Case> {};

TEST_P(RecordOperation, LeavesTheseRecordsAndStatuses) {
    const Case& c = GetParam();
    CdbTable t = shownTable(c.status);
    RecordEdit edit = editOfSmith(t);
    bool added = false;
    switch (c.operation) {
    case Operation::EditPrice:
    case Operation::Rename:
    case Operation::RenameLetterCase: {
        edit.record.price = "200";
        if (c.operation == Operation::Rename)
            edit.record.name = "Smyth";
        if (c.operation == Operation::RenameLetterCase)
            edit.record.name = "SMITH";
        const auto saved = saveRecordEdit(t, edit);
        ASSERT_TRUE(saved) << saved.error().message;
        // After a successful save, the current record of the table is the one that was saved.
        EXPECT_EQ(readLoanRecord(t).key, saved->key) << "the saved record is the current one";
        added = saved->added;
        break;
    }
    case Operation::Delete: {
        const std::string keys[] = {"smith"};
        const auto deleted = deleteRecords(t, keys);
        ASSERT_TRUE(deleted);
        EXPECT_EQ(*deleted, 1u);
        break;
    }
    case Operation::CopyAndSave: {
        // A copy is saved in Adding mode with no saved name, so it is always a new record.
        RecordEdit copy{copyOf(edit.record), EditMode::Adding, ""};
        const auto saved = saveRecordEdit(t, copy);
        ASSERT_TRUE(saved) << saved.error().message;
        EXPECT_EQ(saved->key, "smith - copy");
        added = saved->added;
        break;
    }
    }
    EXPECT_EQ(t.filter(), kRecordFilter) << "the table's filter is kept";
    EXPECT_EQ(added, c.added);
    EXPECT_EQ(stored(t), c.expected);
}

// The stored() text of Jones, with the separator that comes before Smith's part.
constexpr const char* kJones = "0x00A10002,0x0000,jones,Jones,100,x | ";

// Each Case gives Smith's starting status, the operation, the expected stored() text afterwards,
// and whether the list must be filled again.
INSTANTIATE_TEST_SUITE_P(
    StatusTimesOperation, RecordOperation,
    ::testing::Values(
        // An edit keeps the record's identity; only a synchronised record becomes "changed".
        Case{"0x0000", Operation::EditPrice,
             "0x00A10002,0x0000,jones,Jones,100,x | 0x00A10001,0x0004,smith,Smith,200,x", false},
        Case{"0x0004", Operation::EditPrice,
             "0x00A10002,0x0000,jones,Jones,100,x | 0x00A10001,0x0004,smith,Smith,200,x", false},
        Case{"0x0008", Operation::EditPrice,
             "0x00A10002,0x0000,jones,Jones,100,x | 0x00000000,0x0008,smith,Smith,200,x", false},
        // A new name retires the old record: marked deleted when the handheld knows it, removed when
        // it does not; the new record is created on the PC.
        Case{"0x0000", Operation::Rename,
             "0x00A10002,0x0000,jones,Jones,100,x | 0x00A10001,0x0002,smith,Smith,100,x | "
             "0x00000000,0x0008,smyth,Smyth,200,",
             true},
        Case{"0x0004", Operation::Rename,
             "0x00A10002,0x0000,jones,Jones,100,x | 0x00A10001,0x0002,smith,Smith,100,x | "
             "0x00000000,0x0008,smyth,Smyth,200,",
             true},
        Case{"0x0008", Operation::Rename,
             "0x00A10002,0x0000,jones,Jones,100,x | 0x00000000,0x0008,smyth,Smyth,200,", true},
        // The retired record keeps its key while it waits for the synchronisation, so the new one
        // gets another; a removed record leaves its key free.
        Case{"0x0000", Operation::RenameLetterCase,
             "0x00A10002,0x0000,jones,Jones,100,x | 0x00A10001,0x0002,smith,Smith,100,x | "
             "0x00000000,0x0008,smit2,SMITH,200,",
             true},
        Case{"0x0008", Operation::RenameLetterCase,
             "0x00A10002,0x0000,jones,Jones,100,x | 0x00000000,0x0008,smith,SMITH,200,", true},
        // Deleting: removed outright when created on the PC, otherwise marked deleted.
        Case{"0x0000", Operation::Delete,
             "0x00A10002,0x0000,jones,Jones,100,x | 0x00A10001,0x0002,smith,Smith,100,x", false},
        Case{"0x0004", Operation::Delete,
             "0x00A10002,0x0000,jones,Jones,100,x | 0x00A10001,0x0002,smith,Smith,100,x", false},
        Case{"0x0008", Operation::Delete, "0x00A10002,0x0000,jones,Jones,100,x", false},
        // A copy is a new record whatever the original's status; the original stays as it was.
        Case{"0x0000", Operation::CopyAndSave,
             "0x00A10002,0x0000,jones,Jones,100,x | 0x00A10001,0x0000,smith,Smith,100,x | "
             "0x00000000,0x0008,smith - copy,Smith - Copy,100,",
             true},
        Case{"0x0008", Operation::CopyAndSave,
             "0x00A10002,0x0000,jones,Jones,100,x | 0x00000000,0x0008,smith,Smith,100,x | "
             "0x00000000,0x0008,smith - copy,Smith - Copy,100,",
             true}));

// Each bad edit must fail with the exact kind and message and leave storage unchanged; 51 and 1001
// are one over the Name and Note limits.
TEST(SaveRecordEdit, ABlankNameOrAValueTooLongChangesNothing) {
    const std::string before = [] {
        CdbTable t = shownTable("0x0000");
        return stored(t);
    }();
    struct Bad {
        std::string name;
        std::string note;
        SaveError::Kind kind;
        const char* message;
    };
    const Bad cases[] = {
        {"", "", SaveError::Kind::BlankName, "The Name cannot be blank.\r\n\r\nPlease enter a Name."},
        {std::string(51, 'n'), "", SaveError::Kind::TooLong,
         "The Name holds at most 50 characters; this one has 51."},
        {"Smyth", std::string(1001, 'n'), SaveError::Kind::TooLong,
         "The Note holds at most 1000 characters; this one has 1001."},
    };
    for (const Bad& bad : cases) {
        CdbTable t = shownTable("0x0000");
        RecordEdit edit = editOfSmith(t);
        edit.record.name = bad.name;
        edit.record.note = bad.note;
        const auto saved = saveRecordEdit(t, edit);
        ASSERT_FALSE(saved) << bad.name;
        EXPECT_EQ(saved.error().kind, bad.kind);
        EXPECT_EQ(saved.error().message, bad.message);
        EXPECT_EQ(stored(t), before) << "a rename that fails retires nothing";
    }
}

TEST(SaveRecordEdit, AShownRecordNoLongerInTheTableIsStoredAgainAsNew) {
    CdbTable t = shownTable("0x0000");
    RecordEdit edit = editOfSmith(t);
    const std::string keys[] = {"smith"};
    // Marks the synchronised Smith deleted while the edit still carries the name it was opened
    // with.
    ASSERT_TRUE(deleteRecords(t, keys));     // another part of the program deleted it meanwhile
    ASSERT_TRUE(t.setFilter(kRecordFilter)); // and the table was shown again
    edit.record.price = "300";
    const auto saved = saveRecordEdit(t, edit);
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->added);
    // Because the record is stored again as new, the edit's REC_ID and STATUS are kept as given,
    // and its empty Other2 is written as it is.
    EXPECT_EQ(stored(t), std::string(kJones) +
                             "0x00A10001,0x0002,smith,Smith,100,x | 0x00A10001,0x0000,smith,Smith,300,")
        << "the deleted record with the same key stays as it is; the values given are stored as they are";
}

TEST(UniqueKey, CountsOnFromTheLastAttemptOverEveryRecord) {
    CdbTable t = makeLoanTable(catalogue());
    auto add = [&t](const std::string& key, const char* status) {
        t.addNew();
        (void)t.setValue("STATUS", status);
        (void)t.setValue("Key", key);
        (void)t.update();
    };
    // Deleted records still hold their keys, and SMIT10 blocks smit10 because case is ignored. The
    // expected "smit111" fixes the exact sequence of attempts.
    add("smith", kStatusDeleted); // deleted records keep their keys
    for (int n = 2; n <= 9; ++n)
        add("smit" + std::to_string(n), kStatusUnchanged);
    add("SMIT10", kStatusUnchanged); // keys compare without regard to case
    ASSERT_TRUE(t.setFilter(kRecordFilter));

    EXPECT_EQ(uniqueKey(t, "jones"), "jones");
    EXPECT_EQ(uniqueKey(t, "smith"), "smit111");
    EXPECT_EQ(uniqueKey(t, ""), "") << "an empty key nobody has stays empty";
    // uniqueKey clears no filter for the caller; it leaves kRecordFilter in place.
    EXPECT_EQ(t.filter(), kRecordFilter);
}

// A copy's name fits the Name field, so that saving the copy never fails on its length.
TEST(CopyName, ShortensTheNameSoThatTheSuffixFits) {
    // " - Copy" is 7 characters, so names longer than 43 are cut to 43 to keep the result at 50.
    EXPECT_EQ(copyName("Smith", 50), "Smith - Copy");
    EXPECT_EQ(copyName(std::string(43, 'a'), 50), std::string(43, 'a') + " - Copy");
    EXPECT_EQ(copyName(std::string(44, 'a'), 50), std::string(43, 'a') + " - Copy");
    EXPECT_EQ(copyName(std::string(50, 'a'), 50), std::string(43, 'a') + " - Copy");
    EXPECT_EQ(copyName("Smith"), "Smith - Copy");

    CdbTable t = makeLoanTable(catalogue());
    LoanRecord record;
    record.name = std::string(50, 'N');
    // copyOf with a limit of 50 gives the shortened name, so saving into the empty table succeeds
    // and leaves the copy as the current record.
    RecordEdit copy{copyOf(record, 50), EditMode::Adding, ""};
    const auto saved = saveRecordEdit(t, copy);
    ASSERT_TRUE(saved) << saved.error().message;
    EXPECT_EQ(t.value("Name"), std::string(43, 'N') + " - Copy");
}

TEST(DeleteRecords, RetiresEveryShownRecordWithAGivenKeyAndPassesOverTheRest) {
    CdbTable t = shownTable("0x0008");
    const std::string keys[] = {"jones", "nobody", "smith", "smith"};
    // Jones (0x0000) is marked deleted and Smith (0x0008) is removed. "nobody" matches nothing and
    // the repeated "smith" counts once, so the total is 2.
    const auto deleted = deleteRecords(t, keys);
    ASSERT_TRUE(deleted);
    EXPECT_EQ(*deleted, 2u);
    ASSERT_TRUE(t.setFilter(kRecordFilter));
    EXPECT_EQ(t.recordCount(), 0u);
    EXPECT_EQ(stored(t), "0x00A10002,0x0002,jones,Jones,100,x");
}

TEST(RetireRepeatedKeys, KeepsTheFirstOfEachRunOfEqualKeys) {
    CdbTable t = makeLoanTable(catalogue());
    auto add = [&t](const std::string& id, const char* status, const std::string& key) {
        t.addNew();
        (void)t.setValue("REC_ID", id);
        (void)t.setValue("STATUS", status);
        (void)t.setValue("Key", key);
        (void)t.update();
    };
    add("0x00000001", kStatusUnchanged, "solo");
    add("0x00000002", kStatusUnchanged, "dup");
    add(kNewRecordId, kStatusCreated, "dup");
    add("0x00000004", kStatusChanged, "dup");
    add("0x00000005", kStatusUnchanged, "DUP"); // another key: keys are compared letter case included
    add("0x00000006", kStatusDeleted, "solo");  // not shown: takes no part
    // Among the records not marked deleted, the first of each run of equal keys stays: 0x00000002.
    // The created 03 is removed and 04 is marked deleted, while DUP is a key of its own and the
    // deleted 06 is not touched. That makes 2 retired, and the table is left filtered and sorted
    // by key.
    const auto retired = retireRepeatedKeys(t);
    ASSERT_TRUE(retired);
    EXPECT_EQ(*retired, 2u);
    EXPECT_EQ(t.filter(), kRecordFilter);
    EXPECT_EQ(t.sort(), kKeyOrder);
    t.clearFilter();
    (void)t.setSort("");
    std::string text;
    for (t.moveFirst(); !t.eof(); t.moveNext())
        text += t.value("REC_ID").substr(8) + ":" + t.value("STATUS") + " ";
    EXPECT_EQ(text, "01:0x0000 02:0x0000 04:0x0002 05:0x0000 06:0x0002 ");
}

TEST(RecordStatus, FlagsAreReadFromTheStoredTextWhichIsKept) {
    struct Row {
        const char* text;
        bool created, deleted, changed;
        const char* afterEdit;
    };
    const Row rows[] = {
        {"0x0000", false, false, false, "0x0004"}, {"0x0002", false, true, false, "0x0002"},
        {"0x0004", false, false, true, "0x0004"},  {"0x0008", true, false, false, "0x0008"},
        {"0X000a", true, true, false, "0X000a"},   {"0x0108", true, false, false, "0x0108"},
        {"0008", false, false, false, "0x0004"},   {"0xZ008", false, false, false, "0x0004"},
        {"", false, false, false, "0x0004"},
    };
    for (const Row& row : rows) {
        const RecordStatus status = RecordStatus::fromText(row.text);
        EXPECT_EQ(status.text(), row.text);
        EXPECT_EQ(status.has(RecordStatus::Created), row.created) << row.text;
        EXPECT_EQ(status.has(RecordStatus::Deleted), row.deleted) << row.text;
        EXPECT_EQ(status.has(RecordStatus::Changed), row.changed) << row.text;
        EXPECT_EQ(status.afterEdit().text(), row.afterEdit) << row.text;
    }
    EXPECT_EQ(RecordStatus().text(), "0x0000");
    EXPECT_EQ(LoanRecord().status.text(), "0x0008") << "a new record is created on the PC";
    EXPECT_EQ(LoanRecord().recId, "0x00000000");
}

TEST(LoanRecord, ReadsAndWritesEveryStoredField) {
    CdbTable t = makeLoanTable(catalogue());
    LoanRecord r;
    r.recId = "0x00A10001";
    r.status = RecordStatus::fromText("0x0004");
    int n = 0;
    // Spare fields get "s" and the others their name with a running number, so ClosingType, as the
    // 15th binding, holds "ClosingType15".
    for (const LoanFieldBinding& b : loanFieldBindings())
        r.*b.member = b.spare ? "s" : std::string(b.name) + std::to_string(++n);
    t.addNew();
    ASSERT_TRUE(writeLoanRecord(t, r, true));
    ASSERT_TRUE(t.update());
    t.moveFirst();
    EXPECT_EQ(readLoanRecord(t), r);
    EXPECT_EQ(t.value("ClosingType"), "ClosingType15") << "each member lands in the field of its name";
    // The bindings cover every field except REC_ID and STATUS.
    EXPECT_EQ(loanFieldBindings().size() + 2, t.fields().size());

    LoanRecord tooLong = r;
    tooLong.other3 = "ab";
    tooLong.name = "Changed";
    // One value too long for its field makes the whole write refuse, so Name is not changed
    // either.
    const Status refused = writeLoanRecord(t, tooLong, true);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "The Other3 holds at most 1 characters; this one has 2.");
    EXPECT_EQ(readLoanRecord(t), r) << "nothing is written when one value does not fit";
    // With spare fields not asked for, Other3's overlong value is never checked or written, and
    // the stored "s" remains.
    EXPECT_TRUE(writeLoanRecord(t, tooLong, false)) << "spare fields are left alone when not asked for";
    EXPECT_EQ(t.value("Other3"), "s");
}

} // namespace
} // namespace rova::store
