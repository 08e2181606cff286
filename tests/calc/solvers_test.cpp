/*
 * Tests for the loan engine's solvers. Each test builds a Loan, edits its text fields, runs one
 * solve, then checks three things: the text the solve writes back, the parsed terms, or the
 * refusals it reports. Expected figures come either from hand-worked numbers or from independent
 * long double arithmetic: a closed-form payment, a period-by-period balance and a bisection for
 * the rate. None of these reuse the engine's formulas. A failed solve is turned into a Failure
 * value (its kind plus its messages in order), so one EXPECT_EQ checks both, and PrintTo makes
 * gtest print it readably.
 */
#include "calc/format.h"
#include "calc/loan_engine.h"
#include "calc/units.h"

#include <cmath>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace rova::calc;
namespace msg = rova::calc::messages;

// Member order matters: fields and terms are declared before engine, so they are initialised
// before the engine is built from them. The tests edit fields and terms directly and read them
// back after a solve, so the engine must be working on these very members.
struct Loan {
    LoanFields fields;
    LoanTerms terms;
    LoanEngine engine{fields, terms};

    // A conventional loan: 200000 at 6 % US over 30 years, monthly, nothing down, no escrow.
    Loan() {
        fields.price = "200000";
        fields.rate = "6";
        fields.length = "30";
        // Derives the loan amount from price and down. Tests that change price or down call it
        // again before solving, so loanAmount agrees with the new inputs.
        engine.updateLoanAmount();
    }
};

// A failed solve as its kind and its messages in order.
struct Failure {
    SolveFailure::Kind kind;
    std::vector<std::string> texts;
    // The defaulted comparison checks the kind and every text in order, so a reordered or extra
    // refusal fails the test.
    bool operator==(const Failure&) const = default;
};

// Found by gtest through argument-dependent lookup, since it sits in the same namespace as
// Failure. A failure prints as no solution: followed by each quoted message.
void PrintTo(const Failure& failure, std::ostream* os) {
    *os << (failure.kind == SolveFailure::Kind::BadInput ? "bad input:" : "no solution:");
    for (const std::string& text : failure.texts)
        *os << " \"" << text << '"';
}

// A successful status gives nullopt, so comparing against an expected Failure also fails when the
// solve unexpectedly succeeds.
std::optional<Failure> failureOf(const SolveStatus& status) {
    if (status)
        return std::nullopt;
    return Failure{status.error().kind, refusalTexts(status.error().refusals)};
}

Failure badInput(std::vector<std::string> texts) {
    return {SolveFailure::Kind::BadInput, std::move(texts)};
}

// The field that holds an unknown: a message that it has no value is about that field.
LoanField fieldOfUnknown(Unknown unknown) {
    switch (unknown) {
    case Unknown::Payment:
        return LoanField::Payment;
    case Unknown::Rate:
        return LoanField::Rate;
    case Unknown::Length:
        return LoanField::Length;
    case Unknown::Price:
        return LoanField::Price;
    case Unknown::Down:
        return LoanField::Down;
    case Unknown::Balloon:
        return LoanField::Balloon;
    }
    // Reached only if unknown holds a value that no case names; returning Payment gives the
    // function a defined result there.
    return LoanField::Payment;
}

Failure noSolution(const char* text) {
    return {SolveFailure::Kind::NoSolution, {text}};
}

// --- Independent arithmetic, in long double, for checking the engine ---

// Payment per period that repays p with balloon b over n periods at i per period.
long double closedPayment(long double p, long double b, long double i, long double n) {
    if (i == 0)
        return (p - b) / n;
    // n is a long double, so the round-trip test can pass n ± 0.5 to take a central difference.
    const long double v = std::pow(1 + i, -n);
    return (p - b * v) * i / (1 - v);
}

// The balance left after n whole payments of pmt, one period at a time.
long double balanceAfter(long double p, long double i, long double pmt, int n) {
    long double balance = p;
    for (int k = 0; k < n; ++k)
        balance = balance * (1 + i) - pmt;
    return balance;
}

// The yearly rate (fraction) at which the payments repay the loan, by plain bisection on the balance
// left after the last payment.
long double bisectRate(long double p, long double b, long double pmt, long double m, int n) {
    long double lo = 0, hi = 1;
    for (int k = 0; k < 200; ++k) {
        const long double mid = (lo + hi) / 2;
        if (balanceAfter(p, mid / m, pmt, n) > b)
            hi = mid;
        else
            lo = mid;
    }
    return (lo + hi) / 2;
}

