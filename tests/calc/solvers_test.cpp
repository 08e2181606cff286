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

struct Loan {
    LoanFields fields;
    LoanTerms terms;
    LoanEngine engine{fields, terms};

    // A conventional loan: 200000 at 6 % US over 30 years, monthly, nothing down, no escrow.
    Loan() {
        fields.txtPrice = "200000";
        fields.txtAPR = "6";
        fields.txtLength = "30";
        engine.updateLoanAmount();
    }
};

// A failed solve as its kind and its messages in order.
struct Failure {
    SolveFailure::Kind kind;
    std::vector<std::string> texts;
    bool operator==(const Failure&) const = default;
};

void PrintTo(const Failure& failure, std::ostream* os) {
    *os << (failure.kind == SolveFailure::Kind::BadInput ? "bad input:" : "no solution:");
    for (const std::string& text : failure.texts)
        *os << " \"" << text << '"';
}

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
    f.txtTax = "-1";
    f.txtIns = "-1";
    f.txtPMI = "-1";
    f.txtPrice = "";
    f.txtBalloon = "-1";
    f.txtLength = "-1";
    f.txtDown = "-1";
    f.txtAPR = "101";
    f.txtPmt = "-5";
    f.txtPrin = "999.00";
}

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
        {Unknown::Payment, &LoanFields::txtPmt, {tax, ins, pmi, price, balloon, length, down, apr}},
        {Unknown::Rate, nullptr, {tax, ins, pmi, price, balloon, length, down, pmt, apr}},
        {Unknown::Length, &LoanFields::txtLength, {tax, ins, pmi, price, balloon, down, apr, pmt}},
        {Unknown::Price, &LoanFields::txtPrice, {tax, ins, pmi, balloon, length, down, apr, pmt}},
        {Unknown::Down, nullptr, {tax, ins, pmi, price, balloon, length, down, pmt, apr}},
        {Unknown::Balloon, nullptr, {tax, ins, pmi, price, balloon, length, down, pmt, apr}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(unknownName(c.unknown)));
        Loan loan;
        makeEveryFieldBad(loan.fields);
        const LoanFields before = loan.fields;
        EXPECT_EQ(failureOf(loan.engine.solve(c.unknown)), badInput(c.messages));
        EXPECT_EQ(loan.fields.txtPrin, "999.00"); // the loan amount was never computed
        if (c.unknownField) {
            EXPECT_EQ(loan.fields.*c.unknownField, before.*c.unknownField);
        }
    }

    Loan amortization;
    makeEveryFieldBad(amortization.fields);
    const auto read = amortization.engine.readAmortizationTerms();
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(refusalTexts(read.error()),
              (std::vector<std::string>{tax, ins, pmi, price, balloon, length, down, pmt, apr}));
    const LoanField fieldOrder[] = {LoanField::Tax,   LoanField::Insurance, LoanField::Pmi,
                                    LoanField::Price, LoanField::Balloon,   LoanField::Length,
                                    LoanField::Down,  LoanField::Payment,   LoanField::Rate};
    ASSERT_EQ(read.error().size(), std::size(fieldOrder));
    for (std::size_t k = 0; k < std::size(fieldOrder); ++k)
        EXPECT_EQ(read.error()[k].field, fieldOrder[k]) << read.error()[k].text;
}

TEST(Solvers, OneBadFieldStopsTheSolveWithOneMessage) {
    Loan loan;
    loan.fields.txtLength = "-30";
    loan.fields.txtPmt = "777";
    EXPECT_EQ(failureOf(loan.engine.solvePayment()), badInput({msg::kLengthNegative}));
    EXPECT_EQ(loan.fields.txtPmt, "777");
}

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
        f.txtPrice = c.price;
        f.txtDown = c.down;
        f.cboDown = c.downType;
        f.txtAPR = c.rate;
        f.cboAPR = c.convention;
        f.txtLength = c.length;
        f.cboLength = c.lengthUnit;
        f.cboPmt = c.frequency;
        f.txtBalloon = c.balloon;
        f.txtTax = c.tax;
        f.txtIns = c.ins;
        ASSERT_TRUE(loan.engine.solvePayment().ok());
        EXPECT_EQ(f.txtPmt, c.payment);
    }
}

