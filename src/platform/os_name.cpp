/*
 * Names the operating system for display. currentOsVersion fills an OsVersion from Qt, osNameOf
 * maps it to a name through version tables, and osName combines the two. Only Windows builds
 * report a version number; other systems send their product name straight through.
 */
#include "os_name.h"

#include "platform/qt_text.h"

#include <QOperatingSystemVersion>
#include <QSysInfo>

namespace rova::platform {

namespace {

// The minor number alone names a 9x release: for example, 4.10 gives minor 10 and so "Windows 98".
std::string windows9xName(int minor) {
    switch (minor) {
    case 0:
        return "Windows 95";
    case 10:
        return "Windows 98";
    case 90:
        return "Windows Millennium";
    default:
        return "Unknown 1";
    }
}

std::string windowsNtName(const OsVersion& v) {
    switch (v.major) {
    case 3:
        return "Windows NT 3.51";
    case 4:
        return "Windows NT 4.0";
    case 5:
        // Every 5.x other than 5.0 is named XP, 5.2 included.
        return v.minor == 0 ? "Windows 2000" : "Windows XP";
    case 6:
        switch (v.minor) {
        case 0:
            return "Windows Vista";
        case 1:
            return "Windows 7";
        case 2:
            return "Windows 8";
        case 3:
            return "Windows 8.1";
        default:
            return "Windows 10"; // 6.4: the first builds of Windows 10
        }
    case 10:
        // Windows 11 still reports 10.0, so the build decides: 10.0.22631 gives "Windows 11" and
        // 10.0.19045 gives "Windows 10".
        return v.build >= 22000 ? "Windows 11" : "Windows 10";
    default:
        // Majors below 3, and 7 to 9, also reach this branch and get "Unknown 2".
        if (v.major > 10 && !v.productName.empty())
            return v.productName;
        return "Unknown 2";
    }
}

} // namespace

std::string osNameOf(const OsVersion& version) {
    switch (version.platform) {
    case OsPlatform::Windows9x:
        return windows9xName(version.minor);
    case OsPlatform::WindowsNT:
        return windowsNtName(version);
    case OsPlatform::Win32s:
        // A Win32s version is never named; it gives "Failed" like a platform that reported
        // nothing.
        return "Failed";
    case OsPlatform::Other:
        break;
    }
    // Other systems use the product name; an empty one gives "Failed".
    return version.productName.empty() ? "Failed" : version.productName;
}

OsVersion currentOsVersion() {
    OsVersion version;
    // Converted to Windows-1252, so a character that has no byte there becomes "?" in the name.
    version.productName = fromQString(QSysInfo::prettyProductName());
#ifdef Q_OS_WIN
    const QOperatingSystemVersion current = QOperatingSystemVersion::current();
    version.platform = OsPlatform::WindowsNT;
    version.major = current.majorVersion();
    version.minor = current.minorVersion();
    // Qt's micro version is the Windows build number that osNameOf compares with 22000.
    version.build = current.microVersion();
#else
    // Off Windows, major, minor and build stay 0 and only the product name counts.
    version.platform = OsPlatform::Other;
#endif
    return version;
}

std::string osName() {
    return osNameOf(currentOsVersion());
}

} // namespace rova::platform