// --- Reader lists ---

void makeEveryFieldBad(LoanFields& f) {
    f.tax = "-1";
    f.insurance = "-1";
    f.pmi = "-1";
    f.price = "";
    f.balloon = "-1";
    f.length = "-1";
    f.down = "-1";
    f.rate = "101";
    f.payment = "-5";
    f.loanAmount = "999.00";
}

// Each solve collects a refusal from every reader it runs, in its own fixed order, instead of
// stopping at the first. For Payment, Length and Price, the unknown's own message is missing and
// its field is not touched. For Rate, Down and Balloon, the list still holds that field's message,
// so unknownField is nullptr and the untouched check is skipped.
TEST(Solvers, RunEveryReaderInOrderAndComputeNothingWhenOneRefuses) {
    const std::string tax = msg::kTaxNegative, ins = msg::kInsuranceNegative, pmi = msg::kPmiNegative,
                      price = msg::kPriceNotPositive, balloon = msg::kBalloonNegative,
                      length = msg::kLengthNegative, down = msg::kDownNegative, apr = msg::kRateOutOfRange,
                      pmt = msg::kPaymentNotPositive;
    const struct {
        Unknown unknown;
        std::string LoanFields::*unknownField; // not read by the solve, so left as it was
        std::vector<std::string> messages;
    } cases[] = {
        {Unknown::Payment, &LoanFields::payment, {tax, ins, pmi, price, balloon, length, down, apr}},
        {Unknown::Rate, nullptr, {tax, ins, pmi, price, balloon, length, down, pmt, apr}},
        {Unknown::Length, &LoanFields::length, {tax, ins, pmi, price, balloon, down, apr, pmt}},
        {Unknown::Price, &LoanFields::price, {tax, ins, pmi, balloon, length, down, apr, pmt}},
        {Unknown::Down, nullptr, {tax, ins, pmi, price, balloon, length, down, pmt, apr}},
        {Unknown::Balloon, nullptr, {tax, ins, pmi, price, balloon, length, down, pmt, apr}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(unknownName(c.unknown)));
        Loan loan;
        makeEveryFieldBad(loan.fields);
        // Copied so the unknown's field can be compared with its value before the solve.
        const LoanFields before = loan.fields;
        EXPECT_EQ(failureOf(loan.engine.solve(c.unknown)), badInput(c.messages));
        EXPECT_EQ(loan.fields.loanAmount, "999.00"); // the loan amount was never computed
        if (c.unknownField) {
            EXPECT_EQ(loan.fields.*c.unknownField, before.*c.unknownField);
        }
    }

    Loan amortization;
    makeEveryFieldBad(amortization.fields);
    // Reading the amortization terms runs all nine readers, in the same order as the Rate, Down
    // and Balloon solves.
    const auto read = amortization.engine.readAmortizationTerms();
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(refusalTexts(read.error()),
              (std::vector<std::string>{tax, ins, pmi, price, balloon, length, down, pmt, apr}));
    // Each refusal must name the field it is about, not only carry the right text, so text and
    // field are checked position by position.
    const LoanField fieldOrder[] = {LoanField::Tax,   LoanField::Insurance, LoanField::Pmi,
                                    LoanField::Price, LoanField::Balloon,   LoanField::Length,
                                    LoanField::Down,  LoanField::Payment,   LoanField::Rate};
    // ASSERT rather than EXPECT, so the loop below never indexes past the end of a short list.
    ASSERT_EQ(read.error().size(), std::size(fieldOrder));
    for (std::size_t k = 0; k < std::size(fieldOrder); ++k)
        EXPECT_EQ(read.error()[k].field, fieldOrder[k]) << read.error()[k].text;
}

// A single bad field gives exactly one message. Because the solve stops before computing, the
// payment field keeps "777".
TEST(Solvers, OneBadFieldStopsTheSolveWithOneMessage) {
    Loan loan;
    loan.fields.length = "-30";
    loan.fields.payment = "777";
    EXPECT_EQ(failureOf(loan.engine.solvePayment()), badInput({msg::kLengthNegative}));
    EXPECT_EQ(loan.fields.payment, "777");
}

