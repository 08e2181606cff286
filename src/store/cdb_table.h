// CdbTable: one CDB text database file in memory. A field list (REC_ID and STATUS first, then the
// declared fields), the records in file order, a filter over the STATUS column, a sort order and a
// current record, with find, add, change and delete. Text is Windows-1252 bytes; a text field's
// maximum length is a byte count.
//
// How the table behaves where a recordset leaves room:
// - Setting the filter or the sort rebuilds the view of visible records and moves to its first record.
//   Between rebuilds the view is a snapshot: a record whose STATUS changes stays where it is, an added
//   record is appended at the end, a deleted one disappears.
// - Text is compared without regard to case (see case_fold.h) when sorting, finding and filtering;
//   records that compare equal keep their file order.
// - Values take effect as they are set. update() ends the edit of the current record, cancelUpdate()
//   takes back the changes made since the last update (and an added record that was never updated);
//   moving to another record ends the edit too.
// - After deleteCurrent() the deleted record is still "current" (eof() is false, its values read as
//   empty); moveNext() goes on to the record that followed it.
#pragma once

#include "record_order.h"
#include "support/result.h"
#include "table_expressions.h"
#include "value_index.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rova::store {

enum class FieldKind { Text, Number };

struct FieldDef {
    std::string name;
    FieldKind kind = FieldKind::Text;
    std::size_t maxLength = 0; // text fields: the most bytes a value may hold
};

// Record status (the STATUS column): the synchronisation flag the handheld tools act on.
inline constexpr const char* kStatusUnchanged = "0x0000";
inline constexpr const char* kStatusDeleted = "0x0002";
inline constexpr const char* kStatusChanged = "0x0004";
inline constexpr const char* kStatusCreated = "0x0008";
// REC_ID of a record the handheld has not seen yet.
inline constexpr const char* kNewRecordId = "0x00000000";
// The filter of every view the user sees: records marked deleted are hidden.
inline constexpr const char* kRecordFilter = "STATUS <> '0x0002'";

inline constexpr const char* kRecIdField = "REC_ID";
inline constexpr const char* kStatusField = "STATUS";
inline constexpr std::size_t kRecIdLength = 10;
inline constexpr std::size_t kStatusLength = 6;

// Nothing when a text field's value can be written to a CDB file and read back as it was; otherwise
// why not, as the end of a sentence that names the value: a reader cuts a record line at every
// "," (quote, comma, quote), and at a final ", before the next field's quote.
std::optional<std::string> unstorableText(std::string_view text);

class CdbTable {
public:
    // The table's fields are REC_ID (text, 10), STATUS (text, 6) and then these.
    explicit CdbTable(std::vector<FieldDef> declaredFields);
    ~CdbTable();
    CdbTable(CdbTable&&) noexcept;
    CdbTable& operator=(CdbTable&&) noexcept;
    CdbTable(const CdbTable&) = delete;
    CdbTable& operator=(const CdbTable&) = delete;

    // Fields: index 0 is REC_ID, 1 is STATUS. Names match without regard to case.
    const std::vector<FieldDef>& fields() const { return fields_; }
    std::size_t declaredFieldCount() const { return fields_.size() - 2; }
    std::optional<std::size_t> fieldIndex(std::string_view name) const;

    // Records visible through the filter (deleted ones excluded).
    std::size_t recordCount() const { return visible_; }
    // Every record the table holds, whatever the filter.
    std::size_t storedRecordCount() const { return live_; }

    // "FIELD <> 'value'", "FIELD = 'value'" or "FIELD like 'value'"; the empty text clears the filter.
    // An expression that cannot be read leaves the filter as it was.
    Status setFilter(std::string_view expression);
    void clearFilter();
    const std::string& filter() const { return filterText_; }

    // One or more fields separated by commas, each optionally followed by ASC or DESC: "Key ASC",
    // "Key ASC, Name ASC". The empty text restores file order.
    Status setSort(std::string_view order);
    const std::string& sort() const { return sortText_; }
    // Both at once, the view rebuilt once; when either cannot be read, neither changes.
    Status setFilterAndSort(std::string_view expression, std::string_view order);

