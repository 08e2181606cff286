// The unit lists of the loan fields and their conversion factors. The program compares the selected
// item's text, and records store these texts, so the texts themselves are data.
#pragma once

#include <array>
#include <string_view>

namespace rova::calc {

// Payment frequency, items in list order.
struct PaymentFrequency {
    static constexpr std::string_view TwicePerMonth = "2/month";
    static constexpr std::string_view TwicePerYear = "2/year";
    static constexpr std::string_view BiWeekly = "bi-weekly";
    static constexpr std::string_view Monthly = "monthly";
    static constexpr std::string_view Quarterly = "quarterly";
    static constexpr std::string_view Weekly = "weekly";
    static constexpr std::string_view Yearly = "yearly";
    static constexpr std::array<std::string_view, 7> items = {TwicePerMonth, TwicePerYear, BiWeekly, Monthly,
                                                              Quarterly,     Weekly,       Yearly};
};

// Length unit, items in list order.
struct LengthUnit {
    static constexpr std::string_view Months = "months";
    static constexpr std::string_view Weeks = "weeks";
    static constexpr std::string_view Years = "years";
    static constexpr std::array<std::string_view, 3> items = {Months, Weeks, Years};
};

// Whether an amount is currency or a percentage of its base, items in list order.
struct AmountType {
    static constexpr std::string_view Dollars = "$";
    static constexpr std::string_view Percent = "%";
    static constexpr std::array<std::string_view, 2> items = {Dollars, Percent};
};

// Rate convention, items in list order. "CAN" is a nominal yearly rate compounded twice a
// year; anything else is a US rate, compounded monthly.
struct RateConvention {
    static constexpr std::string_view Canadian = "CAN";
    static constexpr std::string_view US = "US";
    static constexpr std::array<std::string_view, 2> items = {Canadian, US};
};

// Payments per year of a frequency item: "weekly" 52, "bi-weekly" 26, "2/month" 24, "quarterly" 4,
// "2/year" 2, "yearly" 1; any other text ("monthly" included) 12.
double paymentsPerYear(std::string_view frequency);

// Length units per year of a length unit item: "weeks" 52, "months" 12, any other text 1.
double lengthUnitsPerYear(std::string_view lengthUnit);

// A Canadian rate in percent to the US rate in percent with the same effective yearly cost.
double canadianToUsRate(double rate);
// A US rate in percent to the Canadian rate in percent.
double usToCanadianRate(double rate);

} // namespace rova::calc
