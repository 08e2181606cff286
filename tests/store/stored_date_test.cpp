/*
 * Checks readStoredDate against a table of texts. Month, day and a four-digit year joined by one
 * separator (slash, dash or dot, the same both times) read as a date, with the month first and one
 * or two digits each. Impossible days, two-digit years, trailing blanks and year-first order read
 * as no date.
 */
#include "store/loan_record.h"

#include <gtest/gtest.h>

namespace rova::store {
namespace {

using namespace std::chrono;

TEST(StoredDate, ReadsTheFormsOtherDateSettingsWrite) {
    const struct {
        const char* text;
        std::optional<year_month_day> date;
    } cases[] = {
        {"07/01/2025", 2025y / July / 1},
        {"7/1/2025", 2025y / July / 1},
        {"07-01-2025", 2025y / July / 1},
        {"07.01.2025", 2025y / July / 1},
        {"12/31/1999", 1999y / December / 31},
        {"2/29/2024", 2024y / February / 29},
        {"", std::nullopt},
        {"soon", std::nullopt},
        {"2/29/2025", std::nullopt}, // no such day
        {"13/01/2025", std::nullopt},
        {"07/01-2025", std::nullopt}, // two separators
        {"07/01/25", std::nullopt},   // a year of two digits says no century
        {"007/01/2025", std::nullopt},
        {"07/01/2025 ", std::nullopt},
        {"2025-07-01", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readStoredDate(c.text), c.date) << '"' << c.text << '"';
}

} // namespace
} // namespace rova::store