    void moveFirst();
    void moveNext();
    // The end test: true when there is no record at the current position.
    bool eof() const { return pos_ >= view_.size(); }

    // Moves to the first visible record at or after the current one that matches "field = 'value'"
    // or "field like 'value'" (the whole value, without regard to case, no wildcards); eof() is true
    // when none does. A criterion that cannot be read is an error and moves nothing.
    Status find(std::string_view criterion);
    // The same search with the parts given apart; true when a record was found.
    bool findValue(std::size_t field, std::string_view value);
    bool findValue(std::string_view field, std::string_view value);

    // Appends a record with every text empty and every number unset, and makes it current.
    void addNew();

    // Appends a record as a file holds it and makes it current, stored at once: one text per field in
    // field order (missing ones empty). A REC_ID or STATUS longer than its field is stored empty, any
    // other text longer than its field is kept as it is; a number field
    // holds the number its text gives, or none.
    void appendRecord(std::span<const std::string_view> cells);
    // Makes room for this many records in all, so that reading a file moves no record.
    void reserve(std::size_t records);

    // Values of the current record. Reading an unknown field, or with no current record, gives "".
    std::string value(std::size_t field) const { return std::string(text(field)); }
    std::string value(std::string_view field) const { return std::string(text(field)); }
    // The same without a copy: valid until the record changes.
    std::string_view text(std::size_t field) const;
    std::string_view text(std::string_view field) const;
    // A text longer than the field's maximum length, or one the file could not give back (see
    // unstorableText), is refused and leaves the value as it was; a text equal to the value is
    // accepted however long, so that a record read from a file is written back unchanged. A
    // number field takes the text of a number (stored in single precision and read back with the "0"
    // pattern) or the empty text (no number).
    Status setValue(std::size_t field, std::string_view text);
    Status setValue(std::string_view field, std::string_view text);
    std::optional<float> number(std::size_t field) const;
    Status setNumber(std::size_t field, std::optional<float> number);

    Status update();
    void cancelUpdate();
    Status deleteCurrent();

private:
    using Record = StoredRecord;
    struct Condition {
        std::size_t field = 0;
        bool negate = false;
        std::string value;
        friend bool operator==(const Condition&, const Condition&) = default;
    };
    struct Pending;

    // Appends the record to the table and to the end of the view, and makes it current.
    std::uint32_t append(Record record);
    Record* current();
    const Record* current() const;
    RecordSet recordSet() const { return {records_, numberSlot_, live_}; }
    void skipRemoved();
    Result<std::optional<Condition>> readFilter(std::string_view expression) const;
    Result<std::vector<SortKey>> readSort(std::string_view order) const;
    void rebuildView();
    bool matches(const Record& r) const;
    void beginEdit(std::uint32_t id);
    void remember(std::size_t field, const Record& r);
    void endEdit();
    void assign(std::uint32_t id, std::size_t field, std::string text, std::optional<float> number);
    void removeRecord(std::uint32_t id);

    std::vector<FieldDef> fields_;
    std::vector<std::size_t> numberSlot_; // per field: its slot among the numbers, or kNoNumberSlot
    std::size_t numberCount_ = 0;
    std::vector<Record> records_; // file order, then added records; removed ones stay as gaps
    std::size_t live_ = 0;        // records not removed
    std::string filterText_;
    std::optional<Condition> filter_;
    std::string sortText_;
    RecordOrder order_;
    // Counts every change to the records; with the filter and sort the view was built with, it tells
    // whether a rebuild would give the same view.
    std::uint64_t changes_ = 0;
    bool viewBuilt_ = false;
    std::uint64_t builtChanges_ = 0;
    std::optional<Condition> builtFilter_;
    std::vector<SortKey> builtSort_;
    std::vector<std::uint32_t> view_;    // record ids in view order
    std::vector<std::uint32_t> viewPos_; // per record id: its position in view_, or kNotInView
    std::size_t visible_ = 0;
    std::size_t pos_ = 0;
    ValueIndex index_; // the records by value, per field searched
    std::unique_ptr<Pending> pending_;
    std::vector<std::string_view> appendTexts_; // appendRecord's texts, kept to spare an allocation
};

} // namespace rova::store
