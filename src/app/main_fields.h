// The stored forms of a record's unit fields and the small conversions between what a record stores
// and what the loan form shows, and the additional inputs the window keeps beside the form.
#pragma once

#include "calc/loan_terms.h"
#include "exchange/record_fields.h"

#include <QString>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace rova::app {

// The stored forms of the unit fields and typed amounts, shared with the engine.
using exchange::closingTypeShown;
using exchange::entryInParentheses;
using exchange::inParentheses;
using exchange::joinTypedAmount;
using exchange::splitTypedAmount;
using exchange::TypedAmount;

// The additional inputs the window keeps for the shown record without showing them: taxes, insurance
// and PMI, each with its type ("%" for a percentage, "" or "$" for an amount), points, and closing
// costs with their type ("%" or nothing).
struct AdditionalInputs {
    QString tax, taxType, insurance, insuranceType, pmi, pmiType, points, closing, closingType;
};
// Sets one additional input, running the window's change handling when the value changes.
using AdditionalSetter = std::function<void(QString AdditionalInputs::*field, const QString& value)>;

} // namespace rova::app
