/*
 * Drives the LoanEngine reader methods through a table of cases. Each reader reads one text field
 * of LoanFields, rewrites that text in its display form, stores a number in a LoanTerms member,
 * and returns a ReadStatus whose refusal names the field and a message. Every case builds a fresh
 * Loan, and its setup may fill the other fields or members a reader depends on, such as the base
 * of a percentage. Further tests cover the rate reader's derived figures, the loan amount kept
 * from price and down, switching the down payment between currency and percent, and the
 * interest-only switch.
 */
#include "calc/loan_engine.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace rova::calc;
namespace msg = rova::calc::messages;

// engine is declared after fields and terms, so both are constructed before it is built from them.
struct Loan {
    LoanFields fields;
    LoanTerms terms;
    LoanEngine engine{fields, terms};
};

using Reader = ReadStatus (LoanEngine::*)();

// Describes one reader call and what it must leave behind: the text in field, the number in
// member, and either acceptance or the refusal message. A refused read can still store its value
// and reformat the text.
struct ReaderCase {
    const char* name;
    Reader reader;
    std::function<void(LoanFields&, LoanTerms&)> setup;
    bool accepted;
    std::string LoanFields::*field;
    const char* fieldAfter; // the field's text after the read
    double LoanTerms::*member;
    double value;
    const char* message; // nullptr: no message
};

void noSetup(LoanFields&, LoanTerms&) {}

