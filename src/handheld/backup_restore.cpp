#include "backup_restore.h"

#include "install_types.h"
#include "platform/shell_helpers.h"
#include "store/cdb_file.h"
#include "store/loan_table.h"
#include "store/prefs_table.h"
#include "support/error_report.h"
#include "support/failure.h"
#include "support/text_encoding.h"

#include <array>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace rova::handheld {

namespace fs = std::filesystem;

namespace {

constexpr const char* kBackupActivity = "backing up the databases";
constexpr const char* kRestoreActivity = "restoring data";
constexpr const char* kTwoBreaks = "\r\n\r\n";

// The data files taking part, in this order.
constexpr std::array<const char*, 2> kDataFiles{store::kLoanFileName, store::kPrefsFileName};

// Suffixes of the copies written whole before they are put in place.
constexpr const char* kBackupTempSuffix = ".new";
constexpr const char* kRestoreTempSuffix = ".restore";

void show(Prompts& prompts, const char* title, const std::string& text) {
    prompts.message(Message{title, text, Buttons::Ok, Icon::None});
}

// A folder as the program stores it (the platform's own text, any name kept), ending in a separator.
std::string withSeparator(std::string_view folder) {
    return support::pathToText(support::textToPath(folder) / "");
}

// The same folder as a message shows it.
std::string shown(std::string_view folder) {
    return support::pathToCp1252(support::textToPath(folder));
}

support::Failure fileFailure(const std::string& what, const fs::path& path, const std::error_code& error) {
    return {support::kPathFileAccess.number,
            what + " " + support::pathToCp1252(path) + ": " + support::utf8ToCp1252(error.message())};
}

support::Failure writeFailure(const WriteResult& result) {
    return {support::kPathFileAccess.number, support::utf8ToCp1252(result.error)};
}

// The bytes of an existing file, or the reason they could not be read; std::nullopt bytes when there
// is no file.
struct Source {
    std::optional<std::string> bytes;
    std::optional<support::Failure> failure;
};

Source readSource(const fs::path& path) {
    store::FileBytes file = store::readFileBytes(path);
    if (!file.exists)
        return {};
    if (!file.ok())
        return {std::nullopt, fileFailure("Cannot read", path, file.error)};
    return {std::move(file.bytes), std::nullopt};
}

void removeQuietly(const fs::path& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
}

// ---- Backup ----------------------------------------------------------------------------------------

std::string backupQuestion(const std::string& backupFolder, const fs::path& dataFolder) {
    const std::string lineBreak = "\r\n";
    return "Do you want to backup to this location:" + std::string(kTwoBreaks) + shown(backupFolder) +
           kTwoBreaks + "Select No to be able to specify a different backup folder." + kTwoBreaks +
           "We recommend using a backup folder other than the default." + kTwoBreaks +
           "If you ever have to uninstall, the " + lineBreak + support::pathToCp1252(dataFolder / "") +
           lineBreak + " folder will be deleted.";
}

// Writes the new copies under temporary names, then turns each earlier copy into its ".bak" and puts
// the new copies in place. The earlier generations stay as they were unless every new copy was
// written whole.
std::optional<support::Failure> copyIntoBackupFolder(const DataCommandContext& context,
                                                     const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
        return fileFailure("Cannot create the folder", folder, error);

    struct Copy {
        fs::path temp;
        fs::path target;
    };
    std::vector<Copy> copies;
    auto dropCopies = [&copies] {
        for (const Copy& copy : copies)
            removeQuietly(copy.temp);
    };

    for (const char* name : kDataFiles) {
        const Source source = readSource(context.env.dataFolder / name);
        if (source.failure) {
            dropCopies();
            return source.failure;
        }
        if (!source.bytes)
            continue; // a data file that does not exist is skipped
        Copy copy{folder / (std::string(name) + kBackupTempSuffix), folder / name};
        if (const WriteResult written = context.writer.write(copy.temp, *source.bytes); !written) {
            dropCopies();
            return writeFailure(written);
        }
        copies.push_back(std::move(copy));
    }

    for (const char* name : kDataFiles) {
        const fs::path latest = folder / name;
        const Source previous = readSource(latest);
        if (previous.failure) {
            dropCopies();
            return previous.failure;
        }
        if (!previous.bytes)
            continue;
        if (const WriteResult written =
                context.writer.write(fs::path(latest).replace_extension(".bak"), *previous.bytes);
            !written) {
            dropCopies();
            return writeFailure(written);
        }
    }

    for (std::size_t i = 0; i < copies.size(); ++i) {
        if (const WriteResult replaced = context.writer.replace(copies[i].temp, copies[i].target);
            !replaced) {
            for (std::size_t j = i + 1; j < copies.size(); ++j)
                removeQuietly(copies[j].temp);
            return writeFailure(replaced);
        }
    }
    return std::nullopt;
}

void backup(const DataCommandContext& context, std::string_view suggested, DataCommandResult& result) {
    if (context.saveAll && !context.saveAll())
        return;

    std::string folder =
        suggested.empty() ? support::ini::defaultBackupPath(context.env.dataFolder) : std::string(suggested);
    const Answer answer = context.prompts.message(Message{
        "Backup Location", backupQuestion(folder, context.env.dataFolder), Buttons::YesNoCancel, Icon::None});
    if (answer == Answer::Cancel)
        return;
    if (answer == Answer::No) {
        const auto chosen = context.prompts.chooseFolder("Select destination for the backup files...",
                                                         support::textToPath(folder));
        if (!chosen) {
            show(context.prompts, "Backup Not Complete", "No directory was selected, backup aborted.");
            return;
        }
        folder = support::pathToText(*chosen);
    }
    folder = withSeparator(folder);
    result.backupFolder = folder;
    context.ini.writeIni(support::ini::kMain, support::ini::kBackupPath, folder);

    if (const auto failure = copyIntoBackupFolder(context, support::textToPath(folder))) {
        support::reportError(context.env, context.prompts, kBackupActivity, "", *failure);
        return;
    }
    show(context.prompts, "Backup Complete",
         "Database backup complete." + std::string(kTwoBreaks) +
             "The backup files (Tallyrate*.cdb) have been saved to:" + kTwoBreaks + shown(folder));
    return;
}

// ---- Restore ---------------------------------------------------------------------------------------

// Copies the data files the restore folder holds into the data folder: all of them are written whole
// under temporary names first, then renamed over the data files. A rename that fails puts back the
// files already replaced, so the data folder is either wholly restored or as it was.
std::optional<support::Failure> copyIntoDataFolder(const DataCommandContext& context, const fs::path& from) {
    struct Copy {
        fs::path temp;
        fs::path target;
        std::optional<std::string> previous; // the data file's bytes before the restore
    };
    std::vector<Copy> copies;
    auto dropCopies = [&copies](std::size_t first) {
        for (std::size_t i = first; i < copies.size(); ++i)
            removeQuietly(copies[i].temp);
    };

    for (const char* name : kDataFiles) {
        const Source source = readSource(from / name);
        if (source.failure) {
            dropCopies(0);
            return source.failure;
        }
        if (!source.bytes)
            continue; // missing from the backup: the data folder's copy stays
        const fs::path target = context.env.dataFolder / name;
        Source current = readSource(target);
        if (current.failure) {
            dropCopies(0);
            return current.failure;
        }
        Copy copy{context.env.dataFolder / (std::string(name) + kRestoreTempSuffix), target,
                  std::move(current.bytes)};
        if (const WriteResult written = context.writer.write(copy.temp, *source.bytes); !written) {
            dropCopies(0);
            return writeFailure(written);
        }
        copies.push_back(std::move(copy));
    }

    for (std::size_t i = 0; i < copies.size(); ++i) {
        const WriteResult replaced = context.writer.replace(copies[i].temp, copies[i].target);
        if (replaced)
            continue;
        const support::Failure failure = writeFailure(replaced);
        dropCopies(i + 1);
        for (std::size_t j = 0; j < i; ++j) {
            if (copies[j].previous)
                context.writer.write(copies[j].target, *copies[j].previous);
            else
                removeQuietly(copies[j].target);
        }
        return failure;
    }
    return std::nullopt;
}

// The closing message of a restore for the install type; none for the PC alone and the BlackBerry.
std::string restoreClosingText(std::string_view installType) {
    const std::string closing = "Database restore complete. The PC software will now be closed.";
    // "PPC" is what older settings call the Windows Mobile install.
    if (installType == kWinMobile || installType == "PPC")
        return closing + kTwoBreaks +
               "You must Transfer PC Data to Handheld in order to update the handheld data files." +
               kTwoBreaks + "PLEASE TRANSFER NOW.";
    if (installType == kPalm)
        return closing + kTwoBreaks +
               "You must perform a hotsync operation in order to update the handheld data files." +
               kTwoBreaks + "PLEASE HOTSYNC NOW.";
    // The window closes without writing its tables over the restored files: the user is told why it
    // goes, so that the next start reads the restored records.
    return closing + kTwoBreaks + "Start it again to work with the restored records.";
}

void restore(const DataCommandContext& context, std::string_view backupFolder, DataCommandResult& result) {
    Prompts& prompts = context.prompts;
    std::string folder(backupFolder);

    if (prompts.message(
            Message{"Restore Previous Backup",
                    "Do you wish to OVERWRITE your existing data with data from a previous backup?" +
                        std::string(kTwoBreaks) +
                        "All data on the PC and the handheld device will be replaced with data "
                        "from the selected backup. ",
                    Buttons::YesNo, Icon::None, /*defaultNo=*/true}) != Answer::Yes)
        return;
    if (prompts.message(
            Message{"Restore Data Files",
                    "Do you want to restore from this location:" + std::string(kTwoBreaks) + shown(folder),
                    Buttons::YesNo, Icon::None}) != Answer::Yes) {
        const auto chosen = prompts.chooseFolder("Select Backup Location", support::textToPath(folder));
        if (!chosen) {
            show(prompts, "Restore Aborted", "No directory was selected, restore aborted.");
            return;
        }
        folder = withSeparator(support::pathToText(*chosen));
    }

    const fs::path from = support::textToPath(folder);
    if (!platform::fileExists(from / store::kLoanFileName)) {
        show(prompts, "Restore Aborted", "No backup files found, restore aborted.");
        return;
    }
    if (const auto failure = copyIntoDataFolder(context, from)) {
        support::reportError(context.env, prompts, kRestoreActivity, "", *failure);
        return;
    }

    // From here on the files on disk are newer than the tables: whatever else happens, the tables
    // must not be written over them.
    result.restoreDone = true;
    result.then = AfterCommand::CloseWithoutWritingTables;
    if (context.env.installType == kPalm) {
        for (const char* name : kDataFiles) {
            if (const WriteResult written =
                    store::writeCdiCopy(context.env.dataFolder / name, context.writer);
                !written) {
                support::reportError(context.env, prompts, kRestoreActivity, "", writeFailure(written));
                break;
            }
        }
    }
    show(prompts, "Restore Complete", restoreClosingText(context.env.installType));
}

} // namespace

DataCommandResult backUpData(const DataCommandContext& context, std::string_view backupFolder) {
    DataCommandResult result;
    result.backupFolder = std::string(backupFolder);
    runGuarded(context, kBackupActivity, [&] { backup(context, backupFolder, result); });
    return result;
}

DataCommandResult restoreData(const DataCommandContext& context, std::string_view backupFolder) {
    DataCommandResult result;
    runGuarded(context, kRestoreActivity, [&] { restore(context, backupFolder, result); });
    return result;
}

} // namespace rova::handheld
