// The rules of the loan records as the user changes them: saving an edit (a new record, a changed one,
// a renamed one), retiring, copying and deleting records, unique keys and the start-up removal of
// repeated keys. Each leaves on the records the REC_ID and the synchronisation status the handheld
// tools expect:
// - a new or copied record is stored with REC_ID "0x00000000", created on the PC;
// - an edit of a record keeps its identity; its status becomes "changed" unless it was created or
//   deleted on the PC;
// - a new name retires the old record and stores a new one, created on the PC;
// - retiring removes a record created on the PC outright (the handheld never knew it) and marks any
//   other deleted, kept hidden in the table until the next synchronisation removes it on the handheld.
#pragma once

#include "cdb_table.h"
#include "loan_record.h"
#include "support/result.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace rova::store {

// The most records not marked deleted the table may hold: a synchronisation limit.
inline constexpr std::size_t kRecordLimit = 15999;

// Whether the record being saved is already in the table.
enum class EditMode {
    Adding, // a new record or a copy: not stored yet
    Editing // a shown record
};

struct RecordEdit {
    // The values to store, with the REC_ID, status and key of the record as it was shown (a new record
    // or a copy: "0x00000000", created, no key).
    LoanRecord record;
    EditMode mode = EditMode::Adding;
    // The name the record had when the edit began (empty for a new record or a copy).
    std::string savedName;
};

struct SaveError {
    enum class Kind {
        BlankName, // the user left the name empty: nothing was changed
        TooLong,   // a value does not fit its field: nothing was changed
        Table      // the table refused a change
    };
    Kind kind;
    std::string message;
};

struct SavedRecord {
    std::string key;    // the key the record is stored under: the list shows it by this key
    bool added = false; // stored as a new record (the list must be filled again)
};

// Saves the edit into the loan table. A name that differs from the saved one gets a new key (a unique
// one among all records, deleted ones included) and, for a shown record, retires the old record and
// stores a new one. A shown record that is no longer in the table is stored as a new record with the
// values given. The table's filter is kept; afterwards the saved record is the current one.
Result<SavedRecord, SaveError> saveRecordEdit(CdbTable& loans, const RecordEdit& edit);

// How a record left the user's view.
enum class Retirement {
    Removed,      // created on the PC and never synchronised: gone from the table
    MarkedDeleted // kept, hidden, until the next synchronisation removes it on the handheld too
};

// Retires the table's current record.
Result<Retirement> retireCurrent(CdbTable& loans);

// Deletes the shown records with these keys, in the order given: each is retired. Keys no shown record
// has are passed over. Gives the number of records retired.
Result<std::size_t> deleteRecords(CdbTable& loans, std::span<const std::string> keys);

// The record to edit as a copy of record: a new record (REC_ID "0x00000000", created on the PC, no key)
// whose name ends in " - Copy". It is stored when the user saves it.
// The name of a copy: name + " - Copy", the name shortened first as far as needed for the whole to fit
// width characters (the Name field's width), so that saving the copy never fails on its length.
std::string copyName(std::string_view name, std::size_t width = std::string::npos);
LoanRecord copyOf(const LoanRecord& record, std::size_t nameWidth = std::string::npos);

// The key itself when no record of the table has it, deleted records included; otherwise the key
// with its last character replaced by 2, 3 and so on, as long as that key is taken too. Each attempt
// starts from the one before, so "smith" goes on "smit2", "smit3" ... "smit9", "smit10", "smit111".
std::string uniqueKey(CdbTable& loans, std::string key);

// The start-up cleaning of the loan table: the table shows the records not marked deleted, sorted
// "Key ASC"; of every run of records whose keys are equal (letter case included), the first stays and
// the others are retired. Gives the number retired.
Result<std::size_t> retireRepeatedKeys(CdbTable& loans);

} // namespace rova::store
