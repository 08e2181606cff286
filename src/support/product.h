// The product's fixed facts in one place: its names and version, where its settings and logs live, and
// how the maker can be reached.
#pragma once

namespace rova::support {

inline constexpr const char* kProductName = "Tallyrate"; // key of the settings stores
inline constexpr const char* kApplicationName = "Tallyrate Rova";
#ifndef TALLYRATE_VERSION
#error "The build defines TALLYRATE_VERSION from the project's version."
#endif
inline constexpr const char* kVersion = TALLYRATE_VERSION;

// The maker's web site (no trailing slash: the product pages follow it) and the support address.
inline constexpr const char* kWebSiteAddress = "https://www.corvane.com";
inline constexpr const char* kSupportEmail = "support@corvane.com";
inline constexpr const char* kProductPage = "https://www.corvane.com/tallyrate/";
inline constexpr const char* kDownloadPage = "https://www.corvane.com/tallyrate/download.html";

// Key of the user's and the machine's settings stores.
inline constexpr const char* kSettingsKey = "Software\\Corvane\\Tallyrate";

// Files in the data folder.
inline constexpr const char* kIniFileName = "tallyrateplus.ini";
inline constexpr const char* kErrorLogName = "errorlog.txt";
inline constexpr const char* kSetupLogName = "setuplog.txt";

} // namespace rova::support
