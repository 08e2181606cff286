/*
 * Helpers shared by the set-up steps: raising failures, joining message lines, logging, copying
 * files and folders, creating folders, comparing folders and reading or writing the user's
 * settings store. Every helper that fails calls fail, which throws StepFailure, and the callers
 * catch it at their own guard. File copies read the whole source into memory, write it through a
 * FileWriter and then give the target the source's permissions. The .cdb helpers list a folder's
 * data files in sorted order and copy them either only where missing or, during a move, after
 * asking which side to keep.
 */
#include "setup_steps.h"

#include "platform/qt_text.h"
#include "store/cdb_file.h"
#include "support/error_report.h"
#include "support/product.h"
#include "support/text_encoding.h"
#include "tool_commands.h"

#include <QString>
#include <QVariant>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fstream>
#include <iterator>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace rova::handheld::detail {

namespace fs = std::filesystem;

namespace {

// "C:/a/b/" has no filename but a relative path, so it becomes "C:/a/b"; a root such as "/" or
// "C:/" has no relative path and is returned unchanged.
fs::path withoutFinalSeparator(const fs::path& folder) {
    return folder.has_filename() || !folder.has_relative_path() ? folder : folder.parent_path();
}

// Compared in lower case, so "DATA.CDB" counts as a .cdb file.
bool hasCdbExtension(const fs::path& file) {
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".cdb";
}

} // namespace

// Never returns, since it always throws.
void fail(support::Failure failure) {
    throw StepFailure{std::move(failure)};
}

// The path is appended to the description, as in "<error text>: D:\Palm\x.cdb".
void fail(const std::error_code& error, const fs::path& file) {
    support::Failure failure = support::failureFrom(error);
    failure.description += ": " + support::pathToCp1252(file);
    fail(std::move(failure));
}

// Parts are joined with CR LF, so an empty part makes a blank line: {"a", "", "b"} gives
// "a\r\n\r\nb".
std::string lines(std::initializer_list<std::string_view> parts) {
    std::string text;
    bool first = true;
    for (const std::string_view part : parts) {
        if (!first)
            text += "\r\n";
        first = false;
        text += part;
    }
    return text;
}

void log(const Environment& env, std::string_view text) {
    support::appendSetupLog(env, text);
}

std::string dateLine(const Environment& env) {
    return "Date = " + support::formatSetupLogDate(env.now ? env.now() : systemLocalNow());
}

// The source must be a regular file; when the check itself raised no error, a missing source is
// reported as no_such_file_or_directory.
void copyFile(const fs::path& from, const fs::path& to, FileWriter& writer) {
    std::error_code error;
    if (!fs::is_regular_file(from, error))
        fail(error ? error : std::make_error_code(std::errc::no_such_file_or_directory), from);
    // Cleared so that a stale errno from earlier calls is not reported as the cause of a read
    // failure.
    errno = 0;
    std::ifstream in(from, std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    // Reading to the end sets both eofbit and failbit, so only a failure without end-of-file
    // counts as a read error; an empty file is copied normally.
    if (!in && !in.eof())
        fail(errno ? std::error_code(errno, std::generic_category())
                   : std::make_error_code(std::errc::io_error),
             from);
    // A writer that fails without giving a code is reported as io_error.
    if (const WriteResult written = writer.write(to, bytes); !written)
        fail(written.code ? written.code : std::make_error_code(std::errc::io_error), to);
    // The copy takes the source's permissions, as a file copy does: a copied tool stays a program.
    fs::permissions(finalTarget(to), fs::status(from, error).permissions(), error);
}

// A missing folder gives an empty list; entries that are not regular .cdb files are skipped, and
// the list is sorted so copies always run in the same order.
std::vector<fs::path> cdbFilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return files;
    for (fs::directory_iterator it(folder, error); !error && it != fs::directory_iterator();
         it.increment(error)) {
        std::error_code kind;
        if (!hasCdbExtension(it->path()) || !it->is_regular_file(kind))
            continue;
        // Exactly kMaxCdbFiles files are accepted; finding one more fails with the
        // subscript-out-of-range number.
        if (files.size() == kMaxCdbFiles)
            fail({support::kSubscriptOutOfRange.number,
                  "More than " + std::to_string(kMaxCdbFiles) + " .cdb files to copy in " +
                      support::pathToCp1252(withoutFinalSeparator(folder))});
        files.push_back(it->path());
    }
    // An error while iterating fails with the folder rather than returning a partial list.
    if (error)
        fail(error, folder);
    std::sort(files.begin(), files.end());
    return files;
}

// Existing targets are never overwritten; an error while checking existence counts as absent, so a
// copy is attempted.
void copyMissingCdbFiles(const fs::path& from, const fs::path& to) {
    for (const fs::path& file : cdbFilesIn(from)) {
        const fs::path target = to / file.filename();
        std::error_code error;
        if (!fs::exists(target, error))
            copyFile(file, target);
    }
}

