// Everything a component needs from the outside world, handed down from main(): the folders, the
// settings stores, the clock and the splash duration. Tests build one over temporary folders and a
// fixed clock.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>

namespace rova {

using LocalClock = std::function<std::chrono::local_seconds()>;

// The wall-clock time of the machine's time zone.
std::chrono::local_seconds systemLocalNow();

struct Environment {
    std::filesystem::path documentsFolder;     // the user's documents folder
    std::filesystem::path programFolder;       // the folder of the program's own files (read only)
    std::filesystem::path dataFolder;          // set by the first-run configuration
    std::filesystem::path userSettingsFile;    // user scope of the settings store
    std::filesystem::path machineSettingsFile; // machine scope of the settings store
    LocalClock now = systemLocalNow;
    std::chrono::milliseconds splashDuration{1500};
};

} // namespace rova
