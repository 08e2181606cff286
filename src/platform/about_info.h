// The facts the About window shows in its txtInfo field for support staff: program, version,
// platform, operating system, folders and the install values of the settings stores.
#pragma once

#include "platform/os_name.h"
#include "platform/settings_stores.h"
#include "support/environment.h"

#include <string>
#include <vector>

namespace rova::platform {

// "Platform: Windows PC and Palm OS" for "Palm", "... and Windows Mobile" for "WM", "... and Blackberry"
// for "BB", "Platform: Windows PC Only" for "Win", "Platform: Unknown" for any other install type.
std::string aboutPlatformLine(const std::string& installType);

// txtInfo's lines, in order (Windows-1252 text, without line ends):
// "Application: Tallyrate Rova", "Version: 5.0.1", the platform line, "OS: " + osName, "",
// "Data Path: " + the data folder (ending in a separator), "Program Path: " + the program folder (without a
// trailing separator), then the install values read from the settings stores under
// "Software\Corvane\Tallyrate" with the default "na": "HKLM\app_path: ", "HKLM\install_date: ",
// "HKLM\install_type: ", "HKCU\install_date: ", "HKCU\install_type: ". A store that exists without the value
// gives the empty text.
std::vector<std::string> aboutInfoLines(const Environment& env, const SettingsStores& stores,
                                        const std::string& osName = osName());

// The lines joined, each ended by CR LF: the text of txtInfo.
std::string aboutInfoText(const std::vector<std::string>& lines);

} // namespace rova::platform
