// The install types: which handheld, if any, this PC serves, as the settings stores record it.
#pragma once

#include <string>
#include <string_view>

namespace rova::handheld {

inline constexpr const char* kPalm = "Palm";       // Windows PC and a Palm OS handheld
inline constexpr const char* kWinMobile = "WM";    // Windows PC and a Windows Mobile handheld
inline constexpr const char* kBlackBerry = "BB";   // Windows PC and a BlackBerry handheld
inline constexpr const char* kWindowsOnly = "Win"; // the PC program alone; any other text means the same

// "Windows PC and Palm OS handheld", "Windows PC and Windows Mobile handheld", "Windows PC and
// Blackberry handheld", or "Windows PC Only" for any other text.
std::string installTypeDescription(std::string_view installType);

// True for "Palm", "WM" and "BB".
bool isHandheldType(std::string_view installType);

} // namespace rova::handheld
