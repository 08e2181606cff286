/*
 * Checks the extra-payment features of the loan calculator against independent arithmetic: the
 * text syntax for extras, the schedule built with them, the amortization table that shows that
 * schedule, APR with fees, when PMI ends, and the summary lines. Helpers at the top build
 * LoanTerms, AmortInputs and ExtraPayments directly. balanceAfter, discountedLessFinanced and
 * bisectedApr recompute the expected figures from present values rather than from the code under
 * test. scheduleCases supplies one set of loans that three tests loop over, so a case added there
 * is checked by each of them. Only the summary test goes through LoanEngine, reading text fields
 * by a fixed sequence of calls.
 */
#include "calc/amort_schedule.h"
#include "calc/format.h"
#include "calc/loan_engine.h"
#include "calc/loan_extras.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace std::chrono;
using rova::calc::AmortInputs;
using rova::calc::AmortTable;
using rova::calc::buildAmortTable;
using rova::calc::buildExtraSchedule;
using rova::calc::ExtraPayments;
using rova::calc::ExtraSchedule;
using rova::calc::LoanTerms;
using rova::calc::LumpSum;

// Fills only the fields the tests need, with the price equal to the loan amount and the per-period
// figures derived here rather than read. For terms(225000, 1422.15, 0.065, 12, 30), periodRate is
// 0.065 / 12 and paymentCount is 360. Fields not set keep their LoanTerms defaults, so PMI and
// escrow stay as LoanTerms starts them unless a test sets them.
LoanTerms terms(double prin, double pmt, double apr, double pratio, double lenYears, double balloon = 0) {
    LoanTerms t;
    t.loanAmount = prin;
    t.price = prin;
    t.payment = pmt;
    t.apr = apr;
    t.paymentsPerYear = pratio;
    t.periodRate = apr / pratio;
    t.years = lenYears;
    t.paymentCount = pratio * lenYears;
    t.balloon = balloon;
    return t;
}

// The exact payment repaying prin (less the balloon's present value) over n payments.
double exactPayment(double prin, double i, double n, double balloon = 0) {
    // At a zero rate v would be 1 and the formula below would be 0 / 0, so the payment is the
    // straight share: loan(12000, 0, 12, 5) gives 12000 / 60 = 200.
    if (i == 0)
        return (prin - balloon) / n;
    // v discounts the last payment to today. The balloon, due at that time, is discounted by the
    // same v before the rest is spread as an annuity.
    const double v = std::pow(1 + i, -n);
    return (prin - balloon * v) * i / (1 - v);
}

// The fixed today keeps the no-start-date cases independent of the clock. The four columns are the
// ones the table test reads by index 0 to 3.
AmortInputs inputs(std::optional<year_month_day> start = 2020y / January / 31d, std::string unit = "years") {
    AmortInputs in;
    in.startDate = start;
    in.today = 2026y / December / 12d;
    in.lengthUnit = std::move(unit);
    in.dateStyle = "M.D.YY";
    in.columns = {"Prin", "Int", "Tot Prin", "End Bal"};
    return in;
}

// A recurring amount of 0 with from 1 is how the tests write lumps only.
ExtraPayments extras(double recurring, int from, std::vector<LumpSum> lumps = {}) {
    ExtraPayments e;
    e.recurring = recurring;
    e.recurringFrom = from;
    e.lumps = std::move(lumps);
    return e;
}

// --- The text form -------------------------------------------------------------------------------

