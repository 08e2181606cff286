#include "record_rules.h"

#include "loan_table.h"

namespace rova::store {

namespace {

constexpr const char* kBlankName = "The Name cannot be blank.\r\n\r\nPlease enter a Name.";

SaveError tableError(std::string message) {
    return {SaveError::Kind::Table, std::move(message)};
}

// Moves to the first shown record with the key; false when there is none.
bool findShown(CdbTable& loans, std::string_view key) {
    loans.moveFirst();
    return loans.findValue(kKeyField, key);
}

} // namespace

Result<Retirement> retireCurrent(CdbTable& loans) {
    if (loans.eof())
        return Failed{"There is no current record to delete."};
    if (RecordStatus::fromText(loans.value(1)).has(RecordStatus::Created)) {
        if (Status removed = loans.deleteCurrent(); !removed)
            return Failed{removed.error()};
        return Retirement::Removed;
    }
    if (Status marked = loans.setValue(1, kStatusDeleted); !marked)
        return Failed{marked.error()};
    if (Status stored = loans.update(); !stored)
        return Failed{stored.error()};
    return Retirement::MarkedDeleted;
}

Result<std::size_t> deleteRecords(CdbTable& loans, std::span<const std::string> keys) {
    std::size_t retired = 0;
    for (const std::string& key : keys) {
        if (!findShown(loans, key))
            continue;
        if (auto r = retireCurrent(loans); !r)
            return Failed{r.error()};
        ++retired;
    }
    return retired;
}

std::string copyName(std::string_view name, std::size_t width) {
    constexpr std::string_view suffix = " - Copy";
    if (width != std::string::npos && name.size() + suffix.size() > width)
        name = name.substr(0, width > suffix.size() ? width - suffix.size() : 0);
    std::string out(name);
    out += suffix;
    return out;
}

LoanRecord copyOf(const LoanRecord& record, std::size_t nameWidth) {
    LoanRecord copy = record;
    copy.recId = kNewRecordId;
    copy.status = RecordStatus::created();
    copy.key.clear();
    copy.name = copyName(record.name, nameWidth);
    return copy;
}

std::string uniqueKey(CdbTable& loans, std::string key) {
    const std::string filter = loans.filter();
    loans.clearFilter(); // deleted records keep their keys until the handheld has removed them
    if (findShown(loans, key)) {
        for (int counter = 2;; ++counter) {
            if (!key.empty())
                key.pop_back();
            key += std::to_string(counter);
            if (!findShown(loans, key))
                break;
        }
    }
    (void)loans.setFilter(filter); // the filter was readable before
    return key;
}

Result<SavedRecord, SaveError> saveRecordEdit(CdbTable& loans, const RecordEdit& edit) {
    LoanRecord record = edit.record;
    if (record.name.empty())
        return Failed{SaveError{SaveError::Kind::BlankName, kBlankName}};
    const bool renamed = record.name != edit.savedName;
    const std::string oldKey = record.key;
    if (renamed)
        record.key = makeKey(record.name);
    // Every value must fit its field before anything is changed, so a save never stops half-way. A
    // value the stored record holds already is kept as it was read, however long.
    std::optional<LoanRecord> asStored;
    if (edit.mode != EditMode::Adding && findShown(loans, oldKey))
        asStored = readLoanRecord(loans);
    if (auto tooLong = findTooLongValue(loans, record, false, asStored ? &*asStored : nullptr))
        return Failed{SaveError{SaveError::Kind::TooLong, std::move(*tooLong)}};

    bool added = edit.mode == EditMode::Adding;
    if (renamed) {
        if (!added) {
            // A new name retires the old record and stores a new one, without a handheld identity yet.
            if (findShown(loans, oldKey))
                if (auto r = retireCurrent(loans); !r)
                    return Failed{tableError(r.error())};
            added = true;
            record.status = RecordStatus::created();
            record.recId = kNewRecordId;
        }
        // After the retirement: a removed record leaves its key free, one marked deleted keeps it.
        record.key = uniqueKey(loans, std::move(record.key));
    }
    // The record to change is a shown one: a deleted record may carry the same key.
    if (added || !findShown(loans, record.key)) {
        loans.addNew();
        added = true;
    }
    if (!added)
        record.status = record.status.afterEdit();
    if (Status written = writeLoanRecord(loans, record, false); !written) {
        loans.cancelUpdate();
        return Failed{tableError(written.error())};
    }
    if (Status stored = loans.update(); !stored)
        return Failed{tableError(stored.error())};
    // Setting the filter again puts the new record in its place in the table's order.
    const std::string filter = loans.filter();
    (void)loans.setFilter(filter);
    findShown(loans, record.key);
    return SavedRecord{record.key, added};
}

Result<std::size_t> retireRepeatedKeys(CdbTable& loans) {
    if (Status shown = loans.setFilterAndSort(kRecordFilter, kKeyOrder); !shown)
        return Failed{shown.error()};
    const std::size_t key = loans.fieldIndex(kKeyField).value_or(0);
    std::size_t retired = 0;
    std::optional<std::string> previous;
    for (loans.moveFirst(); !loans.eof(); loans.moveNext()) {
        const std::string_view current = loans.text(key);
        if (previous && *previous == current) {
            // The first of a run of equal keys stays.
            if (auto r = retireCurrent(loans); !r)
                return Failed{r.error()};
            ++retired;
            continue;
        }
        previous = current;
    }
    return retired;
}

} // namespace rova::store
