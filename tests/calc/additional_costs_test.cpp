/*
 * Tests the payment breakdown into tax, insurance and principal-and-interest parts, along with the
 * escrow per payment, the loan totals, the closing estimate and the bracketed currency captions.
 * Each test fills LoanFields, the text fields, and LoanTerms, which holds numbers such as yearly
 * tax, insurance, PMI and payments per year. It then checks the formatted strings, so rounding to
 * cents is part of every expectation. The breakdown's principal-and-interest part is what the
 * totals work from.
 */
#include "calc/additional_costs.h"
#include "calc/loan_engine.h"

#include <gtest/gtest.h>

namespace {

using namespace rova::calc;

TEST(Piti, PaymentSolveAddsTheEscrowAndTheBreakdownTakesItApart) {
    // Zero rate, 12000 over 12 months: principal and interest of exactly 1000.
    LoanFields f;
    LoanTerms t;
    // f and t are filled after the engine is built; the test relies on the engine reading them
    // each time a method is called.
    LoanEngine engine(f, t);
    f.price = "12000";
    f.rate = "0";
    f.length = "12";
    f.lengthUnit = "months";
    f.tax = "2400";
    f.insurance = "1200";
    engine.updateLoanAmount();
    ASSERT_TRUE(engine.solvePayment().ok());
    // Tax of 2400 and insurance of 1200 a year, spread over 12 payments, add 300 to the 1000 of
    // principal and interest.
    EXPECT_EQ(f.payment, "1300.00");
    EXPECT_DOUBLE_EQ(escrowPerPayment(t), 300);

    ASSERT_TRUE(engine.readAmortizationTerms().ok());
    EXPECT_DOUBLE_EQ(t.payment, 1000); // the solved payment read back is principal and interest again
    const PaymentBreakdown b = paymentBreakdown(f, t);
    EXPECT_EQ(b.tax, "200.00");
    EXPECT_EQ(b.insurance, "100.00");
    EXPECT_EQ(b.principalInterest, "1000.00");
    EXPECT_EQ(b.total, "1300.00");
}

TEST(Piti, BreakdownPartsAddUpToTheShownTotal) {
    LoanFields f;
    f.payment = "1399.10";
    f.paymentFrequency = "monthly";
    LoanTerms t;
    t.tax = 1000;      // 83.333... a month
    t.insurance = 300; // insurance and PMI together: 41.666... a month
    t.pmi = 200;
    const PaymentBreakdown b = paymentBreakdown(f, t);
    EXPECT_EQ(b.tax, "83.33");
    EXPECT_EQ(b.insurance, "41.67");
    // 1399.10 - 83.33 - 41.67 = 1274.10, so the rounded parts add up exactly to the shown payment.
    EXPECT_EQ(b.principalInterest, "1274.10");

    f.paymentFrequency = "weekly";
    f.payment = "400";
    t = LoanTerms{};
    const PaymentBreakdown none = paymentBreakdown(f, t);
    // With no escrow, tax and insurance are empty and total keeps the payment as typed, "400"
    // rather than "400.00".
    EXPECT_EQ(none.tax, "");
    EXPECT_EQ(none.insurance, "");
    EXPECT_EQ(none.principalInterest, "400.00");
    EXPECT_EQ(none.total, "400");
}

TEST(Piti, EscrowPerPaymentNeedsThePaymentsPerYear) {
    LoanTerms t;
    t.tax = 1200;
    // With the default paymentsPerYear the escrow is 0 and no division takes place.
    EXPECT_EQ(escrowPerPayment(t), 0);
    t.paymentsPerYear = 26;
    t.insurance = 100;
    t.pmi = 0;
    // (1200 + 100 + 0) / 26 = 50.
    EXPECT_DOUBLE_EQ(escrowPerPayment(t), 50);
}

// For example, 360 x 1199.10 = 431676 and 431676 - 200000 = 231676; 104 weeks paid bi-weekly is 52
// x 500 = 26000, plus the 10000 balloon makes 36000, less 30000 leaves 6000.
TEST(Totals, PaymentsAndInterestOverTheLength) {
    const struct {
        const char *length, *unit, *frequency, *payment, *balloon, *prin, *totalPayments, *totalInterest;
    } cases[] = {
        {"30.00", "years", "monthly", "1199.10", "", "200000.00", "431676.00", "231676.00"},
        {"360.00", "months", "monthly", "1199.10", "", "200000.00", "431676.00", "231676.00"},
        {"104.00", "weeks", "bi-weekly", "500.00", "10000.00", "30000.00", "36000.00", "6000.00"},
        // An interest-only loan never ends: no totals, rather than a negative total interest.
        {"", "years", "monthly", "500.00", "", "100000.00", "", ""},
        {"", "years", "monthly", "500.00", "100000.00", "100000.00", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.length) + " " + c.unit);
        LoanFields f;
        f.length = c.length;
        f.lengthUnit = c.unit;
        f.paymentFrequency = c.frequency;
        f.payment = c.payment;
        f.balloon = c.balloon;
        f.loanAmount = c.prin;
        // With empty LoanTerms the breakdown's principal and interest is the whole payment.
        const LoanTotals totals = loanTotals(f, paymentBreakdown(f, LoanTerms{}));
        EXPECT_EQ(totals.totalPayments, c.totalPayments);
        EXPECT_EQ(totals.totalInterest, c.totalInterest);
    }
}

