/*
 * Maps an install type to its description and to whether it names a handheld, comparing exactly
 * against the constants so that any other text counts as the PC alone.
 */
#include "install_types.h"

namespace rova::handheld {

std::string installTypeDescription(std::string_view installType) {
    if (installType == kPalm)
        return "Windows PC and Palm OS handheld";
    if (installType == kWinMobile)
        return "Windows PC and Windows Mobile handheld";
    if (installType == kBlackBerry)
        return "Windows PC and Blackberry handheld";
    // Covers "Win", the empty text and any misspelling or difference in case.
    return "Windows PC Only";
}

bool isHandheldType(std::string_view installType) {
    return installType == kPalm || installType == kWinMobile || installType == kBlackBerry;
}

} // namespace rova::handheld
