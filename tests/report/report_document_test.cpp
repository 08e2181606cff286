// The document the builders fill: how text is cut into lines, how table strings are read, and which
// table calls make one table.
#include "report/report_document.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace rova::report {
namespace {

using ::testing::ElementsAre;

struct LinesCase {
    const char* text;
    std::vector<std::string> lines;
};

void PrintTo(const LinesCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(std::string(c.text));
}

class SplitLines : public ::testing::TestWithParam<LinesCase> {};

TEST_P(SplitLines, BreaksAtCrLfAndAFinalBreakEndsTheLastLine) {
    EXPECT_EQ(splitLines(GetParam().text), GetParam().lines);
}

// From these cases, an empty text still gives one empty line. A final CR LF ends the last line
// without adding another, so "Title\r\n\r\n" gives two lines. A lone LF or a lone CR also breaks a
// line.
INSTANTIATE_TEST_SUITE_P(Texts, SplitLines,
                         ::testing::Values(LinesCase{"", {""}}, LinesCase{"one", {"one"}},
                                           LinesCase{"Title\r\n\r\n", {"Title", ""}},
                                           LinesCase{"\r\na\r\nb\r\n", {"", "a", "b"}},
                                           LinesCase{"a\nb\rc", {"a", "b", "c"}}));

TEST(TableFormat, ReadsAlignmentAndWidthOfEachColumn) {
    // Each column is an optional "*", then "<" or ">", then a width. Bars separate the columns and
    // "~" ends the list. ">" reads as true, "<" as false.
    const auto list = parseTableFormat("*<3360|*<3360|>120~");
    ASSERT_TRUE(list);
    EXPECT_THAT(*list,
                ElementsAre(TableColumn{false, 3360}, TableColumn{false, 3360}, TableColumn{true, 120}));
    // A fractional width keeps only its whole part, so 780.5 reads as 780 and 1248.8 as 1248.
    const auto amort = parseTableFormat(">780.5|>1248.8~");
    ASSERT_TRUE(amort);
    EXPECT_THAT(*amort, ElementsAre(TableColumn{true, 780}, TableColumn{true, 1248}));
    // A width that is not a number, or a format with no column at all, gives no list.
    EXPECT_FALSE(parseTableFormat("*<wide~"));
    EXPECT_FALSE(parseTableFormat("~"));
    // An empty cell between two bars is kept as "", and the closing "~" is not part of the last
    // cell.
    EXPECT_THAT(splitTableRow("A|B||C~"), ElementsAre("A", "B", "", "C"));
}

TEST(ReportDocument, RowsWithTheSameFormatAndHeaderMakeOneTable) {
    ReportDocument doc;
    doc.startDocument();
    doc.setBold(true);
    doc.paragraph("Title\r\n\r\n");
    doc.setBold(false);
    doc.setTableBorder(TableBorder::RowRules);
    doc.tableHeader("<4680|>4680~", "Name|Price~");
    const std::vector<std::string> first = {"Jones", "180000"};
    const std::vector<std::string> second = {"Smith | Co", "250000", "extra"};
    doc.tableRow("<4680|>4680~", "Name|Price~", first);
    doc.tableRow("<4680|>4680~", "Name|Price~", second);
    // This format differs from the open table's, so it starts a new table as block 2. The
    // two-value row is cut to its one column.
    doc.tableRow("<9360~", "Other~", first);
    doc.newPage();
    doc.endDocument();

    ASSERT_EQ(doc.blocks().size(), 4u);
    const auto& title = std::get<Paragraph>(doc.blocks()[0]);
    EXPECT_TRUE(title.bold);
    EXPECT_THAT(title.lines, ElementsAre("Title", ""));
    const auto& table = std::get<Table>(doc.blocks()[1]);
    EXPECT_EQ(table.border, TableBorder::RowRules);
    EXPECT_THAT(table.header, ElementsAre("Name", "Price"));
    // The header call adds no row. The third value of second has no column and is dropped.
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_THAT(table.rows[1], ElementsAre("Smith | Co", "250000")); // a "|" in a value stays in its cell
    EXPECT_THAT(std::get<Table>(doc.blocks()[2]).rows, ElementsAre(ElementsAre("Jones")));
    EXPECT_TRUE(std::holds_alternative<PageBreak>(doc.blocks()[3]));
    EXPECT_TRUE(doc.finished());

    // Starting again empties the blocks and clears finished, so one document object can be filled
    // more than once.
    doc.startDocument();
    EXPECT_TRUE(doc.blocks().empty());
    EXPECT_FALSE(doc.finished());
}

TEST(ReportDocument, FooterNumbersEachPage) {
    // The "%d" becomes the page number, and a "%" not followed by "d" stays as written.
    EXPECT_EQ(footerForPage("Tallyrate Rova|now|Page %d", 12), "Tallyrate Rova|now|Page 12");
    EXPECT_EQ(footerForPage("100% %d", 3), "100% 3");
}

} // namespace
} // namespace rova::report
