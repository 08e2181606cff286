/*
 * Runs the handheld set-up for one install type and logs each step to the set-up log.
 * setUpInstallType writes a header, builds a Setup bound to the environment, the prompts, the
 * watch switch and the application folder, and dispatches to palm, winMobile or blackBerry; any
 * other type only writes the log lines. The Palm path copies the conduit and installer tools into
 * the data folder, runs them there, then looks for the HotSync user's folder and, when it differs,
 * copies the data across and records data_path only once the copy has succeeded. Failures thrown
 * as StepFailure or as standard exceptions are caught in setUpInstallType, reported and turned
 * into false.
 */
#include "setup_install_type.h"

#include "find_data_folder.h"
#include "install_types.h"
#include "platform/settings_stores.h"
#include "platform/shell_helpers.h"
#include "program_folder.h"
#include "setup_steps.h"
#include "support/error_report.h"
#include "support/ini_file.h"
#include "support/product.h"
#include "tool_commands.h"

#include <string>

namespace rova::handheld {

namespace fs = std::filesystem;
using detail::lines;
using detail::log;

namespace {

// Passed to reportError as the activity for every failure this set-up reports.
constexpr const char* kActivity = "setting up the install type";

// An Ok-only message whose answer is ignored; the set-up goes on whatever the user does with it.
void show(Prompts& prompts, const char* title, const std::string& text) {
    prompts.message(Message{title, text, Buttons::Ok, Icon::None});
}

void showMissingFile(Prompts& prompts, const char* what) {
    show(prompts, "Tallyrate - Missing File", lines({what, "", "Please install again or contact support."}));
}

class Setup {
public:
    // The application folder is fixed here, so every copy and every BlackBerry instruction in this
    // set-up uses the same source folder.
    Setup(Environment& env, Prompts& prompts, const SyncWatchSwitch& watch)
        : env_(env), prompts_(prompts), watch_(watch), programFolder_(applicationFolder(env)) {}

    // The watch goes back on both after the steps succeed and after one throws; the exception is
    // then rethrown so setUpInstallType still reports it.
    void palm() {
        watch_.off();
        try {
            palmSteps();
        } catch (...) {
            watch_.on();
            throw;
        }
        watch_.on();
    }

    void winMobile();
    void blackBerry();

private:
    void palmSteps();
    void moveDataFolder(const fs::path& from);

    // Copies a named file from the program folder into the data folder, overwriting.
    void copyToDataFolder(const std::string& name) {
        detail::copyFile(programFolder_ / name, env_.dataFolder / name);
    }
    bool inDataFolder(const char* name) const { return platform::fileExists(env_.dataFolder / name); }

    // The tools' own failures are not detected: the set-up goes on once a tool has ended (or could not
    // start).
    void run(const std::string& commandLine) {
        platform::runAndWait(commandLine, platform::WindowStyle::Normal, platform::kWaitInfinite,
                             currentFolder_);
    }
    // Only changes the folder handed to later runs; the process's own current folder stays as it
    // was.
    void changeCurrentFolder(const fs::path& folder) { currentFolder_ = folder; }