TEST(Totals, InterestUsesThePrincipalAndInterestPartOnly) {
    LoanFields f;
    f.length = "30";
    f.payment = "1349.10";
    f.loanAmount = "200000.00";
    LoanTerms t;
    t.tax = 1200;
    t.insurance = 600;
    const LoanTotals totals = loanTotals(f, paymentBreakdown(f, t));
    // 1349.10 x 360 = 485676 in payments; the escrow of (1200 + 600) / 12 = 150 leaves 1199.10,
    // and 1199.10 x 360 - 200000 = 231676 in interest.
    EXPECT_EQ(totals.totalPayments, "485676.00");
    EXPECT_EQ(totals.totalInterest, "231676.00");
}

TEST(Closing, EstimateOfDownFeesAndEscrow) {
    LoanFields f;
    f.down = "20.00";
    f.downType = "%";
    f.loanAmount = "160000.00";
    f.points = "1";
    f.closing = "3";
    f.closingType = "%";
    LoanTerms t;
    t.price = 200000;
    t.tax = 2400;
    t.insurance = 1200;
    // 20% of the 200000 price is 40000 down. Points of 1% plus closing of 3% of the 160000 loan
    // are 1600 + 4800 = 6400. Escrow is 2 months of tax at 200 plus 12 months of insurance at 100,
    // which is 1600.
    const ClosingEstimate c = closingEstimate(f, t, EscrowMonths{2, 12, 0});
    EXPECT_EQ(c.down, "40000.00");
    EXPECT_EQ(c.fees, "6400.00");
    EXPECT_EQ(c.escrow, "1600.00");
    EXPECT_EQ(c.total, "48000.00");

    // Currency closing costs, PMI months, nothing down; the total adds the shown figures.
    f.down = "";
    f.downType = "$";
    f.points = "";
    f.closing = "2500.555";
    f.closingType = "$";
    t.pmi = 1000;
    // 2500.555 rounds to 2500.56; one month of PMI is 1000 / 12 = 83.33, so the total is 2583.89.
    const ClosingEstimate d = closingEstimate(f, t, EscrowMonths{0, 0, 1});
    EXPECT_EQ(d.down, "");
    EXPECT_EQ(d.fees, "2500.56");
    EXPECT_EQ(d.escrow, "83.33");
    EXPECT_EQ(d.total, "2583.89");

    const ClosingEstimate nothing = closingEstimate(LoanFields{}, LoanTerms{}, EscrowMonths{});
    EXPECT_EQ(nothing.total, "");
}

TEST(AdditionalInputs, CurrencyEquivalentsShownForPercentagesOnly) {
    LoanFields f;
    f.price = "200000.00";
    f.loanAmount = "160000.00";
    f.tax = "1.25";
    f.taxType = "%";
    f.insurance = "600";
    f.insuranceType = "$";
    f.pmi = "0.5";
    f.pmiType = "%";
    f.points = "1";
    f.closing = "3";
    f.closingType = "%";
    // The percentage tax is taken of the price (1.25% of 200000 = 2500); PMI, points and closing
    // are taken of the loan amount (0.5%, 1% and 3% of 160000).
    AdditionalEquivalents e = additionalEquivalents(f);
    EXPECT_TRUE(e.tax.visible);
    EXPECT_EQ(e.tax.caption, "($2500.00)");
    EXPECT_FALSE(e.ins.visible);
    EXPECT_EQ(e.pmi.caption, "($800.00)");
    EXPECT_EQ(e.points.caption, "($1600.00)");
    EXPECT_EQ(e.closing.caption, "($4800.00)");

    f.taxType = "$";
    f.points = "";
    f.loanAmount = "";
    e = additionalEquivalents(f);
    EXPECT_FALSE(e.tax.visible);
    EXPECT_TRUE(e.points.visible);
    // Points are empty but still shown, as $0.00, because their type is not currency.
    EXPECT_EQ(e.points.caption, "($0.00)");
    EXPECT_EQ(e.pmi.caption, "($0.00)"); // a percentage of an empty base
}

TEST(AdditionalInputs, BracketedAmountPattern) {
    EXPECT_EQ(bracketedAmount(0), "($0.00)");
    // 1234.565 shows as 1234.57, and a negative amount puts the minus sign before the bracket.
    EXPECT_EQ(bracketedAmount(1234.565), "($1234.57)");
    EXPECT_EQ(bracketedAmount(-5), "-($5.00)");
}

} // namespace