// Every unknown's name maps back to it. Matching is case-sensitive, and an empty name maps to
// nothing.
TEST(Solvers, UnknownsByName) {
    for (Unknown u :
         {Unknown::Payment, Unknown::Rate, Unknown::Length, Unknown::Price, Unknown::Down, Unknown::Balloon})
        EXPECT_EQ(unknownFromName(unknownName(u)), u);
    EXPECT_EQ(unknownName(Unknown::Rate), "rate");
    EXPECT_EQ(unknownFromName("payment"), Unknown::Payment);
    EXPECT_EQ(unknownFromName("Payment"), std::nullopt);
    EXPECT_EQ(unknownFromName(""), std::nullopt);
}

// --- Known figures ---

TEST(Solvers, PaymentFigures) {
    // Worked figures for the cases below. 200000 at 0.5 % a month over 360 payments gives 1199.10,
    // and 360 months gives the same. 20 % of 250000, or a down of 50000, leaves the same 200000
    // loan. A rate of 0 or blank splits the principal evenly: 12000/12 = 1000, and (12000 -
    // 2000)/4 quarters = 2500. A length of 0 is interest only, 100000 · 0.06/12 = 500, with the
    // balloon ignored. Tax 1200 plus insurance 600 a year adds 150 a month, giving 1349.10.
    const struct {
        const char* name;
        const char *price, *down, *downType, *rate, *convention, *length, *lengthUnit, *frequency, *balloon;
        const char *tax, *ins, *payment;
    } cases[] = {
        {"30 years US", "200000", "", "$", "6", "US", "30", "years", "monthly", "", "", "", "1199.10"},
        {"25 years CAN", "200000", "", "$", "6", "CAN", "25", "years", "monthly", "", "", "", "1279.61"},
        {"360 months", "200000", "", "$", "6", "US", "360", "months", "monthly", "", "", "", "1199.10"},
        {"20 % down", "250000", "20", "%", "6", "US", "30", "years", "monthly", "", "", "", "1199.10"},
        {"currency down", "250000", "50000", "$", "6", "US", "30", "years", "monthly", "", "", "", "1199.10"},
        {"zero rate", "12000", "", "$", "0", "US", "12", "months", "monthly", "", "", "", "1000.00"},
        {"zero rate with balloon", "12000", "", "$", "", "US", "1", "years", "quarterly", "2000", "", "",
         "2500.00"},
        {"interest only ignores the balloon", "100000", "", "$", "6", "US", "0", "years", "monthly", "50000",
         "", "", "500.00"},
        {"escrow added", "200000", "", "$", "6", "US", "30", "years", "monthly", "", "1200", "600",
         "1349.10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Loan loan;
        auto& f = loan.fields;
        f.price = c.price;
        f.down = c.down;
        f.downType = c.downType;
        f.rate = c.rate;
        f.rateConvention = c.convention;
        f.length = c.length;
        f.lengthUnit = c.lengthUnit;
        f.paymentFrequency = c.frequency;
        f.balloon = c.balloon;
        f.tax = c.tax;
        f.insurance = c.ins;
        // ASSERT so the payment text is compared only after a successful solve.
        ASSERT_TRUE(loan.engine.solvePayment().ok());
        EXPECT_EQ(f.payment, c.payment);
    }
}

// The length is ten years in every unit (10 years, 120 months or 520 weeks), so n is m · 10 for
// each frequency. The check is whether the payment really repays 200000 down to the balloon.
TEST(Solvers, PaymentRepaysTheLoanForEveryFrequencyAndLengthUnit) {
    for (auto frequency : PaymentFrequency::items) {
        for (auto unit : LengthUnit::items) {
            for (const char* balloon : {"", "30000"}) {
                SCOPED_TRACE(std::string(frequency) + " " + std::string(unit) + " balloon " + balloon);
                Loan loan;
                loan.fields.paymentFrequency = frequency;
                loan.fields.lengthUnit = unit;
                loan.fields.length = unit == "years" ? "10" : unit == "months" ? "120" : "520";
                loan.fields.balloon = balloon;
                ASSERT_TRUE(loan.engine.solvePayment().ok());
                const double m = paymentsPerYear(frequency);
                const int n = static_cast<int>(m * 10);
                const long double i = 0.06L / m;
                // This is the rounded payment as shown in the field. It is what a borrower would
                // actually pay.
                const long double pmt = fieldValue(loan.fields.payment);
                // Paying the rounded payment one period at a time leaves the balloon, give or take the
                // growth of half a cent a period.
                const long double slack = 0.0051L * (std::pow(1 + i, n) - 1) / i;
                EXPECT_NEAR(static_cast<double>(balanceAfter(200000, i, pmt, n)), fieldValue(balloon),
                            static_cast<double>(slack));
                // terms.payment is the unrounded figure, so it must match the closed form to 1e-6,
                // while the rounded field only needs to meet the slack above.
                EXPECT_NEAR(loan.terms.payment,
                            static_cast<double>(closedPayment(200000, fieldValue(balloon), i, n)), 1e-6);
            }
        }
    }
}

// The length is written in the chosen unit with two decimals. At 6 %, 1199.10 a month gives 360
// months, 30 years, or 30 · 52 = 1560 weeks. At zero rate, 12000/500 is 24 bi-weekly payments,
// which is 24/26 of a year, or 48 weeks.
TEST(Solvers, LengthFigures) {
    const struct {
        const char *rate, *price, *payment, *unit, *frequency, *length;
    } cases[] = {
        {"6", "200000", "1199.10", "months", "monthly", "360.00"},
        {"6", "200000", "1199.10", "years", "monthly", "30.00"},
        {"0", "12000", "1000", "months", "monthly", "12.00"},
        {"0", "12000", "500", "weeks", "bi-weekly", "48.00"},
        {"6", "200000", "1199.10", "weeks", "monthly", "1560.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.unit) + " at " + c.rate);
        Loan loan;
        loan.fields.rate = c.rate;
        loan.fields.price = c.price;
        loan.fields.payment = c.payment;
        loan.fields.lengthUnit = c.unit;
        loan.fields.paymentFrequency = c.frequency;
        // An unreadable length still solves, which shows the length solve never reads its own
        // field.
        loan.fields.length = "garbage";
        ASSERT_TRUE(loan.engine.solveLength().ok());
        EXPECT_EQ(loan.fields.length, c.length);
    }
}

// At 0.5 % a month, 800/0.005 = 160000. A 20 % down then gives a price of 160000/0.8 = 200000, and
// a down of 40000 gives the same price.
TEST(Solvers, PriceAndDownFiguresKeepTheLoanAmountInStep) {
    // Interest only at 6 %: a payment of 800 carries a loan of exactly 160000.
    const auto interestOnly = [](Loan& loan) {
        loan.fields.length = "0";
        loan.fields.payment = "800";
    };
    {
        Loan loan;
        interestOnly(loan);
        loan.fields.down = "20";
        loan.fields.downType = "%";
        loan.fields.price = "1"; // not read by the price solve
        ASSERT_TRUE(loan.engine.solvePrice().ok());
        EXPECT_EQ(loan.fields.price, "200000.00");
        EXPECT_EQ(loan.fields.loanAmount, "160000.00");
    }
    {
        Loan loan;
        interestOnly(loan);
        loan.fields.down = "40000";
        ASSERT_TRUE(loan.engine.solvePrice().ok());
        EXPECT_EQ(loan.fields.price, "200000.00");
        EXPECT_EQ(loan.fields.loanAmount, "160000.00");
    }
    {
        Loan loan;
        interestOnly(loan);
        loan.fields.downType = "%";
        // Solving the down as a percentage: price 200000 less loan 160000 is 40000, shown as
        // 20.00. terms.down holds the currency amount.
        ASSERT_TRUE(loan.engine.solveDown().ok());
        EXPECT_EQ(loan.fields.down, "20.00");
        EXPECT_EQ(loan.fields.loanAmount, "160000.00");
        EXPECT_EQ(loan.terms.down, 40000);
    }
    {
        Loan loan;
        interestOnly(loan);
        ASSERT_TRUE(loan.engine.solveDown().ok());
        EXPECT_EQ(loan.fields.down, "40000.00");
    }
    {
        // Zero rate: the loan is the sum of the payments and the balloon.
        Loan loan;
        // Ten yearly payments of 15000 make 150000; adding the 10000 balloon gives a price of
        // 160000.
        loan.fields.rate = "0";
        loan.fields.length = "10";
        loan.fields.paymentFrequency = "yearly";
        loan.fields.payment = "15000";
        loan.fields.balloon = "10000";
        ASSERT_TRUE(loan.engine.solvePrice().ok());
        EXPECT_EQ(loan.fields.price, "160000.00");
    }
}

// The engine's balloon must agree, to the cent as printed by format00, with a period-by-period run
// of the same payments. For example, 3 years of 2/month at 0 % is 72 payments of 2000 = 144000,
// leaving 56000.
TEST(Solvers, BalloonIsTheBalanceLeftAfterTheLastPayment) {
    const struct {
        const char *length, *unit, *frequency, *rate, *payment;
    } cases[] = {
        {"5", "years", "monthly", "6", "1199.10"}, {"60", "months", "monthly", "6", "1199.10"},
        {"260", "weeks", "weekly", "6", "276.45"}, {"7", "years", "quarterly", "7.25", "4000"},
        {"3", "years", "2/month", "0", "2000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.length) + " " + c.unit);
        Loan loan;
        loan.fields.length = c.length;
        loan.fields.lengthUnit = c.unit;
        loan.fields.paymentFrequency = c.frequency;
        loan.fields.rate = c.rate;
        loan.fields.payment = c.payment;
        ASSERT_TRUE(loan.engine.solveBalloon().ok());
        const double m = paymentsPerYear(c.frequency);
        // Rounded rather than truncated, so a years · m product that lands just under a whole
        // number still gives the right count.
        const int n = static_cast<int>(std::lround(loan.terms.years * m));
        const long double expected =
            balanceAfter(200000, fieldValue(c.rate) / 100 / m, fieldValue(c.payment), n);
        EXPECT_EQ(loan.fields.balloon, format00(static_cast<double>(expected)));
    }
}

// Over 10 years at 6 %, 3000 a month is above the level payment of about 2220, so the balance
// passes zero. The solve still writes the negative balloon, and the next solve's balloon reader
// refuses it.
TEST(Solvers, BalloonOfALargerPaymentIsNegativeAndTheNextSolveRefusesIt) {
    Loan loan;
    loan.fields.length = "10";
    loan.fields.payment = "3000";
    ASSERT_TRUE(loan.engine.solveBalloon().ok());
    EXPECT_EQ(loan.fields.balloon.front(), '-');
    EXPECT_EQ(failureOf(loan.engine.solvePayment()), badInput({msg::kBalloonNegative}));
}

TEST(Solvers, InterestOnlyBalloonIsTheLoanAmount) {
    Loan loan;
    // With interest only set, nothing is repaid, so the balloon is the whole 200000 loan amount
    // whatever the length field says.
    loan.engine.setInterestOnly(true);
    loan.fields.payment = "1000";
    ASSERT_TRUE(loan.engine.solveBalloon().ok());
    EXPECT_EQ(loan.fields.balloon, "200000.00");
}

// --- The rate solve ---

TEST(RateSolve, SixPercentShowsSixFromABlankOrAFilledField) {
    // The starting rate, blank or filled with any of these values, has no effect on the result.
    // The rounded payment 1199.10 gives a rate that formats as "6", with no trailing zeros.
    for (const char* start : {"", "6", "0", "99", "1.5"}) {
        SCOPED_TRACE(start);
        Loan loan;
        loan.fields.rate = start;
        loan.fields.length = "360";
        loan.fields.lengthUnit = "months";
        loan.fields.payment = "1199.10";
        ASSERT_TRUE(loan.engine.solveRate().ok());
        EXPECT_EQ(loan.fields.rate, "6");
    }
}

// With length 0 the rate is 12 · 500/100000 = 6 %. Switching to CAN re-solves and shows the
// converted form of the same US rate.
TEST(RateSolve, InterestOnlyRateIsThePaymentOverTheLoan) {
    Loan loan;
    loan.fields.price = "100000";
    loan.engine.updateLoanAmount();
    loan.fields.length = "0";
    loan.fields.payment = "500";
    loan.fields.rate = "";
    ASSERT_TRUE(loan.engine.solveRate().ok());
    EXPECT_EQ(loan.fields.rate, "6");
    loan.fields.rateConvention = "CAN";
    ASSERT_TRUE(loan.engine.solveRate().ok());
    EXPECT_EQ(loan.fields.rate, formatRate(usToCanadianRate(6)));
}

// Each payment is built from an intended rate and rounded to the cent. The engine's rate is then
// checked against a bisection on that same rounded payment, to 1e-9. The last case has payments
// below the interest, so the balance grows toward a balloon above the price, yet the rate is still
// found.
TEST(RateSolve, MatchesAnIndependentSolveToANanoRate) {
    const struct {
        double rate; // in the field's convention, percent
        const char* convention;
        const char* frequency;
        const char* length;
        const char* unit;
        double price;
        double balloon;
    } cases[] = {
        {6, "US", "monthly", "30", "years", 200000, 0},
        {6, "CAN", "monthly", "25", "years", 200000, 0},
        {3.875, "US", "monthly", "180", "months", 350000, 0},
        {0.25, "US", "monthly", "5", "years", 30000, 0},
        {0.001, "US", "yearly", "10", "years", 1000000, 0},
        {99.5, "US", "monthly", "40", "years", 50000, 0},
        {18, "US", "weekly", "156", "weeks", 250000, 0},
        {7.125, "CAN", "weekly", "20", "years", 400000, 0},
        {4.5, "US", "bi-weekly", "30", "years", 300000, 0},
        {5.75, "CAN", "2/month", "15", "years", 250000, 0},
        {8, "US", "quarterly", "10", "years", 100000, 0},
        {9.5, "US", "2/year", "8", "years", 80000, 0},
        {5, "US", "monthly", "7", "years", 500000, 350000},
        {6.25, "CAN", "bi-weekly", "260", "weeks", 600000, 450000},
        {12, "US", "yearly", "3", "years", 100000, 110000}, // the balance grows to the balloon
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + " " + c.convention + " " + c.frequency);
        Loan loan;
        loan.fields.price = format00(c.price);
        loan.engine.updateLoanAmount();
        loan.fields.rateConvention = c.convention;
        loan.fields.paymentFrequency = c.frequency;
        loan.fields.length = c.length;
        loan.fields.lengthUnit = c.unit;
        loan.fields.balloon = formatMoney(c.balloon);

        const double m = paymentsPerYear(c.frequency);
        // closedPayment works with the US per-period rate, so a CAN rate is converted to US before
        // dividing by m.
        const double usRate = (std::string(c.convention) == "CAN" ? canadianToUsRate(c.rate) : c.rate) / 100;
        // Converts the length from its unit to years, then to a payment count, rounded to a whole
        // number.
        const int n = static_cast<int>(std::lround(m * fieldValue(c.length) / lengthUnitsPerYear(c.unit)));
        const std::string payment =
            format00(static_cast<double>(closedPayment(c.price, c.balloon, usRate / m, n)));
        loan.fields.payment = payment;
        loan.fields.rate = "";

        ASSERT_TRUE(loan.engine.solveRate().ok()) << payment;
        const long double reference = bisectRate(c.price, c.balloon, fieldValue(payment), m, n);
        EXPECT_NEAR(loan.terms.apr, static_cast<double>(reference), 1e-9) << payment;
        // Checks that the rounding to cents has not moved the reference away from the loan the
        // case describes.
        EXPECT_NEAR(static_cast<double>(reference), usRate, 1e-4); // the intended loan
        EXPECT_EQ(loan.fields.rate, formatRate(c.rate)) << payment;
        EXPECT_DOUBLE_EQ(loan.terms.periodRate, loan.terms.apr / m);
    }
}

// In each case no rate between 0 and 100 % fits. 360 payments of 500 make only 180000 against a
// 200000 loan. 120 payments of 1000 plus a 50000 balloon make 170000. 12 payments of 30000 need
// over 100 %, and so does 20000 a month interest only, which is 120 %. The rate field must keep
// "7.5".
TEST(RateSolve, NoRateFromZeroToOneHundredLeavesTheFieldAlone) {
    const struct {
        const char* name;
        const char* length;
        const char* payment;
        const char* balloon;
        const char* message;
    } cases[] = {
        {"payments short of the loan", "30", "500", "", msg::kPaymentTooSmall},
        {"payments and balloon short of the loan", "10", "1000", "50000", msg::kPaymentTooSmall},
        {"a payment above 100 %", "1", "30000", "", msg::kRateAbove100},
        {"interest only above 100 %", "0", "20000", "", msg::kRateAbove100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Loan loan;
        loan.fields.length = c.length;
        loan.fields.payment = c.payment;
        loan.fields.balloon = c.balloon;
        loan.fields.rate = "7.5";
        EXPECT_EQ(failureOf(loan.engine.solveRate()), noSolution(c.message));
        EXPECT_EQ(loan.fields.rate, "7.5");
    }
}

// Twelve payments of 1000 exactly repay 12000, so the solve lands on zero and shows "0".
TEST(RateSolve, ZeroRateWhenThePaymentsExactlyRepay) {
    Loan loan;
    loan.fields.price = "12000";
    loan.engine.updateLoanAmount();
    loan.fields.length = "12";
    loan.fields.lengthUnit = "months";
    loan.fields.payment = "1000";
    ASSERT_TRUE(loan.engine.solveRate().ok());
    EXPECT_EQ(loan.fields.rate, "0");
}

// --- Solves with no acceptable result ---

TEST(Solvers, NoFiniteOrSensibleResultShowsAMessageAndLeavesTheField) {
    const struct {
        const char* name;
        Unknown unknown;
        void (*setup)(LoanFields&);
        std::string LoanFields::*field;
        const char* fieldAfter; // as typed, or as its own reader normalised it
        const char* message;
    } cases[] = {
        {"interest-only price at zero rate", Unknown::Price,
         [](LoanFields& f) {
             f.rate = "0";
             f.length = "0";
             f.payment = "500";
             f.price = "123";
         },
         &LoanFields::price, "123", msg::kInterestOnlyZeroRate},
        {"interest-only down at zero rate", Unknown::Down,
         [](LoanFields& f) {
             f.rate = "";
             f.length = "0";
             f.payment = "500";
             f.down = "5";
             f.downType = "%";
         },
         &LoanFields::down, "5.00", msg::kInterestOnlyZeroRate},
        {"length: payment equal to the interest", Unknown::Length, [](LoanFields& f) { f.payment = "1000"; },
         &LoanFields::length, "30", msg::kPaymentTooSmall},
        {"length: payment below the interest", Unknown::Length, [](LoanFields& f) { f.payment = "900"; },
         &LoanFields::length, "30", msg::kPaymentTooSmall},
        {"length: balloon above the loan", Unknown::Length,
         [](LoanFields& f) {
             f.payment = "2000";
             f.balloon = "300000";
         },
         &LoanFields::length, "30", msg::kNoResult},
        {"length at zero rate: balloon above the loan", Unknown::Length,
         [](LoanFields& f) {
             f.rate = "0";
             f.payment = "2000";
             f.balloon = "300000";
         },
         &LoanFields::length, "30", msg::kNoResult},
        {"length: a payment so large the length rounds to nothing", Unknown::Length,
         [](LoanFields& f) { f.payment = "1e20"; }, &LoanFields::length, "30", msg::kNoResult},
        {"payment: escrow overflows", Unknown::Payment,
         [](LoanFields& f) {
             f.tax = "1e308";
             f.insurance = "1e308";
             f.payment = "1";
         },
         &LoanFields::payment, "1", msg::kNoResult},
        {"balloon: growth overflows", Unknown::Balloon,
         [](LoanFields& f) {
             f.length = "1e300";
             f.payment = "1000";
             f.balloon = "7";
         },
         &LoanFields::balloon, "7.00", msg::kNoResult},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Loan loan;
        c.setup(loan.fields);
        const SolveStatus solved = loan.engine.solve(c.unknown);
        EXPECT_EQ(failureOf(solved), noSolution(c.message));
        if (!solved.ok()) {
            // The NoSolution refusal must name the field the solve was meant to fill.
            EXPECT_EQ(solved.error().refusals.front().field, fieldOfUnknown(c.unknown));
        }
        EXPECT_EQ(loan.fields.*c.field, c.fieldAfter);
    }
}

// --- Round trips: a solved payment fed back reproduces the other terms ---

// How far an input may move when the payment it is solved from is rounded to the cent: half a cent
// times the input's sensitivity to the payment, by a central difference of the closed payment.
double slackFor(double dPaymentDInput) {
    return 0.0051 / std::fabs(dPaymentDInput);
}

// A payment is solved for every combination of frequency, length unit, convention, down type,
// balloon and escrow. Then the length, price, down and rate are each solved back from the solved
// fields. Each result must match the original within the drift that rounding the payment to the
// cent allows.
TEST(RoundTrip, SolvedPaymentReproducesLengthPriceDownAndRate) {
    for (auto frequency : PaymentFrequency::items)
        for (auto unit : LengthUnit::items)
            for (auto convention : RateConvention::items)
                for (auto downType : AmountType::items)
                    for (const char* balloon : {"", "20000"})
                        for (bool escrow : {false, true}) {
                            SCOPED_TRACE(std::string(frequency) + " " + std::string(unit) + " " +
                                         std::string(convention) + " " + std::string(downType) + " balloon " +
                                         balloon + (escrow ? " escrow" : ""));
                            Loan base;
                            auto& f = base.fields;
                            f.price = "250000";
                            // 20 % of 250000 is 50000, so both down types give the same 200000
                            // loan.
                            f.down = downType == "%" ? "20" : "50000";
                            f.downType = downType;
                            f.rate = "6.25";
                            f.rateConvention = convention;
                            f.paymentFrequency = frequency;
                            f.lengthUnit = unit;
                            // 25 years, 300 months and 1300 weeks are the same length.
                            f.length = unit == "years" ? "25" : unit == "months" ? "300" : "1300";
                            f.balloon = balloon;
                            if (escrow) {
                                f.tax = "1.25";
                                f.taxType = "%";
                                f.insurance = "1200";
                                f.pmi = "0.5";
                                f.pmiType = "%";
                            }
                            // Called after price and down are set, so the solved fields carry a
                            // matching loan amount.
                            base.engine.updateLoanAmount();
                            ASSERT_TRUE(base.engine.solvePayment().ok());
                            // Each solve below starts from a copy of these fields, and the
                            // expected values come from the original terms.
                            const LoanFields solved = base.fields;
                            const LoanTerms terms = base.terms;
                            const double m = terms.paymentsPerYear, i = terms.periodRate,
                                         n = terms.paymentCount, p = terms.loanAmount, b = terms.balloon,
                                         lratio = lengthUnitsPerYear(unit);
                            const auto pay = [&](double pp, double ii, double nn) {
                                return static_cast<double>(closedPayment(pp, b, ii, nn));
                            };

                            Loan length;
                            length.fields = solved;
                            // Cleared to show the length solve needs no starting value.
                            length.fields.length = "";
                            ASSERT_TRUE(length.engine.solveLength().ok());
                            // A central difference with a step of one period, so no division is
                            // needed. The slack in periods is converted to the length unit by
                            // lratio/m, plus 0.005 for the two-decimal display.
                            const double dPdN = (pay(p, i, n + 0.5) - pay(p, i, n - 0.5));
                            EXPECT_NEAR(fieldValue(length.fields.length), fieldValue(solved.length),
                                        slackFor(dPdN) * lratio / m + 0.005);

                            Loan price;
                            price.fields = solved;
                            ASSERT_TRUE(price.engine.solvePrice().ok());
                            const double dPdP = pay(p + 0.5, i, n) - pay(p - 0.5, i, n);
                            // With a percentage down, price is loan/0.8, so an error in the loan
                            // grows by 1.25 in the price.
                            const double perLoan = downType == "%" ? 1 / 0.8 : 1;
                            EXPECT_NEAR(fieldValue(price.fields.price), 250000,
                                        slackFor(dPdP) * perLoan + 0.005);
                            EXPECT_NEAR(fieldValue(price.fields.loanAmount), p, slackFor(dPdP) + 0.005);

                            Loan down;
                            down.fields = solved;
                            // Set to 0 to show the starting down value is ignored.
                            down.fields.down = "0";
                            ASSERT_TRUE(down.engine.solveDown().ok());
                            // With a percentage down, one dollar of loan moves the down by
                            // 100/250000 percentage points.
                            const double perDown = downType == "%" ? 100 / 250000.0 : 1;
                            EXPECT_NEAR(fieldValue(down.fields.down), fieldValue(solved.down),
                                        slackFor(dPdP) * perDown + 0.005);

                            Loan rate;
                            rate.fields = solved;
                            rate.fields.rate = "";
                            ASSERT_TRUE(rate.engine.solveRate().ok());
                            // The step is 1e-6 of yearly rate, which is 1e-6/m per period, so dPdR
                            // is the payment's change per unit of yearly rate.
                            const double dPdR =
                                (pay(p, i + 0.5e-6 / m, n) - pay(p, i - 0.5e-6 / m, n)) / 1e-6;
                            EXPECT_NEAR(rate.terms.apr, terms.apr, slackFor(dPdR));
                            EXPECT_EQ(rate.fields.rate, "6.25");
                        }
}

} // namespace
