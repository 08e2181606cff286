// The main window's fields as the engine sees them, and the stored forms of a record's unit fields:
// reading the loan fields out of the form into LoanFields and writing changed texts back, and the
// small conversions between what a record stores and what the fields show.
#pragma once

#include "calc/loan_terms.h"

#include <QString>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Ui {
class Main;
}

namespace rova::app {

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

// The additional inputs the window keeps for the shown record without showing them: taxes, insurance
// and PMI, each with its type ("%" for a percentage, "" or "$" for an amount), points, and closing
// costs with their type ("%" or nothing).
struct AdditionalInputs {
    QString tax, taxType, insurance, insuranceType, pmi, pmiType, points, closing, closingType;
};
// Sets one additional input, running the window's change handling when the value changes.
using AdditionalSetter = std::function<void(QString AdditionalInputs::*field, const QString& value)>;

// The loan fields, list selections, start date and interest-only box of the form, and the additional
// inputs, as engine text.
calc::LoanFields readLoanFields(const Ui::Main& ui, const AdditionalInputs& additional);
// Writes back every loan text that differs from what the window holds, the loan amount last; each
// change runs the field's own change handling.
void writeLoanFields(const calc::LoanFields& fields, Ui::Main& ui, const AdditionalSetter& setAdditional);

} // namespace rova::app
