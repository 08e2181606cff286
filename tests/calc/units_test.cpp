/*
 * Checks the calculator's unit tables: each list's item texts and their order, how a frequency or
 * length-unit text becomes a count per year, and the conversion between the Canadian and US rate
 * conventions. Texts outside a list, including ones that differ only in letter case, fall back to
 * a default instead of failing.
 */
#include "calc/units.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace rova::calc;

TEST(Units, ListsHoldTheirItemTextsInListOrder) {
    // Each list is compared whole, so any added, dropped or reordered item fails here; the stored
    // order is ascending character order.
    const std::vector<std::string> frequencies(PaymentFrequency::items.begin(),
                                               PaymentFrequency::items.end());
    EXPECT_EQ(frequencies, (std::vector<std::string>{"2/month", "2/year", "bi-weekly", "monthly", "quarterly",
                                                     "weekly", "yearly"}));
    const std::vector<std::string> lengths(LengthUnit::items.begin(), LengthUnit::items.end());
    EXPECT_EQ(lengths, (std::vector<std::string>{"months", "weeks", "years"}));
    const std::vector<std::string> amounts(AmountType::items.begin(), AmountType::items.end());
    EXPECT_EQ(amounts, (std::vector<std::string>{"$", "%"}));
    const std::vector<std::string> conventions(RateConvention::items.begin(), RateConvention::items.end());
    EXPECT_EQ(conventions, (std::vector<std::string>{"CAN", "US"}));
}

// The empty text, "Weekly" with a capital and "daily" all give 12, so matching is exact and
// case-sensitive and the fallback is monthly.
TEST(Units, PaymentsPerYearOfEachFrequencyAndMonthlyForAnythingElse) {
    const struct {
        const char* text;
        double pratio;
    } cases[] = {
        {"2/month", 24}, {"2/year", 2}, {"bi-weekly", 26}, {"monthly", 12}, {"quarterly", 4},
        {"weekly", 52},  {"yearly", 1}, {"", 12},          {"Weekly", 12},  {"daily", 12},
    };
    for (const auto& c : cases)
        EXPECT_EQ(paymentsPerYear(c.text), c.pratio) << c.text;
}

// Unlike frequencies, an unknown length unit such as "days" or the empty text falls back to 1, the
// count for years.
TEST(Units, LengthUnitsPerYearAndYearsForAnythingElse) {
    EXPECT_EQ(lengthUnitsPerYear("weeks"), 52);
    EXPECT_EQ(lengthUnitsPerYear("months"), 12);
    EXPECT_EQ(lengthUnitsPerYear("years"), 1);
    EXPECT_EQ(lengthUnitsPerYear(""), 1);
    EXPECT_EQ(lengthUnitsPerYear("days"), 1);
}

TEST(Units, CanadianAndUsRatesHaveTheSameEffectiveYearlyCost) {
    for (double can : {0.0, 0.5, 3.0, 6.0, 12.5, 100.0}) {
        const double us = canadianToUsRate(can);
        // Compounded monthly at the US rate equals compounded twice a year at the Canadian rate.
        EXPECT_NEAR(std::pow(1 + us / 1200, 12), std::pow(1 + can / 200, 2), 1e-12) << can;
        EXPECT_NEAR(usToCanadianRate(us), can, 1e-10) << can;
    }
    // Worked value: 6 % Canadian is 3 % per half year, so 1.03^2 = 1.0609 a year; its twelfth root
    // is about 1.0049386, and that rate times 1200 gives 5.926346.
    EXPECT_NEAR(canadianToUsRate(6), 5.926346, 1e-6);
    EXPECT_LT(canadianToUsRate(6), 6);
}

} // namespace
