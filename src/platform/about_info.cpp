/*
 * Builds the About window's information lines from the environment, the settings stores and the
 * operating system's name, and joins them into one CR LF text. aboutInfoLines reads five install
 * values through getRegValue under the product key, with "na" as the default, and turns each into
 * text with storedText. The two folder helpers write the data folder with its final separator and
 * the program folder without one.
 */
#include "about_info.h"

#include "platform/qt_text.h"
#include "support/product.h"
#include "support/text_encoding.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace rova::platform {

namespace {

// A value of the settings stores as text: bytes as they are, a number in decimal.
std::string storedText(const QVariant& value) {
    // Byte values are copied unchanged, so Windows-1252 text is not reinterpreted; any other type,
    // numbers included, goes through QVariant::toString.
    if (value.typeId() == QMetaType::QByteArray) {
        const QByteArray bytes = value.toByteArray();
        return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }
    return fromQString(value.toString());
}

// The data folder ends in a separator, as the rest of the program writes it.
std::string withTrailingSeparator(const std::filesystem::path& folder) {
    // An empty folder stays empty instead of becoming a lone separator. Appending an empty name
    // adds one separator: "/opt/app" becomes "/opt/app/", and "/opt/app/" stays as it is.
    return support::pathToCp1252(folder.empty() ? folder : folder / "");
}

// The folder of the program file as the platform reports it: no trailing separator, except for a root.
std::string withoutTrailingSeparator(const std::filesystem::path& folder) {
    // A path ending in a separator has no filename, so parent_path drops the separator:
    // "/opt/app/" gives "/opt/app". A root such as "/" has no relative path and keeps its
    // separator.
    return support::pathToCp1252(folder.has_filename() || !folder.has_relative_path() ? folder
                                                                                      : folder.parent_path());
}

} // namespace

std::string aboutPlatformLine(const std::string& installType) {
    // The comparison is exact and case-sensitive, so "palm" gives "Platform: Unknown".
    if (installType == "Palm")
        return "Platform: Windows PC and Palm OS";
    if (installType == "WM")
        return "Platform: Windows PC and Windows Mobile";
    if (installType == "BB")
        return "Platform: Windows PC and Blackberry";
    if (installType == "Win")
        return "Platform: Windows PC Only";
    return "Platform: Unknown";
}

std::vector<std::string> aboutInfoLines(const Environment& env, const SettingsStores& stores,
                                        const std::string& osName) {
    const QString key = QString::fromLatin1(support::kSettingsKey);
    const QVariant na = QStringLiteral("na");
    auto stored = [&](RegRoot root, const char* name) {
        return storedText(stores.getRegValue(root, key, QString::fromLatin1(name), na));
    };
    return {
        std::string("Application: ") + support::kApplicationName,
        std::string("Version: ") + support::kVersion,
        aboutPlatformLine(env.installType),
        "OS: " + osName,
        "",
        "Data Path: " + withTrailingSeparator(env.dataFolder),
        "Program Path: " + withoutTrailingSeparator(env.programFolder),
        "HKLM\\app_path: " + stored(RegRoot::LocalMachine, "app_path"),
        "HKLM\\install_date: " + stored(RegRoot::LocalMachine, "install_date"),
        "HKLM\\install_type: " + stored(RegRoot::LocalMachine, "install_type"),
        "HKCU\\install_date: " + stored(RegRoot::CurrentUser, "install_date"),
        "HKCU\\install_type: " + stored(RegRoot::CurrentUser, "install_type"),
    };
}

std::string aboutInfoText(const std::vector<std::string>& lines) {
    // Every line, the last one included, ends with CR LF, so the empty fifth line becomes a blank
    // line; no lines give the empty text.
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

} // namespace rova::platform
