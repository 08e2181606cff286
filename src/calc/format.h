// Reading numbers out of field texts and writing them back with the program's number patterns.
// Patterns round as a spreadsheet does: the value is first rounded to 15 significant digits, then to
// the pattern's decimals with halves away from zero (1.005 shows 1.01, 0.125 shows 0.13).
#pragma once

#include <string>
#include <string_view>

namespace rova::calc {

// The numeric value of a field's text: its leading number (optional blanks, sign, digits, a decimal
// point and digits, an exponent), read without locale; 0 when the text does not start with a number.
double fieldValue(std::string_view text);

// The value with at least one integer digit, no grouping and between minDecimals and maxDecimals
// decimals: "0.00" is (2, 2), "0.###" is (0, 3), "0" is (0, 0). Non-finite values give "".
std::string formatNumber(double value, int minDecimals, int maxDecimals);

// Appends the "0.00" text of a value (nothing for a value that is not finite) without allocating;
// tables format thousands of amounts.
void appendFormat00(std::string& out, double value);

// "0.00"
inline std::string format00(double value) {
    std::string out;
    appendFormat00(out, value);
    return out;
}
// "0.###"
inline std::string formatRate(double value) {
    return formatNumber(value, 0, 3);
}
// "0"
inline std::string formatWhole(double value) {
    return formatNumber(value, 0, 0);
}

// An amount as a field shows it: the empty text for 0 (or a value that is not a finite number),
// otherwise the "0.00" pattern.
std::string formatMoney(double value);

} // namespace rova::calc