    Environment& env_;
    Prompts& prompts_;
    const SyncWatchSwitch& watch_;
    fs::path programFolder_;
    fs::path currentFolder_; // empty: this process's own current folder
};

// The conduit registration is copied and run first, then the Palm installer, then the data folder
// search that depends on the installer's log; the final prompt asks for the two HotSyncs.
void Setup::palmSteps() {
    copyToDataFolder(kCondRegTool);
    copyToDataFolder(kConduitDll);
    log(env_, "Copied conduit reg and dll");

    show(prompts_, "Tallyrate - Select Hotsync User",
         lines({"The Palm OS hotsync conduit is about to be setup.", "",
                "Please select the hotsync user you would like Tallyrate Rova to sync with.", "",
                "If prompted, click Continue to the warning message."}));

    if (inDataFolder(kCondRegTool)) {
        // The command is built from the data folder the tools were copied into.
        const std::string command = conduitRegistrationCommand(env_.dataFolder);
        log(env_, "CondReg ready to run: ExeStr = " + command);
        run(command);
        log(env_, "CondReg finished running");
    } else {
        log(env_, "CondReg not found");
        showMissingFile(prompts_, "The conduit setup utility was not found.");
    }

    log(env_, "Ready to copy caslcopy, dlls, prc");
    copyToDataFolder(kPalmInstallerTool);
    copyToDataFolder(kHotSyncApiDll);
    copyToDataFolder(kInstallAideDll);
    copyToDataFolder(std::string(support::kProductName) + "_Installer.prc");

    // The installer runs from the data folder, which is also the first place
    // findHandheldDataFolder looks for its log.
    changeCurrentFolder(env_.dataFolder);
    log(env_, "Changed Curr Dir to: " + folderText(env_.dataFolder));
    if (inDataFolder(kPalmInstallerTool)) {
        const std::string command = palmInstallerCommand(env_.dataFolder);
        log(env_, "CASLCopy ready to run: ExeStr = " + command);
        run(command);
        log(env_, "CASLCopy finished running");
    } else {
        log(env_, "CASLCopy not found");
        showMissingFile(prompts_, "The Palm installer utility was not found.");
    }
    // Later runs start from the program folder again.
    changeCurrentFolder(programFolder_);
    log(env_, "Changed Curr Dir to: " + folderText(programFolder_));

    log(env_, "Ready to read caslcopy.log");
    // Kept so that a folder change made by findHandheldDataFolder can be detected and undone.
    const fs::path previous = env_.dataFolder;
    // A returned failure is rethrown as a StepFailure so the watch is switched back on and the
    // failure is reported like any other step.
    if (const auto found = findHandheldDataFolder(env_, prompts_); !found)
        detail::fail(found.error());
    // A move needs a known old folder and a known, different new one; for example, "C:\Data\" to
    // "D:\Palm\User\" moves, while an empty previous folder just keeps the found one.
    if (!previous.empty() && !env_.dataFolder.empty() && !detail::sameFolder(previous, env_.dataFolder)) {
        const fs::path userFolder = env_.dataFolder;
        try {
            // The catch below takes the failure by non-const reference so its description can be
            // extended before it is rethrown.
            moveDataFolder(previous);
        } catch (detail::StepFailure& failure) {
            // The program goes on with the folder that holds the data; the next set-up tries again.
            env_.dataFolder = previous;
            log(env_, "Data path NOT changed, the copy failed: " + folderText(userFolder));
            failure.failure.description += "\r\n\r\nThe data stays in " + folderText(previous);
            throw;
        }
        // data_path is written only after every copy succeeded, so a failed move leaves the stored
        // setting pointing at the folder that still holds the data.
        platform::SettingsStores stores(env_);
        detail::writeUserFolder(stores, "data_path", userFolder);
    }

    log(env_, "Prompt user to hotsync");
    show(
        prompts_, "Tallyrate - Hotsync Now",
        lines({"Please connect and hotsync your Palm OS handheld now.", "",
               "AFTER the hotsync completes, follow the prompts on the handheld, then hotsync a SECOND time.",
               "", "After BOTH hotsyncs are done, click OK."}));
}

// Copies the data from the previous data folder into the HotSync user's folder, which is already the
// data folder. The move is written to the previous folder's set-up log, so that the copy of that log
// carries it.
void Setup::moveDataFolder(const fs::path& from) {
    // to refers to env_.dataFolder, which already names the HotSync user's folder at this point.
    const fs::path& to = env_.dataFolder;
    // A copy of the environment with the old folder lets log write into the old folder's set-up
    // log without touching env_.
    Environment previous = env_;
    previous.dataFolder = from;
    log(previous,
        lines({"Data path changed...", "   FROM: " + folderText(from), "     TO: " + folderText(to)}));

    // createPrivateFolder leaves an existing folder as it is and creates a missing one readable by
    // its owner only.
    detail::createPrivateFolder(to);
    // Only .cdb files the user folder lacks are copied; any already there are kept as they are.
    detail::copyMissingCdbFiles(from, to);
    std::error_code error;
    // Every file in graphics is copied, overwriting same-named files in the target.
    if (fs::is_directory(from / "graphics", error))
        detail::copyFolderFiles(from / "graphics", to / "graphics");
    // Only the INI file's name is kept from the old folder's path, and it is copied only when the
    // new folder has none.
    const fs::path ini = support::iniFilePath(from).filename();
    if (platform::fileExists(from / ini) && !platform::fileExists(to / ini))
        detail::copyFile(from / ini, to / ini);
    // The two logs and the installer log overwrite any copies in the new folder, so the new set-up
    // log continues the old one, which carries the move entry.
    for (const char* name : {support::kErrorLogName, support::kSetupLogName, kPalmInstallerLog})
        if (platform::fileExists(from / name))
            detail::copyFile(from / name, to / name);
    // Written through env_, so it lands in the new folder after the copied log.
    log(env_, "Finished copying CDBs to new (Palm) data location");
}

// Cancel, or any answer but Ok, returns without copying anything, and setUpInstallType still
// counts the run as a success.
void Setup::winMobile() {
    const Answer answer = prompts_.message(Message{
        "Tallyrate - Handheld Software Installer",
        lines(
            {"PLEASE READ ALL OF THIS CAREFULLY", "",
             "The Windows Mobile handheld software is about to be installed.", "",
             "WARNING: If you have Tallyrate data on the device and not on the computer, CANCEL this message "
             "box and use File / Retrieve Data from the Tallyrate menu to copy your data to the computer "
             "first. Then use the File / Reinstall Handheld Software to run the handheld installer again.",
             "", "IMPORTANT: Please make sure that Tallyrate is closed (not running) on the device.", "",
             "Please connect your handheld, let it synchronize, then click OK."}),
        Buttons::OkCancel, Icon::None});
    if (answer != Answer::Ok)
        return;

    // Checked before copying so that a missing installer gives a message instead of a failed copy.
    if (!platform::fileExists(programFolder_ / kWinMobileInstallerTool)) {
        log(env_, "WinMob installer not found at: " + folderText(programFolder_) + "winmobile_desktop.exe");
        showMissingFile(prompts_, "The Windows Mobile installer was not found.");
        return;
    }

    log(env_, "Ready to copy setup, cabs, prc");
    copyToDataFolder(kWinMobileInstallerTool);
    copyToDataFolder("InstallScript.ini");
    // Each listed file must exist in the program folder, otherwise copyFile throws and the set-up
    // ends.
    const std::string product = support::kProductName;
    for (const char* suffix : {".ini", "_icon.exe", ".PPC3_ARM.CAB", ".PPC3_ARM.DAT", ".PPC3_MIPS.CAB",
                               ".PPC3_MIPS.DAT", ".PPC3_SH3.CAB", ".PPC3_SH3.DAT"})
        copyToDataFolder(product + suffix);
    for (const char* name : {"CASLSync.dll", "CASLregARM.exe", "CASLregMIPS.exe", "CASLregSH3.exe"})
        copyToDataFolder(name);

    // The device installer runs with the data folder as its working folder, beside the cabs and
    // scripts copied there.
    changeCurrentFolder(env_.dataFolder);
    if (inDataFolder(kWinMobileInstallerTool)) {
        const std::string command = winMobileInstallerCommand(env_.dataFolder);
        log(env_, "Setup ready to run: ExeStr = " + command);
        run(command);
        log(env_, "Setup finished running");
    } else {
        log(env_, "Setup not found");
        showMissingFile(prompts_, "The Windows Mobile installer utility was not found.");
    }
    // Later runs start from the program folder again.
    changeCurrentFolder(programFolder_);
    log(env_, "WinMob installer finished");
}

// Copies and runs nothing; it only shows the steps, naming the .alx file by its path in the
// program folder.
void Setup::blackBerry() {
    log(env_, "Prompt user to do install for Blackberry");
    show(prompts_, "Tallyrate - Blackberry Installation Instructions",
         lines({"To install the device software, connect your BlackBerry to your desktop, then:", "",
                "1. Launch the BlackBerry Desktop Manager",
                "2. BACKUP your device using the Backup / Restore feature",
                "3. Double-click the Application Loader icon",
                "4. Click Next in the Application Loader Wizard",
                "5. Click the Add button and browse to select / open this file:",
                "    " + folderText(programFolder_) + support::kProductName + ".alx",
                "6. Click Next and Tallyrate will be installed on the device", "",
                "To setup synchronization for the Blackberry:", "", "1. Start the Blackberry Desktop Manager",
                "2. Double-click the Synchronization icon",
                "3. Make sure the 'Execute Add-in actions' box is checked", "4. Click the Configuration tab",
                "5. Click the Configure Add-ins button",
                "6. Make sure the Corvane Tallyrate item is checked"}));
}

} // namespace

// The header goes to the log before any step, so even an unknown type leaves a start-and-done
// record.
bool setUpInstallType(Environment& env, Prompts& prompts, std::string_view installType,
                      const SyncWatchSwitch& watch) {
    try {
        const std::string product = support::kProductName;
        log(env, "");
        log(env, "Start setup_install_type for " + product);
        log(env, std::string("Version = ") + support::kVersion);
        // dateLine uses env.now when one is set, which lets a fixed time be put in place of the
        // clock.
        log(env, detail::dateLine(env));
        log(env, "InstallType = " + std::string(installType));

        Setup setup(env, prompts, watch);
        if (installType == kPalm)
            setup.palm();
        else if (installType == kWinMobile)
            setup.winMobile();
        else if (installType == kBlackBerry)
            setup.blackBerry();

        log(env, "");
        log(env, "Done with setup_install_type for " + product);
        log(env, "");
        // True also when the user cancelled or a tool was missing; only a thrown failure gives
        // false.
        return true;
    } catch (const detail::StepFailure& failure) {
        // After a failure the closing "Done" lines are not logged, so the set-up log shows where
        // the run stopped.
        support::reportError(env, prompts, kActivity, "", failure.failure);
    } catch (const std::exception& error) {
        support::reportError(env, prompts, kActivity, "", support::failureFrom(error));
    }
    return false;
}

// setUpInstallType's result is ignored; the values are rebuilt from env, which the Palm path may
// have pointed at a new data folder.
ConfigValues reinstallHandheldSoftware(Environment& env, Prompts& prompts, const SyncWatchSwitch& watch) {
    watch.off();
    setUpInstallType(env, prompts, env.installType, watch);
    watch.on();
    return configValues(env, prompts);
}

} // namespace rova::handheld