// Entries record both the text a reader leaves and the value it stores, and these can differ.
// 12.345x shows 12.35 but stores 12.345, and 6.12345 shows 6.123 but stores 0.0612345, while a
// down is stored rounded to the cents it shows. Rates from 0 to 100 are accepted, a blank rate
// shows 0, and refused reads still store what they parsed.
const ReaderCase kReaderCases[] = {
    // Price
    {"blank price", &LoanEngine::readPrice, [](LoanFields& f, LoanTerms&) { f.price = ""; }, false,
     &LoanFields::price, "", &LoanTerms::price, 0, msg::kPriceNotPositive},
    {"price", &LoanEngine::readPrice, [](LoanFields& f, LoanTerms&) { f.price = "250000"; }, true,
     &LoanFields::price, "250000.00", &LoanTerms::price, 250000, nullptr},
    {"price with trailing text", &LoanEngine::readPrice, [](LoanFields& f, LoanTerms&) { f.price = "12.345x"; },
     true, &LoanFields::price, "12.35", &LoanTerms::price, 12.345, nullptr},
    {"negative price", &LoanEngine::readPrice, [](LoanFields& f, LoanTerms&) { f.price = "-5"; }, false,
     &LoanFields::price, "-5.00", &LoanTerms::price, -5, msg::kPriceNotPositive},
    // Down
    {"down rounded to the cent it shows", &LoanEngine::readDown,
     [](LoanFields& f, LoanTerms&) { f.down = "1234.567"; }, true, &LoanFields::down, "1234.57",
     &LoanTerms::down, 1234.57, nullptr},
    {"zero down", &LoanEngine::readDown, [](LoanFields& f, LoanTerms&) { f.down = "0"; }, true,
     &LoanFields::down, "", &LoanTerms::down, 0, nullptr},
    {"zero percent down", &LoanEngine::readDown,
     [](LoanFields& f, LoanTerms&) {
         // An empty down read as a percent is 0 and stays empty, like a down of 0.
         f.down = "";
         f.downType = "%";
     },
     true, &LoanFields::down, "", &LoanTerms::down, 0, nullptr},
    {"negative down", &LoanEngine::readDown, [](LoanFields& f, LoanTerms&) { f.down = "-1"; }, false,
     &LoanFields::down, "-1.00", &LoanTerms::down, -1, msg::kDownNegative},
    {"percent down of the price member", &LoanEngine::readDown,
     [](LoanFields& f, LoanTerms& t) {
         // 20 % of the price member, 200000, is 40000. The field keeps the percent, reformatted to
         // 20.00.
         f.down = "20";
         f.downType = "%";
         t.price = 200000;
     },
     true, &LoanFields::down, "20.00", &LoanTerms::down, 40000, nullptr},
    {"percent down of 99.99", &LoanEngine::readDown,
     [](LoanFields& f, LoanTerms& t) {
         // 99.99 % of 100000 is 99990, which is still accepted.
         f.down = "99.99";
         f.downType = "%";
         t.price = 100000;
     },
     true, &LoanFields::down, "99.99", &LoanTerms::down, 99990, nullptr},
    {"percent down of 100", &LoanEngine::readDown,
     [](LoanFields& f, LoanTerms& t) {
         // 100 % is refused, though 1000 is stored and the text reformatted.
         f.down = "100";
         f.downType = "%";
         t.price = 1000;
     },
     false, &LoanFields::down, "100.00", &LoanTerms::down, 1000, msg::kDownPercentTooLarge},
    // Tax, insurance, PMI
    {"tax amount", &LoanEngine::readTax, [](LoanFields& f, LoanTerms&) { f.tax = "1200"; }, true,
     &LoanFields::tax, "1200.00", &LoanTerms::tax, 1200, nullptr},
    {"tax percent of the price text, left as typed", &LoanEngine::readTax,
     [](LoanFields& f, LoanTerms&) {
         // 1.25 % of the price text 200000 is 2500 a year. A percent is left as typed, not given
         // two decimals.
         f.tax = "1.25";
         f.taxType = "%";
         f.price = "200000";
     },
     true, &LoanFields::tax, "1.25", &LoanTerms::tax, 2500, nullptr},
    {"tax percent with an empty price", &LoanEngine::readTax,
     [](LoanFields& f, LoanTerms&) {
         // With no price text the tax is 0, and the read still succeeds.
         f.tax = "1.25";
         f.taxType = "%";
     },
     true, &LoanFields::tax, "1.25", &LoanTerms::tax, 0, nullptr},
    {"negative tax", &LoanEngine::readTax, [](LoanFields& f, LoanTerms&) { f.tax = "-1"; }, false,
     &LoanFields::tax, "-1.00", &LoanTerms::tax, -1, msg::kTaxNegative},
    {"insurance percent of the price", &LoanEngine::readInsurance,
     [](LoanFields& f, LoanTerms&) {
         // 0.5 % of 200000.00 is 1000.
         f.insurance = "0.5";
         f.insuranceType = "%";
         f.price = "200000.00";
     },
     true, &LoanFields::insurance, "0.5", &LoanTerms::insurance, 1000, nullptr},
    {"negative insurance", &LoanEngine::readInsurance, [](LoanFields& f, LoanTerms&) { f.insurance = "-600"; }, false,
     &LoanFields::insurance, "-600.00", &LoanTerms::insurance, -600, msg::kInsuranceNegative},
    {"PMI percent of the loan amount", &LoanEngine::readPmi,
     [](LoanFields& f, LoanTerms&) {
         // The base is the loan amount text, not the price: 0.5 % of 160000 is 800.
         f.pmi = "0.5";
         f.pmiType = "%";
         f.price = "200000";
         f.loanAmount = "160000.00";
     },
     true, &LoanFields::pmi, "0.5", &LoanTerms::pmi, 800, nullptr},
    {"negative PMI", &LoanEngine::readPmi, [](LoanFields& f, LoanTerms&) { f.pmi = "-2"; }, false,
     &LoanFields::pmi, "-2.00", &LoanTerms::pmi, -2, msg::kPmiNegative},
    // Balloon
    {"balloon", &LoanEngine::readBalloon, [](LoanFields& f, LoanTerms&) { f.balloon = "5000"; }, true,
     &LoanFields::balloon, "5000.00", &LoanTerms::balloon, 5000, nullptr},
    {"no balloon", &LoanEngine::readBalloon, noSetup, true, &LoanFields::balloon, "", &LoanTerms::balloon, 0,
     nullptr},
    {"negative balloon", &LoanEngine::readBalloon, [](LoanFields& f, LoanTerms&) { f.balloon = "-1"; }, false,
     &LoanFields::balloon, "-1.00", &LoanTerms::balloon, -1, msg::kBalloonNegative},
    // Length
    {"360 months", &LoanEngine::readLength,
     [](LoanFields& f, LoanTerms&) {
         // Months and weeks are turned into years: 360 / 12 = 30.
         f.length = "360";
         f.lengthUnit = "months";
     },
     true, &LoanFields::length, "360.00", &LoanTerms::years, 30, nullptr},
    {"52 weeks", &LoanEngine::readLength,
     [](LoanFields& f, LoanTerms&) {
         // 52 weeks make 1 year.
         f.length = "52";
         f.lengthUnit = "weeks";
     },
     true, &LoanFields::length, "52.00", &LoanTerms::years, 1, nullptr},
    {"30 years", &LoanEngine::readLength, [](LoanFields& f, LoanTerms&) { f.length = "30"; }, true,
     &LoanFields::length, "30.00", &LoanTerms::years, 30, nullptr},
    {"length 0 is interest only and shows empty", &LoanEngine::readLength,
     [](LoanFields& f, LoanTerms&) { f.length = "0"; }, true, &LoanFields::length, "", &LoanTerms::years,
     0, nullptr},
    {"negative length", &LoanEngine::readLength, [](LoanFields& f, LoanTerms&) { f.length = "-1"; }, false,
     &LoanFields::length, "-1.00", &LoanTerms::years, -1, msg::kLengthNegative},
    // Rate
    {"rate", &LoanEngine::readRate, [](LoanFields& f, LoanTerms&) { f.rate = "6.5"; }, true, &LoanFields::rate,
     "6.5", &LoanTerms::apr, 0.065, nullptr},
    {"rate to three decimals", &LoanEngine::readRate, [](LoanFields& f, LoanTerms&) { f.rate = "6.12345"; }, true,
     &LoanFields::rate, "6.123", &LoanTerms::apr, 0.0612345, nullptr},
    {"Canadian rate kept in its own convention", &LoanEngine::readRate,
     [](LoanFields& f, LoanTerms&) {
         // A half-yearly 3 % becomes the monthly-compounded 12 × (1.03^(1/6) - 1) ≈ 0.05926346,
         // while the field keeps the 6 as typed.
         f.rate = "6";
         f.rateConvention = "CAN";
     },
     true, &LoanFields::rate, "6", &LoanTerms::apr, 0.05926346, nullptr},
    {"blank rate", &LoanEngine::readRate, noSetup, true, &LoanFields::rate, "0", &LoanTerms::apr, 0, nullptr},
    {"rate of 100", &LoanEngine::readRate, [](LoanFields& f, LoanTerms&) { f.rate = "100"; }, true,
     &LoanFields::rate, "100", &LoanTerms::apr, 1, nullptr},
    {"rate above 100", &LoanEngine::readRate, [](LoanFields& f, LoanTerms&) { f.rate = "100.001"; }, false,
     &LoanFields::rate, "100.001", &LoanTerms::apr, 1.00001, msg::kRateOutOfRange},
    {"negative rate", &LoanEngine::readRate, [](LoanFields& f, LoanTerms&) { f.rate = "-1"; }, false,
     &LoanFields::rate, "-1", &LoanTerms::apr, -0.01, msg::kRateOutOfRange},
    // Payment
    {"payment less the monthly escrow", &LoanEngine::readPayment,
     [](LoanFields& f, LoanTerms& t) {
         // Escrow of (1200 + 600) / 12 = 150 a month comes off the 1000 typed, leaving 850.
         f.payment = "1000";
         t.tax = 1200;
         t.insurance = 600;
     },
     true, &LoanFields::payment, "1000.00", &LoanTerms::payment, 850, nullptr},
    {"payment less the weekly escrow", &LoanEngine::readPayment,
     [](LoanFields& f, LoanTerms& t) {
         // Weekly escrow is 520 / 52 = 10, leaving 290.
         f.payment = "300";
         f.paymentFrequency = "weekly";
         t.pmi = 520;
     },
     true, &LoanFields::payment, "300.00", &LoanTerms::payment, 290, nullptr},
    {"payment no larger than the escrow", &LoanEngine::readPayment,
     [](LoanFields& f, LoanTerms& t) {
         // 150 less 150 of escrow leaves 0, which is refused and stored as 0.
         f.payment = "150";
         t.tax = 1200;
         t.insurance = 600;
     },
     false, &LoanFields::payment, "150.00", &LoanTerms::payment, 0, msg::kPaymentNotPositive},
    {"blank payment", &LoanEngine::readPayment, noSetup, false, &LoanFields::payment, "", &LoanTerms::payment, 0,
     msg::kPaymentNotPositive},
};