TEST(Solvers, PaymentRepaysTheLoanForEveryFrequencyAndLengthUnit) {
    for (auto frequency : PaymentFrequency::items) {
        for (auto unit : LengthUnit::items) {
            for (const char* balloon : {"", "30000"}) {
                SCOPED_TRACE(std::string(frequency) + " " + std::string(unit) + " balloon " + balloon);
                Loan loan;
                loan.fields.cboPmt = frequency;
                loan.fields.cboLength = unit;
                loan.fields.txtLength = unit == "years" ? "10" : unit == "months" ? "120" : "520";
                loan.fields.txtBalloon = balloon;
                ASSERT_TRUE(loan.engine.solvePayment().ok());
                const double m = paymentsPerYear(frequency);
                const int n = static_cast<int>(m * 10);
                const long double i = 0.06L / m;
                const long double pmt = fieldValue(loan.fields.txtPmt);
                // Paying the rounded payment one period at a time leaves the balloon, give or take the
                // growth of half a cent a period.
                const long double slack = 0.0051L * (std::pow(1 + i, n) - 1) / i;
                EXPECT_NEAR(static_cast<double>(balanceAfter(200000, i, pmt, n)), fieldValue(balloon),
                            static_cast<double>(slack));
                EXPECT_NEAR(loan.terms.payment,
                            static_cast<double>(closedPayment(200000, fieldValue(balloon), i, n)), 1e-6);
            }
        }
    }
}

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
        loan.fields.txtAPR = c.rate;
        loan.fields.txtPrice = c.price;
        loan.fields.txtPmt = c.payment;
        loan.fields.cboLength = c.unit;
        loan.fields.cboPmt = c.frequency;
        loan.fields.txtLength = "garbage";
        ASSERT_TRUE(loan.engine.solveLength().ok());
        EXPECT_EQ(loan.fields.txtLength, c.length);
    }
}

TEST(Solvers, PriceAndDownFiguresKeepTheLoanAmountInStep) {
    // Interest only at 6 %: a payment of 800 carries a loan of exactly 160000.
    const auto interestOnly = [](Loan& loan) {
        loan.fields.txtLength = "0";
        loan.fields.txtPmt = "800";
    };
    {
        Loan loan;
        interestOnly(loan);
        loan.fields.txtDown = "20";
        loan.fields.cboDown = "%";
        loan.fields.txtPrice = "1"; // not read by the price solve
        ASSERT_TRUE(loan.engine.solvePrice().ok());
        EXPECT_EQ(loan.fields.txtPrice, "200000.00");
        EXPECT_EQ(loan.fields.txtPrin, "160000.00");
    }
    {
        Loan loan;
        interestOnly(loan);
        loan.fields.txtDown = "40000";
        ASSERT_TRUE(loan.engine.solvePrice().ok());
        EXPECT_EQ(loan.fields.txtPrice, "200000.00");
        EXPECT_EQ(loan.fields.txtPrin, "160000.00");
    }
    {
        Loan loan;
        interestOnly(loan);
        loan.fields.cboDown = "%";
        ASSERT_TRUE(loan.engine.solveDown().ok());
        EXPECT_EQ(loan.fields.txtDown, "20.00");
        EXPECT_EQ(loan.fields.txtPrin, "160000.00");
        EXPECT_EQ(loan.terms.down, 40000);
    }
    {
        Loan loan;
        interestOnly(loan);
        ASSERT_TRUE(loan.engine.solveDown().ok());
        EXPECT_EQ(loan.fields.txtDown, "40000.00");
    }
    {
        // Zero rate: the loan is the sum of the payments and the balloon.
        Loan loan;
        loan.fields.txtAPR = "0";
        loan.fields.txtLength = "10";
        loan.fields.cboPmt = "yearly";
        loan.fields.txtPmt = "15000";
        loan.fields.txtBalloon = "10000";
        ASSERT_TRUE(loan.engine.solvePrice().ok());
        EXPECT_EQ(loan.fields.txtPrice, "160000.00");
    }
}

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
        loan.fields.txtLength = c.length;
        loan.fields.cboLength = c.unit;
        loan.fields.cboPmt = c.frequency;
        loan.fields.txtAPR = c.rate;
        loan.fields.txtPmt = c.payment;
        ASSERT_TRUE(loan.engine.solveBalloon().ok());
        const double m = paymentsPerYear(c.frequency);
        const int n = static_cast<int>(std::lround(loan.terms.years * m));
        const long double expected =
            balanceAfter(200000, fieldValue(c.rate) / 100 / m, fieldValue(c.payment), n);
        EXPECT_EQ(loan.fields.txtBalloon, format00(static_cast<double>(expected)));
    }
}

TEST(Solvers, BalloonOfALargerPaymentIsNegativeAndTheNextSolveRefusesIt) {
    Loan loan;
    loan.fields.txtLength = "10";
    loan.fields.txtPmt = "3000";
    ASSERT_TRUE(loan.engine.solveBalloon().ok());
    EXPECT_EQ(loan.fields.txtBalloon.front(), '-');
    EXPECT_EQ(failureOf(loan.engine.solvePayment()), badInput({msg::kBalloonNegative}));
}

