/*
 * Settles, at start-up, which data folder and install type the program uses, reading and writing
 * per-user and per-machine settings. run() first takes the user's data_path, which counts only
 * when the loan file is there; without one it does first-run set-up in the documents folder. It
 * then compares the user's install_type and install_date with the machine's, may ask to convert,
 * and on an update sets the install type up and copies the machine's values to the user. The
 * results are left in Environment, from which configValues derives the paths returned to callers.
 */
#include "config_registry.h"

#include "install_types.h"
#include "platform/settings_stores.h"
#include "platform/shell_helpers.h"
#include "program_folder.h"
#include "setup_install_type.h"
#include "setup_steps.h"
#include "store/loan_table.h"
#include "store/prefs_table.h"
#include "support/error_report.h"
#include "support/ini_file.h"
#include "support/product.h"
#include "support/text_encoding.h"
#include "tool_commands.h"

#include <QString>

namespace rova::handheld {

namespace fs = std::filesystem;
using detail::lines;
using detail::log;
using platform::RegRoot;

namespace {

// The activity name under which configureInstallation reports a failure.
constexpr const char* kActivity = "in config_registry";
constexpr const char* kDataFolderName = "Tallyrate";

std::string text(const fs::path& path) {
    return support::pathToCp1252(path);
}

std::string configDateBlock(const Environment& env) {
    return std::string("Version = ") + support::kVersion + "\r\n" + detail::dateLine(env);
}

// The data folder of a new installation: the documents folder + "Tallyrate", created when missing.
fs::path documentsDataFolder(const Environment& env) {
    const fs::path documents = specialFolder(env, SpecialFolder::Documents);
    if (documents.empty())
        detail::fail({support::kUnexpectedFailure, "The documents folder is not known"});
    // The empty last element makes the path end in a separator.
    const fs::path folder = documents / kDataFolderName / "";
    detail::createPrivateFolder(folder);
    return folder;
}

fs::path withoutFinalSeparator(const fs::path& folder) {
    // "C:/a/b/" has an empty filename and a relative path, so it becomes "C:/a/b"; a root such as
    // "C:/" has no relative path and keeps its separator.
    return folder.has_filename() || !folder.has_relative_path() ? folder : folder.parent_path();
}

// Whether path lies inside folder (or is folder itself); an empty folder holds nothing.
bool liesInside(const fs::path& path, const fs::path& folder) {
    if (folder.empty() || path.empty())
        return false;
    // Path "C:/P/x/bak/" in folder "C:/P/" gives "x/bak", which lies inside; a path equal to the
    // folder gives ".", which also counts; a path on another root gives an empty result, which
    // does not.
    const fs::path relative = withoutFinalSeparator(path.lexically_normal())
                                  .lexically_relative(withoutFinalSeparator(folder.lexically_normal()));
    return !relative.empty() && *relative.begin() != "..";
}

// Runs one configuration pass; it holds env, prompts and watch by reference, so they must outlive
// it, and it changes env's dataFolder and installType as it goes.
class Configuration {
public:
    Configuration(Environment& env, Prompts& prompts, const SyncWatchSwitch& watch)
        : env_(env), prompts_(prompts), watch_(watch), stores_(env) {}

    void run();

private:
    void configureFirstRun();
    void copyFromProgramFolder(const fs::path& programFolder);
    void moveOutOfPalmFolder();
    void writeDataPath(const fs::path& folder) {
        detail::writeUserFolder(stores_, "data_path", folder);
        log(env_, "Set Registry: HKCU / data_path = " + folderText(folder));
    }
    std::string userValue(const char* name) const {
        return detail::readSetting(stores_, RegRoot::CurrentUser, name);
    }
    std::string machineValue(const char* name) const {
        return detail::readSetting(stores_, RegRoot::LocalMachine, name);
    }
    // The machine's install type; a machine where no installer recorded one has the PC program alone.
    std::string machineInstallType() const {
        const std::string type = machineValue("install_type");
        return type.empty() ? kWindowsOnly : type;
    }

