/*
 * Tests CdbTable: its REC_ID and STATUS fields ahead of the declared ones, typed values with
 * length limits, and a STATUS filter. It also tests case-insensitive sorting on one or more
 * fields, searches that start at the current record, and deleting, adding or cancelling while a
 * view is open. Helpers build a three-field table, add records through addNew, the setters and
 * update, and read back every visible Name in view order. A seeded random test makes 400 mixed
 * changes and checks after each one that the rebuilt view equals a from-scratch stable sort of the
 * visible records. The last test checks the case folding those comparisons use.
 */
#include "store/case_fold.h"
#include "store/cdb_table.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace rova::store {
namespace {

// A small table: Key (text 20), Name (text 5), Amount (number).
CdbTable smallTable() {
    // Declared fields get indices from 2, after REC_ID and STATUS. Key is 2, Name is 3 and Amount
    // is 4, which is why number(4) reads Amount.
    return CdbTable(
        {{"Key", FieldKind::Text, 20}, {"Name", FieldKind::Text, 5}, {"Amount", FieldKind::Number, 0}});
}

// A failed ASSERT here returns from this helper only. The calling test goes on, marked failed.
void add(CdbTable& t, const std::string& key, const std::string& name,
         const char* status = kStatusUnchanged) {
    t.addNew();
    ASSERT_TRUE(t.setValue("STATUS", status));
    ASSERT_TRUE(t.setValue("Key", key));
    ASSERT_TRUE(t.setValue("Name", name));
    ASSERT_TRUE(t.update());
}

// The Name of every visible record, in view order.
std::string names(CdbTable& t) {
    std::string out;
    // The walk leaves the cursor at eof, so a caller that reads further must first move it.
    for (t.moveFirst(); !t.eof(); t.moveNext())
        out += t.value("Name") + ";";
    return out;
}

TEST(CdbTable, FieldsComeAfterRecIdAndStatusAndMatchWithoutCase) {
    CdbTable t = smallTable();
    // There are five fields: REC_ID, STATUS and the three declared. declaredFieldCount counts only
    // the declared ones.
    ASSERT_EQ(t.fields().size(), 5u);
    EXPECT_EQ(t.fields()[0].name, "REC_ID");
    EXPECT_EQ(t.fields()[0].maxLength, 10u);
    EXPECT_EQ(t.fields()[1].name, "STATUS");
    EXPECT_EQ(t.fields()[1].maxLength, 6u);
    EXPECT_EQ(t.declaredFieldCount(), 3u);
    // Lookup ignores case and returns the index in fields(), so "nAmE" gives 3.
    EXPECT_EQ(t.fieldIndex("status"), 1u);
    EXPECT_EQ(t.fieldIndex("nAmE"), 3u);
    EXPECT_FALSE(t.fieldIndex("Other"));
}

TEST(CdbTable, ValueLongerThanItsFieldIsAnErrorAndKeepsTheOldValue) {
    CdbTable t = smallTable();
    t.addNew();
    EXPECT_EQ(t.value("Name"), "") << "a new record's texts are empty";
    ASSERT_TRUE(t.setValue("Name", "Abcde"));
    // "Abcdef" is six characters in a field of five.
    const Status tooLong = t.setValue("Name", "Abcdef");
    EXPECT_FALSE(tooLong);
    // The error text names the field, so a caller can report which value was too long.
    EXPECT_NE(tooLong.error().find("Name"), std::string::npos) << tooLong.error();
    EXPECT_EQ(t.value("Name"), "Abcde");
    // An unknown field fails to set and reads as an empty string, not as an error.
    EXPECT_FALSE(t.setValue("Missing", "x"));
    EXPECT_EQ(t.value("Missing"), "");
}

TEST(CdbTable, NumberFieldsHoldSinglePrecisionAndReadBackWhole) {
    CdbTable t = smallTable();
    t.addNew();
    EXPECT_FALSE(t.number(4)) << "a new record's numbers are unset";
    // Surrounding spaces are accepted. The float keeps 2.5, while value() shows it rounded half
    // away from zero: 2.5 shows as "3" and −2.5 as "-3".
    ASSERT_TRUE(t.setValue("Amount", " 2.5 "));
    EXPECT_EQ(t.number(4), 2.5f);
    EXPECT_EQ(t.value("Amount"), "3");
    ASSERT_TRUE(t.setValue("Amount", "-2.5"));
    EXPECT_EQ(t.value("Amount"), "-3");
    // A text that fails to parse leaves the previous number in place.
    EXPECT_FALSE(t.setValue("Amount", "12abc"));
    EXPECT_EQ(t.number(4), -2.5f);
    // An empty text unsets the number, which then reads as "".
    ASSERT_TRUE(t.setValue("Amount", ""));
    EXPECT_FALSE(t.number(4));
    EXPECT_EQ(t.value("Amount"), "");
}

TEST(CdbTable, ParseNumberTakesWholeDecimalNumbersOnly) {
    struct Case {
        const char* text;
        std::optional<float> expected;
    };
    // Signs, a leading dot, exponents and surrounding spaces are accepted. Separators, trailing
    // letters, hex, inf and nan are not. 1e39 is beyond single precision and fails, while 1e-50
    // becomes 0.
    const Case cases[] = {{"7", 7.0f},  {" -2.5 ", -2.5f}, {"+1e3", 1000.0f}, {".5", 0.5f},   {"", {}},
                          {"  ", {}},   {"12abc", {}},     {"1,000", {}},     {"inf", {}},    {"nan", {}},
                          {"0x10", {}}, {"1e39", {}},      {"-", {}},         {"1e-50", 0.0f}};
    for (const Case& c : cases)
        EXPECT_EQ(parseNumber(c.text), c.expected) << "\"" << c.text << "\"";
}

TEST(CdbTable, FilterHidesDeletedRecordsUntilCleared) {
    CdbTable t = smallTable();
    add(t, "a", "A");
    add(t, "b", "B", kStatusDeleted);
    add(t, "c", "C", kStatusCreated);
    // The filter hides the record marked deleted, so two of the three are visible while all three
    // stay stored.
    ASSERT_TRUE(t.setFilter(kRecordFilter));
    EXPECT_EQ(t.filter(), kRecordFilter);
    EXPECT_EQ(t.recordCount(), 2u);
    EXPECT_EQ(t.storedRecordCount(), 3u);
    EXPECT_EQ(names(t), "A;C;");
    t.moveFirst();
    EXPECT_FALSE(t.findValue("Key", "b")) << "a hidden record is never found";

    // A filter's value must be in single quotes, and its field must exist.
    EXPECT_FALSE(t.setFilter("STATUS <> 0x0002")) << "the value must be quoted";
    EXPECT_FALSE(t.setFilter("Nothing <> '0x0002'"));
    EXPECT_EQ(t.filter(), kRecordFilter) << "a filter that cannot be read changes nothing";

    t.clearFilter();
    EXPECT_EQ(t.filter(), "");
    EXPECT_EQ(t.recordCount(), 3u);
    EXPECT_EQ(names(t), "A;B;C;");

    // Both parts are checked before either is applied, so one bad part leaves filter and sort
    // unchanged.
    EXPECT_FALSE(t.setFilterAndSort(kRecordFilter, "Key UP"));
    EXPECT_FALSE(t.setFilterAndSort("STATUS <> 0x0002", "Key DESC"));
    EXPECT_EQ(t.filter(), "");
    EXPECT_EQ(t.sort(), "") << "when either cannot be read, neither changes";
    ASSERT_TRUE(t.setFilterAndSort(kRecordFilter, "Key DESC"));
    EXPECT_EQ(names(t), "C;A;");
}

TEST(CdbTable, SortIgnoresCaseKeepsFileOrderForTiesAndCanBeUndone) {
    CdbTable t = smallTable();
    add(t, "smith", "Zed");
    add(t, "Jones", "Bob");
    add(t, "\xC9mile", "E1"); // É sorts with é, after the plain letters
    add(t, "SMITH", "Amy");
    add(t, "jones", "bob");
    add(t, "\xE9mile", "E2");
    EXPECT_EQ(names(t), "Zed;Bob;E1;Amy;bob;E2;") << "unsorted: file order";

    // Without case, "Jones" and "jones" tie and keep file order (Bob before bob), as do "smith"
    // and "SMITH" (Zed before Amy).
    ASSERT_TRUE(t.setSort("Key ASC"));
    EXPECT_EQ(names(t), "Bob;bob;Zed;Amy;E1;E2;") << "equal keys keep file order";
    // Name breaks the tie between the two smith keys, so Amy now comes before Zed.
    ASSERT_TRUE(t.setSort("Key ASC, Name ASC"));
    EXPECT_EQ(t.sort(), "Key ASC, Name ASC");
    EXPECT_EQ(names(t), "Bob;bob;Amy;Zed;E1;E2;");
    ASSERT_TRUE(t.setSort("Name DESC"));
    // Descending on Name, "Bob" and "bob" still tie and keep file order.
    EXPECT_EQ(names(t), "Zed;E2;E1;Bob;bob;Amy;");

    // Only ASC and DESC are directions, and each field must exist. A failed call keeps the
    // previous order.
    EXPECT_FALSE(t.setSort("Key UP"));
    EXPECT_FALSE(t.setSort("Nothing ASC"));
    EXPECT_EQ(t.sort(), "Name DESC");
    // An empty sort brings back file order.
    ASSERT_TRUE(t.setSort(""));
    EXPECT_EQ(names(t), "Zed;Bob;E1;Amy;bob;E2;");
}

TEST(CdbTable, FindStartsAtTheCurrentRecordAndIgnoresCase) {
    CdbTable t = smallTable();
    add(t, "alpha", "A1");
    add(t, "beta", "B1");
    add(t, "Alpha", "A2");
    add(t, "gamma", "G1");

    t.moveFirst();
    // find takes "field = 'value'" or "field like 'value'" and searches from the current record
    // onward, leaving the cursor on the match.
    ASSERT_TRUE(t.find("Key = 'ALPHA'"));
    EXPECT_EQ(t.value("Name"), "A1") << "the current record itself counts";
    t.moveNext();
    ASSERT_TRUE(t.find("key like 'alpha'"));
    EXPECT_EQ(t.value("Name"), "A2");
    t.moveNext();
    // With no later match the cursor ends at eof while find still succeeds. Success means the
    // criterion was read, not that a record was found.
    ASSERT_TRUE(t.find("Key like 'alpha'"));
    EXPECT_TRUE(t.eof()) << "no match after the current record";
    ASSERT_TRUE(t.find("Key = 'beta'"));
    EXPECT_TRUE(t.eof()) << "searching from the end finds nothing";

    t.moveFirst();
    // findValue compares the whole value without case and gives "%" no special meaning.
    EXPECT_FALSE(t.findValue("Key", "alph")) << "the whole value must match";
    t.moveFirst();
    EXPECT_FALSE(t.findValue("Key", "%a%")) << "no wildcards";
    t.moveFirst();
    ASSERT_TRUE(t.find("Name = 'G1'"));
    EXPECT_EQ(t.value("Key"), "gamma");

    // None of these can be read: no operator, an unquoted value, "<>", no field, an unknown field,
    // or a lone quote inside the value.
    for (const char* bad :
         {"Key 'alpha'", "Key = alpha", "Key <> 'alpha'", "= 'alpha'", "Nope = 'alpha'", "Key = 'it's'"}) {
        t.moveFirst();
        EXPECT_FALSE(t.find(bad)) << bad;
        EXPECT_EQ(t.value("Name"), "A1") << "a criterion that cannot be read moves nothing: " << bad;
    }
    t.moveFirst();
    (void)t.setValue("Key", "it's");
    // A doubled quote inside the value stands for one quote, and the match ignores case.
    ASSERT_TRUE(t.find("Key = 'IT''S'"));
    EXPECT_EQ(t.value("Name"), "A1") << "a quote inside the value is written twice";
}

TEST(CdbTable, FindSeesChangedAddedAndDeletedRecords) {
    CdbTable t = smallTable();
    add(t, "one", "1");
    add(t, "two", "2");
    t.moveFirst();
    ASSERT_TRUE(t.findValue("Key", "two")); // the index now exists
    // The search sees a changed key straight away, with no update.
    ASSERT_TRUE(t.setValue("Key", "deux"));
    t.moveFirst();
    EXPECT_FALSE(t.findValue("Key", "two"));
    t.moveFirst();
    EXPECT_TRUE(t.findValue("Key", "DEUX"));

    // A record added after the search index exists is found too.
    add(t, "three", "3");
    t.moveFirst();
    ASSERT_TRUE(t.findValue("Key", "three"));
    EXPECT_EQ(t.value("Name"), "3");

    t.moveFirst();
    ASSERT_TRUE(t.findValue("Key", "one"));
    // A deleted record is neither found nor counted.
    ASSERT_TRUE(t.deleteCurrent());
    t.moveFirst();
    EXPECT_FALSE(t.findValue("Key", "one"));
    EXPECT_EQ(t.recordCount(), 2u);
}

TEST(CdbTable, AddedRecordsGoLastUntilTheViewIsRebuilt) {
    CdbTable t = smallTable();
    ASSERT_TRUE(t.setSort("Key ASC"));
    add(t, "b", "B");
    add(t, "a", "A");
    // Records added after setSort are appended in the order they were added, so B still comes
    // before A.
    EXPECT_EQ(names(t), "B;A;");
    // Setting a filter rebuilds the view, and the rebuild sorts the added records.
    ASSERT_TRUE(t.setFilter(kRecordFilter));
    EXPECT_EQ(names(t), "A;B;");
}

TEST(CdbTable, DeletingWhileWalkingVisitsEveryRecordOnce) {
    CdbTable t = smallTable();
    for (const char* k : {"a", "a", "b", "b", "b", "c"})
        add(t, k, k);
    ASSERT_TRUE(t.setFilter(kRecordFilter));
    // Removes the repeats of each key, as the start-up's duplicate removal walks the table.
    std::string previous;
    std::string visited;
    // Deleting the current record does not skip the next one, so all six are visited and only the
    // repeats are removed.
    for (t.moveFirst(); !t.eof(); t.moveNext()) {
        const std::string key = t.value("Key");
        visited += key;
        if (key == previous) {
            ASSERT_TRUE(t.deleteCurrent());
        }
        previous = key;
    }
    EXPECT_EQ(visited, "aabbbc");
    EXPECT_EQ(t.recordCount(), 3u);
    EXPECT_EQ(names(t), "a;b;c;");
    // At eof deleteCurrent reports failure.
    EXPECT_FALSE(t.deleteCurrent()) << "at the end there is nothing to delete";
}

TEST(CdbTable, DeletedCurrentRecordReadsEmptyAndRefusesValues) {
    CdbTable t = smallTable();
    add(t, "a", "A");
    add(t, "b", "B");
    t.moveFirst();
    // The cursor stays on the deleted record, which reads empty and refuses changes until moveNext
    // goes past it.
    ASSERT_TRUE(t.deleteCurrent());
    EXPECT_FALSE(t.eof());
    EXPECT_EQ(t.value("Name"), "");
    EXPECT_FALSE(t.setValue("Name", "X"));
    EXPECT_FALSE(t.update());
    t.moveNext();
    EXPECT_EQ(t.value("Name"), "B");
}

TEST(CdbTable, CancelUpdateTakesBackChangesAndUnstoredAdditions) {
    CdbTable t = smallTable();
    add(t, "a", "A");
    t.moveFirst();
    ASSERT_TRUE(t.setValue("Key", "changed"));
    ASSERT_TRUE(t.setValue("Name", "C"));
    ASSERT_TRUE(t.setValue("Amount", "4"));
    // Every set since the last update is taken back, including the unset number, and the search
    // index follows.
    t.cancelUpdate();
    EXPECT_EQ(t.value("Key"), "a");
    EXPECT_EQ(t.value("Name"), "A");
    EXPECT_FALSE(t.number(4));
    t.moveFirst();
    EXPECT_TRUE(t.findValue("Key", "a")) << "the search sees the value put back";

    // A record added but never updated is dropped entirely by cancelUpdate.
    t.addNew();
    ASSERT_TRUE(t.setValue("Key", "new"));
    t.cancelUpdate();
    EXPECT_EQ(t.recordCount(), 1u);
    EXPECT_EQ(names(t), "A;");

    t.moveFirst();
    ASSERT_TRUE(t.setValue("Name", "Kept"));
    ASSERT_TRUE(t.update());
    // Once update has stored the change there is nothing to take back.
    t.cancelUpdate();
    EXPECT_EQ(t.value("Name"), "Kept") << "nothing to take back after update";
}

// The table keeps its sort order between rebuilds and merges in only what changed; whatever the
// changes, a rebuilt view must be what sorting the visible records from scratch gives.
TEST(CdbTable, RebuiltViewsMatchAFreshStableSortAfterAnyChanges) {
    // A fixed seed makes each run take the same steps, so a reported step number can be replayed.
    std::mt19937 random(20261213);
    // pick(n) gives a value from 0 to n − 1.
    auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // Keys differing only in case, plus an empty key, make ties frequent, which tests that ties
    // keep file order.
    const char* const keys[] = {"a", "B", "b", "c", "A", ""};
    const char* const orders[] = {
        "Key ASC", "Key ASC, Name ASC", "Key DESC, Name ASC", "Amount ASC, Key ASC", "Name ASC", ""};
    CdbTable t = smallTable();
    for (int step = 0; step < 400; ++step) {
        // Cases 0 and 1 both add, so about a third of the steps are additions. Case 2 changes a
        // record, 3 deletes, 4 sets the sort and 5 the filter.
        switch (pick(6)) {
        case 0:
        case 1:
            t.addNew(); // sometimes without a key: then no sort field is ever set
            // About one new record in four is marked deleted, since pick(4) is 0 one time in four.
            ASSERT_TRUE(t.setValue("STATUS", pick(4) ? kStatusUnchanged : kStatusDeleted));
            if (pick(2)) {
                ASSERT_TRUE(t.setValue("Key", keys[pick(6)]));
            }
            ASSERT_TRUE(t.setValue("Name", std::to_string(pick(50))));
            ASSERT_TRUE(t.update());
            break;
        case 2: // change a sort field of some visible record, or take the change back
            if (t.recordCount() > 0) {
                t.moveFirst();
                // Walks a random number of steps from the first visible record.
                for (int k = pick(int(t.recordCount())); k > 0 && !t.eof(); --k)
                    t.moveNext();
                if (t.eof())
                    break;
                ASSERT_TRUE(t.setValue("Key", keys[pick(6)]));
                ASSERT_TRUE(t.setNumber(4, float(pick(5))));
                // One change in three is taken back instead of stored.
                if (pick(3) == 0)
                    t.cancelUpdate();
                else
                    ASSERT_TRUE(t.update());
            }
            break;
        case 3: // delete one, or mark it deleted
            t.moveFirst();
            if (!t.eof()) {
                // Either deletes the record or only marks it deleted, which the filter alone
                // hides.
                if (pick(2))
                    ASSERT_TRUE(t.deleteCurrent());
                else
                    ASSERT_TRUE(t.setValue("STATUS", kStatusDeleted));
            }
            break;
        case 4:
            if (pick(2))
                ASSERT_TRUE(t.setSort(orders[pick(6)]));
            else
                ASSERT_TRUE(t.setFilterAndSort(pick(2) ? kRecordFilter : "", orders[pick(6)]));
            break;
        default:
            ASSERT_TRUE(t.setFilter(pick(2) ? kRecordFilter : ""));
            break;
        }
        // The view rebuilt from the kept order with the changes merged in...
        const std::string order = t.sort();
        const std::string filter = t.filter();
        // Reapplying the current filter rebuilds the view from the kept order with the changes
        // merged in.
        ASSERT_TRUE(t.setFilter(filter));
        std::string shown;
        for (t.moveFirst(); !t.eof(); t.moveNext())
            shown += t.value("Key") + "/" + t.value("Name") + ";";
        // ...against every record in file order, then a stable sort over the visible ones.
        ASSERT_TRUE(t.setSort(""));
        ASSERT_TRUE(t.setFilter(filter));
        struct Row {
            std::string key, name;
            std::optional<float> amount;
        };
        std::vector<Row> rows;
        for (t.moveFirst(); !t.eof(); t.moveNext())
            rows.push_back({t.value("Key"), t.value("Name"), t.number(4)});
        // The order is restored so the next step carries on from it.
        ASSERT_TRUE(t.setSort(order));
        // Key and Name are the text sort fields. Amount is compared as a number below.
        auto column = [](const Row& r, const std::string& name) { return name == "Key" ? r.key : r.name; };
        // Reads the order text item by item, each "field DIR" separated by ", ", and decides at
        // the first field that differs.
        std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
            std::string_view rest = order;
            while (!rest.empty()) {
                const std::size_t comma = rest.find(", ");
                const std::string_view item = rest.substr(0, comma);
                rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 2);
                const std::string field(item.substr(0, item.find(' ')));
                const bool descending = item.ends_with("DESC");
                int c = 0;
                // An unset amount sorts before any set one, and two unset amounts tie.
                if (field == "Amount")
                    c = a.amount == b.amount                                 ? 0
                        : (!a.amount || (b.amount && *a.amount < *b.amount)) ? -1
                                                                             : 1;
                else
                    c = compareNoCase(column(a, field), column(b, field));
                if (c != 0)
                    return descending ? c > 0 : c < 0;
            }
            // When every field is equal neither is less, so stable_sort keeps file order.
            return false;
        });
        std::string expected;
        for (const Row& r : rows)
            expected += r.key + "/" + r.name + ";";
        ASSERT_EQ(shown, expected) << "step " << step << ", order \"" << order << "\"";
    }
}

TEST(CaseFold, CoversTheAccentedLettersOfTheCodePage) {
    // Upper-case letters, including high bytes, fold to lower case, while the space, \xD7 and \xDF
    // stay as they are.
    EXPECT_EQ(lowerCase("AZ az \xC0\xDE \xD7 \x8A\x8C\x8E\x9F \xDF"),
              "az az \xE0\xFE \xD7 \x9A\x9C\x9E\xFF \xDF");
    EXPECT_TRUE(equalsNoCase("Stra\xC9", "stra\xE9"));
    // Bytes are compared after folding, and a string that is a prefix of the other sorts first.
    EXPECT_LT(compareNoCase("abc", "ABD"), 0);
    EXPECT_LT(compareNoCase("ab", "AB "), 0);
    EXPECT_EQ(compareNoCase("Smith", "sMITH"), 0);
}

} // namespace
} // namespace rova::store