// The field each reader refuses.
LoanField fieldOfReader(Reader reader) {
    // Pairs each reader with the LoanField its refusals must name.
    const std::pair<Reader, LoanField> fields[] = {
        {&LoanEngine::readPrice, LoanField::Price},     {&LoanEngine::readDown, LoanField::Down},
        {&LoanEngine::readTax, LoanField::Tax},         {&LoanEngine::readInsurance, LoanField::Insurance},
        {&LoanEngine::readPmi, LoanField::Pmi},         {&LoanEngine::readBalloon, LoanField::Balloon},
        {&LoanEngine::readLength, LoanField::Length},   {&LoanEngine::readRate, LoanField::Rate},
        {&LoanEngine::readPayment, LoanField::Payment},
    };
    for (const auto& [r, field] : fields)
        if (r == reader)
            return field;
    // An unlisted reader fails the test; Price is returned only so the function has a value.
    ADD_FAILURE() << "a reader without a field";
    return LoanField::Price;
}

TEST(Readers, NormaliseTheirFieldStoreTheValueAndReportABadOne) {
    for (const auto& c : kReaderCases) {
        SCOPED_TRACE(c.name);
        // A fresh Loan for each case, so nothing one reader stores reaches the next.
        Loan loan;
        c.setup(loan.fields, loan.terms);
        // Calls the reader through the member pointer on this case's engine.
        const ReadStatus read = (loan.engine.*c.reader)();
        EXPECT_EQ(read.ok(), c.accepted);
        EXPECT_EQ(loan.fields.*c.field, c.fieldAfter);
        // Compared within 1e-8 because converted rates, such as the Canadian one, are given to
        // eight decimals.
        EXPECT_NEAR(loan.terms.*c.member, c.value, 1e-8);
        // Cases without a message check only acceptance; cases with one must be refused with
        // exactly that field and text.
        if (c.message) {
            ASSERT_FALSE(read.ok());
            EXPECT_EQ(read.error(), (Refusal{fieldOfReader(c.reader), c.message}));
        }
    }
}

