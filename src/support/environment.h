// Everything a component needs from the outside world, handed down from main(): the folders, the
// settings stores, the clock and the splash duration. Tests build one over temporary folders and a
// fixed clock.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace rova {

using LocalClock = std::function<std::chrono::local_seconds()>;

// The wall-clock time of the machine's time zone.
std::chrono::local_seconds systemLocalNow();

struct Environment {
    std::filesystem::path documentsFolder;    // the user's documents folder
    std::filesystem::path programFolder;      // the folder of the program's own files (read only)
    std::filesystem::path programFilesFolder; // where programs are installed (the program folder's parent)
    std::filesystem::path dataFolder;         // set by the first-run configuration
    std::string installType;                  // set by the first-run configuration: "Palm", "WM", "BB", "Win"
    std::filesystem::path userSettingsFile;   // user scope of the settings store
    std::filesystem::path machineSettingsFile; // machine scope of the settings store
    // Root of the system drive, where the Palm installer may leave its log: "C:\" on Windows, the
    // file system's root elsewhere. Tests point it at a temporary folder.
#ifdef _WIN32
    std::filesystem::path systemRoot{"C:\\"};
#else
    std::filesystem::path systemRoot{"/"};
#endif
    LocalClock now = systemLocalNow;
    std::chrono::milliseconds splashDuration{1500};
};

// The shell folders the program asks for, by their Windows numbers, each with a trailing separator.
enum class SpecialFolder { Documents = 5, ProgramFiles = 38 };
std::filesystem::path specialFolder(const Environment& env, SpecialFolder folder);

// The settings store files of the XDG base directories: "Corvane/Tallyrate.conf" under the user's
// configuration folder ($XDG_CONFIG_HOME, by default ~/.config) and under the first machine-wide one
// (the first folder of $XDG_CONFIG_DIRS, by default /etc/xdg). Relative folders in the variables are
// ignored, as the XDG rules ask.
struct SettingsFiles {
    std::filesystem::path user;
    std::filesystem::path machine;
};
SettingsFiles xdgSettingsFiles(std::string_view configHome, std::string_view configDirs,
                               const std::filesystem::path& home);

} // namespace rova
