// The name of the running operating system, as the About window shows it. The naming is a pure
// function of the version the platform reports, so every row of the table can be checked anywhere.
#pragma once

#include <string>

namespace rova::platform {

// The platform families, numbered as Windows numbers them; every other system is Other.
enum class OsPlatform { Win32s = 0, Windows9x = 1, WindowsNT = 2, Other = 3 };

struct OsVersion {
    OsPlatform platform = OsPlatform::Other;
    int major = 0;
    int minor = 0;
    int build = 0;
    std::string productName; // the system's own name (e.g. "Debian GNU/Linux 12 (bookworm)"); may be empty
};

// The name of a system version:
// - Windows 9x: minor 0 "Windows 95", 10 "Windows 98", 90 "Windows Millennium", any other "Unknown 1".
// - Windows NT: major 3 "Windows NT 3.51", 4 "Windows NT 4.0", 5.0 "Windows 2000", other 5.x "Windows XP",
//   6.0 "Windows Vista", 6.1 "Windows 7", 6.2 "Windows 8", 6.3 "Windows 8.1", 6.4 and 10.0 "Windows 10"
//   (builds from 22000 on "Windows 11"); any later major is named by the product name, and "Unknown 2"
//   when there is none (as is any earlier major).
// - Any other system: its product name (the distribution's pretty name on Linux); "Failed" when the
//   platform told nothing (also Win32s).
std::string osNameOf(const OsVersion& version);

// The version of the running system: on Windows its NT version and build, elsewhere Other with
// QSysInfo's pretty product name (on Linux the PRETTY_NAME of /etc/os-release).
OsVersion currentOsVersion();

// osNameOf(currentOsVersion()), as Windows-1252 text.
std::string osName();

} // namespace rova::platform
