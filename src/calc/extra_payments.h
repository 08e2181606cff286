// Extra principal paid beside the scheduled payments: an amount with every payment from a given
// payment on, and one-time lump sums; with their one-line text form, which is also the command line's
// syntax.
#pragma once

#include "support/result.h"

#include <string>
#include <string_view>
#include <vector>

namespace rova::calc {

// A one-time extra paid with payment number `payment` (1-based).
struct LumpSum {
    int payment = 0;
    double amount = 0;
    bool operator==(const LumpSum&) const = default;
};

// Extra principal: `recurring` with every payment from `recurringFrom` on, and one-time lump sums
// (several on the same payment add up).
struct ExtraPayments {
    double recurring = 0;
    int recurringFrom = 1;
    std::vector<LumpSum> lumps;

    bool empty() const; // no recurring amount and no lump sum above 0
    double extraFor(int payment) const;
    bool operator==(const ExtraPayments&) const = default;
};

// The extras as one line of text, the command line's own syntax separated by blanks:
// "200@13 5:1000 24:500" (recurring amount @ from-payment, the "@1" left out, then payment:amount per
// lump sum); "" when empty. Kept in the program's INI file under "Extra Payments", key = the record's
// key.
std::string extrasText(const ExtraPayments& extras);
// Reads that text back (also each command-line value on its own: "200", "200@13", "5:1000"); a refusal
// names the part it could not read. Amounts are currency, rounded to cents; payment numbers run from 1
// to the most payments a schedule has.
Result<ExtraPayments, std::string> parseExtras(std::string_view text);
// "AMOUNT[@FROM]": sets the recurring extra; refused when one was set already.
Result<void, std::string> addRecurringOption(ExtraPayments& extras, std::string_view value);
// "N:AMOUNT": adds a lump sum.
Result<void, std::string> addLumpOption(ExtraPayments& extras, std::string_view value);

} // namespace rova::calc
