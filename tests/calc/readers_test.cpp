#include "calc/loan_engine.h"
#include "common/scripted_prompts.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace rova::calc;
namespace msg = rova::calc::messages;

struct Loan {
    LoanFields fields;
    LoanTerms terms;
    rova::test::ScriptedPrompts prompts;
    LoanEngine engine{fields, terms, prompts};
};

using Reader = int (LoanEngine::*)();

struct ReaderCase {
    const char* name;
    Reader reader;
    std::function<void(LoanFields&, LoanTerms&)> setup;
    int result;
    std::string LoanFields::*field;
    const char* fieldAfter; // the field's text after the read
    double LoanTerms::*member;
    double value;
    const char* message; // nullptr: no message
};

void noSetup(LoanFields&, LoanTerms&) {}

const ReaderCase kReaderCases[] = {
    // Price
    {"blank price", &LoanEngine::getPrice, [](LoanFields& f, LoanTerms&) { f.txtPrice = ""; }, 0,
     &LoanFields::txtPrice, "", &LoanTerms::Price, 0, msg::kPriceNotPositive},
    {"price", &LoanEngine::getPrice, [](LoanFields& f, LoanTerms&) { f.txtPrice = "250000"; }, 1,
     &LoanFields::txtPrice, "250000.00", &LoanTerms::Price, 250000, nullptr},
    {"price with trailing text", &LoanEngine::getPrice, [](LoanFields& f, LoanTerms&) { f.txtPrice = "12.345x"; },
     1, &LoanFields::txtPrice, "12.35", &LoanTerms::Price, 12.345, nullptr},
    {"negative price", &LoanEngine::getPrice, [](LoanFields& f, LoanTerms&) { f.txtPrice = "-5"; }, 0,
     &LoanFields::txtPrice, "-5.00", &LoanTerms::Price, -5, msg::kPriceNotPositive},
    // Down
    {"down rounded to the cent it shows", &LoanEngine::getDown,
     [](LoanFields& f, LoanTerms&) { f.txtDown = "1234.567"; }, 1, &LoanFields::txtDown, "1234.57",
     &LoanTerms::Down, 1234.57, nullptr},
    {"zero down", &LoanEngine::getDown, [](LoanFields& f, LoanTerms&) { f.txtDown = "0"; }, 1,
     &LoanFields::txtDown, "", &LoanTerms::Down, 0, nullptr},
    {"zero percent down", &LoanEngine::getDown,
     [](LoanFields& f, LoanTerms&) {
         f.txtDown = "";
         f.cboDown = "%";
     },
     1, &LoanFields::txtDown, "", &LoanTerms::Down, 0, nullptr},
    {"negative down", &LoanEngine::getDown, [](LoanFields& f, LoanTerms&) { f.txtDown = "-1"; }, 0,
     &LoanFields::txtDown, "-1.00", &LoanTerms::Down, -1, msg::kDownNegative},
    {"percent down of the price member", &LoanEngine::getDown,
     [](LoanFields& f, LoanTerms& t) {
         f.txtDown = "20";
         f.cboDown = "%";
         t.Price = 200000;
     },
     1, &LoanFields::txtDown, "20.00", &LoanTerms::Down, 40000, nullptr},
    {"percent down of 99.99", &LoanEngine::getDown,
     [](LoanFields& f, LoanTerms& t) {
         f.txtDown = "99.99";
         f.cboDown = "%";
         t.Price = 100000;
     },
     1, &LoanFields::txtDown, "99.99", &LoanTerms::Down, 99990, nullptr},
    {"percent down of 100", &LoanEngine::getDown,
     [](LoanFields& f, LoanTerms& t) {
         f.txtDown = "100";
         f.cboDown = "%";
         t.Price = 1000;
     },
     0, &LoanFields::txtDown, "100.00", &LoanTerms::Down, 1000, msg::kDownPercentTooLarge},
    // Tax, insurance, PMI
    {"tax amount", &LoanEngine::getTax, [](LoanFields& f, LoanTerms&) { f.txtTax = "1200"; }, 1,
     &LoanFields::txtTax, "1200.00", &LoanTerms::Tax, 1200, nullptr},
    {"tax percent of the price text, left as typed", &LoanEngine::getTax,
     [](LoanFields& f, LoanTerms&) {
         f.txtTax = "1.25";
         f.txtTaxType = "%";
         f.txtPrice = "200000";
     },
     1, &LoanFields::txtTax, "1.25", &LoanTerms::Tax, 2500, nullptr},
    {"tax percent with an empty price", &LoanEngine::getTax,
     [](LoanFields& f, LoanTerms&) {
         f.txtTax = "1.25";
         f.txtTaxType = "%";
     },
     1, &LoanFields::txtTax, "1.25", &LoanTerms::Tax, 0, nullptr},
    {"negative tax", &LoanEngine::getTax, [](LoanFields& f, LoanTerms&) { f.txtTax = "-1"; }, 0,
     &LoanFields::txtTax, "-1.00", &LoanTerms::Tax, -1, msg::kTaxNegative},
    {"insurance percent of the price", &LoanEngine::getIns,
     [](LoanFields& f, LoanTerms&) {
         f.txtIns = "0.5";
         f.txtInsType = "%";
         f.txtPrice = "200000.00";
     },
     1, &LoanFields::txtIns, "0.5", &LoanTerms::Ins, 1000, nullptr},
    {"negative insurance", &LoanEngine::getIns, [](LoanFields& f, LoanTerms&) { f.txtIns = "-600"; }, 0,
     &LoanFields::txtIns, "-600.00", &LoanTerms::Ins, -600, msg::kInsNegative},
    {"PMI percent of the loan amount", &LoanEngine::getPMI,
     [](LoanFields& f, LoanTerms&) {
         f.txtPMI = "0.5";
         f.txtPMIType = "%";
         f.txtPrice = "200000";
         f.txtPrin = "160000.00";
     },
     1, &LoanFields::txtPMI, "0.5", &LoanTerms::PMI, 800, nullptr},
    {"negative PMI", &LoanEngine::getPMI, [](LoanFields& f, LoanTerms&) { f.txtPMI = "-2"; }, 0,
     &LoanFields::txtPMI, "-2.00", &LoanTerms::PMI, -2, msg::kPMINegative},
    // Balloon
    {"balloon", &LoanEngine::getBalloon, [](LoanFields& f, LoanTerms&) { f.txtBalloon = "5000"; }, 1,
     &LoanFields::txtBalloon, "5000.00", &LoanTerms::Balloon, 5000, nullptr},
    {"no balloon", &LoanEngine::getBalloon, noSetup, 1, &LoanFields::txtBalloon, "", &LoanTerms::Balloon, 0,
     nullptr},
    {"negative balloon", &LoanEngine::getBalloon, [](LoanFields& f, LoanTerms&) { f.txtBalloon = "-1"; }, 0,
     &LoanFields::txtBalloon, "-1.00", &LoanTerms::Balloon, -1, msg::kBalloonNegative},
    // Length
    {"360 months", &LoanEngine::getLength,
     [](LoanFields& f, LoanTerms&) {
         f.txtLength = "360";
         f.cboLength = "months";
     },
     1, &LoanFields::txtLength, "360.00", &LoanTerms::LenYears, 30, nullptr},
    {"52 weeks", &LoanEngine::getLength,
     [](LoanFields& f, LoanTerms&) {
         f.txtLength = "52";
         f.cboLength = "weeks";
     },
     1, &LoanFields::txtLength, "52.00", &LoanTerms::LenYears, 1, nullptr},
    {"30 years", &LoanEngine::getLength, [](LoanFields& f, LoanTerms&) { f.txtLength = "30"; }, 1,
     &LoanFields::txtLength, "30.00", &LoanTerms::LenYears, 30, nullptr},
    {"length 0 is interest only and shows empty", &LoanEngine::getLength,
     [](LoanFields& f, LoanTerms&) { f.txtLength = "0"; }, 1, &LoanFields::txtLength, "", &LoanTerms::LenYears,
     0, nullptr},
    {"negative length", &LoanEngine::getLength, [](LoanFields& f, LoanTerms&) { f.txtLength = "-1"; }, 0,
     &LoanFields::txtLength, "-1.00", &LoanTerms::LenYears, -1, msg::kLengthNegative},
    // Rate
    {"rate", &LoanEngine::getAPR, [](LoanFields& f, LoanTerms&) { f.txtAPR = "6.5"; }, 1, &LoanFields::txtAPR,
     "6.5", &LoanTerms::APR, 0.065, nullptr},
    {"rate to three decimals", &LoanEngine::getAPR, [](LoanFields& f, LoanTerms&) { f.txtAPR = "6.12345"; }, 1,
     &LoanFields::txtAPR, "6.123", &LoanTerms::APR, 0.0612345, nullptr},
    {"Canadian rate kept in its own convention", &LoanEngine::getAPR,
     [](LoanFields& f, LoanTerms&) {
         f.txtAPR = "6";
         f.cboAPR = "CAN";
     },
     1, &LoanFields::txtAPR, "6", &LoanTerms::APR, 0.05926346, nullptr},
    {"blank rate", &LoanEngine::getAPR, noSetup, 1, &LoanFields::txtAPR, "0", &LoanTerms::APR, 0, nullptr},
    {"rate of 100", &LoanEngine::getAPR, [](LoanFields& f, LoanTerms&) { f.txtAPR = "100"; }, 1,
     &LoanFields::txtAPR, "100", &LoanTerms::APR, 1, nullptr},
    {"rate above 100", &LoanEngine::getAPR, [](LoanFields& f, LoanTerms&) { f.txtAPR = "100.001"; }, 0,
     &LoanFields::txtAPR, "100.001", &LoanTerms::APR, 1.00001, msg::kRateOutOfRange},
    {"negative rate", &LoanEngine::getAPR, [](LoanFields& f, LoanTerms&) { f.txtAPR = "-1"; }, 0,
     &LoanFields::txtAPR, "-1", &LoanTerms::APR, -0.01, msg::kRateOutOfRange},
    // Payment
    {"payment less the monthly escrow", &LoanEngine::getPmt,
     [](LoanFields& f, LoanTerms& t) {
         f.txtPmt = "1000";
         t.Tax = 1200;
         t.Ins = 600;
     },
     1, &LoanFields::txtPmt, "1000.00", &LoanTerms::Pmt, 850, nullptr},
    {"payment less the weekly escrow", &LoanEngine::getPmt,
     [](LoanFields& f, LoanTerms& t) {
         f.txtPmt = "300";
         f.cboPmt = "weekly";
         t.PMI = 520;
     },
     1, &LoanFields::txtPmt, "300.00", &LoanTerms::Pmt, 290, nullptr},
    {"payment no larger than the escrow", &LoanEngine::getPmt,
     [](LoanFields& f, LoanTerms& t) {
         f.txtPmt = "150";
         t.Tax = 1200;
         t.Ins = 600;
     },
     0, &LoanFields::txtPmt, "150.00", &LoanTerms::Pmt, 0, msg::kPaymentNotPositive},
    {"blank payment", &LoanEngine::getPmt, noSetup, 0, &LoanFields::txtPmt, "", &LoanTerms::Pmt, 0,
     msg::kPaymentNotPositive},
};