TEST(Solvers, InterestOnlyBalloonIsTheLoanAmount) {
    Loan loan;
    loan.engine.setInterestOnly(true);
    loan.fields.txtPmt = "1000";
    ASSERT_TRUE(loan.engine.solveBalloon().ok());
    EXPECT_EQ(loan.fields.txtBalloon, "200000.00");
}

// --- The rate solve ---

TEST(RateSolve, SixPercentShowsSixFromABlankOrAFilledField) {
    for (const char* start : {"", "6", "0", "99", "1.5"}) {
        SCOPED_TRACE(start);
        Loan loan;
        loan.fields.txtAPR = start;
        loan.fields.txtLength = "360";
        loan.fields.cboLength = "months";
        loan.fields.txtPmt = "1199.10";
        ASSERT_TRUE(loan.engine.solveRate().ok());
        EXPECT_EQ(loan.fields.txtAPR, "6");
    }
}

TEST(RateSolve, InterestOnlyRateIsThePaymentOverTheLoan) {
    Loan loan;
    loan.fields.txtPrice = "100000";
    loan.engine.updateLoanAmount();
    loan.fields.txtLength = "0";
    loan.fields.txtPmt = "500";
    loan.fields.txtAPR = "";
    ASSERT_TRUE(loan.engine.solveRate().ok());
    EXPECT_EQ(loan.fields.txtAPR, "6");
    loan.fields.cboAPR = "CAN";
    ASSERT_TRUE(loan.engine.solveRate().ok());
    EXPECT_EQ(loan.fields.txtAPR, formatRate(usToCanadianRate(6)));
}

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
        loan.fields.txtPrice = format00(c.price);
        loan.engine.updateLoanAmount();
        loan.fields.cboAPR = c.convention;
        loan.fields.cboPmt = c.frequency;
        loan.fields.txtLength = c.length;
        loan.fields.cboLength = c.unit;
        loan.fields.txtBalloon = formatMoney(c.balloon);

        const double m = paymentsPerYear(c.frequency);
        const double usRate = (std::string(c.convention) == "CAN" ? canadianToUsRate(c.rate) : c.rate) / 100;
        const int n = static_cast<int>(std::lround(m * fieldValue(c.length) / lengthUnitsPerYear(c.unit)));
        const std::string payment =
            format00(static_cast<double>(closedPayment(c.price, c.balloon, usRate / m, n)));
        loan.fields.txtPmt = payment;
        loan.fields.txtAPR = "";

        ASSERT_TRUE(loan.engine.solveRate().ok()) << payment;
        const long double reference = bisectRate(c.price, c.balloon, fieldValue(payment), m, n);
        EXPECT_NEAR(loan.terms.apr, static_cast<double>(reference), 1e-9) << payment;
        EXPECT_NEAR(static_cast<double>(reference), usRate, 1e-4); // the intended loan
        EXPECT_EQ(loan.fields.txtAPR, formatRate(c.rate)) << payment;
        EXPECT_DOUBLE_EQ(loan.terms.periodRate, loan.terms.apr / m);
    }
}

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
        loan.fields.txtLength = c.length;
        loan.fields.txtPmt = c.payment;
        loan.fields.txtBalloon = c.balloon;
        loan.fields.txtAPR = "7.5";
        EXPECT_EQ(failureOf(loan.engine.solveRate()), noSolution(c.message));
        EXPECT_EQ(loan.fields.txtAPR, "7.5");
    }
}