TEST(Readers, MessageTextsAreExact) {
    EXPECT_STREQ(msg::kPriceNotPositive, "Price must be greater than 0.");
    EXPECT_STREQ(msg::kDownNegative, "Down payment must be greater than 0.");
    EXPECT_STREQ(msg::kDownPercentTooLarge, "Down payment must be less than 100%");
    EXPECT_STREQ(msg::kTaxNegative, "Tax cannot be negative.");
    EXPECT_STREQ(msg::kInsuranceNegative, "Insurance cannot be negative.");
    EXPECT_STREQ(msg::kPmiNegative, "PMI cannot be negative.");
    EXPECT_STREQ(msg::kBalloonNegative, "Balloon cannot be negative.");
    EXPECT_STREQ(msg::kLengthNegative, "Length must be positive.");
    EXPECT_STREQ(msg::kRateOutOfRange, "Yearly interest rate (APR) must be from 0 to 100.");
    EXPECT_STREQ(msg::kPaymentNotPositive, "Payment must be greater than 0.");
}

TEST(Readers, RateReaderSetsThePeriodRateAndNumberOfPayments) {
    // Bi-weekly gives 26 payments a year, so the period rate is 0.06 / 26 and 25 years make 650
    // payments. The rate reader derives these from the frequency text and the years already held.
    Loan loan;
    loan.fields.rate = "6";
    loan.fields.paymentFrequency = "bi-weekly";
    loan.terms.years = 25;
    ASSERT_TRUE(loan.engine.readRate().ok());
    EXPECT_EQ(loan.terms.paymentsPerYear, 26);
    EXPECT_DOUBLE_EQ(loan.terms.periodRate, 0.06 / 26);
    EXPECT_DOUBLE_EQ(loan.terms.paymentCount, 650);
}

TEST(Readers, ARateThatIsNotANumberIsRefused) {
    // A Canadian rate far below -200 has no US equivalent.
    Loan loan;
    // Halved, -500 % is -250 %, so the half-year growth factor 1 - 2.5 is negative and has no real
    // sixth root. That result is refused with the range message.
    loan.fields.rate = "-500";
    loan.fields.rateConvention = "CAN";
    const ReadStatus read = loan.engine.readRate();
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().text, msg::kRateOutOfRange);
}