TEST(Readers, NormaliseTheirFieldStoreTheValueAndReportABadOne) {
    for (const auto& c : kReaderCases) {
        SCOPED_TRACE(c.name);
        Loan loan;
        c.setup(loan.fields, loan.terms);
        EXPECT_EQ((loan.engine.*c.reader)(), c.result);
        EXPECT_EQ(loan.fields.*c.field, c.fieldAfter);
        EXPECT_NEAR(loan.terms.*c.member, c.value, 1e-8);
        const std::vector<std::string> expected =
            c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{};
        EXPECT_EQ(loan.prompts.texts(), expected);
        for (const auto& m : loan.prompts.messages) {
            EXPECT_EQ(m.title, rova::kAppTitle);
            EXPECT_EQ(m.buttons, rova::Buttons::Ok);
        }
    }
}

TEST(Readers, MessageTextsAreExact) {
    EXPECT_STREQ(msg::kPriceNotPositive, "Price must be greater than 0.");
    EXPECT_STREQ(msg::kDownNegative, "Down payment must be greater than 0.");
    EXPECT_STREQ(msg::kDownPercentTooLarge, "Down payment must be less than 100%");
    EXPECT_STREQ(msg::kTaxNegative, "Tax cannot be negative.");
    EXPECT_STREQ(msg::kInsNegative, "Insurance cannot be negative.");
    EXPECT_STREQ(msg::kPMINegative, "PMI cannot be negative.");
    EXPECT_STREQ(msg::kBalloonNegative, "Balloon cannot be negative.");
    EXPECT_STREQ(msg::kLengthNegative, "Length must be positive.");
    EXPECT_STREQ(msg::kRateOutOfRange, "Yearly interest rate (APR) must be from 0 to 100.");
    EXPECT_STREQ(msg::kPaymentNotPositive, "Payment must be greater than 0.");
}

