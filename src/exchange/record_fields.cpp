/*
 * Turns stored loan records into the calculator's loan fields, reads the escrow months from the
 * preferences and fetches saved loans by key. Several list fields are stored in parentheses and
 * typed amounts may begin with "%"; the helpers here read those forms and recordFields falls back
 * to a default where a stored value is not recognised.
 */
#include "record_fields.h"

#include "calc/format.h"
#include "calc/units.h"
#include "store/loan_table.h"
#include "store/prefs_table.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <utility>

namespace rova::exchange {

std::optional<std::string_view> entryInParentheses(std::string_view stored,
                                                   std::span<const std::string_view> entries) {
    // Example: "(Years)" gives the Years entry when entries holds it; "Years" without parentheses,
    // "()" and "(Weeks)" when entries lacks it give nothing.
    if (stored.size() < 2 || stored.front() != '(' || stored.back() != ')')
        return std::nullopt;
    const std::string_view inner = stored.substr(1, stored.size() - 2);
    for (const std::string_view e : entries)
        if (e == inner)
            return e;
    return std::nullopt;
}

std::string inParentheses(std::string_view entry) {
    return "(" + std::string(entry) + ")";
}

std::optional<TypedAmount> splitTypedAmount(std::string_view stored) {
    if (stored.empty())
        return std::nullopt;
    // "%5" gives type "%" and amount "5"; "250" gives an empty type and "250".
    if (stored.front() == '%')
        return TypedAmount{"%", std::string(stored.substr(1))};
    return TypedAmount{"", std::string(stored)};
}

std::string joinTypedAmount(std::string_view type, std::string_view amount) {
    // Any type other than "%" is dropped, so only percentage amounts gain the leading "%".
    return type == "%" ? "%" + std::string(amount) : std::string(amount);
}

std::string closingTypeShown(std::string_view stored) {
    // Only the stored "(%)" shows as "%"; anything else, including the empty text, shows as no
    // type.
    return stored == "(%)" ? "%" : "";
}

calc::LoanFields recordFields(const store::LoanRecord& r) {
    using namespace calc;
    LoanFields f;
    f.price = r.price;
    f.down = r.down;
    f.loanAmount = r.prin;
    f.rate = r.apr;
    f.length = r.length;
    f.payment = r.pmt;
    f.balloon = r.balloon;
    // A stored value outside the list falls back to dollars, years and monthly payments.
    f.downType = entryInParentheses(r.downType, AmountType::items).value_or(AmountType::Dollars);
    f.lengthUnit = entryInParentheses(r.lengthType, LengthUnit::items).value_or(LengthUnit::Years);
    f.paymentFrequency =
        entryInParentheses(r.pmtType, PaymentFrequency::items).value_or(PaymentFrequency::Monthly);
    // A rate convention outside RateConvention::items falls back to US.
    f.rateConvention = std::find(RateConvention::items.begin(), RateConvention::items.end(), r.uscan) !=
                               RateConvention::items.end()
                           ? r.uscan
                           : std::string(RateConvention::US);
    // An empty stored value leaves the type and amount as the LoanFields defaults.
    const auto showTyped = [](std::string_view stored, std::string& type, std::string& amount) {
        if (auto split = splitTypedAmount(stored)) {
            type = std::move(split->type);
            amount = std::move(split->amount);
        }
    };
    showTyped(r.tax, f.taxType, f.tax);
    showTyped(r.ins, f.insuranceType, f.insurance);
    showTyped(r.pmi, f.pmiType, f.pmi);
    f.points = r.points;
    f.closing = r.closing;
    f.closingType = closingTypeShown(r.closingType);
    f.startDate = store::readStoredDate(r.date);
    // A length whose value is 0 marks the loan as interest-only.
    f.interestOnly = fieldValue(r.length) == 0;
    return f;
}

calc::EscrowMonths escrowMonths(store::CdbTable& prefs) {
    const auto months = [&prefs](std::string_view key) {
        const std::optional<std::string> value = store::getPref(prefs, key);
        // A missing preference counts as 0 months.
        return value ? calc::fieldValue(*value) : 0.0;
    };
    return {months("escrow_tax"), months("escrow_ins"), months("escrow_pmi")};
}

Result<std::vector<calc::ComparedLoan>, std::string> savedLoans(store::CdbTable& loans,
                                                                std::span<const std::string> keys) {
    // The key of the record the table is on, so the position can be put back; at the end of the
    // table it is empty.
    const std::string shownKey = loans.eof() ? std::string() : loans.value(store::kKeyField);
    const auto restore = [&] {
        loans.moveFirst();
        // With no key to find, the table is left on its first record; findValue's result is not
        // checked.
        if (!shownKey.empty())
            (void)loans.findValue(store::kKeyField, shownKey);
    };
    std::vector<calc::ComparedLoan> found;
    found.reserve(keys.size());
    for (const std::string& key : keys) {
        loans.moveFirst();
        // Each search starts from the first record; the first key not found ends the call with
        // that key, after the position is put back.
        if (!loans.findValue(store::kKeyField, key)) {
            restore();
            return Failed{key};
        }
        const store::LoanRecord record = store::readLoanRecord(loans);
        found.push_back({record.name, recordFields(record)});
    }
    restore();
    return found;
}

} // namespace rova::exchange
