// Steps shared by the first-run configuration and the handheld set-up: copies between the program
// folder and data folders, the set-up log, the user's and the machine's settings. A failing step
// throws StepFailure; only the guards of configureInstallation and setUpInstallType catch it, so no
// exception leaves this library.
#pragma once

#include "platform/settings_stores.h"
#include "support/atomic_file.h"
#include "support/environment.h"
#include "support/failure.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace rova::handheld::detail {

struct StepFailure {
    support::Failure failure;
};

[[noreturn]] void fail(support::Failure failure);
[[noreturn]] void fail(const std::error_code& error, const std::filesystem::path& file);

// The most "*.cdb" files one copy of a folder takes; more make the copy fail.
inline constexpr std::size_t kMaxCdbFiles = 40;

// Lines joined by CR LF; an empty line is an empty text.
std::string lines(std::initializer_list<std::string_view> parts);

// Appends text and CR LF to the set-up log of the environment's data folder. A log that cannot be
// written does not stop the set-up.
void log(const Environment& env, std::string_view text);
// "Date = " + now formatted "MMM d, yyyy HH:MM".
std::string dateLine(const Environment& env);

// Copies one file, replacing the target whole through the writer; a missing source fails.
void copyFile(const std::filesystem::path& from, const std::filesystem::path& to,
              FileWriter& writer = defaultFileWriter());
// The "*.cdb" files of a folder (the extension in any letter case), sorted by name; fails when there
// are more than kMaxCdbFiles. A missing folder has none.
std::vector<std::filesystem::path> cdbFilesIn(const std::filesystem::path& folder);
// Copies every "*.cdb" file of from that to lacks.
void copyMissingCdbFiles(const std::filesystem::path& from, const std::filesystem::path& to);
// True when the file holds at least one record line (an empty table, as the program ships it, holds
// none; a file that cannot be read counts as holding records: it is never replaced unasked).
bool holdsRecords(const std::filesystem::path& file);
// Moving the data to another folder: copies every "*.cdb" file of from into to where to lacks it or
// holds no record. Where both hold records (and differ), keepFrom is asked once, with the files' names:
// true copies from's files over them.
void copyCdbFilesForMove(const std::filesystem::path& from, const std::filesystem::path& to,
                         const std::function<bool(const std::vector<std::string>& names)>& keepFrom);
// Creates to when missing and copies every file of from into it, overwriting. A missing from copies
// nothing.
void copyFolderFiles(const std::filesystem::path& from, const std::filesystem::path& to);
// Creates a folder (and the folders above it) when missing; the folder itself is readable by its
// owner only, since it holds the user's finances and password.
void createPrivateFolder(const std::filesystem::path& folder);
// Creates a folder (and the folders above it) when missing.
void createFolder(const std::filesystem::path& folder);

// Two folder paths name the same folder: equal as text with their final separators, or the same
// folder on disk.
bool sameFolder(const std::filesystem::path& a, const std::filesystem::path& b);

// A value of the user's or the machine's store under the product's key as Windows-1252 text; the
// empty text when it is missing.
std::string readSetting(const platform::SettingsStores& stores, platform::RegRoot root, const char* name);
// Writes a text value into the user's store, creating its key when missing (a failure to write is not
// reported).
void writeUserSetting(platform::SettingsStores& stores, const char* name, std::string_view value);
// A folder kept in the user's settings (data_path): the path as it is, any name included, with its
// final separator; read back the same way (the empty path when there is none).
void writeUserFolder(platform::SettingsStores& stores, const char* name, const std::filesystem::path& folder);
std::filesystem::path readUserFolder(const platform::SettingsStores& stores, const char* name);

} // namespace rova::handheld::detail
