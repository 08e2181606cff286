// The handheld platform set-up for one install type: for a Palm OS handheld the HotSync conduit, the
// handheld application's installation and the move of the data into the HotSync user's folder; for
// Windows Mobile the device installer; for a BlackBerry the installation instructions; for the PC
// alone only the set-up log.
#pragma once

#include "config_registry.h"
#include "support/environment.h"
#include "support/prompts.h"
#include "sync_watch.h"

#include <string_view>

namespace rova::handheld {

// Sets up the handheld side for installType, copying the tools it needs from the program folder
// (applicationFolder) into the data folder and running them there with their data folder as their
// working folder (this process's own current folder never changes), and writing every step to the
// set-up log. The Palm path turns the watch off while it works and on again at its end, and may move
// the data folder (env.dataFolder and the user's data_path). A failure ends the set-up and is
// reported with reportError, activity "setting up the install type"; the result is then false.
bool setUpInstallType(Environment& env, Prompts& prompts, std::string_view installType,
                      const SyncWatchSwitch& watch = {});

// The main window's "Reinstall Handheld Software": the watch off, the set-up for the current install
// type, the watch on. Returns the process-wide values afterwards, since the Palm set-up may have moved
// the data folder.
ConfigValues reinstallHandheldSoftware(Environment& env, Prompts& prompts, const SyncWatchSwitch& watch);

} // namespace rova::handheld
