#include "calc/format.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

using rova::calc::fieldValue;
using rova::calc::FormatMoney;
using rova::calc::formatNumber;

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

TEST(FormatMoney, EmptyForZeroAndNonFinite) {
    EXPECT_EQ(FormatMoney(0), "");
    EXPECT_EQ(FormatMoney(std::nan("")), "");
    EXPECT_EQ(FormatMoney(std::numeric_limits<double>::infinity()), "");
    EXPECT_EQ(FormatMoney(12.5), "12.50");
    EXPECT_EQ(FormatMoney(-40), "-40.00");
}

} // namespace
