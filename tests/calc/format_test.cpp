/*
 * Checks the number helpers that calculations and tables rely on: reading the leading number of a
 * field's text, formatting with a minimum and maximum count of decimals, money texts, and the
 * two-decimal appender. The last test runs tens of thousands of values through both appendFormat00
 * and formatNumber(x, 2, 2) and requires identical texts.
 */
#include "calc/format.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using rova::calc::fieldValue;
using rova::calc::formatMoney;
using rova::calc::formatNumber;

// Leading blanks and a sign are accepted, and reading stops at the first character that cannot
// continue a number. An unfinished exponent is dropped ("2e+" gives 2), an out-of-range "1e999"
// gives 0, and text with no number gives 0.
TEST(FieldValue, ReadsTheLeadingNumber) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"", 0},           {"abc", 0}, {"12abc", 12},  {"12.5", 12.5}, {".5", 0.5}, {"5.", 5},
        {"-3.25x", -3.25}, {"  7", 7}, {"+4", 4},      {".", 0},       {"-", 0},    {"1e3", 1000},
        {"2e", 2},         {"2e+", 2}, {"1.2.3", 1.2}, {"1e999", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fieldValue(c.text), c.value) << '"' << c.text << '"';
}

// 1.005 and 2.675 are stored just below their decimal halves yet round up, so rounding does not
// act on the raw binary value. -0.001 shows "0.00" with no minus sign, and trailing zeros are
// trimmed only down to minDec (6.5 with 0..3 gives "6.5").
TEST(FormatNumber, RoundsHalvesAwayFromZeroAfterFifteenDigits) {
    const struct {
        double value;
        int minDec, maxDec;
        const char* text;
    } cases[] = {
        {1.005, 2, 2, "1.01"},      {0.125, 2, 2, "0.13"},
        {-0.125, 2, 2, "-0.13"},    {2.675, 2, 2, "2.68"},
        {1199.1, 2, 2, "1199.10"},  {0, 2, 2, "0.00"},
        {-0.001, 2, 2, "0.00"},     {9.995, 2, 2, "10.00"},
        {999.999, 2, 2, "1000.00"}, {1e20, 2, 2, "100000000000000000000.00"},
        {1e-20, 2, 2, "0.00"},      {6.0, 0, 3, "6"},
        {6.5, 0, 3, "6.5"},         {5.92634, 0, 3, "5.926"},
        {6.0049999, 0, 3, "6.005"}, {0.0005, 0, 3, "0.001"},
        {0.5, 0, 0, "1"},           {2.5, 0, 0, "3"},
        {-2.5, 0, 0, "-3"},         {1234567.891, 0, 0, "1234568"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatNumber(c.value, c.minDec, c.maxDec), c.text) << c.value;
}

// Zero, NaN and both infinities all give an empty text, not "0.00".
TEST(formatMoney, EmptyForZeroAndNonFinite) {
    EXPECT_EQ(formatMoney(0), "");
    EXPECT_EQ(formatMoney(std::nan("")), "");
    EXPECT_EQ(formatMoney(std::numeric_limits<double>::infinity()), "");
    EXPECT_EQ(formatMoney(12.5), "12.50");
    EXPECT_EQ(formatMoney(-40), "-40.00");
}

} // namespace

namespace {

// The "x" prefix checks that appendFormat00 appends to the string's existing text rather than
// replacing it.
TEST(FormatNumber, FastTwoDecimalTextsMatchTheGeneralPattern) {
    std::vector<double> values = {0,
                                  -0.0,
                                  0.004,
                                  -0.004,
                                  0.005,
                                  -0.005,
                                  0.125,
                                  1.005,
                                  2.675,
                                  199.1,
                                  199800.905,
                                  1e-300,
                                  -1e-7,
                                  0.995,
                                  9.995,
                                  -9.995,
                                  99999.995,
                                  1e15 + 0.5,
                                  1.5e16,
                                  1e22,
                                  -1e22,
                                  1.7e308,
                                  5e-324,
                                  123456789.125,
                                  0.0049999999999999,
                                  12.3449999999999,
                                  HUGE_VAL,
                                  -HUGE_VAL,
                                  NAN};
    // A sweep of amounts around every magnitude a schedule meets.
    double v = 0.000123;
    for (int k = 0; k < 20000; ++k) {
        values.push_back(v);
        values.push_back(-v);
        // Multiplying by 1.0017 over 20000 steps grows v from about 1e-4 across many orders of
        // magnitude, with irregular fractions along the way.
        v = v * 1.0017 + 0.0031;
    }
    // Values 0.005 through 19.995 sit on or near a half cent, where the rounding direction decides
    // the text.
    for (int cents = 0; cents < 2000; ++cents) // halves of a cent
        values.push_back(cents / 100.0 + 0.005);
    // Either side of each power of ten and of half a cent.
    for (double edge : {0.001, 0.005, 0.01, 0.1, 1.0, 10.0, 1e5, 1e12, 1e13, 1e14}) {
        double below = edge, above = edge;
        // Four nextafter steps each way give the nearest doubles on both sides of each edge, in
        // both signs.
        for (int k = 0; k < 4; ++k) {
            below = std::nextafter(below, 0.0);
            above = std::nextafter(above, HUGE_VAL);
            values.insert(values.end(), {below, above, -below, -above});
        }
    }
    // Amounts of every size with cent-like fractions, from a fixed generator.
    std::mt19937_64 gen(20101407);
    std::uniform_real_distribution<double> exponent(-4, 15);
    for (int k = 0; k < 50000; ++k) {
        // The exponent is uniform in [-4, 15), so x runs from 1e-4 to just under 1e15, and its
        // rounded copy has at most three decimals.
        const double x = std::pow(10.0, exponent(gen));
        values.push_back(x);
        values.push_back(std::round(x * 1000) / 1000);
    }
    for (double x : values) {
        std::string out = "x";
        rova::calc::appendFormat00(out, x);
        // ASSERT stops at the first mismatch, so a failure reports one value instead of thousands.
        ASSERT_EQ(out, "x" + rova::calc::formatNumber(x, 2, 2)) << x;
    }
}

} // namespace
