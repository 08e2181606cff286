#include "main_fields.h"

namespace rova::app {

std::optional<std::string_view> entryInParentheses(std::string_view stored,
                                                   std::span<const std::string_view> entries) {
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
    if (stored.front() == '%')
        return TypedAmount{"%", std::string(stored.substr(1))};
    return TypedAmount{"", std::string(stored)};
}

std::string joinTypedAmount(std::string_view type, std::string_view amount) {
    return type == "%" ? "%" + std::string(amount) : std::string(amount);
}

std::string closingTypeShown(std::string_view stored) {
    return stored == "(%)" ? "%" : "";
}

} // namespace rova::app
