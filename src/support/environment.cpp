/*
 * Reads the local wall clock, gives the folders the program asks for, and picks the user and
 * machine settings files from the XDG variables.
 */
#include "environment.h"

#include <ctime>

namespace rova {

std::chrono::local_seconds systemLocalNow() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
#ifdef _WIN32
    localtime_s(&tm, &t);
#else
    localtime_r(&t, &tm);
#endif
    namespace c = std::chrono;
    // tm counts years from 1900 and months from 0, so tm_year 100 and tm_mon 0 become year 2000,
    // month 1.
    const c::local_days date{c::year{tm.tm_year + 1900} / c::month{unsigned(tm.tm_mon + 1)} /
                             c::day{unsigned(tm.tm_mday)}};
    return c::local_seconds{date} + c::hours{tm.tm_hour} + c::minutes{tm.tm_min} + c::seconds{tm.tm_sec};
}

std::filesystem::path specialFolder(const Environment& env, SpecialFolder folder) {
    const std::filesystem::path& path =
        folder == SpecialFolder::Documents ? env.documentsFolder : env.programFilesFolder;
    // Appending an empty part adds the trailing separator, while an unset folder stays empty
    // rather than becoming a lone separator.
    return path.empty() ? path : path / "";
}

SettingsFiles xdgSettingsFiles(std::string_view configHome, std::string_view configDirs,
                               const std::filesystem::path& home) {
    const std::filesystem::path relative = std::filesystem::path("Corvane") / "Tallyrate.conf";
    SettingsFiles files;
    const std::filesystem::path userFolder(configHome);
    // An empty or relative $XDG_CONFIG_HOME falls back to home/.config.
    files.user = (userFolder.is_absolute() ? userFolder : home / ".config") / relative;

    std::filesystem::path machineFolder = "/etc/xdg";
    // The first absolute entry wins: for "a::/opt/x:/etc" the entries "a" and "" are skipped and
    // /opt/x is taken; with no absolute entry, /etc/xdg stays.
    while (!configDirs.empty()) {
        const std::size_t colon = configDirs.find(':');
        const std::filesystem::path folder(configDirs.substr(0, colon));
        if (folder.is_absolute()) {
            machineFolder = folder;
            break;
        }
        configDirs = colon == std::string_view::npos ? std::string_view() : configDirs.substr(colon + 1);
    }
    files.machine = machineFolder / relative;
    return files;
}

} // namespace rova
