// The File menu's data commands: Backup Records, Restore Records, Transfer PC Data to Handheld and
// Retrieve Data from Handheld. The commands themselves ask, copy and run the handheld tools; the
// window gives them its Save All and its busy pointer, and decides what happens after each: a restore
// closes the window without writing the tables, a retrieval ends the program at once.
#include "app/main_window.h"
#include "handheld/backup_restore.h"
#include "handheld/program_folder.h"
#include "handheld/transfer_retrieve.h"
#include "support/failure.h"
#include "ui_main_window.h"

namespace rova::app {

handheld::DataCommandContext Main::dataCommandContext() {
    return {env_, prompts_, *ini_, [this] { return saveAll(); }, [this](bool on) { setBusy(on); }};
}

handheld::DataCommandResult Main::runDataCommand(
    const char* activity,
    const std::function<handheld::DataCommandResult(const handheld::DataCommandContext&)>& command) {
    handheld::DataCommandResult result;
    result.backupFolder = backupFolder_;
    if (!ini_) {
        // The start could not find the data folder (and said so): there is nothing to work on.
        reporter_.reportError(activity, "",
                              support::Failure{support::kUnexpectedFailure, "The data folder is not known."});
        return result;
    }
    // A HotSync noticed while the command asks or copies is acted on at the first tick after it.
    struct Running {
        bool& flag;
        explicit Running(bool& f) : flag(f) { flag = true; }
        ~Running() { flag = false; }
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;
    } running(dataCommand_);
    return command(dataCommandContext());
}

void Main::onBackupTriggered() {
    backupFolder_ =
        runDataCommand("backing up the databases", [this](const handheld::DataCommandContext& context) {
            return handheld::backUpData(context, backupFolder_);
        }).backupFolder;
}

void Main::onRestoreTriggered() {
    const handheld::DataCommandResult result =
        runDataCommand("restoring data", [this](const handheld::DataCommandContext& context) {
            return handheld::restoreData(context, backupFolder_);
        });
    if (!result.restoreDone)
        return;
    restoreDone_ = true;
    close(); // the shut-down sequence writes neither table over the restored files
}

void Main::onTransferTriggered() {
    (void)runDataCommand("transferring data to the handheld",
                         [this](const handheld::DataCommandContext& context) {
                             return handheld::transferToHandheld(context, handheld::applicationFolder(env_));
                         });
}

void Main::onRetrieveTriggered() {
    const handheld::DataCommandResult result = runDataCommand(
        "retrieving data from the handheld", [this](const handheld::DataCommandContext& context) {
            return handheld::retrieveFromHandheld(context, handheld::applicationFolder(env_));
        });
    if (!result.retrievedFromHandheld)
        return;
    retrievedFromHandheld_ = true;
    endWithoutShutDown();
}

void Main::endWithoutShutDown() {
    syncWatch_.stop();
    closed_ = true; // the close below skips the shut-down sequence: nothing is asked or written
    close();
}

} // namespace rova::app
