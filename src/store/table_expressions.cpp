/*
 * Parses the table's small expressions by hand on string views: number texts, conditions and sort
 * orders. trimBlanks strips spaces and tabs around each part. parseNumber and parseCondition give
 * nullopt for any text they refuse, while parseSortOrder keeps every item and marks an unknown
 * direction.
 */
#include "table_expressions.h"

#include "case_fold.h"

#include <cfloat>
#include <charconv>
#include <cmath>

namespace rova::store {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::optional<float> parseNumber(std::string_view text) {
    text = trimBlanks(text);
    if (text.empty())
        return std::nullopt;
    // std::from_chars accepts a minus but no plus, so a leading plus is dropped first. For
    // example, " +1.5 " becomes "1.5".
    if (text.front() == '+')
        text.remove_prefix(1);
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '-')
        digits.remove_prefix(1);
    // Only plain decimal numbers: no "inf", "nan" or hexadecimal forms.
    if (digits.empty() || !((digits.front() >= '0' && digits.front() <= '9') || digits.front() == '.'))
        return std::nullopt;
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be consumed, so "1.5x" is refused, and a value beyond float range is
    // refused rather than becoming infinity.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v) || std::fabs(v) > FLT_MAX)
        return std::nullopt;
    return static_cast<float>(v);
}

std::optional<ParsedCondition> parseCondition(std::string_view text) {
    text = trimBlanks(text);
    std::size_t i = 0;
    // The field name ends at the first blank, '=' or '<', so "Name='x'" needs no spaces.
    while (i < text.size() && !isBlank(text[i]) && text[i] != '=' && text[i] != '<')
        ++i;
    ParsedCondition c;
    c.field = text.substr(0, i);
    if (c.field.empty())
        return std::nullopt;
    std::string_view rest = trimBlanks(text.substr(i));
    if (rest.starts_with("<>")) {
        c.op = "<>";
        rest.remove_prefix(2);
    } else if (rest.starts_with("=")) {
        c.op = "=";
        rest.remove_prefix(1);
    } else if (rest.size() > 4 && equalsNoCase(rest.substr(0, 4), "like") && isBlank(rest[4])) {
        c.op = "like";
        rest.remove_prefix(4);
    } else {
        return std::nullopt;
    }
    rest = trimBlanks(rest);
    if (rest.size() < 2 || rest.front() != '\'' || rest.back() != '\'')
        return std::nullopt;
    rest = rest.substr(1, rest.size() - 2);
    // A quote inside the value is written twice.
    for (std::size_t k = 0; k < rest.size(); ++k) {
        if (rest[k] == '\'') {
            if (k + 1 >= rest.size() || rest[k + 1] != '\'')
                return std::nullopt;
            ++k;
        }
        c.value.push_back(rest[k]);
    }
    return c;
}

std::vector<ParsedSortKey> parseSortOrder(std::string_view order) {
    std::vector<ParsedSortKey> keys;
    std::string_view rest = order;
    // Each pass takes the text up to the next comma. Trailing blank text ends the loop, but an
    // empty item between commas, as in "a,,b", is kept with an empty field.
    while (!trimBlanks(rest).empty()) {
        const std::size_t comma = rest.find(',');
        const std::string_view item = trimBlanks(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
        std::size_t blank = 0;
        while (blank < item.size() && !isBlank(item[blank]))
            ++blank;
        ParsedSortKey key{item.substr(0, blank)};
        // The direction is whatever follows the first blank: "Name DESC" is descending, "Name"
        // ascending, and "Name up" unreadable.
        const std::string_view direction = trimBlanks(item.substr(blank));
        if (equalsNoCase(direction, "DESC"))
            key.descending = true;
        else if (!direction.empty() && !equalsNoCase(direction, "ASC"))
            key.readable = false;
        keys.push_back(key);
    }
    return keys;
}

} // namespace rova::store
