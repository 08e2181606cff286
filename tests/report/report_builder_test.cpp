// The three reports against a recording target: the exact operations and strings, the table formats
// on given page widths, which records come and in what order.
#include "recording_target.h"
#include "report/amort_report.h"
#include "report/report_builder.h"
#include "report_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace rova::report::test {
namespace {

using ::testing::ElementsAre;

constexpr const char* kNow = "12/13/2026 9:05:00 AM";
constexpr const char* kRule = "_______________________________";

// Three loans; Adams is marked deleted. The table is in key order: adams, jones, smith.
store::CdbTable threeLoans() {
    // Each record is added as a map of field name to stored text. Adams carries the deleted
    // status, so no report built from this table shows it.
    store::CdbTable t = loanTable();
    addRecord(t,
              {{"Name", "Smith"}, {"Price", "250000"}, {"Down", "%20"}, {"DownType", "(%)"}, {"APR", "6.5"}});
    addRecord(t, {{"Name", "Adams"}, {"Price", "99000"}}, store::kStatusDeleted);
    addRecord(t, {{"Name", "Jones"},
                  {"Price", "180000"},
                  {"DownType", "($)"},
                  {"Down", "18000"},
                  {"USCAN", "US"},
                  {"Note", "Call | the bank\r\nfirst"}});
    // Sorting by key puts the records in the order adams, jones, smith, whatever order they were
    // added in.
    EXPECT_TRUE(t.setSort(store::kKeyOrder));
    return t;
}

// Every report opens with these seven operations. Index 4 holds the title paragraph, which
// opening() replaces.
const std::vector<std::string> kOpening = {"start",
                                           "footer Tallyrate Rova|12/13/2026 9:05:00 AM|Page %d",
                                           "align 2",
                                           "bold on",
                                           "para Tallyrate List Report\r\n\r\n",
                                           "bold off",
                                           "align 0"};

std::vector<std::string> opening(const char* title) {
    std::vector<std::string> ops = kOpening;
    ops[4] = std::string("para ") + title + "\r\n\r\n";
    return ops;
}

std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Jones comes before Smith because the table is sorted by key. The new page separates records and
// never comes before the first one.
TEST(DetailsReport, PrintsEachShownRecordAsTextAndStartsLaterOnesOnNewPages) {
    store::CdbTable loans = threeLoans();
    RecordingTarget target;
    ASSERT_TRUE(buildDetailsReport(target, loans, {}, {.newPagePerRecord = true}, kNow));

    const std::string jones = "para \r\nTallyrate: Jones\r\n\r\n"
                              "Sales Price: 180000\r\n"
                              "Amount Down ($): 18000\r\n"
                              "Loan Amount: \r\n"
                              "Int Rate (APR) %: (US)\r\n"
                              "Length : \r\n"
                              "Payment - PITI : \r\n"
                              "Balloon: \r\n"
                              "Start Date: \r\n"
                              "Closing Fees : \r\n"
                              "Tax/yr: \r\n"
                              "Ins/yr: \r\n\r\n"
                              "Notes: Call | the bank\r\nfirst\r\n\r\n" +
                              std::string(kRule) + "\r\n";
    // Seven opening operations, Jones, the new page, Smith and "end" make 11. Adams is never
    // printed.
    ASSERT_EQ(target.ops.size(), 11u);
    EXPECT_EQ(std::vector<std::string>(target.ops.begin(), target.ops.begin() + 7), opening(kDetailsTitle));
    EXPECT_EQ(target.ops[7], jones);
    EXPECT_EQ(target.ops[8], "new page");
    EXPECT_THAT(target.ops[9], ::testing::StartsWith("para \r\nTallyrate: Smith\r\n"));
    EXPECT_THAT(target.ops[9], ::testing::HasSubstr("Amount Down (%): %20\r\n"));
    EXPECT_EQ(target.ops[10], "end");
    // The builder moves through the table, so this checks that it leaves the cursor on a record
    // and not at the end.
    EXPECT_FALSE(loans.eof()); // back on the first record
}

TEST(DetailsReport, WithoutTheOptionRecordsFollowEachOther) {
    store::CdbTable loans = threeLoans();
    RecordingTarget target;
    ASSERT_TRUE(buildDetailsReport(target, loans, {}, {}, kNow));
    EXPECT_EQ(std::count(target.ops.begin(), target.ops.end(), "new page"), 0);
    // Without the option the count falls by one: 7 opening, two records and "end".
    EXPECT_EQ(target.ops.size(), 10u);
}

TEST(ListReport, EmitsTheHeaderRowThenOneRowPerRecordWithStoredValues) {
    store::CdbTable loans = threeLoans();
    // The usable width is 12240 - 1080 - 1080 = 10080. Split over three columns that gives 3360
    // each.
    RecordingTarget target(PageGeometry{.width = 12240, .marginLeft = 1080, .marginRight = 1080});
    const ListOptions options{.columns = {"Name", "down pmt", "Note"}, .underlineRows = true};
    ASSERT_TRUE(buildListReport(target, loans, exchange::FieldCatalogue(), {}, options, kNow));

    const std::string table = "*<3360|*<3360|*<3360~ Name|down pmt|Note~";
    // Both border operations appear only when rows are underlined. Cells keep their stored text,
    // including the "|" and line break in Jones's note. Smith has no note, so its row ends in an
    // empty cell.
    EXPECT_EQ(target.ops,
              concat(opening(kListTitle), {"border 10", "border 8", "table " + table,
                                           "row " + table + " Jones|18000|Call | the bank\r\nfirst|",
                                           "row " + table + " Smith|%20||", "end"}));
}

TEST(ListReport, SelectionComesInListOrderAndSkipsDeletedAndUnknownKeys) {
    store::CdbTable loans = threeLoans();
    RecordingTarget target;
    // Records follow the selection's order, not key order. "adams" is dropped because it is
    // deleted, and "nobody" matches no record.
    const RecordSelection selection{std::vector<std::string>{"smith", "adams", "nobody", "jones"}};
    ASSERT_TRUE(
        buildListReport(target, loans, exchange::FieldCatalogue(), selection, {.columns = {"Name"}}, kNow));

    EXPECT_THAT(
        std::vector<std::string>(target.ops.end() - 4, target.ops.end()),
        ElementsAre("table *<9360~ Name~", "row *<9360~ Name~ Smith|", "row *<9360~ Name~ Jones|", "end"));
    // Without underlineRows the second border operation is absent.
    EXPECT_EQ(std::count(target.ops.begin(), target.ops.end(), "border 8"), 0);
}

// An empty selection is a list of no keys. It is a different input from the default selection,
// which the other tests use to print every record.
TEST(Reports, AnEmptySelectionGivesTheTitleAndTheListHeaderOnly) {
    store::CdbTable loans = threeLoans();
    const RecordSelection none{std::vector<std::string>{}};

    RecordingTarget details;
    ASSERT_TRUE(buildDetailsReport(details, loans, none, {}, kNow));
    EXPECT_EQ(details.ops, concat(opening(kDetailsTitle), {"end"}));

    RecordingTarget list;
    ASSERT_TRUE(
        buildListReport(list, loans, exchange::FieldCatalogue(), none, {.columns = {"Name", "Tax"}}, kNow));
    // With no records the list still emits its border and header; the default usable width of 9360
    // splits into two 4680 columns.
    EXPECT_EQ(list.ops, concat(opening(kListTitle), {"border 10", "table *<4680|*<4680~ Name|Tax~", "end"}));
}

TEST(ListReport, RefusesAnEmptyColumnList) {
    store::CdbTable loans = threeLoans();
    RecordingTarget target;
    // A list with no columns is refused outright rather than giving a report with an empty table.
    EXPECT_FALSE(buildListReport(target, loans, exchange::FieldCatalogue(), {}, {}, kNow));
}

struct WidthCase {
    int usableWidth;
    std::size_t columns;
    const char* format;
};

// gtest calls this to name each parameter in test output, printing the width and column count.
void PrintTo(const WidthCase& c, std::ostream* os) {
    *os << c.usableWidth << " / " << c.columns;
}

class ListTableFormat : public ::testing::TestWithParam<WidthCase> {};

TEST_P(ListTableFormat, SharesTheUsableWidthRoundingHalvesToEven) {
    EXPECT_EQ(listTableFormat(GetParam().usableWidth, GetParam().columns), GetParam().format);
}

// Widths that divide unevenly round halves to even. 9360 / 7 = 1337.14 gives 1337, 9365 / 2 =
// 4682.5 gives 4682, and 9367 / 2 = 4683.5 gives 4684.
INSTANTIATE_TEST_SUITE_P(
    Widths, ListTableFormat,
    ::testing::Values(WidthCase{10080, 3, "*<3360|*<3360|*<3360~"}, WidthCase{9360, 1, "*<9360~"},
                      WidthCase{9360, 7, "*<1337|*<1337|*<1337|*<1337|*<1337|*<1337|*<1337~"},
                      WidthCase{9365, 2, "*<4682|*<4682~"}, WidthCase{9367, 2, "*<4684|*<4684~"}));

// Column shares are 0.5, 0.8 and 1.1 of a sixth of the width. A sixth of 9360 is 1560, giving 780,
// 1248 and 1716. For 9366 the sixth is 1561, so decimals are kept.
TEST(AmortTableFormat, TakesFixedSharesOfASixthOfTheUsableWidth) {
    EXPECT_EQ(amortTableFormat(9360), ">780|>1248|>1716|>1716|>1716|>1716~");
    EXPECT_EQ(amortTableFormat(9366), ">780.5|>1248.8|>1717.1|>1717.1|>1717.1|>1717.1~");
    EXPECT_EQ(amortTableFormat(9363), ">780|>1248|>1716|>1716|>1716|>1716~"); // 1560.5 rounds to 1560
    EXPECT_EQ(amortTableFormat(10080), ">840|>1344|>1848|>1848|>1848|>1848~");
}

// 180000 over one year, 12 payments at a period rate of 0.005. The first interest is 180000 *
// 0.005 = 900.00, and the total paid is 12 * 15491.64 = 185899.68.
TEST(AmortizationReport, PrintsTheSummaryThenTheGridFromItsHeadingRow) {
    calc::LoanFields fields;
    fields.price = "200000";
    fields.down = "20000";
    fields.loanAmount = "180000";
    fields.rate = "6";
    fields.length = "1";
    fields.payment = "15491.64";
    calc::LoanTerms terms;
    terms.price = 200000;
    terms.down = 20000;
    terms.loanAmount = 180000;
    terms.apr = 0.06;
    terms.years = 1;
    terms.paymentsPerYear = 12;
    terms.lengthUnitsPerYear = 1;
    terms.periodRate = 0.005;
    terms.paymentCount = 12;
    terms.payment = 15491.64;
    calc::AmortInputs inputs;
    inputs.startDate =
        std::chrono::year_month_day{std::chrono::year{2026}, std::chrono::month{1}, std::chrono::day{15}};
    inputs.today = *inputs.startDate;
    inputs.dateStyle = "M.YY";
    // The empty third slot still yields a column: the heading row shows "Prin" between "End Bal"
    // and "Tot Int".
    inputs.columns = {std::string("Int"), std::string("End Bal"), std::nullopt, std::string("Tot Int")};
    const calc::AmortTable schedule = calc::buildAmortTable(terms, inputs);
    ASSERT_TRUE(schedule.ok());
    const AmortReport amort = amortReport(fields, terms, inputs, schedule, {});
    // The heading row plus one row for each of the 12 payments.
    ASSERT_EQ(amort.grid.size(), 13u);
    EXPECT_THAT(amort.grid[0], ElementsAre("Pmt #", "M.YY ", "Int ", "End Bal  ", "Prin ", "Tot Int "));
    EXPECT_EQ(amort.grid[12][0], "12");

    RecordingTarget target;
    ASSERT_TRUE(buildAmortizationReport(target, amort, kNow));
    // The table's header text is trimmed, while the heading row's cells keep the trailing spaces
    // they have in the grid.
    const std::string table = ">780|>1248|>1716|>1716|>1716|>1716~ Pmt #|M.YY|Int|End Bal|Prin|Tot Int~";
    std::vector<std::string> expected =
        concat(opening(kAmortTitle),
               {"para Sales Price: 200000\r\nLoan Amount: 180000\r\nAPR: 6\r\nLength: 1\r\n",
                "para Total Payments: " + amort.totalPayments + "\r\nTotal Interest: " + amort.totalInterest +
                    "\r\n",
                "para Payment Details...\r\nTotal Payment (PITI): 15491.64\r\nP & I: " +
                    amort.paymentPrincipalInterest + "\r\nTax: " + amort.paymentTax +
                    "\r\nInsurance: " + amort.paymentInsurance + "\r\n",
                "para Closing Estimate...\r\nTotal: " + amort.closingTotal +
                    "\r\nDown Pmt: " + amort.closingDown + "\r\nEscrow: " + amort.closingEscrow +
                    "\r\nFees: " + amort.closingFees + "\r\n\r\nAmortization Table...\r\n",
                "row " + table + " Pmt #|M.YY |Int |End Bal  |Prin |Tot Int |"});
    // After the expected operations come the 12 payment rows and "end".
    ASSERT_EQ(target.ops.size(), expected.size() + 13u);
    EXPECT_EQ(std::vector<std::string>(target.ops.begin(), target.ops.begin() + expected.size()), expected);
    // rfind with a start of 0 returns 0 only when the operation begins with this prefix, so this
    // checks the start of the first payment row.
    EXPECT_EQ(target.ops[expected.size()].rfind("row " + table + " 1|1.2026|900.00|", 0), 0u)
        << target.ops[expected.size()];
    EXPECT_EQ(target.ops.back(), "end");
    EXPECT_EQ(amort.totalPayments, "185899.68");

    // With a balance chart, the chart comes between the closing estimate and the table.
    AmortReport charted = amort;
    charted.balanceChart = {"png bytes", 9360, 4680};
    RecordingTarget withChart;
    ASSERT_TRUE(buildAmortizationReport(withChart, charted, kNow));
    const auto closing = std::find_if(withChart.ops.begin(), withChart.ops.end(),
                                      [](const std::string& op) { return op.starts_with("para Closing"); });
    // Guards the three reads after the closing paragraph so they stay inside the list.
    ASSERT_LE(closing + 4, withChart.ops.end());
    EXPECT_TRUE(closing->ends_with("\r\nFees: " + amort.closingFees + "\r\n")) << *closing;
    EXPECT_EQ(closing[1], "picture 9360x4680");
    EXPECT_EQ(closing[2], "para Amortization Table...\r\n");
    EXPECT_EQ(closing[3].rfind("row " + table, 0), 0u);

    // Extras are told before the chart.
    charted.extras = "Extra Payments...\r\nInterest Saved: 10.00\r\n";
    RecordingTarget withExtras;
    ASSERT_TRUE(buildAmortizationReport(withExtras, charted, kNow));
    const auto told = std::find(withExtras.ops.begin(), withExtras.ops.end(), "para " + charted.extras);
    ASSERT_NE(told, withExtras.ops.end());
    EXPECT_TRUE(told[-1].starts_with("para Closing"));
    EXPECT_EQ(told[1], "picture 9360x4680");
}

} // namespace
} // namespace rova::report::test
