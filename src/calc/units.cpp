/*
 * Turns the loan fields' list texts into yearly factors, and converts rates between the Canadian
 * and US conventions. Texts are compared exactly, and any unmatched text falls to the last case:
 * 12 payments a year, or 1 length unit a year.
 */
#include "units.h"

#include <cmath>

namespace rova::calc {

double paymentsPerYear(std::string_view frequency) {
    // Tested in this order; anything else is monthly.
    if (frequency == PaymentFrequency::Weekly)
        return 52;
    if (frequency == PaymentFrequency::BiWeekly)
        return 26;
    if (frequency == PaymentFrequency::TwicePerMonth)
        return 24;
    if (frequency == PaymentFrequency::Quarterly)
        return 4;
    if (frequency == PaymentFrequency::TwicePerYear)
        return 2;
    if (frequency == PaymentFrequency::Yearly)
        return 1;
    return 12;
}

double lengthUnitsPerYear(std::string_view lengthUnit) {
    if (lengthUnit == LengthUnit::Weeks)
        return 52;
    if (lengthUnit == LengthUnit::Months)
        return 12;
    return 1;
}

double canadianToUsRate(double rate) {
    return (std::pow(1 + rate / 200, 1.0 / 6) - 1) * 1200;
}

// The inverse of canadianToUsRate: six monthly periods make one half-year.
double usToCanadianRate(double rate) {
    return (std::pow(1 + rate / 1200, 6) - 1) * 200;
}

} // namespace rova::calc
