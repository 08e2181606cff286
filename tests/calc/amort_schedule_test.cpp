#include "calc/amort_schedule.h"
#include "calc/format.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace std::chrono;
using rova::calc::AmortInputs;
using rova::calc::AmortTable;
using rova::calc::buildAmortTable;
using rova::calc::LoanTerms;

// Terms as the readers leave them: P, the principal-and-interest payment, the yearly rate and the
// payments per year.
LoanTerms terms(double prin, double pmt, double apr, double pratio, double lenYears) {
    LoanTerms t;
    t.loanAmount = prin;
    t.payment = pmt;
    t.apr = apr;
    t.paymentsPerYear = pratio;
    t.periodRate = apr / pratio;
    t.years = lenYears;
    t.paymentCount = pratio * lenYears;
    return t;
}

AmortInputs inputs(std::optional<year_month_day> start, std::optional<std::string> style,
                   std::string lengthUnit = "years") {
    AmortInputs in;
    in.startDate = start;
    in.today = 2026y / December / 12d;
    in.lengthUnit = std::move(lengthUnit);
    in.dateStyle = std::move(style);
    in.columns = {"Prin", "Int", "Tot Prin", "Tot Int"};
    return in;
}

std::vector<std::string> dates(const AmortTable& t, std::size_t count) {
    std::vector<std::string> out;
    for (std::size_t r = 0; r < count && r < t.rows.size(); ++r)
        out.emplace_back(t.rows[r].dateText());
    return out;
}

const LoanTerms kMortgage = terms(200000, 1199.10, 0.06, 12, 30);

TEST(AmortSchedule, ThirtyYearMonthlyLoan) {
    AmortInputs in = inputs(2010y / July / 14d, "M.YY");
    in.columns = {"Int", "Prin", "End Bal", "Tot Int"};
    const AmortTable t = buildAmortTable(kMortgage, in);
    ASSERT_TRUE(t.ok());
    EXPECT_EQ(t.errStatus, "9.5");
    ASSERT_EQ(t.rows.size(), 360u);

    const auto& first = t.rows.front();
    EXPECT_EQ(first.number, 1);
    EXPECT_EQ(first.cells, "1\t7.2010\t1000.00\t199.10\t199800.90\t1000.00");
    EXPECT_EQ(first.cell(0), "1");
    EXPECT_EQ(first.dateText(), "7.2010");
    EXPECT_EQ(first.columnText(2), "199800.90");
    EXPECT_DOUBLE_EQ(first.beginBalance, 200000);
    EXPECT_DOUBLE_EQ(first.interest, 1000);

    const auto& last = t.rows.back();
    EXPECT_EQ(last.number, 360);
    EXPECT_EQ(last.dateText(), "6.2040");
    // 1199.10 is a shade below the exact payment: a small balance remains, no overshoot.
    EXPECT_GT(last.endBalance, 0);
    EXPECT_LT(last.endBalance, 2);
    EXPECT_EQ(t.headerFormat, ">Pmt #|>M.YY |>Int |>Prin  |>End Bal |>Tot Int ");
    ASSERT_TRUE(t.columnWidths);
    EXPECT_EQ(*t.columnWidths, (std::array<int, 6>{600, 1050, 1200, 1200, 1200, 1200}));
}

