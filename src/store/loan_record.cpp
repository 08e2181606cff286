/*
 * Moves a LoanRecord in and out of the loan table's current record through kBindings, which pairs
 * each stored field name with its member. Reading, the length check and writing all walk these
 * bindings in the same order. Writing reads the current record first, so that findTooLongValue can
 * let through values the file already held, and only then sets any field. Stored status texts and
 * start dates are parsed here too.
 */
#include "loan_record.h"

#include <array>

namespace rova::store {

namespace {

// Gives the value of one hexadecimal digit of either case, or -1 for any other character; fromText
// treats -1 as the end of the flags.
int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// REC_ID and STATUS are not listed because they are read and written by position, 0 and 1. Only
// the entries marked true are skipped when withSpare is false.
constexpr std::array<LoanFieldBinding, 23> kBindings = {{
    {"Key", &LoanRecord::key, false},
    {"Name", &LoanRecord::name, false},
    {"Price", &LoanRecord::price, false},
    {"Down", &LoanRecord::down, false},
    {"DownType", &LoanRecord::downType, false},
    {"Prin", &LoanRecord::prin, false},
    {"APR", &LoanRecord::apr, false},
    {"Length", &LoanRecord::length, false},
    {"LengthType", &LoanRecord::lengthType, false},
    {"Pmt", &LoanRecord::pmt, false},
    {"PmtType", &LoanRecord::pmtType, false},
    {"Balloon", &LoanRecord::balloon, false},
    {"Date", &LoanRecord::date, false},
    {"Closing", &LoanRecord::closing, false},
    {"ClosingType", &LoanRecord::closingType, false},
    {"Tax", &LoanRecord::tax, false},
    {"Ins", &LoanRecord::ins, false},
    {"Note", &LoanRecord::note, false},
    {"Points", &LoanRecord::points, false},
    {"USCAN", &LoanRecord::uscan, false},
    {"PMI", &LoanRecord::pmi, false},
    {"Other2", &LoanRecord::other2, true},
    {"Other3", &LoanRecord::other3, true},
}};

std::string tooLongText(std::string_view field, std::size_t width, std::size_t size) {
    return "The " + std::string(field) + " holds at most " + std::to_string(width) +
           " characters; this one has " + std::to_string(size) + ".";
}

} // namespace

// Flags come only from "0x" or "0X" followed by one to four digits, so the size must be 3 to 6.
// "0x0004" gives Changed, while "0x00040" or "0x00g4" gives no flag but keeps its text, so it is
// written back unchanged.
RecordStatus RecordStatus::fromText(std::string_view text) {
    std::uint16_t flags = 0;
    const bool prefixed =
        text.size() > 2 && text.size() <= 6 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    if (prefixed) {
        for (const char c : text.substr(2)) {
            const int digit = hexDigit(c);
            if (digit < 0) {
                flags = 0;
                break;
            }
            flags = static_cast<std::uint16_t>(flags << 4 | digit);
        }
    }
    return RecordStatus(std::string(text), flags);
}

// The choice is made by flag, not by text: "0x000C" holds Created and stays as it is, while
// "0x0000" or an unreadable status becomes the changed status.
RecordStatus RecordStatus::afterEdit() const {
    return has(Created) || has(Deleted) ? *this : changed();
}

std::span<const LoanFieldBinding> loanFieldBindings() {
    return kBindings;
}

std::optional<std::chrono::year_month_day> readStoredDate(std::string_view text) {
    // The digits of one part, at least one and at most `most`, and where they end.
    auto number = [&](std::size_t& at, std::size_t most) -> std::optional<unsigned> {
        unsigned value = 0;
        std::size_t digits = 0;
        // Stopping at `most` digits makes "123/4/2024" fail: the month takes "12", and "3" is then
        // no separator.
        while (at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < most) {
            value = value * 10 + static_cast<unsigned>(text[at++] - '0');
            ++digits;
        }
        if (digits == 0)
            return std::nullopt;
        return value;
    };
    std::size_t at = 0;
    const auto month = number(at, 2);
    if (!month || at >= text.size())
        return std::nullopt;
    const char separator = text[at++];
    if (separator != '/' && separator != '-' && separator != '.')
        return std::nullopt;
    const auto day = number(at, 2);
    if (!day || at >= text.size() || text[at++] != separator)
        return std::nullopt;
    const std::size_t yearStart = at;
    const auto year = number(at, 4);
    // The year must be exactly four digits and must end the text, so "1/5/24" and "1/5/2024 " give
    // nothing.
    if (!year || at - yearStart != 4 || at != text.size())
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year{static_cast<int>(*year)},
                                           std::chrono::month{*month}, std::chrono::day{*day}};
    // ok() turns down dates that do not exist, such as 2/30/2024, and a month or day of 0.
    if (!date.ok())
        return std::nullopt;
    return date;
}

LoanRecord readLoanRecord(const CdbTable& loans) {
    LoanRecord record;
    // With no current record the default LoanRecord comes back: the new REC_ID, the created status
    // and every field empty.
    if (loans.eof())
        return record;
    record.recId = loans.value(0);
    record.status = RecordStatus::fromText(loans.value(1));
    for (const LoanFieldBinding& b : kBindings)
        record.*b.member = loans.value(std::string_view(b.name));
    return record;
}

std::optional<std::string> findTooLongValue(const CdbTable& loans, const LoanRecord& record, bool withSpare,
                                            const LoanRecord* stored) {
    const auto& fields = loans.fields();
    auto check = [&](std::size_t field, const std::string& value,
                     const std::string* storedValue) -> std::optional<std::string> {
        // A value over its width passes only when a stored value is given and equals it, so text
        // the file already held is never refused.
        if (value.size() > fields[field].maxLength && !(storedValue && *storedValue == value))
            return tooLongText(fields[field].name, fields[field].maxLength, value.size());
        return std::nullopt;
    };
    if (auto tooLong = check(0, record.recId, stored ? &stored->recId : nullptr))
        return tooLong;
    // STATUS is checked with no stored value, so even an unchanged status text is held to its
    // width.
    if (auto tooLong = check(1, record.status.text(), nullptr))
        return tooLong;
    for (const LoanFieldBinding& b : kBindings) {
        if (b.spare && !withSpare)
            continue;
        // Fields the table does not have are neither checked here nor written by writeLoanRecord.
        if (const auto field = loans.fieldIndex(b.name))
            if (auto tooLong = check(*field, record.*b.member, stored ? &(stored->*b.member) : nullptr))
                return tooLong;
    }
    return std::nullopt;
}

Status writeLoanRecord(CdbTable& loans, const LoanRecord& record, bool withSpare) {
    if (loans.eof())
        return Failed{"There is no current record."};
    // The record as the table holds it now is passed as stored, so long values already in the file
    // do not stop the write.
    const LoanRecord current = readLoanRecord(loans);
    if (auto tooLong = findTooLongValue(loans, record, withSpare, &current))
        return Failed{std::move(*tooLong)};
    Status written = loans.setValue(0, record.recId);
    if (written)
        written = loans.setValue(1, record.status.text());
    for (const LoanFieldBinding& b : kBindings) {
        // Writing stops at the first setValue that fails, and that status is returned.
        if (!written)
            break;
        if (b.spare && !withSpare)
            continue;
        if (const auto field = loans.fieldIndex(b.name))
            written = loans.setValue(*field, record.*b.member);
    }
    return written;
}

} // namespace rova::store
