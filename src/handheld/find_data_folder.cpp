/*
 * Learns the HotSync user's folder from the Palm installer's log and makes it the data folder.
 * findHandheldDataFolder guards findUserFolder, which looks for the log in the data folder, then
 * at the system root, then at the root of the program folder's drive, copying a log found at a
 * root into the data folder. userPathFromLog picks the folder out of the log's lines, and the
 * folder is taken only when it is absolute, exists and differs from the current data folder.
 * Helpers that fail throw detail::StepFailure, and findHandheldDataFolder turns that into a
 * returned Failure.
 */
#include "find_data_folder.h"

#include "install_types.h"
#include "platform/settings_stores.h"
#include "platform/shell_helpers.h"
#include "program_folder.h"
#include "setup_steps.h"
#include "store/cdb_file.h"
#include "support/text_encoding.h"
#include "tool_commands.h"

namespace rova::handheld {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kUserPathPrefix = "UserPath: ";

std::string text(const fs::path& path) {
    return support::pathToCp1252(path);
}

// The root of the drive the program folder lies on; without drive letters, the system root.
fs::path programDriveRoot(const Environment& env) {
    const fs::path folder = applicationFolder(env);
    // For a program folder "C:\Apps\Tallyrate\" this gives "C:\"; a POSIX path has no root name,
    // so the system root is used.
    return folder.has_root_name() ? folder.root_path() : env.systemRoot;
}

// Looks for the installer log at root, copying it to target when it is there.
bool copyLogFromRoot(const Environment& env, const fs::path& root, const fs::path& target) {
    // An empty root would make root / log a bare relative name resolved against the current
    // folder, so it is skipped.
    if (root.empty())
        return false;
    const fs::path found = root / kPalmInstallerLog;
    if (!platform::fileExists(found))
        return false;
    detail::log(env, "Try to copy caslcopy.log from " + folderText(root) + " to data path");
    // copyFile throws a StepFailure when the copy fails, which ends the whole search.
    detail::copyFile(found, target);
    detail::log(env, "Found: " + text(found));
    return true;
}

void findUserFolder(Environment& env) {
    const fs::path installerLog = env.dataFolder / kPalmInstallerLog;
    detail::log(env, "Looking for: " + text(installerLog));
    if (platform::fileExists(installerLog)) {
        detail::log(env, "Found: " + text(installerLog));
    } else if (!copyLogFromRoot(env, env.systemRoot, installerLog)) {
        const fs::path driveRoot = programDriveRoot(env);
        // Where there are no drive letters the drive root is the system root itself, so this keeps
        // the same root from being searched twice.
        if (!detail::sameFolder(driveRoot, env.systemRoot))
            copyLogFromRoot(env, driveRoot, installerLog);
    }

    std::string userFolder;
    // Checked again because one of the copies above may have just put the log here.
    if (platform::fileExists(installerLog)) {
        detail::log(env, "Found: " + text(installerLog));
        const store::FileBytes bytes = store::readFileBytes(installerLog);
        // An unreadable log throws with its path, so the search ends instead of going on with an
        // empty user folder.
        if (!bytes.ok())
            detail::fail(bytes.error, installerLog);
        userFolder = userPathFromLog(bytes.bytes);
    } else {
        detail::log(env, "Unable to locate caslcopy.log");
    }

    if (userFolder.empty())
        return;
    // Appending "" gives the folder a final separator, matching how the data folder is kept.
    const fs::path found = support::cp1252ToPath(userFolder) / "";
    // Only an existing folder named in full is taken: a relative one would depend on the current
    // folder, a missing one would orphan the data.
    std::error_code error;
    if (!found.is_absolute() || !fs::is_directory(found, error)) {
        detail::log(env, "UserPath is not an existing folder: " + userFolder);
        return;
    }
    // Naming the current data folder, even under another spelling that resolves to the same place,
    // changes nothing.
    if (detail::sameFolder(found, env.dataFolder))
        return;
    env.dataFolder = found; // data_path follows once the data is there (the caller's move)
}

} // namespace

std::string userPathFromLog(std::string_view logBytes) {
    while (!logBytes.empty()) {
        const std::size_t end = logBytes.find_first_of("\r\n");
        const std::string_view line = logBytes.substr(0, end);
        if (line.starts_with(kUserPathPrefix))
            return std::string(line.substr(kUserPathPrefix.size()));
        if (end == std::string_view::npos)
            break;
        // The bounds test keeps a CR at the very end of the bytes from reading past them.
        const bool crLf = logBytes[end] == '\r' && end + 1 < logBytes.size() && logBytes[end + 1] == '\n';
        logBytes.remove_prefix(end + (crLf ? 2 : 1));
    }
    return {};
}

// Only the Palm install type with a known data folder searches; every other case goes straight to
// the empty-folder check.
Result<void, support::Failure> findHandheldDataFolder(Environment& env, Prompts& prompts) {
    try {
        if (env.installType == kPalm && !env.dataFolder.empty())
            findUserFolder(env);
    } catch (const detail::StepFailure& failure) {
        return Failed{failure.failure};
    } catch (const std::exception& error) {
        return Failed{support::failureFrom(error)};
    }
    // The message is only shown; the call still returns success, so the caller has to check
    // whether env.dataFolder is empty.
    if (env.dataFolder.empty())
        prompts.message(Message{"Initialization Error",
                                "Unable to locate handheld database directory.\r\n\r\n"
                                "Run the full installer again.\r\n\r\n"
                                "Contact technical support if the problem persists.",
                                Buttons::Ok, Icon::None});
    return {};
}

} // namespace rova::handheld