TEST(AmortSchedule, RowsAddUpToTheirTotals) {
    // Running sums of the parts match the totals, each balance follows from the one before, and the
    // last row of an overshooting payment closes at 0 with its principal and total interest reduced.
    const struct {
        const char* name;
        LoanTerms t;
    } cases[] = {
        {"mortgage", kMortgage},
        {"overshoot", terms(1000, 90, 0.12, 12, 1)}, // exact payment 88.85
        {"zero rate", terms(12000, 1000, 0, 12, 1)},
        {"weekly with balloon", terms(50000, 200, 0.08, 52, 5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AmortTable t = buildAmortTable(c.t, inputs(2010y / July / 14d, "M.YY"));
        ASSERT_TRUE(t.ok());
        ASSERT_EQ(static_cast<double>(t.rows.size()), std::nearbyint(c.t.years * c.t.paymentsPerYear));
        double sumPrin = 0, sumInt = 0, balance = c.t.loanAmount;
        for (const auto& r : t.rows) {
            EXPECT_NEAR(r.beginBalance, balance, 1e-6);
            EXPECT_NEAR(r.interest, r.beginBalance * c.t.periodRate, 1e-9);
            sumPrin += r.principal;
            sumInt += r.interest;
            EXPECT_NEAR(r.totalPrincipal, sumPrin, 1e-6);
            EXPECT_NEAR(r.endBalance, r.beginBalance - r.principal, 1e-6);
            balance = r.endBalance;
        }
        EXPECT_NEAR(t.rows.back().totalInterest, sumInt, 1e-6);
    }

    const AmortTable over = buildAmortTable(terms(1000, 90, 0.12, 12, 1), inputs(2010y / July / 14d, "M.YY"));
    const auto& last = over.rows.back();
    EXPECT_EQ(last.endBalance, 0);
    EXPECT_LT(last.principal, 90 - last.interest - 10); // reduced by the overshoot of about 14.60
    EXPECT_NEAR(last.totalInterest, 90 * 11 + last.principal + last.interest - 1000, 1e-9);
}

TEST(AmortSchedule, ZeroRateRepaysByThePayment) {
    AmortInputs in = inputs(2010y / July / 14d, "M.YY");
    in.columns = {"Int", "End Bal", "Beg Bal", "Prin"};
    const AmortTable t = buildAmortTable(terms(12000, 1000, 0, 12, 1), in);
    ASSERT_EQ(t.rows.size(), 12u);
    for (std::size_t r = 0; r < 12; ++r) {
        EXPECT_EQ(t.rows[r].columnText(0), "0.00");
        EXPECT_EQ(t.rows[r].columnText(1), rova::calc::format00(11000.0 - 1000.0 * static_cast<double>(r)));
        EXPECT_EQ(t.rows[r].columnText(3), "1000.00");
    }
    EXPECT_EQ(t.rows.back().columnText(1), "0.00");
}

TEST(AmortSchedule, DateStyles) {
    const struct {
        const char* name;
        double pratio;
        year_month_day start;
        const char* style;
        const char* lengthUnit;
        std::vector<std::string> expected;
    } cases[] = {
        {"M.D.YY", 12, 2010y / July / 14d, "M.D.YY", "years", {"7.14.2010", "8.14.2010"}},
        {"D.M.YY", 12, 2010y / July / 14d, "D.M.YY", "years", {"14.7.2010", "14.8.2010"}},
        {"year end", 12, 2010y / November / 3d, "M.YY", "years", {"11.2010", "12.2010", "1.2011"}},
        {"quarterly from January",
         4,
         2010y / January / 5d,
         "M.YY",
         "years",
         {"1.2010", "4.2010", "7.2010", "10.2010", "1.2011"}},
        {"yearly from July", 1, 2010y / July / 14d, "M.YY", "years", {"7.2010", "7.2011"}},
        {"twice a year", 2, 2010y / March / 1d, "M.YY", "months", {"3.2010", "9.2010", "3.2011"}},
        {"weeks", 12, 2010y / July / 14d, "M.D.YY", "weeks", {"7.21.2010", "7.28.2010", "8.4.2010"}},
        {"weeks over the year end", 12, 2010y / December / 25d, "D.M.YY", "weeks", {"1.1.2011", "8.1.2011"}},
        {"short months end on their last day",
         12,
         2011y / January / 31d,
         "M.D.YY",
         "years",
         {"1.31.2011", "2.28.2011", "3.31.2011", "4.30.2011"}},
        {"leap February", 12, 2012y / January / 30d, "M.D.YY", "years", {"1.30.2012", "2.29.2012"}},
        {"two-digit year", 12, year{10} / July / 14d, "M.YY", "years", {"7.2010", "8.2010"}},
        {"three-digit year", 1, year{150} / March / 1d, "M.YY", "years", {"3.2050", "3.2051"}},
        {"weeks in a two-digit year", 12, year{99} / December / 30d, "M.D.YY", "weeks", {"1.6.2000"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AmortTable t =
            buildAmortTable(terms(10000, 500, 0.06, c.pratio, 2), inputs(c.start, c.style, c.lengthUnit));
        ASSERT_TRUE(t.ok());
        EXPECT_EQ(dates(t, c.expected.size()), c.expected);
    }
}

TEST(AmortSchedule, MissingDateStyleOrStartDate) {
    // No date style: empty date cells and an empty date header.
    AmortInputs in = inputs(2010y / July / 14d, std::nullopt);
    in.columns = {std::nullopt, "Balance", "Tot Int", std::nullopt};
    AmortTable t = buildAmortTable(kMortgage, in);
    ASSERT_TRUE(t.ok());
    EXPECT_EQ(t.rows[0].cells, "1\t\t199.10\t199.10\t1000.00\t199.10");
    // A list with no selection, or a text that is no item, shows the principal part.
    EXPECT_EQ(t.headerFormat, ">Pmt #|> |>Prin |>Prin  |>Tot Int |>Prin ");
    EXPECT_EQ(rova::calc::amortHeaderCells(in),
              (std::array<std::string, 6>{"Pmt #", " ", "Prin ", "Prin  ", "Tot Int ", "Prin "}));

    // No start date: the schedule starts from today.
    t = buildAmortTable(kMortgage, inputs(std::nullopt, "D.M.YY"));
    ASSERT_TRUE(t.ok());
    EXPECT_EQ(dates(t, 2), (std::vector<std::string>{"12.12.2026", "12.1.2027"}));
}

TEST(AmortSchedule, InterestOnlyLoanHasOnlyTheHeader) {
    for (const char* unit : {"years", "weeks"}) { // no payment rows, so no start date is needed
        const AmortTable t =
            buildAmortTable(terms(100000, 500, 0.06, 12, 0), inputs(std::nullopt, "M.YY", unit));
        EXPECT_TRUE(t.ok()) << unit;
        EXPECT_TRUE(t.rows.empty());
        EXPECT_EQ(t.headerFormat, ">Pmt #|>M.YY |>Prin |>Int  |>Tot Prin |>Tot Int ");
    }
}

TEST(AmortSchedule, FailuresNameTheirStepAndKeepTheRows) {
    // Weeks need a start date: the first payment date cannot be found.
    AmortTable t = buildAmortTable(kMortgage, inputs(std::nullopt, "M.YY", "weeks"));
    ASSERT_FALSE(t.ok());
    EXPECT_EQ(t.failure->activity, "building amortization table (err_status = 9.2)");
    EXPECT_EQ(t.failure->failure.code, 94);
    EXPECT_EQ(t.failure->failure.description, "Invalid use of Null");
    EXPECT_TRUE(t.rows.empty());
    EXPECT_TRUE(t.headerFormat.empty());
    EXPECT_FALSE(t.columnWidths);

    // More rows than the row counter holds: the rows up to its limit stay, then an overflow. An absurd
    // length stops at the same place instead of running on.
    for (double lenYears : {1000.0, 1e300, HUGE_VAL}) {
        t = buildAmortTable(terms(50000, 100, 0.05, 52, lenYears), inputs(2010y / July / 14d, "M.YY"));
        ASSERT_FALSE(t.ok());
        EXPECT_EQ(t.failure->activity, "building amortization table (err_status = 9.2)");
        EXPECT_EQ(t.failure->failure.code, 6);
        EXPECT_EQ(t.failure->failure.description, "Overflow");
        ASSERT_EQ(t.rows.size(), 32767u);
        EXPECT_EQ(t.rows.back().number, 32767);
    }
    // 630 years of weekly payments is exactly the limit and still fits.
    t = buildAmortTable(terms(50000, 100, 0.05, 52, 32767.0 / 52), inputs(2010y / July / 14d, "M.YY"));
    EXPECT_TRUE(t.ok());
    EXPECT_EQ(t.rows.size(), 32767u);

    // Payments per year never set: the month step divides by zero before any row.
    t = buildAmortTable(terms(1000, 100, 0.05, 0, 1), inputs(2010y / July / 14d, "M.YY"));
    ASSERT_FALSE(t.ok());
    EXPECT_EQ(t.failure->activity, "building amortization table (err_status = 9.1)");
    EXPECT_EQ(t.failure->failure.code, 11);
}

// The cells the export, the report and the command line print: the heading as the grid shows it (its
// trailing blanks kept) and each payment's six texts; a failed build keeps its rows and its failure.
TEST(AmortSchedule, CellsAreTheGridsTexts) {
    AmortInputs in = inputs(2010y / July / 14d, "M.D.YY");
    in.columns = {"End Bal", "Int", "Beg Bal", "Tot Int"};
    const rova::calc::AmortCells cells = rova::calc::amortCells(kMortgage, in);
    EXPECT_FALSE(cells.failure);
    EXPECT_EQ(cells.heading,
              (std::array<std::string, 6>{"Pmt #", "M.D.YY ", "End Bal ", "Int  ", "Beg Bal ", "Tot Int "}));
    ASSERT_EQ(cells.rows.size(), 360u);
    EXPECT_EQ(cells.rows[0],
              (std::array<std::string, 6>{"1", "7.14.2010", "199800.90", "1000.00", "200000.00", "1000.00"}));
    EXPECT_EQ(cells.rows[359][0], "360");
    EXPECT_EQ(cells.rows[359][1], "6.14.2040");

    const rova::calc::AmortCells failed =
        rova::calc::amortCells(kMortgage, inputs(std::nullopt, "M.YY", "weeks"));
    ASSERT_TRUE(failed.failure);
    EXPECT_EQ(failed.failure->activity, "building amortization table (err_status = 9.2)");
    EXPECT_TRUE(failed.rows.empty());
    EXPECT_EQ(failed.heading[1], "M.YY ");
}

} // namespace