TEST(Readers, RateReaderSetsThePeriodRateAndNumberOfPayments) {
    Loan loan;
    loan.fields.txtAPR = "6";
    loan.fields.cboPmt = "bi-weekly";
    loan.terms.LenYears = 25;
    ASSERT_EQ(loan.engine.getAPR(), 1);
    EXPECT_EQ(loan.terms.Pratio, 26);
    EXPECT_DOUBLE_EQ(loan.terms.PerRate, 0.06 / 26);
    EXPECT_DOUBLE_EQ(loan.terms.NPmts, 650);
}

TEST(Readers, ARateThatIsNotANumberIsRefused) {
    // A Canadian rate far below -200 has no US equivalent.
    Loan loan;
    loan.fields.txtAPR = "-500";
    loan.fields.cboAPR = "CAN";
    EXPECT_EQ(loan.engine.getAPR(), 0);
    EXPECT_EQ(loan.prompts.texts(), std::vector<std::string>{msg::kRateOutOfRange});
}

TEST(Readers, LoanAmountFollowsPriceAndDown) {
    Loan loan;
    loan.fields.txtPrice = "200000";
    loan.fields.txtDown = "20";
    loan.fields.cboDown = "%";
    loan.engine.updatePrin();
    EXPECT_EQ(loan.fields.txtPrin, "160000.00");
    EXPECT_EQ(loan.terms.Down, 40000);

    loan.fields.cboDown = "$";
    loan.fields.txtDown = "";
    loan.engine.updatePrin();
    EXPECT_EQ(loan.fields.txtPrin, "200000.00");

    loan.fields.txtPrice = "";
    loan.engine.updatePrin();
    EXPECT_EQ(loan.fields.txtPrin, "");
    EXPECT_TRUE(loan.prompts.messages.empty());

    loan.terms.Price = 1000;
    loan.terms.Down = 250;
    loan.engine.getPrin();
    EXPECT_EQ(loan.terms.Prin, 750);
    EXPECT_EQ(loan.fields.txtPrin, "750.00");
}

