// The first-run configuration: where the data folder is, creating and filling it on the first run, and
// reconciling the install type recorded for the user with the one the latest installer recorded for
// the machine, running the handheld set-up when they differ. Every step goes to the set-up log.
#pragma once

#include "support/environment.h"
#include "support/prompts.h"
#include "sync_watch.h"

#include <filesystem>
#include <string>

namespace rova::handheld {

// The process-wide values the start sequence takes from the configuration. Folders end in a
// separator; every path is empty while the data folder is unknown.
struct ConfigValues {
    std::filesystem::path dataFolder;
    std::string installType; // "Palm", "WM", "BB"; anything else is the PC alone ("Win")
    std::filesystem::path iniFile;
    std::filesystem::path backupFolder; // INI "Main"/BackupPath, by default the data folder + "Backup"
    std::filesystem::path loanFile;     // data folder + "TallyrateDB.cdb"
    std::filesystem::path prefsFile;    // data folder + "TallyratePrefs.cdb"
};

// The values for env's data folder and install type; the backup folder is read from the INI file.
ConfigValues configValues(const Environment& env, Prompts& prompts);

// Fixes the data folder and the install type into env (env.dataFolder, env.installType) from the
// user's settings store, configuring a first run (the data folder is created readable by its owner
// only) and running setUpInstallType when the machine's install differs. The machine store's
// install type, when it holds none (no installer recorded one), is the PC alone, "Win". A failure
// ends the configuration and is reported with reportError, activity "in config_registry"; the values
// set so far are returned either way.
ConfigValues configureInstallation(Environment& env, Prompts& prompts, const SyncWatchSwitch& watch = {});

} // namespace rova::handheld
