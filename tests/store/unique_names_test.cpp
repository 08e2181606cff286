/*
 * Tests how duplicate loan names are numbered. numberedName adds a " #n" suffix and cuts the base
 * to a width, and uniqueName finds a free name by searching the table. UniqueNameIndex must give
 * the same answers from the keys it holds, as long as each name it gives is added to both the
 * table and the index before the next name is asked for.
 */
#include "store/unique_names.h"
#include "store_fixtures.h"

#include <gtest/gtest.h>

namespace rova::store {
namespace {

using test::addLoan;
using test::catalogue;

// The base is cut from its end so that base plus " #n" fits the width: 50 n's with n=2 keep 47
// (47+3=50), and with n=12 keep 46. A width of npos still cuts 60 x's to 56. A width of 3 drops
// the whole base but keeps " #10" whole, though it is longer than 3.
TEST(UniqueNames, NumberedNameKeepsTheBaseAndFitsTheWidth) {
    struct Case {
        std::string name;
        std::size_t n;
        std::size_t width;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"Smith", 2, 50, "Smith #2"},
        {"Smith", 100, 50, "Smith #100"},
        {std::string(50, 'n'), 2, 50, std::string(47, 'n') + " #2"},
        {std::string(50, 'n'), 12, 50, std::string(46, 'n') + " #12"},
        {std::string(60, 'x'), 3, std::string::npos, std::string(56, 'x') + " #3"},
        {"Smith", 10, 3, " #10"},
        {"", 2, 50, " #2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(numberedName(c.name, c.n, c.width), c.expected) << c.name << " " << c.n;
}

// The index must give, name after name, what uniqueName gives by searching the table, while both see
// the same additions: repeated names, other letter case, characters the key drops, numbered names
// already taken, a deleted record's name, names at the width limit.
TEST(UniqueNames, IndexGivesTheNamesTheTableSearchGives) {
    CdbTable t = makeLoanTable(catalogue());
    addLoan(t, "Smith");
    addLoan(t, "Smith #3");
    addLoan(t, "O'Brien");
    addLoan(t, "Gone", kStatusDeleted);
    addLoan(t, std::string(50, 'n'));
    ASSERT_TRUE(t.setFilter(kRecordFilter));

    // The index is built after the filter is set, so the deleted record's key is left out;
    // contains finds "Smith #3" and "Smith" in either letter case.
    UniqueNameIndex index(t);
    EXPECT_TRUE(index.contains("smith #3"));
    EXPECT_TRUE(index.contains("SMITH"));
    EXPECT_FALSE(index.contains("gone")) << "a deleted record's key is free";

    std::vector<std::string> names = {"Smith",
                                      "smith",
                                      "SMITH",
                                      "Smith",
                                      "OBrien",
                                      "O*Brien",
                                      "Gone",
                                      "Gone",
                                      std::string(50, 'n'),
                                      std::string(50, 'N'),
                                      "",
                                      "",
                                      "Smith #2",
                                      "Jones"};
    for (int i = 0; i < 30; ++i)
        names.push_back(i % 2 ? "Smith" : "Sm'ith");
    std::vector<std::string> given;
    // Each name given is added to both the table and the index before the next lookup. Without
    // index.add, the index would fall behind the table search and the two answers would part.
    for (const auto& name : names) {
        const std::string expected = uniqueName(t, name);
        const std::string fromIndex = index.uniqueName(name);
        ASSERT_EQ(fromIndex, expected) << "for " << name;
        given.push_back(fromIndex);
        addLoan(t, fromIndex);
        index.add(makeKey(fromIndex));
    }
    // Smith and Smith #3 are taken, so the first "Smith" gets #2. "smith" then finds #2 and #3
    // taken, gets #4 and keeps its own case. "OBrien" collides with O'Brien because the key drops
    // the apostrophe. The deleted Gone leaves "Gone" free. The first empty name is kept as "", and
    // the second becomes " #2".
    EXPECT_EQ(given[0], "Smith #2");
    EXPECT_EQ(given[1], "smith #4");
    EXPECT_EQ(given[4], "OBrien #2");
    EXPECT_EQ(given[6], "Gone");
    EXPECT_EQ(given[7], "Gone #2");
    EXPECT_EQ(given[8], std::string(47, 'n') + " #2");
    EXPECT_EQ(given[10], "");
    EXPECT_EQ(given[11], " #2");
}

TEST(UniqueNames, IndexOfAnEmptyTableFreesEveryName) {
    CdbTable t = makeLoanTable(catalogue());
    UniqueNameIndex index(t);
    EXPECT_EQ(index.uniqueName("Smith"), "Smith");
    index.add("smith");
    EXPECT_EQ(index.uniqueName("Smith"), "Smith #2");
    EXPECT_EQ(index.uniqueName("Smith"), "Smith #2") << "a name not added stays free";
}

} // namespace
} // namespace rova::store