TEST(Readers, ChangingTheDownTypeKeepsTheAmountsMeaning) {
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
        loan.fields.txtPrice = c.price;
        loan.fields.txtDown = c.down;
        loan.fields.cboDown = c.remembered;
        EXPECT_EQ(loan.engine.changeDownType(c.selected, c.remembered, c.ready), c.changed);
        EXPECT_EQ(loan.fields.cboDown, c.selected);
        EXPECT_EQ(loan.fields.txtDown, c.downAfter);
        if (std::string(c.prinAfter) != "-") {
            EXPECT_EQ(loan.fields.txtPrin, c.prinAfter);
        }
        EXPECT_TRUE(loan.prompts.messages.empty());
    }
}

TEST(Readers, NotReadyDownTypeChangeStillUpdatesTheLoanAmount) {
    Loan loan;
    loan.fields.txtPrice = "200000";
    loan.fields.txtDown = "10";
    loan.engine.changeDownType("%", "$", false);
    EXPECT_EQ(loan.fields.txtDown, "10");
    EXPECT_EQ(loan.fields.txtPrin, "180000.00");
}

TEST(Readers, InterestOnlyClearsTheLengthAndHidesTheLengthSolve) {
    Loan loan;
    loan.fields.txtLength = "30.00";
    EXPECT_TRUE(loan.engine.lengthSolveVisible());
    loan.engine.setInterestOnly(true);
    EXPECT_EQ(loan.fields.txtLength, "0");
    EXPECT_FALSE(loan.engine.lengthSolveVisible());
    loan.fields.txtLength = "15";
    loan.engine.setInterestOnly(false);
    EXPECT_EQ(loan.fields.txtLength, "15");
    EXPECT_TRUE(loan.engine.lengthSolveVisible());
}

} // namespace
