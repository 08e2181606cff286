// One loan record as a value: its bookkeeping (REC_ID, STATUS and Key), the catalogue's loan fields as
// the table stores them, and the two spare fields; read from and written to the loan table's current
// record byte for byte.
#pragma once

#include "cdb_table.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace rova::store {

// The synchronisation status of a record: a word of flags the handheld tools act on, stored as "0x"
// and four hexadecimal digits. "0x0000" is a record unchanged since the last synchronisation.
class RecordStatus {
public:
    enum Flag : std::uint16_t { Deleted = 0x0002, Changed = 0x0004, Created = 0x0008 };

    RecordStatus() = default; // unchanged
    static RecordStatus unchanged() { return {}; }
    static RecordStatus deleted() { return RecordStatus(kStatusDeleted, Deleted); }
    static RecordStatus changed() { return RecordStatus(kStatusChanged, Changed); }
    static RecordStatus created() { return RecordStatus(kStatusCreated, Created); }
    // A status as a file holds it. The text is kept as it is; its flags are read from "0x" (or "0X")
    // and one to four hexadecimal digits. Any other text carries no flag.
    static RecordStatus fromText(std::string_view text);

    // The exact text to store.
    const std::string& text() const { return text_; }
    bool has(Flag flag) const { return (flags_ & flag) != 0; }

    // The status a saved edit leaves on a record that keeps its identity: a record created or deleted
    // on the PC keeps its status; any other is now changed on the PC.
    RecordStatus afterEdit() const;

    friend bool operator==(const RecordStatus& a, const RecordStatus& b) { return a.text_ == b.text_; }

private:
    RecordStatus(std::string text, std::uint16_t flags) : text_(std::move(text)), flags_(flags) {}

    std::string text_ = kStatusUnchanged;
    std::uint16_t flags_ = 0;
};

// A loan record. Every loan field holds the text the table stores (units in parentheses, a "%" in
// front of a percentage, "mm/dd/yyyy" dates); a new record has REC_ID "0x00000000", is created on the
// PC and has no key yet.
struct LoanRecord {
    std::string recId = kNewRecordId;
    RecordStatus status = RecordStatus::created();
    std::string key;

    std::string name, price, down, downType, prin, apr, length, lengthType, pmt, pmtType, balloon, date,
        closing, closingType, tax, ins, note, points, uscan, pmi;

    // Spare fields the handheld keeps; the program writes back what it read.
    std::string other2, other3;

    friend bool operator==(const LoanRecord&, const LoanRecord&) = default;
};

// A stored field of the loan table and the member of LoanRecord that holds it.
struct LoanFieldBinding {
    const char* name;
    std::string LoanRecord::*member;
    bool spare; // Other2 and Other3: never edited by the user
};

// Key, the twenty catalogue fields in catalogue order, Other2 and Other3 (REC_ID and STATUS apart).
std::span<const LoanFieldBinding> loanFieldBindings();

// A stored start date as the window can show it: month, day and a four-digit year, month and day of
// one or two digits, separated by "/", "-" or "." (the same one twice), as the handheld or another
// program with other date settings writes them. Nothing when the text is empty or no such date.
std::optional<std::chrono::year_month_day> readStoredDate(std::string_view text);

// The current record of the loan table; the empty record when there is none.
LoanRecord readLoanRecord(const CdbTable& loans);

// Nothing when every value of the record fits its field of the loan table; otherwise the message for
// the first that does not: "The Name holds at most 50 characters; this one has 51." Spare fields are
// checked only when withSpare is true. A value equal to stored's (the record as the file holds it) is
// kept as it was read, however long: the widths limit what the user types.
std::optional<std::string> findTooLongValue(const CdbTable& loans, const LoanRecord& record, bool withSpare,
                                            const LoanRecord* stored = nullptr);

// Writes the record into the loan table's current record: REC_ID, STATUS, Key and the loan fields,
// and the spare fields too when withSpare is true. Every value is checked first, so a failure changes
// nothing; a value the current record already holds is kept, however long. The edit is not stored:
// call update().
Status writeLoanRecord(CdbTable& loans, const LoanRecord& record, bool withSpare);

} // namespace rova::store
