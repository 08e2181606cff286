// What the File menu's four data-moving commands (Backup, Restore, Transfer, Retrieve) take from the
// main window, and what they hand back to it. The commands hold no window: they ask and tell through
// the prompts, save through the window's Save All, and leave the closing of the program to the window.
#pragma once

#include "support/atomic_file.h"
#include "support/environment.h"
#include "support/error_report.h"
#include "support/failure.h"
#include "support/ini_file.h"
#include "support/prompts.h"

#include <exception>
#include <filesystem>
#include <functional>
#include <string>

namespace rova::handheld {

struct DataCommandContext {
    // The data folder (it holds the data files, the error log and the ".cdi" companions) and the
    // install type.
    const Environment& env;
    Prompts& prompts;
    // The INI file the backup folder is written to ("Main"/BackupPath).
    support::IniFile& ini;
    // The window's Save All: a pending edit saved and both tables written to their files. False when
    // the tables could not be written whole (Save All has told the user why). None: nothing to save.
    std::function<bool()> saveAll;
    // The window's busy pattern: true shows the wait cursor, false restores the normal one; both let
    // pending window events run. None: there is no window to show it.
    std::function<void(bool)> busy = {};
    // Every file the commands write (backup copies, ".bak" generations, restored files, ".cdi"
    // companions) goes through it; tests substitute one that fails.
    FileWriter& writer = defaultFileWriter();
};

// What the window does once a command has run.
enum class AfterCommand {
    KeepRunning,
    // The data files were replaced (a restore): close the window; its shut-down sequence runs but
    // writes neither table, since the files on disk are newer than the tables.
    CloseWithoutWritingTables,
    // The handheld's data were fetched: end the program at once, without the shut-down sequence.
    EndWithoutShutDown
};

struct DataCommandResult {
    AfterCommand then = AfterCommand::KeepRunning;
    bool restoreDone = false;           // the restore replaced the data files
    bool retrievedFromHandheld = false; // the retrieve tool has run over the data folder
    // Backup: the backup folder afterwards (Windows-1252 text ending in a separator once a backup ran;
    // unchanged when the command ended early). Restore, Transfer and Retrieve leave it empty.
    std::string backupFolder;
};

// Runs a command that fills in its result as it goes; anything it throws (running out of memory, say)
// is reported under the activity and ends the command with the result as far as it got.
template <typename Command>
void runGuarded(const DataCommandContext& context, const char* activity, Command command) {
    try {
        command();
    } catch (const std::exception& error) {
        support::reportError(context.env, context.prompts, activity, "", support::failureFrom(error));
    }
}

} // namespace rova::handheld