TEST(ExtraPaymentsText, ReadsAndWritesTheCommandLineSyntax) {
    struct Case {
        const char* text;
        ExtraPayments parsed;
        const char* written;
    };
    // Each case is parsed, written back, and the written text is parsed and written again, so the
    // written form must itself be valid input that reproduces it. Blank input gives an empty
    // ExtraPayments, a bare amount starts at payment 1, and two lumps on one payment stay
    // separate.
    const Case cases[] = {
        {"", {}, ""},
        {"   ", {}, ""},
        {"200", extras(200, 1), "200"},
        {"200@1", extras(200, 1), "200"},
        {"200.5@13 5:1000 24:500", extras(200.5, 13, {{5, 1000}, {24, 500}}), "200.5@13 5:1000 24:500"},
        {" 5:1000\t24:.25  ", extras(0, 1, {{5, 1000}, {24, 0.25}}), "5:1000 24:0.25"},
        {"5:1000 5:250", extras(0, 1, {{5, 1000}, {5, 250}}), "5:1000 5:250"},
        {"99.999", extras(100, 1), "100"},     // currency: rounded to cents
        {"0 3:0", extras(0, 1, {{3, 0}}), ""}, // nothing above 0 is nothing to keep
        {"1@32767", extras(1, 32767), "1@32767"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = rova::calc::parseExtras(c.text);
        ASSERT_TRUE(parsed) << parsed.error();
        EXPECT_EQ(*parsed, c.parsed);
        EXPECT_EQ(rova::calc::extrasText(*parsed), c.written);
        // Round trip: text written by extrasText must parse back to the same written text.
        const auto again = rova::calc::parseExtras(rova::calc::extrasText(*parsed));
        ASSERT_TRUE(again);
        EXPECT_EQ(rova::calc::extrasText(*again), c.written);
    }
    // extraFor sums the recurring amount, once its first payment is reached, and every lump on
    // that payment. At payment 13 that is 200 + 50 + 25 = 275, and the lump on payment 2 is not
    // counted.
    EXPECT_DOUBLE_EQ(extras(200, 13, {{13, 50}, {13, 25}, {2, 9}}).extraFor(13), 275);
    // Before recurringFrom the recurring amount does not apply, so payment 12 gets nothing.
    EXPECT_DOUBLE_EQ(extras(200, 13, {{13, 50}}).extraFor(12), 0);
    // empty() looks at amounts, not at whether lumps are listed: a lump of 0 still leaves it
    // empty, and a lump of a cent does not.
    EXPECT_TRUE(extras(0, 1, {{4, 0}}).empty());
    EXPECT_FALSE(extras(0, 1, {{4, 0.01}}).empty());
}

TEST(ExtraPaymentsText, RefusalsNameThePartNotRead) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Messages are matched as substrings, so the shorter entries fix only the quoted part and the
    // start of the reason. Each message quotes the token that failed, and for a lump also the
    // amount part after the colon. The limits 1 to 32767 apply to both the recurring first payment
    // and lump numbers, and a second recurring amount is refused.
    const Case cases[] = {
        {"abc", "'abc' is not an amount with an optional first payment, such as 200 or 200@13"},
        {"-200", "'-200' is not an amount"},
        {"1e3", "'1e3' is not an amount"},
        {"inf", "'inf' is not an amount"},
        {"2.5.1", "'2.5.1' is not an amount"},
        {"200@", "'200@': the first payment must be a payment number from 1 to 32767"},
        {"200@0", "'200@0': the first payment must be a payment number from 1 to 32767"},
        {"200@32768", "'200@32768': the first payment"},
        {"200@1x", "'200@1x': the first payment"},
        {"100 200@3", "'200@3': only one recurring extra amount can be given"},
        {"5:1000 x:5", "'x:5': the payment number must be from 1 to 32767"},
        {"0:5", "'0:5': the payment number must be"},
        {"-1:5", "'-1:5': the payment number must be"},
        {"5:", "'5:': '' is not an amount"},
        {"5:-3", "'5:-3': '-3' is not an amount"},
        {"5:1:2", "'5:1:2': '1:2' is not an amount"},
        {"5:99999999999999", "is not an amount"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = rova::calc::parseExtras(c.text);
        ASSERT_FALSE(parsed);
        EXPECT_NE(parsed.error().find(c.message), std::string::npos) << parsed.error();
    }
    ExtraPayments e;
    // addLumpOption reads one lump at a time. Text without a colon is refused, and the
    // ExtraPayments passed in must be left as it was.
    const auto lump = rova::calc::addLumpOption(e, "12");
    ASSERT_FALSE(lump);
    EXPECT_EQ(lump.error(), "'12' is not a payment number and an amount, such as 12:1000");
    EXPECT_TRUE(e.empty()); // nothing half-added
}

// --- The schedule with extras ------------------------------------------------------------------------

// The balance after k payments by present values, independent of the row-by-row schedule: the loan
// grown k periods, less every payment and every extra grown from the period it was paid in.
double balanceAfter(const LoanTerms& t, const ExtraPayments& e, int k) {
    const double g = 1 + t.periodRate;
    double balance = t.loanAmount * std::pow(g, k);
    // Payment j earns interest for the k - j periods left after it, just as the loan does.
    for (int j = 1; j <= k; ++j)
        balance -= (t.payment + e.extraFor(j)) * std::pow(g, k - j);
    return balance;
}

struct ScheduleCase {
    const char* name;
    LoanTerms terms;
    ExtraPayments extras;
};

// Payments are rounded to cents as a borrower would see them. Even without extras, the schedule
// therefore leaves a residue of a fraction of a cent, or the balloon, after the last payment.
std::vector<ScheduleCase> scheduleCases() {
    const auto loan = [](double prin, double apr, double perYear, double years, double balloon = 0) {
        const double n = std::nearbyint(perYear * years);
        const double pmt = std::round(exactPayment(prin, apr / perYear, n, balloon) * 100) / 100;
        return terms(prin, pmt, apr, perYear, years, balloon);
    };
    // A Canadian 6 % is compounded twice a year: its US equivalent per month.
    const double canadian = 12 * (std::pow(1.03, 1.0 / 6) - 1);
    // The cases cover lumps only, a lump larger than the loan on payment 1, weekly and zero rates,
    // and balloons that the extras either only reduce or repay before the term ends.
    return {
        {"monthly, 200 from 13 and two lumps", loan(200000, 0.06, 12, 30),
         extras(200, 13, {{5, 1000}, {24, 500}})},
        {"monthly, lump only", loan(200000, 0.06, 12, 30), extras(0, 1, {{1, 50000}})},
        {"weekly", loan(150000, 0.055, 52, 25), extras(25, 1, {{100, 2000}})},
        {"zero rate", loan(12000, 0, 12, 5), extras(100, 1)},
        {"balloon kept", loan(100000, 0.07, 12, 7, 60000), extras(100, 1)},
        {"balloon repaid early", loan(100000, 0.07, 12, 7, 60000), extras(1000, 10)},
        {"Canadian convention", loan(300000, canadian, 12, 25), extras(500, 1, {{60, 10000}})},
        {"repaid by a lump on the first payment", loan(10000, 0.05, 12, 2), extras(0, 1, {{1, 20000}})},
    };
}

TEST(ExtraSchedule, BalancesAgreeWithPresentValues) {
    for (const ScheduleCase& c : scheduleCases()) {
        SCOPED_TRACE(c.name);
        const LoanTerms& t = c.terms;
        const ExtraSchedule s = buildExtraSchedule(t, c.extras);
        ASSERT_FALSE(s.rows.empty());
        // n is the full term; fewer rows than n means the extras repaid the loan early.
        const int n = static_cast<int>(std::nearbyint(t.years * t.paymentsPerYear));
        double interest = 0, principal = 0;
        for (std::size_t r = 0; r < s.rows.size(); ++r) {
            const auto& row = s.rows[r];
            ASSERT_EQ(row.number, static_cast<int>(r) + 1);
            const double expected = balanceAfter(t, c.extras, row.number);
            // The last row of an early repayment pays only what is owed, so its balance, extra and
            // payment total differ from the plain present-value figures. An expected balance above
            // half a cent marks a row that paid in full.
            if (r + 1 < s.rows.size() || expected > 0.005) { // not the reduced last payment
                EXPECT_NEAR(row.endBalance, expected, 1e-6) << "payment " << row.number;
                EXPECT_DOUBLE_EQ(row.extra, c.extras.extraFor(row.number));
                EXPECT_NEAR(row.principal + row.interest, t.payment + row.extra, 1e-9);
            }
            // These two hold on every row, the reduced last one included: interest comes from the
            // balance the row starts with, and principal is all that reduces it.
            EXPECT_NEAR(row.interest, row.beginBalance * t.periodRate, 1e-9);
            EXPECT_NEAR(row.beginBalance - row.principal, row.endBalance, 1e-6);
            interest += row.interest;
            principal += row.principal;
        }
        const auto& last = s.rows.back();
        const int rows = static_cast<int>(s.rows.size());
        // Zero rate: 12000 at 200 + 100 a month is gone after 40 of 60 payments, so that case
        // takes this branch.
        if (rows < n) {
            // Repaid early: the balance before the last payment was still owed, after it nothing is.
            EXPECT_GT(balanceAfter(t, c.extras, rows - 1), 0.005);
            EXPECT_LE(balanceAfter(t, c.extras, rows), 0.005);
            EXPECT_EQ(last.endBalance, 0);
            EXPECT_EQ(s.balloonDue, 0);
            // The cut last payment is no more than a full payment with its extras.
            EXPECT_LE(last.principal + last.interest, t.payment + c.extras.extraFor(rows) + 1e-9);
        } else {
            // The balloon, reduced by the extras.
            EXPECT_EQ(rows, n);
            // Each case that runs the full term has extras, so the balloon left must be below the
            // one agreed.
            EXPECT_NEAR(s.balloonDue, balanceAfter(t, c.extras, n), 1e-6);
            EXPECT_LT(s.balloonDue, t.balloon);
        }
        // Every unit lent is repaid either as principal or by the balloon. What was paid in all is
        // the loan plus the interest, so balloonDue is counted in totalPaid.
        EXPECT_NEAR(principal + s.balloonDue, t.loanAmount, 1e-6);
        EXPECT_NEAR(s.totalInterest, interest, 1e-6);
        EXPECT_NEAR(s.totalPaid, t.loanAmount + interest, 1e-6);
    }
}

TEST(ExtraSchedule, WithoutExtrasRunsTheFullTerm) {
    for (const ScheduleCase& c : scheduleCases()) {
        SCOPED_TRACE(c.name);
        const ExtraSchedule s = buildExtraSchedule(c.terms, {});
        ASSERT_EQ(static_cast<double>(s.rows.size()),
                  std::nearbyint(c.terms.years * c.terms.paymentsPerYear));
        // What the rounded payment leaves after the last one: the balloon, or a cent's rounding.
        const double left = balanceAfter(c.terms, {}, static_cast<int>(s.rows.size()));
        // A residue under half a cent is not reported as a balloon.
        EXPECT_NEAR(s.balloonDue, left < 0.005 ? 0 : left, 1e-6);
        // Extras can only lower the interest paid over the life of the loan.
        EXPECT_GE(s.totalInterest, buildExtraSchedule(c.terms, c.extras).totalInterest);
    }
}

// --- The table with extras -----------------------------------------------------------------------------

TEST(AmortTableWithExtras, RowsComeFromTheScheduleWithTheTablesDates) {
    for (const ScheduleCase& c : scheduleCases()) {
        SCOPED_TRACE(c.name);
        AmortInputs plainIn = inputs();
        const AmortTable plain = buildAmortTable(c.terms, plainIn);
        // A copy of the plain inputs, so the two tables differ only in the extras.
        AmortInputs in = plainIn;
        in.extras = c.extras;
        const AmortTable t = buildAmortTable(c.terms, in);
        ASSERT_TRUE(t.ok());
        EXPECT_EQ(t.errStatus, "9.5");
        EXPECT_EQ(t.headerFormat, plain.headerFormat);
        const ExtraSchedule s = buildExtraSchedule(c.terms, c.extras);
        // The table takes its row count from the schedule, not from the term.
        ASSERT_EQ(t.rows.size(), s.rows.size());
        double totalInterest = 0;
        for (std::size_t r = 0; r < t.rows.size(); ++r) {
            const auto& row = t.rows[r];
            totalInterest += s.rows[r].interest;
            // Dates come from the plain table's rules even when the schedule ends early.
            EXPECT_EQ(row.dateText(), plain.rows[r].dateText());
            EXPECT_EQ(row.extra, s.rows[r].extra);
            EXPECT_EQ(row.columnText(0), rova::calc::format00(s.rows[r].principal));
            EXPECT_EQ(row.columnText(1), rova::calc::format00(s.rows[r].interest));
            // Tot Prin is derived as the loan less the end balance, so it includes the extras paid
            // so far.
            EXPECT_EQ(row.columnText(2), rova::calc::format00(c.terms.loanAmount - s.rows[r].endBalance));
            EXPECT_EQ(row.columnText(3), rova::calc::format00(s.rows[r].endBalance));
            EXPECT_NEAR(row.totalInterest, totalInterest, 1e-6);
        }
        // Before the first extra the rows are the plain table's, cell for cell.
        EXPECT_EQ(t.rows.front().cells == plain.rows.front().cells, c.extras.extraFor(1) == 0);
        // End Bal of the last row shows what is left: the balloon, or 0.
        EXPECT_EQ(t.rows.back().columnText(3), rova::calc::format00(s.balloonDue));
    }
}

TEST(AmortTableWithExtras, ExtrasThatRepayWithinTheRowLimitAvoidTheOverflow) {
    // 700 years of weekly payments, each less than its interest, are more rows than the grid holds...
    const LoanTerms t = terms(105000, 100, 0.05, 52, 700);
    AmortInputs in = inputs(2020y / January / 6d, "weeks");
    const AmortTable plain = buildAmortTable(t, in);
    ASSERT_FALSE(plain.ok());
    EXPECT_EQ(plain.failure->failure.description, "Overflow");
    // ...unless the extras repay the loan first; extras too small to do so overflow all the same.
    in.extras = extras(200, 1);
    const AmortTable repaid = buildAmortTable(t, in);
    ASSERT_TRUE(repaid.ok());
    EXPECT_LT(repaid.rows.size(), 2000u);
    EXPECT_EQ(repaid.rows.back().endBalance, 0);
    // A single lump of 10 cannot stop the growth, so the table fills to kMaxAmortRows rows and
    // then reports the overflow.
    in.extras = extras(0, 1, {{3, 10}});
    const AmortTable still = buildAmortTable(t, in);
    ASSERT_FALSE(still.ok());
    EXPECT_EQ(still.failure->failure.description, "Overflow");
    EXPECT_EQ(still.rows.size(), static_cast<std::size_t>(rova::calc::kMaxAmortRows));
}

TEST(AmortTableWithExtras, PaymentDateFollowsTheTablesRules) {
    struct Case {
        const char* name;
        double perYear;
        std::optional<year_month_day> start;
        const char* unit;
    };
    // The cases cover end-of-month and year-end starts, weekly lengths, no start date with years
    // as the unit, and a year below 100.
    const Case cases[] = {
        {"monthly from the 31st", 12, 2020y / January / 31d, "years"},
        {"quarterly over the year end", 4, 2020y / November / 30d, "years"},
        {"weekly by weeks", 52, 2020y / December / 25d, "weeks"},
        {"no start date: today", 12, std::nullopt, "years"},
        {"two-digit year", 12, year{98} / June / 15d, "months"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LoanTerms t = terms(50000, 600, 0.07, c.perYear, 10);
        const AmortInputs in = inputs(c.start, c.unit);
        const AmortTable table = buildAmortTable(t, in);
        ASSERT_TRUE(table.ok());
        // The date is written as month.day.year without padding and must equal the text of the
        // matching table row.
        for (const int k : {1, 2, 3, 12, 13, 40}) {
            const auto date = rova::calc::paymentDate(t, in, k);
            ASSERT_TRUE(date);
            const std::string text = std::to_string(static_cast<unsigned>(date->month())) + "." +
                                     std::to_string(static_cast<unsigned>(date->day())) + "." +
                                     std::to_string(static_cast<int>(date->year()));
            EXPECT_EQ(text, table.rows[static_cast<std::size_t>(k - 1)].dateText()) << "payment " << k;
        }
    }
    LoanTerms t = terms(50000, 600, 0.07, 12, 10);
    // Each refusal is read from the error's description: no start date with weeks as the unit,
    // payment number 0, and zero payments per year.
    EXPECT_EQ(rova::calc::paymentDate(t, inputs(std::nullopt, "weeks"), 1).error().description,
              "Invalid use of Null");
    EXPECT_EQ(rova::calc::paymentDate(t, inputs(), 0).error().description,
              "Invalid procedure call or argument");
    t.paymentsPerYear = 0;
    EXPECT_EQ(rova::calc::paymentDate(t, inputs(), 1).error().description, "Division by zero");
}

// --- APR with fees ------------------------------------------------------------------------------------

// The defining equation, term by term: what the borrower pays with each payment, discounted at i per
// period, less the amount financed. The payments follow the balance at the loan's own rate: the last
// one is cut to what is owed when the loan is repaid early, and takes what is still owed (the balloon,
// or what a payment too small leaves) at the end.
double discountedLessFinanced(const LoanTerms& t, double fees, double i) {
    // The loop simulates the loan at its own periodRate and discounts each payment at the trial
    // rate i. For terms(12000, 190, 0, 12, 5), 59 payments leave 790; payment 60 pays 190 and then
    // takes the remaining 600, 790 in all.
    const int n = static_cast<int>(std::nearbyint(t.years * t.paymentsPerYear));
    double balance = t.loanAmount, sum = 0;
    for (int k = 1; k <= n; ++k) {
        const double owed = balance * (1 + t.periodRate);
        double paid = std::min(t.payment, owed);
        balance = owed - paid;
        // Half a cent counts as repaid, and the last scheduled payment takes whatever is left,
        // balloon included.
        if (k == n || balance < 0.005) {
            paid += balance;
            balance = 0;
        }
        sum += paid / std::pow(1 + i, k);
        if (balance == 0)
            break;
    }
    // Fees are taken from what is financed, so they raise the rate that balances the sum.
    return sum - (t.loanAmount - fees);
}

// A plain bisection of it over periodic rates of -50 % to 1000 %.
double bisectedApr(const LoanTerms& t, double fees) {
    double lo = -0.5, hi = 10;
    // The sum falls as i rises, so a positive value means i is still too low. 200 halvings of an
    // interval 10.5 wide reach the limit of double precision.
    for (int round = 0; round < 200; ++round) {
        const double mid = (lo + hi) / 2;
        (discountedLessFinanced(t, fees, mid) > 0 ? lo : hi) = mid;
    }
    // The yearly rate is paymentsPerYear times the periodic one, not compounded, matching
    // periodRate being apr / paymentsPerYear.
    return (lo + hi) / 2 * t.paymentsPerYear;
}

TEST(AprWithFees, SolvesTheDefiningEquation) {
    struct Case {
        const char* name;
        LoanTerms terms;
        double fees;
    };
    const auto loan = [](double prin, double apr, double perYear, double years, double balloon = 0) {
        const double n = std::nearbyint(perYear * years);
        const double pmt = std::round(exactPayment(prin, apr / perYear, n, balloon) * 100) / 100;
        return terms(prin, pmt, apr, perYear, years, balloon);
    };
    const double canadian = 12 * (std::pow(1.03, 1.0 / 6) - 1);
    // Fees of 4250 on 225000 are points and costs. The cases also include payments too small for
    // the term, payments larger than needed, and fees half the loan.
    const Case cases[] = {
        {"30 years monthly with points and costs", loan(225000, 0.065, 12, 30), 4250},
        {"fees 0", loan(225000, 0.065, 12, 30), 0},
        {"balloon", loan(100000, 0.07, 12, 7, 60000), 1500},
        {"Canadian convention", loan(300000, canadian, 12, 25), 3000},
        {"weekly", loan(150000, 0.055, 52, 25), 2000},
        {"zero rate with fees", loan(12000, 0, 12, 5), 300},
        {"zero rate without fees", loan(12000, 0, 12, 5), 0},
        {"zero rate, payment rounded down", terms(10000, 833.33, 0, 12, 1), 0},
        {"payment too small for the length", terms(280000, 1700, 0.065, 12, 30), 11200},
        {"payment larger than needed", terms(100000, 2000, 0.06, 12, 30), 1000},
        {"fees above 100 % a year", loan(10000, 0.1, 12, 1), 5000},
        {"yearly payments", loan(50000, 0.08, 1, 10), 750},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto apr = rova::calc::aprWithFees(c.terms, c.fees);
        ASSERT_TRUE(apr);
        const double expected = bisectedApr(c.terms, c.fees);
        EXPECT_NEAR(*apr, expected, 1e-10);
        // The returned APR, turned back into a periodic rate, must make the defining sum vanish.
        EXPECT_NEAR(discountedLessFinanced(c.terms, c.fees, *apr / c.terms.paymentsPerYear), 0, 1e-6);
        if (c.fees > 0)
            EXPECT_GT(*apr, c.terms.apr);
        else // only the payment's rounding to cents sets it apart from the rate
            EXPECT_NEAR(*apr, c.terms.apr, 1e-4);
    }
    // Shown with three decimals, the first case's APR is 6.684, against a rate of 6.5.
    EXPECT_EQ(rova::calc::formatRate(*rova::calc::aprWithFees(cases[0].terms, cases[0].fees) * 100), "6.684");
}

TEST(AprWithFees, EmptyWithoutARate) {
    const LoanTerms mortgage = terms(225000, 1422.15, 0.065, 12, 30);
    LoanTerms interestOnly = mortgage;
    interestOnly.years = 0;
    LoanTerms noPayment = mortgage;
    noPayment.payment = 0;
    // No payments, a zero payment, or fees that leave nothing or less than nothing financed all
    // give an empty result rather than a rate.
    EXPECT_FALSE(rova::calc::aprWithFees(interestOnly, 100));
    EXPECT_FALSE(rova::calc::aprWithFees(noPayment, 100));
    EXPECT_FALSE(rova::calc::aprWithFees(mortgage, 225000)); // nothing financed
    EXPECT_FALSE(rova::calc::aprWithFees(mortgage, 300000));
    // What payments too small leave owing is paid with the last one: the rate is the loan's own, not
    // below it (a payment rounded down by a fraction of a cent, or far too small).
    for (const LoanTerms& t : {terms(12000, 190, 0, 12, 5), terms(10000, 833.33, 0, 12, 1)}) {
        const auto apr = rova::calc::aprWithFees(t, 0);
        ASSERT_TRUE(apr);
        EXPECT_NEAR(*apr, 0, 1e-12);
    }
}

// --- When PMI ends -----------------------------------------------------------------------------------

// 250,000 with 10 % down at 6.5 % over 30 years: 80 % of the price is 200,000, 78 % is 195,000.
LoanTerms pmiLoan(double pmiPerYear = 1125) {
    // 1125 a year of PMI is 93.75 a month; the expected PMI totals below are multiples of it.
    LoanTerms t = terms(225000, 1422.15, 0.065, 12, 30);
    t.price = 250000;
    t.pmi = pmiPerYear;
    return t;
}

// The first payment whose balance, by present values, is at or below a share of the price.
std::optional<int> firstAtOrBelow(const LoanTerms& t, const ExtraPayments& e, double share) {
    // Only the first 360 payments are searched, the term of pmiLoan; beyond that it reports none.
    for (int k = 1; k <= 360; ++k)
        if (balanceAfter(t, e, k) <= share * t.price)
            return k;
    return std::nullopt;
}

TEST(PmiEnd, PaymentNumbersAndPmiPaid) {
    const LoanTerms t = pmiLoan();
    // 78 % falls between payments 108 and 109: the earlier balance is above it, the later below.
    EXPECT_GT(balanceAfter(t, {}, 108), 195000.005);
    EXPECT_LT(balanceAfter(t, {}, 109), 194999.995);

    const auto plain = rova::calc::pmiEnd(t, {});
    // Payment 95 is the first at 80 % of the price and 109 the first at 78 %. Payment 181 is the
    // one after the 180th, half the 360-payment term.
    EXPECT_EQ(plain.requestPayment, 95);
    EXPECT_EQ(plain.requestPayment, firstAtOrBelow(t, {}, 0.80));
    EXPECT_EQ(plain.autoPayment, 109);
    EXPECT_EQ(plain.autoPayment, firstAtOrBelow(t, {}, 0.78));
    EXPECT_EQ(plain.finalPayment, 181);
    ASSERT_TRUE(plain.pmiPaid);
    // PMI is counted up to and including the automatic payment: 93.75 × 109.
    EXPECT_NEAR(*plain.pmiPaid, 93.75 * 109, 1e-9);

    // Extras bring the request forward; automatic termination keeps the schedule without them.
    const ExtraPayments more = extras(200, 1);
    const auto withExtras = rova::calc::pmiEnd(t, more);
    // 200 more a month from the start reaches 80 % by payment 54, while autoPayment and
    // finalPayment do not move with the extras.
    EXPECT_EQ(withExtras.requestPayment, 54);
    EXPECT_EQ(withExtras.requestPayment, firstAtOrBelow(t, more, 0.80));
    EXPECT_EQ(withExtras.autoPayment, 109);
    EXPECT_EQ(withExtras.finalPayment, 181);

    // A loan repaid by a lump carries no PMI after it.
    const auto repaid = rova::calc::pmiEnd(t, extras(0, 1, {{30, 250000}}));
    EXPECT_EQ(repaid.requestPayment, 30);
    EXPECT_NEAR(*repaid.pmiPaid, 93.75 * 30, 1e-9);
}

TEST(PmiEnd, LoansThatNeverOrAlreadyReachTheLimits) {
    // A balloon of 197,000 keeps the balance above 78 %: PMI runs to the middle of the term.
    LoanTerms balloon = pmiLoan();
    balloon.balloon = 197000;
    // The payment is recomputed for the balloon so the schedule still ends at 197000, which is
    // 78.8 % of the price.
    balloon.payment = std::round(exactPayment(225000, 0.065 / 12, 360, 197000) * 100) / 100;
    const auto kept = rova::calc::pmiEnd(balloon, {});
    EXPECT_EQ(kept.requestPayment, firstAtOrBelow(balloon, {}, 0.80));
    EXPECT_TRUE(kept.requestPayment);
    EXPECT_FALSE(kept.autoPayment);
    EXPECT_EQ(kept.finalPayment, 181);
    // Without an automatic payment, PMI runs until finalPayment: 180 months of it.
    EXPECT_NEAR(*kept.pmiPaid, 93.75 * 180, 1e-9);

    // 78 % of the price or less from the start: no PMI to end.
    LoanTerms low = pmiLoan();
    // 195000 is exactly 78 % of 250000, so there is nothing to request or terminate. finalPayment
    // is still given, and pmiPaid is 0.
    low.loanAmount = 195000;
    const auto none = rova::calc::pmiEnd(low, {});
    EXPECT_FALSE(none.requestPayment);
    EXPECT_FALSE(none.autoPayment);
    EXPECT_EQ(none.finalPayment, 181);
    EXPECT_EQ(none.pmiPaid, 0.0);

    // Between 78 and 80 %: the borrower may ask at once; automatic termination still waits.
    LoanTerms between = pmiLoan();
    // 199000 is 79.6 % of the price, already at or below 80 % from the start, so there is no
    // request payment to wait for.
    between.loanAmount = 199000;
    between.payment = std::round(exactPayment(199000, 0.065 / 12, 360) * 100) / 100;
    const auto asks = rova::calc::pmiEnd(between, {});
    EXPECT_FALSE(asks.requestPayment);
    EXPECT_EQ(asks.autoPayment, firstAtOrBelow(between, {}, 0.78));

    // No PMI, no price, no payments: nothing applies.
    for (auto change : {+[](LoanTerms& t) { t.pmi = 0; }, +[](LoanTerms& t) { t.price = 0; },
                        +[](LoanTerms& t) { t.years = 0; }}) {
        LoanTerms t = pmiLoan();
        change(t);
        const auto e = rova::calc::pmiEnd(t, {});
        EXPECT_FALSE(e.requestPayment || e.autoPayment || e.finalPayment || e.pmiPaid);
    }
}

// --- The summary ---------------------------------------------------------------------------------------

TEST(LoanSummary, FiguresOfALoanReadFromItsFields) {
    rova::calc::LoanFields fields;
    fields.price = "250000";
    fields.down = "25000";
    fields.rate = "6.5";
    fields.length = "30";
    fields.pmi = "1125";
    fields.points = "1";
    fields.closing = "2000";
    LoanTerms t;
    // The engine reads the text fields and fills t. The loan amount is updated before the payment
    // is solved, and the terms are read after it; the summary below uses both the fields and t.
    rova::calc::LoanEngine engine(fields, t);
    engine.updateLoanAmount();
    ASSERT_TRUE(engine.solvePayment());
    ASSERT_TRUE(engine.readAmortizationTerms());
    engine.computeLoanAmount();
    engine.readLengthUnit();
    engine.readFrequency();
    // The field shows the loan payment plus the monthly PMI: 1422.15 + 1125 / 12 = 1515.90.
    ASSERT_EQ(fields.payment, "1515.90"); // 1422.15 and 93.75 PMI

    using Lines = std::vector<std::pair<std::string_view, std::string>>;
    const auto lines = [&](const ExtraPayments& e) {
        return rova::calc::summaryLines(rova::calc::loanSummary(fields, t, e, {}));
    };
    // 545724 is 1515.90 × 360, and the interest is 1422.15 × 360 - 225000 = 286974. PMI paid is
    // 93.75 × 109 = 10218.75. 6.684 is the APR the fees test finds for the same loan with 4250 in
    // fees, which is 1 % of 225000 plus 2000 closing.
    EXPECT_EQ(lines({}), (Lines{{"TotalPayments", "545724.00"},
                                {"TotalInterest", "286974.00"},
                                {"InterestSaved", "0.00"},
                                {"PaymentsSaved", "0"},
                                {"AprWithFees", "6.684"},
                                {"PmiRequestPayment", "95"},
                                {"PmiAutoPayment", "109"},
                                {"PmiFinalPayment", "181"},
                                {"PmiPaid", "10218.75"}}));
    // Extras change what they save and the request, not the loan's own totals or its APR.
    EXPECT_EQ(lines(extras(200, 13, {{5, 1000}})), (Lines{{"TotalPayments", "545724.00"},
                                                          {"TotalInterest", "286974.00"},
                                                          {"InterestSaved", "90038.47"},
                                                          {"PaymentsSaved", "99"},
                                                          {"AprWithFees", "6.684"},
                                                          {"PmiRequestPayment", "57"},
                                                          {"PmiAutoPayment", "109"},
                                                          {"PmiFinalPayment", "181"},
                                                          {"PmiPaid", "10218.75"}}));
    // Without PMI the PMI lines are empty.
    fields.pmi = "";
    // With PMI cleared, the terms are read again so the summary sees no PMI.
    ASSERT_TRUE(engine.readAmortizationTerms());
    const auto noPmi = lines({});
    // Entries 5 to 8 are the four PMI lines, and all must be empty.
    EXPECT_EQ(noPmi[5].second + noPmi[6].second + noPmi[7].second + noPmi[8].second, "");
}

} // namespace
