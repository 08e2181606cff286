// The two data files as the main window holds them: loaded once at start-up, written back whole by
// Save All and at shut-down. Each file's identity at loading (size, modification time and a hash of
// its bytes) is remembered, so that a file another program has written since (a synchronisation tool
// that works without showing its window) is never overwritten without asking. A missing file loads
// as an empty table and is written at the next save.
#pragma once

#include "store/cdb_table.h"
#include "store/loan_table.h"
#include "store/save_tables.h"
#include "support/atomic_file.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace rova::app {

// What identifies one state of a file on disk.
struct FileFingerprint {
    bool exists = false;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type modified{};
    std::size_t hash = 0;
    // Stands for a file this program never had: equal to no state of any file on disk.
    bool foreign = false;

    friend bool operator==(const FileFingerprint&, const FileFingerprint&) = default;
};

// The fingerprint of the file at path whose bytes are given (nothing: the file is missing).
FileFingerprint fingerprintOf(const std::filesystem::path& path, std::optional<std::string_view> bytes);
// The fingerprint of the file at path as it is now; a file that cannot be read counts as changed
// from any earlier state (its hash is left unset).
FileFingerprint currentFingerprint(const std::filesystem::path& path);

// What the user wants done with a data file that another program changed since it was loaded.
enum class ChangedFile {
    Overwrite,  // write the program's table over it
    KeepTheirs, // leave the other program's file; that table is not written
    GoBack      // write nothing more and return to the window
};

struct SaveReport {
    bool wentBack = false;                    // the user chose to go back; later files were not written
    std::vector<store::SaveFailure> failures; // files that could not be written, and why
    std::vector<std::filesystem::path> kept;  // files left as the other program wrote them

    bool ok() const { return !wentBack && failures.empty(); }
};

class DataFiles {
public:
    DataFiles(std::filesystem::path loanFile, std::filesystem::path prefsFile,
              FileWriter& writer = defaultFileWriter());

    const std::filesystem::path& loanFile() const { return loanFile_; }
    const std::filesystem::path& prefsFile() const { return prefsFile_; }

    // Loads the loan file (a missing file gives an empty table without a failure); a file that exists
    // but cannot be read gives the failure of the loan table's loader.
    store::LoadedTable loadLoans(std::span<const store::CatalogueField> catalogue);
    // The same for the preferences file.
    store::LoadedTable loadPrefs();

    // The data files now live at these paths (the handheld set-up moved the data folder and copied
    // them there). A file there whose bytes are those of the one loaded or last written counts as this
    // program's; a file with other bytes counts as another program's, so the next save asks before
    // writing over it; a missing one is written at the next save.
    void moveTo(std::filesystem::path loanFile, std::filesystem::path prefsFile);

    // True when the file is no longer the one loaded (or last written by this program).
    bool loanFileChanged() const;
    bool prefsFileChanged() const;

    // Writes the loan table, then the preferences table, each whole through the writer. Before each
    // write, a file changed by another program is put to ask; the files on disk stay whole whatever
    // happens.
    SaveReport save(store::CdbTable& loans, store::CdbTable& prefs,
                    const std::function<ChangedFile(const std::filesystem::path&)>& ask);

private:
    struct Slot {
        std::filesystem::path path;
        FileFingerprint known;
    };
    // Writes one table through fn, asking first when the file changed; false when the user went back.
    bool saveOne(Slot& slot, const std::function<WriteResult(FileWriter&)>& write, SaveReport& report,
                 const std::function<ChangedFile(const std::filesystem::path&)>& ask);
    store::LoadedTable load(Slot& slot, store::CdbTable table, const char* activity,
                            const std::function<void(store::CdbTable&, std::string_view)>& read);

    std::filesystem::path loanFile_;
    std::filesystem::path prefsFile_;
    FileWriter& writer_;
    Slot loan_;
    Slot prefs_;
};

} // namespace rova::app