    Environment& env_;
    Prompts& prompts_;
    const SyncWatchSwitch& watch_;
    platform::SettingsStores stores_;
};

void Configuration::run() {
    fs::path dataFolder = detail::readUserFolder(stores_, "data_path");
    // A data_path whose folder lacks the loan file is dropped, which turns this start into a first
    // run.
    if (!dataFolder.empty() && !platform::fileExists(dataFolder / store::kLoanFileName))
        dataFolder.clear();
    env_.dataFolder = dataFolder;
    // Taken before configureFirstRun fills env_.dataFolder, so that the closing log block still
    // knows this was a first run.
    const bool firstRun = dataFolder.empty();
    if (firstRun)
        configureFirstRun();

    std::string installType = userValue("install_type");
    const std::string installDate = userValue("install_date");
    // env_ holds the user's type until an update replaces it with the machine's.
    env_.installType = installType;

    bool update = false;
    if (installType.empty()) {
        log(env_, "InstallType blank - need to update install");
        update = true;
    } else {
        const std::string machineDate = machineValue("install_date");
        const std::string machineType = machineInstallType();
        // The user is asked only when both type and date differ. With the same type and a
        // different date, only handheld types update; with the same date and a different type,
        // nothing happens.
        if (machineType != installType && machineDate != installDate) {
            log(env_, "Install Types AND Dates did not match...");
            const std::string from = installTypeDescription(installType);
            const std::string to = installTypeDescription(machineType);
            const Answer answer = prompts_.message(Message{
                "Tallyrate Updated",
                lines({"IMPORTANT:", "", "A more recent install or update for Tallyrate Rova has been done.",
                       "", "Do you want to convert from a ", "", from, "", "install, to a ", "", to, "",
                       "install?"}),
                Buttons::YesNo, Icon::None});
            if (answer != Answer::Yes) {
                // With the machine's date stored, the next start finds the dates equal and neither
                // branch runs, so the question is not asked again.
                detail::writeUserSetting(stores_, "install_date", machineDate);
                log(env_, "User did NOT want to convert FROM " + from + " -TO- " + to);
            } else {
                log(env_, "User wants to convert FROM " + from + " -TO- " + to);
                update = true;
                // The Palm folder is left before setUpInstallType runs, so the new type is set up
                // with the data already in the documents folder.
                if (installType == kPalm)
                    moveOutOfPalmFolder();
            }
        } else if (machineDate != installDate) {
            log(env_, "Dates of HKLM & HKCU don't match, set update flag if not Windows only");
            update = isHandheldType(installType);
        }
    }

    if (update) {
        log(env_, "update_install = True");
        // The update always takes the machine's values; a machine without install_type gives
        // kWindowsOnly.
        installType = machineInstallType();
        const std::string machineDate = machineValue("install_date");
        env_.installType = installType;
        log(env_, "Read Registry: HKLM / install_type = " + installType);
        log(env_, "Read Registry: HKLM / install_date = " + machineDate);
        setUpInstallType(env_, prompts_, installType, watch_);
        // The user settings are written only after setUpInstallType returns.
        detail::writeUserSetting(stores_, "install_type", installType);
        detail::writeUserSetting(stores_, "install_date", machineDate);
        log(env_, "Set Registry: HKCU / install_type = " + installType);
        log(env_, "Set Registry: HKCU / install_date = " + machineDate);
    }

    // The closing log block is written only when this start configured something.
    if (firstRun || update) {
        log(env_, "");
        log(env_, std::string("Done with config for ") + support::kProductName);
        log(env_, configDateBlock(env_));
        log(env_, std::string(33, '-'));
    }
}

void Configuration::configureFirstRun() {
    prompts_.message(Message{"Tallyrate Rova - Configuration",
                             lines({"It appears this is the first time this program has been run.", "",
                                    "Please wait while program settings are configured..."}),
                             Buttons::Ok, Icon::None});
    const fs::path dataFolder = documentsDataFolder(env_);
    env_.dataFolder = dataFolder;
    log(env_, std::string("Data path was blank, must be first run of ") + support::kProductName + "\r\n" +
                  configDateBlock(env_) + "\r\n");

    // The user key is created before data_path is written into it.
    stores_.ensureRegKey(RegRoot::CurrentUser, QString::fromLatin1(support::kSettingsKey));
    log(env_, std::string("Create Registry Key: HKCU\\") + support::kSettingsKey);
    writeDataPath(dataFolder);

    const fs::path loanFile = dataFolder / store::kLoanFileName;
    // A loan file already in the documents folder is kept, and nothing is copied from the program
    // folder.
    if (platform::fileExists(loanFile)) {
        log(env_, "Found database:" + text(loanFile));
        return;
    }
    log(env_, "Did not find database:" + text(loanFile));
    const fs::path programFolder = applicationFolder(env_);
    // The program folder is used only when it holds the loan file.
    if (!programFolder.empty() && platform::fileExists(programFolder / store::kLoanFileName))
        copyFromProgramFolder(programFolder);
}

// Fills the new data folder with what the installer placed beside the program.
void Configuration::copyFromProgramFolder(const fs::path& programFolder) {
    const fs::path& dataFolder = env_.dataFolder;
    log(env_, lines({"About to copy CDBs...", "   FROM: " + folderText(programFolder),
                     "     TO: " + folderText(dataFolder)}));
    detail::copyMissingCdbFiles(programFolder, dataFolder);

    const fs::path iniFile = support::iniFilePath(dataFolder);
    const fs::path shippedIni = programFolder / iniFile.filename();
    support::IniFile ini(iniFile, prompts_);
    // The shipped INI is copied only when the data folder has none, and its data-path entry is
    // then emptied.
    if (!platform::fileExists(iniFile) && platform::fileExists(shippedIni)) {
        detail::copyFile(shippedIni, iniFile);
        ini.writeIni(support::ini::kDataPath, "");
    }

    detail::copyFolderFiles(programFolder / "graphics", dataFolder / "graphics");

    const fs::path backupFolder = support::textToPath(ini.readIni(
        support::ini::kMain, support::ini::kBackupPath, support::ini::defaultBackupPath(dataFolder)));
    // A backup folder inside the program files folder has its files copied to the data folder's
    // "backup" and the INI pointed there; the old files are not removed.
    if (liesInside(backupFolder, specialFolder(env_, SpecialFolder::ProgramFiles))) {
        const fs::path newBackupFolder = dataFolder / "backup" / "";
        detail::copyFolderFiles(backupFolder, newBackupFolder);
        ini.writeIni(support::ini::kMain, support::ini::kBackupPath, support::pathToText(newBackupFolder));
    }
}

// Converting away from a Palm install: the data leave the HotSync user's folder for the documents
// folder + "Tallyrate", which becomes the data folder from now on (also for the next start).
void Configuration::moveOutOfPalmFolder() {
    const fs::path from = env_.dataFolder;
    const fs::path to = documentsDataFolder(env_);
    // The data already live in the documents folder, so there is nothing to move.
    if (detail::sameFolder(from, to))
        return;
    // Written where the set-up log is now, so that its copy carries the move.
    log(env_, lines({"Data path changed...", "   FROM: " + folderText(from), "     TO: " + folderText(to)}));
    // A file the new folder holds without records (the empty tables a first run left there) does not
    // count: the data are moved over it. Where both folders hold records, the user chooses; the
    // handheld folder's, the data in use until now, are the default.
    detail::copyCdbFilesForMove(from, to, [&](const std::vector<std::string>& names) {
        std::vector<std::string> text = {"Both folders hold Tallyrate data:", ""};
        for (const std::string& name : names)
            text.push_back("   " + name);
        text.insert(text.end(), {"", "Keep the data of the handheld's folder, used until now?", "",
                                 "   " + folderText(from), "", "Yes: keep it (recommended).",
                                 "No: keep the data already in " + folderText(to)});
        std::string joined;
        for (const std::string& line : text)
            joined += (joined.empty() ? "" : "\r\n") + line;
        const bool keep = prompts_.message(Message{"Tallyrate - Data in Both Folders", joined, Buttons::YesNo,
                                                   Icon::Question}) != Answer::No;
        log(env_, keep ? "Kept the handheld folder's data" : "Kept the data already in the new folder");
        return keep;
    });
    // The INI file, the error log and the set-up log follow the data, each only when the old
    // folder has it.
    const fs::path ini = support::iniFilePath(from).filename();
    for (const fs::path& name : {ini, fs::path(support::kErrorLogName), fs::path(support::kSetupLogName)})
        if (platform::fileExists(from / name))
            detail::copyFile(from / name, to / name);
    // The data folder changes only after the copies are made, and data_path is written last so
    // that the next start opens the new folder.
    env_.dataFolder = to;
    log(env_, "Finished copying CDBs to new (non-Palm) data location");
    writeDataPath(to);
}

} // namespace

ConfigValues configValues(const Environment& env, Prompts& prompts) {
    // With no data folder, only the install type is filled and every path stays empty.
    ConfigValues values;
    values.installType = env.installType;
    if (env.dataFolder.empty())
        return values;
    values.dataFolder = env.dataFolder / "";
    values.iniFile = support::iniFilePath(values.dataFolder);
    const support::IniFile ini(values.iniFile, prompts);
    const std::string backup = ini.readIni(support::ini::kMain, support::ini::kBackupPath,
                                           support::ini::defaultBackupPath(values.dataFolder));
    // An empty backup setting leaves backupFolder empty rather than turning it into a bare
    // separator.
    if (!backup.empty())
        values.backupFolder = support::textToPath(backup) / "";
    values.loanFile = values.dataFolder / store::kLoanFileName;
    values.prefsFile = values.dataFolder / store::kPrefsFileName;
    return values;
}

ConfigValues configureInstallation(Environment& env, Prompts& prompts, const SyncWatchSwitch& watch) {
    // A failure is reported and not rethrown, so the caller still gets values from whatever env
    // holds at that point, which may be only part of the configuration.
    try {
        Configuration(env, prompts, watch).run();
    } catch (const detail::StepFailure& failure) {
        support::reportError(env, prompts, kActivity, "", failure.failure);
    } catch (const std::exception& error) {
        support::reportError(env, prompts, kActivity, "", support::failureFrom(error));
    }
    return configValues(env, prompts);
}

} // namespace rova::handheld
