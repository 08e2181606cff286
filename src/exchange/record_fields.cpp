#include "record_fields.h"

#include "calc/format.h"
#include "calc/units.h"
#include "store/loan_table.h"
#include "store/prefs_table.h"

#include <algorithm>
#include <span>
#include <string_view>

namespace rova::exchange {

namespace {

// The list entry e for which "(" + e + ")" equals stored, or fallback.
std::string entryInParentheses(std::string_view stored, std::span<const std::string_view> entries,
                               std::string_view fallback) {
    if (stored.size() >= 2 && stored.front() == '(' && stored.back() == ')') {
        const std::string_view inner = stored.substr(1, stored.size() - 2);
        if (std::find(entries.begin(), entries.end(), inner) != entries.end())
            return std::string(inner);
    }
    return std::string(fallback);
}

// Tax, Ins and PMI keep their type in front of the amount: "%" + amount for a percentage.
void splitTyped(std::string_view stored, std::string& type, std::string& amount) {
    if (!stored.empty() && stored.front() == '%') {
        type = "%";
        amount = stored.substr(1);
    } else {
        type.clear();
        amount = stored;
    }
}

} // namespace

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
    f.downType = entryInParentheses(r.downType, AmountType::items, AmountType::Dollars);
    f.lengthUnit = entryInParentheses(r.lengthType, LengthUnit::items, LengthUnit::Years);
    f.paymentFrequency = entryInParentheses(r.pmtType, PaymentFrequency::items, PaymentFrequency::Monthly);
    f.rateConvention = std::find(RateConvention::items.begin(), RateConvention::items.end(), r.uscan) !=
                               RateConvention::items.end()
                           ? r.uscan
                           : std::string(RateConvention::US);
    splitTyped(r.tax, f.taxType, f.tax);
    splitTyped(r.ins, f.insuranceType, f.insurance);
    splitTyped(r.pmi, f.pmiType, f.pmi);
    f.points = r.points;
    f.closing = r.closing;
    f.closingType = r.closingType == "(%)" ? "%" : "";
    f.startDate = store::readStoredDate(r.date);
    f.interestOnly = fieldValue(r.length) == 0;
    return f;
}

calc::EscrowMonths escrowMonths(store::CdbTable& prefs) {
    const auto months = [&prefs](std::string_view key) {
        const std::optional<std::string> value = store::getPref(prefs, key);
        return value ? calc::fieldValue(*value) : 0.0;
    };
    return {months("escrow_tax"), months("escrow_ins"), months("escrow_pmi")};
}

Result<std::vector<calc::ComparedLoan>, std::string> savedLoans(store::CdbTable& loans,
                                                                std::span<const std::string> keys) {
    const std::string shownKey = loans.eof() ? std::string() : loans.value(store::kKeyField);
    const auto restore = [&] {
        loans.moveFirst();
        if (!shownKey.empty())
            (void)loans.findValue(store::kKeyField, shownKey);
    };
    std::vector<calc::ComparedLoan> found;
    found.reserve(keys.size());
    for (const std::string& key : keys) {
        loans.moveFirst();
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
