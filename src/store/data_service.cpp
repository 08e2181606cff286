/*
 * Loads the loan and preferences files into tables and writes them back, guarding each file with a
 * fingerprint of its existence, size and byte hash. Each Slot pairs a path with the fingerprint
 * the program last knew. Loading sets it from the bytes read. saveOne compares it with the file's
 * current fingerprint before writing and refreshes it from the bytes a RecordingWriter saw
 * written. moveTo resets it for new paths. The folder lock kept in locks_ is taken by lockFolder,
 * by save for its whole run, and by loadPrefs only around rewriting a cleaned file.
 */
#include "data_service.h"

#include "prefs_table.h"

#include <cstring>
#include <string>
#include <system_error>

namespace rova::store {

namespace fs = std::filesystem;

namespace {

// A 64-bit hash of a file's bytes, eight bytes at a time in four independent lanes (several times
// faster than std::hash over a file of megabytes). Each step is a one-to-one function of the lane's
// state, so two files of one size that differ in a single group of eight bytes never hash the same.
std::size_t contentHash(std::string_view bytes) {
    // The four lanes start from different values, so lanes fed identical words still end in
    // different states.
    constexpr std::uint64_t kOdd = 0x9E3779B97F4A7C15ull;
    std::uint64_t lane[4] = {kOdd, kOdd + 1, kOdd + 2, kOdd + 3};
    // Multiplying by an odd number and xoring in the shifted high bits can both be undone modulo
    // 2^64, which is what makes each step one-to-one.
    const auto step = [](std::uint64_t h, std::uint64_t word) {
        h = (h ^ word) * kOdd;
        return h ^ (h >> 31);
    };
    // memcpy reads eight bytes at any alignment; the word takes the machine's byte order, so the
    // hash depends on it.
    const auto word = [](const char* at) {
        std::uint64_t w;
        std::memcpy(&w, at, 8);
        return w;
    };
    const char* at = bytes.data();
    std::size_t left = bytes.size();
    // Each full 32-byte block gives lane i its i-th eight-byte word.
    for (; left >= 32; at += 32, left -= 32)
        for (int i = 0; i < 4; ++i)
            lane[i] = step(lane[i], word(at + 8 * i));
    // Up to 31 bytes remain here, fed eight at a time from lane 0 on, the last word zero-padded:
    // 45 bytes give one block, then 8 bytes to lane 0 and 5 padded bytes to lane 1.
    for (int i = 0; left > 0; i = (i + 1) % 4) {
        std::uint64_t w = 0;
        const std::size_t n = left < 8 ? left : 8;
        std::memcpy(&w, at, n);
        lane[i] = step(lane[i], w);
        at += n;
        left -= n;
    }
    // Seeding with the size keeps apart inputs that differ only by trailing zero bytes, which pad
    // to the same words.
    std::uint64_t h = bytes.size();
    for (const std::uint64_t l : lane)
        h = step(h, l);
    // Where size_t is 32 bits, only the low half of the hash is kept.
    return static_cast<std::size_t>(h);
}

} // namespace

FileFingerprint fingerprintOf(const fs::path& path, std::optional<std::string_view> bytes) {
    FileFingerprint print;
    // No bytes means a missing file: the default fingerprint, exists false.
    if (!bytes)
        return print;
    print.exists = true;
    print.size = bytes->size();
    // A failed time read is ignored; operator== never compares modified.
    std::error_code ec;
    print.modified = fs::last_write_time(path, ec);
    print.hash = contentHash(*bytes);
    return print;
}

FileFingerprint currentFingerprint(const fs::path& path) {
    const FileBytes file = readFileBytes(path);
    if (!file.exists)
        return {};
    if (!file.ok()) {
        FileFingerprint unreadable;
        unreadable.exists = true;
        // The largest uintmax_t, a size no bytes held in memory can have, so this never equals a
        // fingerprint made from read bytes.
        unreadable.size = static_cast<std::uintmax_t>(-1);
        return unreadable;
    }
    return fingerprintOf(path, file.bytes);
}

namespace {

// Passes writes on and remembers the bytes of the last one that succeeded.
class RecordingWriter : public FileWriter {
public:
    explicit RecordingWriter(FileWriter& inner) : inner_(inner) {}
    // Only a successful write updates written, so after a failure the slot keeps its old
    // fingerprint; of several writes, the last success is kept.
    WriteResult write(const fs::path& target, std::string_view bytes) override {
        WriteResult result = inner_.write(target, bytes);
        if (result)
            written = std::string(bytes);
        return result;
    }
    std::optional<std::string> written;

private:
    FileWriter& inner_;
};

// The file's bytes, or nothing when it is missing; a file that cannot be read is a load failure.
Result<std::optional<std::string>, LoadFailure> readDataFile(const fs::path& path, const char* activity) {
    FileBytes file = readFileBytes(path);
    // A missing file is a success holding no bytes, not a failure.
    if (!file.exists)
        return std::optional<std::string>();
    // A file with more record lines than kMaxRecordLines fails the load like an unreadable one.
    if (file.ok() && recordLineCount(file.bytes) > kMaxRecordLines)
        file.error = makeErrorCode(DataFileProblem::TooManyRecords);
    if (!file.ok())
        return Failed{LoadFailure{activity, loadFailureText(path), file.error, path}};
    return std::optional<std::string>(std::move(file.bytes));
}

} // namespace

// Both known fingerprints start as "missing", so a save with no load before it asks about any file
// that exists.
DataService::DataService(fs::path loanFile, fs::path prefsFile, FileWriter& writer)
    : writer_(writer), loan_{std::move(loanFile), {}}, prefs_{std::move(prefsFile), {}} {}

DataService::DataService(const fs::path& dataFolder, FileWriter& writer)
    : DataService(dataFolder / kLoanFileName, dataFolder / kPrefsFileName, writer) {}

Result<CdbTable, LoadFailure> DataService::loadLoans(std::span<const CatalogueField> catalogue) {
    auto bytes = readDataFile(loan_.path, kLoanLoadActivity);
    if (!bytes)
        return Failed{bytes.error()};
    // A missing file still gives an empty table, written at the next save.
    CdbTable loans = makeLoanTable(catalogue);
    if (*bytes)
        readLoanRecords(loans, **bytes);
    // The fingerprint comes from the very bytes the table was read from, so a write by another
    // program after the read shows as a change.
    loan_.known = fingerprintOf(loan_.path, *bytes);
    (void)loans.setFilterAndSort(kRecordFilter, kKeyOrder); // readable, naming fields of the table
    return loans;
}

Result<CdbTable, LoadFailure> DataService::loadPrefs(PrefsCleaning cleaning) {
    auto bytes = readDataFile(prefs_.path, kPrefsLoadActivity);
    if (!bytes)
        return Failed{bytes.error()};
    CdbTable prefs = makePrefsTable();
    // Taken from the bytes as read, before cleaning; it changes only when the cleaned file is
    // actually written.
    prefs_.known = fingerprintOf(prefs_.path, *bytes);
    if (*bytes) {
        std::string cleaned = cleanRepeatedPrefsKeys(**bytes);
        // A cleaning that cannot be written (another writer holds the folder, or the write fails) leaves
        // the file as it was; the table is cleaned anyway. Under the lock, only a file still as read is
        // replaced.
        if (cleaning == PrefsCleaning::RewriteFile && cleaned != **bytes) {
            // Only a lock taken here is released here; a lock the caller holds stays held.
            const bool hadLock = folderLocked();
            // The file is replaced only when it still matches what was read, and the known
            // fingerprint then follows the cleaned bytes.
            if ((hadLock || lockFolder()) && currentFingerprint(prefs_.path) == prefs_.known &&
                writer_.write(prefs_.path, cleaned))
                prefs_.known = fingerprintOf(prefs_.path, cleaned);
            if (!hadLock)
                unlockFolder();
        }
        // The table is read from the cleaned bytes whether or not they were written.
        readPrefsRecords(prefs, cleaned);
    }
    (void)prefs.setFilterAndSort(kRecordFilter, kPrefsSort);
    return prefs;
}

Result<DataTables, LoadFailure> DataService::loadTables(std::span<const CatalogueField> catalogue,
                                                        PrefsCleaning cleaning) {
    // Preferences first: a preferences failure returns before the loan file is read. A loan
    // failure still leaves the preferences fingerprint updated.
    auto prefs = loadPrefs(cleaning);
    if (!prefs)
        return Failed{prefs.error()};
    auto loans = loadLoans(catalogue);
    if (!loans)
        return Failed{loans.error()};
    return DataTables{std::move(*loans), std::move(*prefs)};
}

void DataService::moveTo(fs::path loanFile, fs::path prefsFile) {
    auto move = [](Slot& slot, fs::path to) {
        const FileFingerprint there = currentFingerprint(to);
        // Only size and hash are compared: a copy of the loaded bytes, e.g. made by the handheld
        // set-up, has a newer time and still counts as this program's.
        const bool sameBytes = there.exists && slot.known.exists && there.size == slot.known.size &&
                               there.hash == slot.known.hash;
        slot.path = std::move(to);
        // The new file's fingerprint is taken as known, so the next save writes without asking.
        if (sameBytes || !there.exists) {
            slot.known = there;
        } else {
            slot.known = FileFingerprint{};
            slot.known.exists = true;
            // currentFingerprint never sets foreign, so this equals no file on disk and the next
            // save asks.
            slot.known.foreign = true;
        }
    };
    move(loan_, std::move(loanFile));
    move(prefs_, std::move(prefsFile));
}

bool DataService::loanFileChanged() const {
    return currentFingerprint(loan_.path) != loan_.known;
}
bool DataService::prefsFileChanged() const {
    return currentFingerprint(prefs_.path) != prefs_.known;
}

bool DataService::saveOne(Slot& slot, const std::function<WriteResult(FileWriter&)>& write,
                          SaveReport& report, const std::function<ChangedFile(const fs::path&)>& ask) {
    if (currentFingerprint(slot.path) != slot.known) {
        switch (ask(slot.path)) {
        case ChangedFile::GoBack:
            report.wentBack = true;
            report.changed = slot.path;
            return false;
        case ChangedFile::KeepTheirs:
            report.kept.push_back(slot.path);
            return true; // asked again at the next save: the table still differs from their file
        case ChangedFile::Overwrite:
            break;
        }
    }
    RecordingWriter recorder(writer_);
    const WriteResult result = write(recorder);
    if (!result) {
        // A failed write is reported, and the save still goes on to the next file.
        report.failures.push_back({slot.path, result.error});
        return true;
    }
    // When the write function never wrote through the recorder, the known fingerprint stays as it
    // was.
    if (recorder.written)
        slot.known = fingerprintOf(slot.path, *recorder.written);
    return true;
}

Status DataService::lockFolder() {
    if (folderLocked())
        return {};
    std::vector<FolderLock> locks;
    for (const fs::path* file : {&loan_.path, &prefs_.path}) {
        // An empty parent means the working folder, the same default FolderLock::acquire uses.
        const fs::path folder = file->parent_path().empty() ? fs::path(".") : file->parent_path();
        // Both files in one folder share a single lock. Only the first lock is compared, which is
        // enough for two files.
        if (!locks.empty() && locks.front().folder() == folder)
            continue;
        auto lock = FolderLock::acquire(folder, lockWait_);
        // Returning here destroys the locks already in locks, releasing them, so nothing stays
        // locked.
        if (!lock)
            return Failed{lock.error()};
        locks.push_back(std::move(*lock));
    }
    // No other writer of these files is at work: what their temporary files left is a killed writer's.
    for (const FolderLock& lock : locks) {
        const fs::path targets[] = {loan_.path.filename(), prefs_.path.filename()};
        removeLeftoverTempFiles(lock, targets);
    }
    // locks_ is set only once every lock is held, so folderLocked() never reports a partial lock.
    locks_ = std::move(locks);
    return {};
}

void DataService::unlockFolder() {
    locks_.clear();
}

SaveReport DataService::save(CdbTable& loans, CdbTable& prefs,
                             const std::function<ChangedFile(const fs::path&)>& ask) {
    SaveReport report;
    const bool hadLock = folderLocked();
    // Without the lock nothing is written, and both files are reported failed with the lock's
    // message.
    if (const Status locked = lockFolder(); !locked) {
        report.failures.push_back({loan_.path, locked.error()});
        report.failures.push_back({prefs_.path, locked.error()});
        return report;
    }
    // Releases the lock on every return, unless the caller held it before the save began.
    struct Unlock {
        DataService* service;
        bool keep;
        ~Unlock() {
            if (!keep)
                service->unlockFolder();
        }
    } unlock{this, hadLock};
    // A GoBack on the loan file stops the save before the preferences file is considered.
    if (!saveOne(
            loan_, [&](FileWriter& w) { return saveLoanTable(loans, loan_.path, w); }, report, ask))
        return report;
    saveOne(
        prefs_, [&](FileWriter& w) { return savePrefsTable(prefs, prefs_.path, w); }, report, ask);
    return report;
}

} // namespace rova::store
