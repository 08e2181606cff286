/*
 * Keeps the main window's rectangle in the INI file as twips and reads it back as pixels. Saving
 * multiplies each value by 15. Restoring parses each stored decimal, divides it by 15 and rounds
 * it, and returns a rectangle only when all four fields pass.
 */
#include "window_position.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace rova::platform {

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// A stored twips value as whole pixels.
std::optional<support::Failure> toPixels(std::string_view text, int& pixels) {
    text = trim(text);
    // from_chars rejects a leading '+', so either sign is stripped here and put back below; a
    // doubled sign such as "--5" is refused.
    const bool negative = text.starts_with('-');
    if (text.starts_with('+') || negative)
        text.remove_prefix(1);
    double twips = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), twips, std::chars_format::fixed);
    // Empty text, a lone sign, trailing characters such as "12px", or NaN give Type mismatch.
    if (text.empty() || error == std::errc::invalid_argument || end != text.data() + text.size() ||
        text.front() == '-' || std::isnan(twips))
        return support::failureFrom(support::kTypeMismatch);
    if (error == std::errc::result_out_of_range || std::isinf(twips) ||
        twips > std::numeric_limits<std::int32_t>::max())
        return support::failureFrom(support::kOverflow);
    // Example: "1507" is 100.47 pixels, rounded to 100; "-22" is -1.47, rounded to -1.
    pixels = static_cast<int>(std::lround((negative ? -twips : twips) / kTwipsPerPixel));
    return std::nullopt;
}

} // namespace

void saveWindowPosition(support::IniFile& ini, const WindowRect& rect, bool minimized) {
    if (minimized)
        return;
    // Widened before multiplying so that large pixel values cannot overflow int.
    ini.writeIni(support::ini::kLeft, std::to_string(static_cast<long long>(rect.left) * kTwipsPerPixel));
    ini.writeIni(support::ini::kTop, std::to_string(static_cast<long long>(rect.top) * kTwipsPerPixel));
    ini.writeIni(support::ini::kWidth, std::to_string(static_cast<long long>(rect.width) * kTwipsPerPixel));
    ini.writeIni(support::ini::kHeight, std::to_string(static_cast<long long>(rect.height) * kTwipsPerPixel));
}

RestoredPosition restoreWindowPosition(const support::IniFile& ini) {
    const std::string left = ini.readIni(support::ini::kLeft);
    if (left.empty())
        return {};
    const std::string top = ini.readIni(support::ini::kTop);
    const std::string width = ini.readIni(support::ini::kWidth);
    const std::string height = ini.readIni(support::ini::kHeight);
    WindowRect rect;
    // The first field that fails ends the read with its failure and no rectangle.
    for (const auto& [text, pixels] : {std::pair<const std::string&, int&>{left, rect.left},
                                       {top, rect.top},
                                       {width, rect.width},
                                       {height, rect.height}})
        if (auto failure = toPixels(text, pixels))
            return {std::nullopt, failure};
    // Left and top may be negative; width and height may not.
    if (rect.width < 0 || rect.height < 0)
        return {std::nullopt, support::failureFrom(support::kInvalidPropertyValue)};
    return {rect, std::nullopt};
}

} // namespace rova::platform
