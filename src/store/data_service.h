// The data service: the two data files as the program and tallyrate-cli use them. It loads both tables
// (a missing file is an empty table, written at the next save), cleans the preferences' repeated keys
// on the way in, and writes the tables back whole. Each file's identity at loading (size, modification
// time and a hash of its bytes) is remembered, so that a file another program has written since (a
// synchronisation tool that works without showing a window) is never overwritten without asking.
#pragma once

#include "cdb_file.h"
#include "cdb_table.h"
#include "folder_lock.h"
#include "loan_table.h"
#include "support/atomic_file.h"
#include "support/result.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rova::store {

// What identifies one state of a file on disk.
struct FileFingerprint {
    bool exists = false;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type modified{};
    std::size_t hash = 0;
    // Stands for a file this program never had: equal to no state of any file on disk.
    bool foreign = false;

    // The same state: the same contents. A file another program wrote again with the same bytes (a
    // newer time) is still the one read.
    friend bool operator==(const FileFingerprint& a, const FileFingerprint& b) {
        return a.exists == b.exists && a.size == b.size && a.hash == b.hash && a.foreign == b.foreign;
    }
};

// The fingerprint of the file at path whose bytes are given (nothing: the file is missing).
FileFingerprint fingerprintOf(const std::filesystem::path& path, std::optional<std::string_view> bytes);
// The fingerprint of the file at path as it is now; a file that cannot be read counts as changed
// from any earlier state (its hash is left unset).
FileFingerprint currentFingerprint(const std::filesystem::path& path);

// A file the save could not write, and why (for the user).
struct SaveFailure {
    std::filesystem::path file;
    std::string error;
};

// What to do with a data file that another program changed since it was loaded.
enum class ChangedFile {
    Overwrite,  // write the program's table over it
    KeepTheirs, // leave the other program's file; that table is not written
    GoBack      // write nothing more
};

struct SaveReport {
    bool wentBack = false; // a changed file stopped the save; later files were not written
    std::optional<std::filesystem::path> changed; // the file that stopped it
    std::vector<SaveFailure> failures;            // files that could not be written, and why
    std::vector<std::filesystem::path> kept;      // files left as the other program wrote them

    bool ok() const { return !wentBack && failures.empty(); }
};

// How the loading treats repeated keys in the preferences file: the rows after the first with the
// same key are marked deleted, in the table either way.
enum class PrefsCleaning {
    InMemory,   // the file is left as it is
    RewriteFile // the cleaned file is also written back, when the cleaning changed it
};

// Both tables as the program holds them after loading: records marked deleted filtered out, the loan
// table sorted by key, the preferences table by preference key.
struct DataTables {
    CdbTable loans;
    CdbTable prefs;
};

class DataService {
public:
    DataService(std::filesystem::path loanFile, std::filesystem::path prefsFile,
                FileWriter& writer = defaultFileWriter());
    // The service for the data files of a folder.
    explicit DataService(const std::filesystem::path& dataFolder, FileWriter& writer = defaultFileWriter());

    const std::filesystem::path& loanFile() const { return loan_.path; }
    const std::filesystem::path& prefsFile() const { return prefs_.path; }

    // Loads the loan file, reading it once. A file that exists but cannot be read is a failure that
    // names the activity "loading data source 1" and the file.
    Result<CdbTable, LoadFailure> loadLoans(std::span<const CatalogueField> catalogue);
    // The same for the preferences file ("loading data source prefs"), cleaned as asked.
    Result<CdbTable, LoadFailure> loadPrefs(PrefsCleaning cleaning);
    // The preferences, then the loans.
    Result<DataTables, LoadFailure> loadTables(std::span<const CatalogueField> catalogue,
                                               PrefsCleaning cleaning);

    // The data files now live at these paths (the handheld set-up moved the data folder and copied
    // them there). A file there whose bytes are those of the one loaded or last written counts as this
    // program's; a file with other bytes counts as another program's, so the next save asks before
    // writing over it; a missing one is written at the next save.
    void moveTo(std::filesystem::path loanFile, std::filesystem::path prefsFile);

    // True when the file is no longer the one loaded (or last written through this service).
    bool loanFileChanged() const;
    bool prefsFileChanged() const;

    // Takes the data folder's lock (the folder of each file) and keeps it until unlockFolder(), for a
    // writer that reads the files, changes them and writes them back: the command line's writes. A
    // failure (another writer held it the whole wait) is a message for the user; nothing was locked.
    Status lockFolder();
    void unlockFolder();
    bool folderLocked() const { return !locks_.empty(); }
    // How long lockFolder() and save() wait for the lock.
    void setLockWait(std::chrono::milliseconds wait) { lockWait_ = wait; }

    // Writes the loan table, then the preferences table, each whole through the writer, each table in
    // its current order with every record, deleted ones included. Just before each write, a file
    // changed by another program is put to ask; the files on disk stay whole whatever happens. The
    // folder lock is held for the whole save (taken here unless lockFolder() holds it already); a save
    // that cannot get it writes nothing and reports both files as failed.
    SaveReport save(CdbTable& loans, CdbTable& prefs,
                    const std::function<ChangedFile(const std::filesystem::path&)>& ask);

private:
    struct Slot {
        std::filesystem::path path;
        FileFingerprint known;
    };
    // Writes one table through write, asking first when the file changed; false when the save stops.
    bool saveOne(Slot& slot, const std::function<WriteResult(FileWriter&)>& write, SaveReport& report,
                 const std::function<ChangedFile(const std::filesystem::path&)>& ask);

    FileWriter& writer_;
    Slot loan_;
    Slot prefs_;
    std::chrono::milliseconds lockWait_ = kLockWait;
    std::vector<FolderLock> locks_;
};

} // namespace rova::store
