// The small expressions a table reads: the filter and search conditions ("FIELD <> 'value'",
// "FIELD = 'value'", "FIELD like 'value'"), the sort order ("Key ASC, Name DESC") and the text of a
// number field.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rova::store {

// A number field's text as a number: optional blanks around a decimal number (sign, digits, point,
// exponent) that fits single precision. Anything else, the empty text included, is not a number.
std::optional<float> parseNumber(std::string_view text);

// The text without blanks and tabs at either end.
std::string_view trimBlanks(std::string_view text);

// A condition as the filter and the search read it: a field name, an operator and the quoted value
// with its doubled quotes made single.
struct ParsedCondition {
    std::string_view field;
    std::string op; // "=", "<>" or "like"
    std::string value;
};
std::optional<ParsedCondition> parseCondition(std::string_view text);

// The items of a sort order, each a field name with its direction. The empty text is the empty order.
struct ParsedSortKey {
    std::string_view field;
    bool descending = false;
    bool readable = true; // false when the direction is neither ASC nor DESC
};
std::vector<ParsedSortKey> parseSortOrder(std::string_view order);

} // namespace rova::store
