/*
 * Reads and writes the one-line text form of extra principal and gives the extra due with a given
 * payment. parseExtras splits the text at blanks and tabs, sends each part holding a colon to
 * addLumpOption and every other part to addRecurringOption; both check amounts with readAmount and
 * payment numbers with readPaymentNumber before changing the ExtraPayments they are given.
 * extrasText writes the same form back, so its output parses again to equal extras. Each refusal
 * quotes the part it could not read.
 */
#include "extra_payments.h"

#include "calc/amort_schedule.h"
#include "calc/format.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace rova::calc {

namespace {

// The largest amount accepted: beyond it cents are no longer exact in a double.
constexpr double kMaxAmount = 1e12;

// A plain decimal amount: digits with an optional decimal point ("200", "99.5", ".75"), rounded to
// cents. No sign, exponent, grouping or blanks.
std::optional<double> readAmount(std::string_view text) {
    std::size_t digits = 0, points = 0;
    for (const char c : text) {
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.')
            ++points;
        else
            return std::nullopt;
    }
    // A lone "." has no digit and "1.2.3" has two points, so both are refused here before any
    // conversion.
    if (digits == 0 || points > 1 || text.size() > 20)
        return std::nullopt;
    const std::string number(text);
    // Only digits and at most one point are left, so strtod reads the whole text.
    const double value = std::strtod(number.c_str(), nullptr);
    if (!std::isfinite(value) || value > kMaxAmount)
        return std::nullopt;
    // Rounds to cents: "99.456" gives 9945.6, rounded to 9946, so 99.46.
    return std::round(value * 100) / 100;
}

// A payment number from 1 to the most rows a schedule has.
std::optional<int> readPaymentNumber(std::string_view text) {
    int value = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars accepts a leading minus sign, so that case is refused separately; the whole text
    // must be used, so "12x" fails.
    if (res.ec != std::errc() || res.ptr != text.data() + text.size() || text.empty() || text[0] == '-' ||
        value < 1 || value > kMaxAmortRows)
        return std::nullopt;
    return value;
}

std::string paymentRange() {
    return "from 1 to " + std::to_string(kMaxAmortRows);
}

std::string amountText(double amount) {
    return formatNumber(amount, 0, 2);
}

} // namespace

bool ExtraPayments::empty() const {
    if (recurring > 0)
        return false;
    for (const LumpSum& lump : lumps)
        if (lump.amount > 0)
            return false;
    return true;
}

double ExtraPayments::extraFor(int payment) const {
    // Recurring 200 from 13 with lumps 5:1000 and 13:500 gives 1000 for payment 5, 700 for 13, and
    // 200 for 14.
    double extra = payment >= recurringFrom ? recurring : 0;
    for (const LumpSum& lump : lumps)
        if (lump.payment == payment)
            extra += lump.amount;
    return extra;
}

std::string extrasText(const ExtraPayments& extras) {
    std::string text;
    if (extras.recurring > 0) {
        text = amountText(extras.recurring);
        // Reading back without "@" starts at payment 1, so the text round-trips.
        if (extras.recurringFrom != 1)
            text += "@" + std::to_string(extras.recurringFrom);
    }
    for (const LumpSum& lump : extras.lumps) {
        // Lump sums of 0 or less are not written, so they disappear after a round trip.
        if (!(lump.amount > 0))
            continue;
        if (!text.empty())
            text += ' ';
        text += std::to_string(lump.payment) + ":" + amountText(lump.amount);
    }
    return text;
}

Result<void, std::string> addRecurringOption(ExtraPayments& extras, std::string_view value) {
    const std::string quoted = "'" + std::string(value) + "'";
    // Only a recurring amount above 0 blocks another; a part "0" leaves room for a later one.
    if (extras.recurring > 0)
        return Failed{quoted + ": only one recurring extra amount can be given"};
    const std::size_t at = value.find('@');
    // With no '@', substr(0, npos) is the whole value.
    const auto amount = readAmount(value.substr(0, at));
    if (!amount)
        return Failed{quoted + " is not an amount with an optional first payment, such as 200 or 200@13"};
    int from = 1;
    if (at != std::string_view::npos) {
        const auto number = readPaymentNumber(value.substr(at + 1));
        // "200@" leaves an empty payment number, which is refused here.
        if (!number)
            return Failed{quoted + ": the first payment must be a payment number " + paymentRange()};
        from = *number;
    }
    extras.recurring = *amount;
    extras.recurringFrom = from;
    return {};
}

Result<void, std::string> addLumpOption(ExtraPayments& extras, std::string_view value) {
    const std::string quoted = "'" + std::string(value) + "'";
    const std::size_t colon = value.find(':');
    if (colon == std::string_view::npos)
        return Failed{quoted + " is not a payment number and an amount, such as 12:1000"};
    const auto number = readPaymentNumber(value.substr(0, colon));
    if (!number)
        return Failed{quoted + ": the payment number must be " + paymentRange()};
    const auto amount = readAmount(value.substr(colon + 1));
    if (!amount)
        return Failed{quoted + ": '" + std::string(value.substr(colon + 1)) + "' is not an amount"};
    // Duplicate payment numbers are kept as separate entries; extraFor adds them up.
    extras.lumps.push_back({*number, *amount});
    return {};
}

Result<ExtraPayments, std::string> parseExtras(std::string_view text) {
    ExtraPayments extras;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] == ' ' || text[pos] == '\t') {
            ++pos;
            continue;
        }
        std::size_t end = text.find_first_of(" \t", pos);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view part = text.substr(pos, end - pos);
        // The first part that fails stops the parse, and extras read so far are dropped.
        const Result<void, std::string> added = part.find(':') != std::string_view::npos
                                                    ? addLumpOption(extras, part)
                                                    : addRecurringOption(extras, part);
        if (!added)
            return Failed{added.error()};
        pos = end;
    }
    return extras;
}

} // namespace rova::calc