// A missing file holds nothing, while an unreadable one counts as holding records, so a move does
// not overwrite it without asking.
bool holdsRecords(const fs::path& file) {
    const store::FileBytes bytes = store::readFileBytes(file);
    if (!bytes.exists)
        return false;
    if (!bytes.ok())
        return true;
    for (const std::string_view line : store::splitLines(bytes.bytes))
        if (store::isRecordLine(line))
            return true;
    return false;
}

// An empty or missing target is overwritten at once; when both sides hold records and their bytes
// differ, keepFrom is asked once with all their file names, and true copies every one of them
// over.
void copyCdbFilesForMove(const fs::path& from, const fs::path& to,
                         const std::function<bool(const std::vector<std::string>& names)>& keepFrom) {
    std::vector<fs::path> both;
    for (const fs::path& file : cdbFilesIn(from)) {
        const fs::path target = to / file.filename();
        if (!holdsRecords(target)) {
            copyFile(file, target);
        } else if (holdsRecords(file) &&
                   store::readFileBytes(file).bytes != store::readFileBytes(target).bytes) {
            both.push_back(file);
        }
    }
    if (both.empty())
        return;
    std::vector<std::string> names;
    for (const fs::path& file : both)
        names.push_back(support::pathToCp1252(file.filename()));
    if (keepFrom(names))
        for (const fs::path& file : both)
            copyFile(file, to / file.filename());
}

// The target is created even when the source folder is missing; only regular files at the top
// level are copied, in sorted order, overwriting.
void copyFolderFiles(const fs::path& from, const fs::path& to) {
    createFolder(to);
    std::error_code error;
    if (!fs::is_directory(from, error))
        return;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(from, error); !error && it != fs::directory_iterator();
         it.increment(error)) {
        std::error_code kind;
        if (it->is_regular_file(kind))
            files.push_back(it->path());
    }
    if (error)
        fail(error, from);
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files)
        copyFile(file, to / file.filename());
}

// Creates every missing parent; an existing folder is not an error.
void createFolder(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(withoutFinalSeparator(folder), error);
    if (error)
        fail(error, folder);
}

// Only the last level becomes owner-only; its parents are created with the default mode, and an
// existing folder keeps its permissions.
void createPrivateFolder(const fs::path& folder) {
    const fs::path path = withoutFinalSeparator(folder);
    std::error_code error;
    if (fs::is_directory(path, error))
        return;
    if (path.has_parent_path())
        createFolder(path.parent_path());
#ifdef _WIN32
    fs::create_directory(path, error);
    if (error)
        fail(error, folder);
#else
    if (::mkdir(path.c_str(), S_IRWXU) != 0)
        fail(std::error_code(errno, std::generic_category()), folder);
    // The mode asked of mkdir loses what the process's mask takes away; set it whole.
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace, error);
    if (error)
        fail(error, folder);
#endif
}

// The text comparison also matches folders that do not exist yet; equivalent is tried next, so
// different spellings of one existing folder also match, and any error counts as different.
bool sameFolder(const fs::path& a, const fs::path& b) {
    if (folderText(a) == folderText(b))
        return true;
    std::error_code error;
    return !a.empty() && !b.empty() && fs::equivalent(a, b, error) && !error;
}

// A missing value gives the empty text; the root says which store is read.
std::string readSetting(const platform::SettingsStores& stores, platform::RegRoot root, const char* name) {
    const QVariant value = stores.getRegValue(root, QString::fromLatin1(support::kSettingsKey),
                                              QString::fromLatin1(name), QString());
    return platform::fromQString(value.toString());
}

// The key is created first so the value can be set on a first run; the folder is stored with a
// final separator.
void writeUserFolder(platform::SettingsStores& stores, const char* name,
                     const std::filesystem::path& folder) {
    stores.ensureRegKey(platform::RegRoot::CurrentUser, QString::fromLatin1(support::kSettingsKey));
    stores.setRegValue(platform::RegRoot::CurrentUser, QString::fromLatin1(support::kSettingsKey),
                       QString::fromLatin1(name), platform::pathToQString(folder / ""));
}

// An empty or missing value gives an empty path; any other value gets a final separator.
std::filesystem::path readUserFolder(const platform::SettingsStores& stores, const char* name) {
    const QString text =
        stores
            .getRegValue(platform::RegRoot::CurrentUser, QString::fromLatin1(support::kSettingsKey),
                         QString::fromLatin1(name), QString())
            .toString();
    return text.isEmpty() ? std::filesystem::path() : platform::qStringToPath(text) / "";
}

// Stores text rather than a path, again creating the key first.
void writeUserSetting(platform::SettingsStores& stores, const char* name, std::string_view value) {
    stores.ensureRegKey(platform::RegRoot::CurrentUser, QString::fromLatin1(support::kSettingsKey));
    stores.setRegValue(platform::RegRoot::CurrentUser, QString::fromLatin1(support::kSettingsKey),
                       QString::fromLatin1(name), platform::toQString(value));
}

} // namespace rova::handheld::detail