TEST(RateSolve, ZeroRateWhenThePaymentsExactlyRepay) {
    Loan loan;
    loan.fields.txtPrice = "12000";
    loan.engine.updateLoanAmount();
    loan.fields.txtLength = "12";
    loan.fields.cboLength = "months";
    loan.fields.txtPmt = "1000";
    ASSERT_TRUE(loan.engine.solveRate().ok());
    EXPECT_EQ(loan.fields.txtAPR, "0");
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
             f.txtAPR = "0";
             f.txtLength = "0";
             f.txtPmt = "500";
             f.txtPrice = "123";
         },
         &LoanFields::txtPrice, "123", msg::kInterestOnlyZeroRate},
        {"interest-only down at zero rate", Unknown::Down,
         [](LoanFields& f) {
             f.txtAPR = "";
             f.txtLength = "0";
             f.txtPmt = "500";
             f.txtDown = "5";
             f.cboDown = "%";
         },
         &LoanFields::txtDown, "5.00", msg::kInterestOnlyZeroRate},
        {"length: payment equal to the interest", Unknown::Length, [](LoanFields& f) { f.txtPmt = "1000"; },
         &LoanFields::txtLength, "30", msg::kPaymentTooSmall},
        {"length: payment below the interest", Unknown::Length, [](LoanFields& f) { f.txtPmt = "900"; },
         &LoanFields::txtLength, "30", msg::kPaymentTooSmall},
        {"length: balloon above the loan", Unknown::Length,
         [](LoanFields& f) {
             f.txtPmt = "2000";
             f.txtBalloon = "300000";
         },
         &LoanFields::txtLength, "30", msg::kNoResult},
        {"length at zero rate: balloon above the loan", Unknown::Length,
         [](LoanFields& f) {
             f.txtAPR = "0";
             f.txtPmt = "2000";
             f.txtBalloon = "300000";
         },
         &LoanFields::txtLength, "30", msg::kNoResult},
        {"length: a payment so large the length rounds to nothing", Unknown::Length,
         [](LoanFields& f) { f.txtPmt = "1e20"; }, &LoanFields::txtLength, "30", msg::kNoResult},
        {"payment: escrow overflows", Unknown::Payment,
         [](LoanFields& f) {
             f.txtTax = "1e308";
             f.txtIns = "1e308";
             f.txtPmt = "1";
         },
         &LoanFields::txtPmt, "1", msg::kNoResult},
        {"balloon: growth overflows", Unknown::Balloon,
         [](LoanFields& f) {
             f.txtLength = "1e300";
             f.txtPmt = "1000";
             f.txtBalloon = "7";
         },
         &LoanFields::txtBalloon, "7.00", msg::kNoResult},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Loan loan;
        c.setup(loan.fields);
        const SolveStatus solved = loan.engine.solve(c.unknown);
        EXPECT_EQ(failureOf(solved), noSolution(c.message));
        if (!solved.ok()) {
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
                            f.txtPrice = "250000";
                            f.txtDown = downType == "%" ? "20" : "50000";
                            f.cboDown = downType;
                            f.txtAPR = "6.25";
                            f.cboAPR = convention;
                            f.cboPmt = frequency;
                            f.cboLength = unit;
                            f.txtLength = unit == "years" ? "25" : unit == "months" ? "300" : "1300";
                            f.txtBalloon = balloon;
                            if (escrow) {
                                f.txtTax = "1.25";
                                f.txtTaxType = "%";
                                f.txtIns = "1200";
                                f.txtPMI = "0.5";
                                f.txtPMIType = "%";
                            }
                            base.engine.updateLoanAmount();
                            ASSERT_TRUE(base.engine.solvePayment().ok());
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
                            length.fields.txtLength = "";
                            ASSERT_TRUE(length.engine.solveLength().ok());
                            const double dPdN = (pay(p, i, n + 0.5) - pay(p, i, n - 0.5));
                            EXPECT_NEAR(fieldValue(length.fields.txtLength), fieldValue(solved.txtLength),
                                        slackFor(dPdN) * lratio / m + 0.005);

                            Loan price;
                            price.fields = solved;
                            ASSERT_TRUE(price.engine.solvePrice().ok());
                            const double dPdP = pay(p + 0.5, i, n) - pay(p - 0.5, i, n);
                            const double perLoan = downType == "%" ? 1 / 0.8 : 1;
                            EXPECT_NEAR(fieldValue(price.fields.txtPrice), 250000,
                                        slackFor(dPdP) * perLoan + 0.005);
                            EXPECT_NEAR(fieldValue(price.fields.txtPrin), p, slackFor(dPdP) + 0.005);

                            Loan down;
                            down.fields = solved;
                            down.fields.txtDown = "0";
                            ASSERT_TRUE(down.engine.solveDown().ok());
                            const double perDown = downType == "%" ? 100 / 250000.0 : 1;
                            EXPECT_NEAR(fieldValue(down.fields.txtDown), fieldValue(solved.txtDown),
                                        slackFor(dPdP) * perDown + 0.005);

                            Loan rate;
                            rate.fields = solved;
                            rate.fields.txtAPR = "";
                            ASSERT_TRUE(rate.engine.solveRate().ok());
                            const double dPdR =
                                (pay(p, i + 0.5e-6 / m, n) - pay(p, i - 0.5e-6 / m, n)) / 1e-6;
                            EXPECT_NEAR(rate.terms.apr, terms.apr, slackFor(dPdR));
                            EXPECT_EQ(rate.fields.txtAPR, "6.25");
                        }
}

} // namespace
