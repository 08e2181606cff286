// The main window's position and size kept in the INI file's "Form" section, in twips (15 twips per
// pixel at 96 dots per inch). The window itself stays with the caller: these work on its rectangle.
#pragma once

#include "support/failure.h"
#include "support/ini_file.h"

#include <optional>

namespace rova::platform {

inline constexpr int kTwipsPerPixel = 15;

// A window's frame in pixels.
struct WindowRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const WindowRect&, const WindowRect&) = default;
};

// Writes Left, Top, Width and Height in this order; a minimized window writes nothing. A maximized
// window passes its maximized rectangle.
void saveWindowPosition(support::IniFile& ini, const WindowRect& rect, bool minimized);

struct RestoredPosition {
    std::optional<WindowRect> rect;          // absent: the window keeps its own geometry
    std::optional<support::Failure> failure; // stored values that cannot be used; the caller reports it
};

// Reads the stored rectangle. Nothing is stored when Left is missing or empty; once Left is there, a
// missing or non-numeric value fails with 13 "Type mismatch", a value out of range with 6 "Overflow",
// a negative width or height with 380 "Invalid property value".
RestoredPosition restoreWindowPosition(const support::IniFile& ini);

} // namespace rova::platform
