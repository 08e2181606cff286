/*
 * Tracks the loan and preferences files by fingerprint, so a save can tell whether another program
 * wrote a file since this one last read or wrote it. load reads a file, lets the table's reader
 * parse it and records its fingerprint. save writes each table through a RecordingWriter that
 * captures the bytes, and refreshes the fingerprint from them only after a successful write.
 * moveTo re-points both slots to new paths, adopting a file there only when its size and hash
 * match.
 */
#include "data_files.h"

#include "store/cdb_file.h"
#include "store/prefs_table.h"

#include <functional>
#include <string>
#include <system_error>

namespace rova::app {

namespace fs = std::filesystem;

FileFingerprint fingerprintOf(const fs::path& path, std::optional<std::string_view> bytes) {
    FileFingerprint print;
    if (!bytes)
        return print;
    print.exists = true;
    print.size = bytes->size();
    std::error_code ec;
    // The error code keeps a failed time lookup from throwing.
    print.modified = fs::last_write_time(path, ec);
    print.hash = std::hash<std::string_view>{}(*bytes);
    return print;
}

FileFingerprint currentFingerprint(const fs::path& path) {
    const store::FileBytes file = store::readFileBytes(path);
    if (!file.exists)
        return {};
    if (!file.ok()) {
        FileFingerprint unreadable;
        unreadable.exists = true;
        // The size is set to the largest uintmax_t, so this fingerprint differs from any taken
        // from bytes that were read, and a save asks first.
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
    WriteResult write(const fs::path& target, std::string_view bytes) override {
        WriteResult result = inner_.write(target, bytes);
        // Only successful writes are recorded, so a failed save leaves the slot's fingerprint at
        // its earlier state.
        if (result)
            written = std::string(bytes);
        return result;
    }
    std::optional<std::string> written;

private:
    FileWriter& inner_;
};

} // namespace

DataFiles::DataFiles(fs::path loanFile, fs::path prefsFile, FileWriter& writer)
    : loanFile_(std::move(loanFile)), prefsFile_(std::move(prefsFile)),
      writer_(writer), loan_{loanFile_, {}}, prefs_{prefsFile_, {}} {}

store::LoadedTable DataFiles::load(Slot& slot, store::CdbTable table, const char* activity,
                                   const std::function<void(store::CdbTable&, std::string_view)>& read) {
    store::LoadedTable result{std::move(table), std::nullopt};
    const store::FileBytes file = store::readFileBytes(slot.path);
    if (!file.exists) {
        // With the fingerprint reset to missing, a file that someone else creates later counts as
        // changed.
        slot.known = {};
        return result; // an empty table, written at the next save
    }
    if (!file.ok()) {
        // On a read failure, known is left unchanged and the table stays empty; the failure goes
        // back to the caller.
        result.failure = store::LoadFailure{activity, store::loadFailureText(slot.path), file.error, false};
        return result;
    }
    read(result.table, file.bytes);
    // The fingerprint describes the bytes read from disk, not the parsed table.
    slot.known = fingerprintOf(slot.path, file.bytes);
    return result;
}

store::LoadedTable DataFiles::loadLoans(std::span<const store::CatalogueField> catalogue) {
    return load(loan_, store::makeLoanTable(catalogue), store::kLoanLoadActivity,
                [](store::CdbTable& t, std::string_view bytes) { store::readLoanRecords(t, bytes); });
}

store::LoadedTable DataFiles::loadPrefs() {
    return load(prefs_, store::makePrefsTable(), store::kPrefsLoadActivity,
                [](store::CdbTable& t, std::string_view bytes) { store::readPrefsRecords(t, bytes); });
}

void DataFiles::moveTo(fs::path loanFile, fs::path prefsFile) {
    auto move = [](Slot& slot, const fs::path& to) {
        const FileFingerprint there = currentFingerprint(to);
        // Modification time is not compared here, because a copy into the new folder gets a new
        // time; only size and hash decide.
        const bool sameBytes = there.exists && slot.known.exists && there.size == slot.known.size &&
                               there.hash == slot.known.hash;
        slot.path = to;
        if (sameBytes || !there.exists) {
            slot.known = there;
        } else {
            slot.known = FileFingerprint{};
            slot.known.exists = true;
            // foreign makes known unequal to any real fingerprint, so the next save asks before
            // writing over the file.
            slot.known.foreign = true;
        }
    };
    move(loan_, loanFile);
    move(prefs_, prefsFile);
    loanFile_ = std::move(loanFile);
    prefsFile_ = std::move(prefsFile);
}

bool DataFiles::loanFileChanged() const {
    return currentFingerprint(loan_.path) != loan_.known;
}
bool DataFiles::prefsFileChanged() const {
    return currentFingerprint(prefs_.path) != prefs_.known;
}

bool DataFiles::saveOne(Slot& slot, const std::function<WriteResult(FileWriter&)>& write, SaveReport& report,
                        const std::function<ChangedFile(const fs::path&)>& ask) {
    // Any mismatch, including a file that appeared or vanished since, goes to ask before anything
    // is written.
    if (currentFingerprint(slot.path) != slot.known) {
        switch (ask(slot.path)) {
        case ChangedFile::GoBack:
            report.wentBack = true;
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
        report.failures.push_back({slot.path, result.error});
        // A failed write is reported but still returns true, so the preferences file is attempted
        // after a failed loan write.
        return true;
    }
    // The fingerprint is taken from the bytes just written, so the next check sees this program's
    // own file as unchanged.
    if (recorder.written)
        slot.known = fingerprintOf(slot.path, *recorder.written);
    return true;
}

SaveReport DataFiles::save(store::CdbTable& loans, store::CdbTable& prefs,
                           const std::function<ChangedFile(const fs::path&)>& ask) {
    SaveReport report;
    if (!saveOne(
            loan_, [&](FileWriter& w) { return store::saveLoanTable(loans, loan_.path, w); }, report, ask))
        return report;
    saveOne(
        prefs_, [&](FileWriter& w) { return store::savePrefsTable(prefs, prefs_.path, w); }, report, ask);
    return report;
}

} // namespace rova::app
