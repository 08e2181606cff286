// A saved loan record as the main window shows it: the loan fields' texts and the unit lists'
// selections that showing the record leaves, for figures computed without the window (the comparison
// of saved scenarios, the command line).
#pragma once

#include "calc/additional_costs.h"
#include "calc/loan_comparison.h"
#include "calc/loan_terms.h"
#include "store/cdb_table.h"
#include "store/loan_record.h"
#include "support/result.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rova::exchange {

// The list entry e for which "(" + e + ")" equals stored, as DownType, LengthType and PmtType hold it.
std::optional<std::string_view> entryInParentheses(std::string_view stored,
                                                   std::span<const std::string_view> entries);
// "(" + entry + ")".
std::string inParentheses(std::string_view entry);

// Tax, Ins and PMI keep their type in front of the amount: "%" + amount for a percentage, the amount
// alone otherwise.
struct TypedAmount {
    std::string type; // "%" or ""
    std::string amount;
};
// The shown type and amount of a stored value; nothing for an empty value (the fields keep theirs).
std::optional<TypedAmount> splitTypedAmount(std::string_view stored);
std::string joinTypedAmount(std::string_view type, std::string_view amount);

// ClosingType is stored as "(%)" or "($)": the hidden type field shows "%" or nothing.
std::string closingTypeShown(std::string_view stored);

// The fields of a record shown on an empty form: a unit the record does not name keeps the form's
// default; tax, insurance and PMI are split into type and amount; a start date the window cannot show
// is no date; a length that reads 0 is an interest-only loan.
calc::LoanFields recordFields(const store::LoanRecord& record);

// The months of escrow the closing estimate collects (preferences escrow_tax, escrow_ins, escrow_pmi;
// 0 when missing).
calc::EscrowMonths escrowMonths(store::CdbTable& prefs);

// The saved records with these keys, in this order, as scenarios to compare (name and fields). The
// table's cursor is back on the record it was on. A key no visible record has is the failure, the key
// itself.
Result<std::vector<calc::ComparedLoan>, std::string> savedLoans(store::CdbTable& loans,
                                                                std::span<const std::string> keys);

} // namespace rova::exchange
