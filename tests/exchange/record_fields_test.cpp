/*
 * Checks how a stored loan record becomes the calculator's fields, and how saved loans are fetched
 * by key. recordFields strips the parentheses from unit texts, splits a leading "%" off the tax
 * and PMI amounts, and reads the start date month first. savedLoans reads the records for a list
 * of keys and leaves the table cursor where it was.
 */
#include "exchange/record_fields.h"
#include "exchange_fixture.h"

#include <gtest/gtest.h>

namespace rova::exchange {
namespace {

TEST(RecordFields, UnitsAndTypedAmountsAsTheWindowShowsThem) {
    store::LoanRecord r;
    r.price = "250000";
    r.down = "10";
    // Units are stored in parentheses, and the calculator fields get the bare word.
    r.downType = "(%)";
    r.prin = "225000";
    r.apr = "6.125";
    r.uscan = "CAN";
    r.length = "26";
    r.lengthType = "(weeks)";
    r.pmt = "600";
    r.pmtType = "(bi-weekly)";
    r.balloon = "1000";
    // Read month first, 7-1-2025 is the first of July.
    r.date = "7-1-2025";
    r.closing = "3";
    r.closingType = "(%)";
    // A leading % marks a percentage: the type becomes "%" and the amount loses the sign.
    // Insurance has no sign, so its type comes out empty.
    r.tax = "%1.25";
    r.ins = "1200";
    r.pmi = "%0.5";
    r.points = "1";
    const calc::LoanFields f = recordFields(r);
    EXPECT_EQ(f.price, "250000");
    EXPECT_EQ(f.down, "10");
    EXPECT_EQ(f.downType, "%");
    EXPECT_EQ(f.loanAmount, "225000");
    EXPECT_EQ(f.rate, "6.125");
    EXPECT_EQ(f.rateConvention, "CAN");
    EXPECT_EQ(f.lengthUnit, "weeks");
    EXPECT_EQ(f.paymentFrequency, "bi-weekly");
    EXPECT_EQ(f.balloon, "1000");
    EXPECT_EQ(f.closing, "3");
    EXPECT_EQ(f.closingType, "%");
    EXPECT_EQ(f.taxType, "%");
    EXPECT_EQ(f.tax, "1.25");
    EXPECT_EQ(f.insuranceType, "");
    EXPECT_EQ(f.insurance, "1200");
    EXPECT_EQ(f.pmiType, "%");
    EXPECT_EQ(f.pmi, "0.5");
    EXPECT_EQ(f.points, "1");
    ASSERT_TRUE(f.startDate);
    EXPECT_EQ(*f.startDate,
              std::chrono::year_month_day(std::chrono::year(2025), std::chrono::July, std::chrono::day(1)));
    // The length is set here and the loan is not interest-only; the next test leaves the length
    // empty and expects interest-only.
    EXPECT_FALSE(f.interestOnly);
}

TEST(RecordFields, WhatTheListsDoNotHoldKeepsANewRecordsUnits) {
    store::LoanRecord r;
    r.downType = "%";         // without its parentheses
    r.lengthType = "(Years)"; // another letter case
    r.pmtType = "(fortnightly)";
    r.uscan = "us";
    r.closingType = "($)";
    r.date = "31/31/2025";
    r.length = "";
    const calc::LoanFields f = recordFields(r);
    // Values outside the known lists give defaults: "$" for the down type, monthly for payments
    // and an empty closing type.
    EXPECT_EQ(f.downType, "$");
    EXPECT_EQ(f.lengthUnit, "years");
    EXPECT_EQ(f.paymentFrequency, "monthly");
    EXPECT_EQ(f.rateConvention, "US");
    EXPECT_EQ(f.closingType, "");
    // 31/31/2025 is not a date, so startDate stays empty.
    EXPECT_FALSE(f.startDate);
    EXPECT_TRUE(f.interestOnly);
}

TEST(SavedLoans, FoundByKeyInTheGivenOrderWithTheCursorPutBack) {
    store::CdbTable t = test::loanTable();
    test::addRecord(t, {{"Name", "Jones"}, {"Price", "100000"}, {"PmtType", "(weekly)"}});
    test::addRecord(t, {{"Name", "Smith"}, {"Price", "200000"}});
    test::addRecord(t, {{"Name", "O'Hara"}, {"Price", "300000"}});
    t.moveFirst();
    // Puts the cursor on Smith, so the checks after each call can tell whether it was moved back.
    ASSERT_TRUE(t.findValue("Key", "SMITH"));

    const std::vector<std::string> keys{store::makeKey("O'Hara"), "JONES"};
    // The loans come back in the order of the keys, not in table order.
    const auto loans = savedLoans(t, keys);
    ASSERT_TRUE(loans);
    ASSERT_EQ(loans->size(), 2u);
    EXPECT_EQ((*loans)[0].name, "O'Hara");
    EXPECT_EQ((*loans)[0].fields.price, "300000");
    EXPECT_EQ((*loans)[1].name, "Jones");
    EXPECT_EQ((*loans)[1].fields.paymentFrequency, "weekly");
    EXPECT_EQ(t.value("Name"), "Smith");

    const std::vector<std::string> missing{"JONES", "NOBODY"};
    const auto notFound = savedLoans(t, missing);
    ASSERT_FALSE(notFound);
    // On a missing key the error is that key alone, and no loans are returned, not even those that
    // were found.
    EXPECT_EQ(notFound.error(), "NOBODY");
    EXPECT_EQ(t.value("Name"), "Smith");
}

} // namespace
} // namespace rova::exchange