TEST(Readers, LoanAmountFollowsPriceAndDown) {
    Loan loan;
    loan.fields.price = "200000";
    loan.fields.down = "20";
    loan.fields.downType = "%";
    // 20 % of 200000 leaves 160000.00, and the down member is set to 40000 on the way.
    loan.engine.updateLoanAmount();
    EXPECT_EQ(loan.fields.loanAmount, "160000.00");
    EXPECT_EQ(loan.terms.down, 40000);

    loan.fields.downType = "$";
    // An empty currency down leaves the whole price as the loan.
    loan.fields.down = "";
    loan.engine.updateLoanAmount();
    EXPECT_EQ(loan.fields.loanAmount, "200000.00");

    loan.fields.price = "";
    // With no price, the loan amount field is emptied.
    loan.engine.updateLoanAmount();
    EXPECT_EQ(loan.fields.loanAmount, "");

    loan.terms.price = 1000;
    loan.terms.down = 250;
    // computeLoanAmount works from the members, not the text: 1000 - 250 = 750, written as 750.00.
    loan.engine.computeLoanAmount();
    EXPECT_EQ(loan.terms.loanAmount, 750);
    EXPECT_EQ(loan.fields.loanAmount, "750.00");
}

TEST(Readers, ChangingTheDownTypeKeepsTheAmountsMeaning) {
    // changed is what changeDownType returns. It is false for the same type and for a window not
    // ready, and true otherwise, even when, with no price or no remembered type, the text is left
    // as it was. With a price, 40000 of 200000 becomes 20.00 percent, and 20 percent becomes
    // 40000.00. A price of 0 leaves 20 as it stands, and read as currency it makes the loan amount
    // -20.00.
    const struct {
        const char* name;
        const char* price;
        const char* down;
        const char* remembered;
        const char* selected;
        bool ready;
        bool changed;
        const char* downAfter;
        const char* prinAfter;
    } cases[] = {
        {"currency to percent", "200000", "40000.00", "$", "%", true, true, "20.00", "160000.00"},
        {"percent to currency", "200000", "20", "%", "$", true, true, "40000.00", "160000.00"},
        {"same type", "200000", "40000", "$", "$", true, false, "40000", "160000.00"},
        {"window not ready", "200000", "40000", "$", "%", false, false, "40000", "-"},
        {"zero price to percent", "", "40000", "$", "%", true, true, "40000", "-"},
        {"zero price to currency", "0", "20", "%", "$", true, true, "20", "-20.00"},
        {"no remembered type is currency", "200000", "40000", "", "$", true, true, "40000", "160000.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Loan loan;
        loan.fields.price = c.price;
        loan.fields.down = c.down;
        loan.fields.downType = c.remembered;
        EXPECT_EQ(loan.engine.changeDownType(c.selected, c.remembered, c.ready), c.changed);
        // The selected type is stored in every case, ready or not.
        EXPECT_EQ(loan.fields.downType, c.selected);
        EXPECT_EQ(loan.fields.down, c.downAfter);
        // A "-" marks cases whose loan amount is not checked.
        if (std::string(c.prinAfter) != "-") {
            EXPECT_EQ(loan.fields.loanAmount, c.prinAfter);
        }
    }
}

TEST(Readers, NotReadyDownTypeChangeStillUpdatesTheLoanAmount) {
    Loan loan;
    loan.fields.price = "200000";
    loan.fields.down = "10";
    // Not ready: the 10 is not converted, but read now as a percent it takes 20000 off 200000.
    loan.engine.changeDownType("%", "$", false);
    EXPECT_EQ(loan.fields.down, "10");
    EXPECT_EQ(loan.fields.loanAmount, "180000.00");
}

TEST(Readers, InterestOnlyClearsTheLengthAndHidesTheLengthSolve) {
    Loan loan;
    loan.fields.length = "30.00";
    EXPECT_TRUE(loan.engine.lengthSolveVisible());
    // Interest only writes a length of 0 and hides solving for the length.
    loan.engine.setInterestOnly(true);
    EXPECT_EQ(loan.fields.length, "0");
    EXPECT_FALSE(loan.engine.lengthSolveVisible());
    loan.fields.length = "15";
    // Turning it off keeps whatever length is in the field, here 15, rather than restoring the
    // earlier 30.00.
    loan.engine.setInterestOnly(false);
    EXPECT_EQ(loan.fields.length, "15");
    EXPECT_TRUE(loan.engine.lengthSolveVisible());
}

} // namespace
