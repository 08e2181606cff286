// The loan table: every saved loan scenario, kept in the CDB file "TallyrateDB.cdb". Its fields are
// REC_ID, STATUS, Key, the catalogue's fields (Name ... PMI, names and widths handed in by the caller
// from the field catalogue) and the two spare fields Other2 and Other3. All fields are text.
#pragma once

#include "cdb_file.h"
#include "cdb_table.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rova::store {

inline constexpr const char* kLoanFileName = "TallyrateDB.cdb";
inline constexpr const char* kLoanLoadActivity = "loading data source 1";
// Declared fields of the loan file (Key, the 20 catalogue fields, Other2, Other3) and their type.
inline constexpr int kLoanDeclaredFields = 23;
inline constexpr char kLoanTypeLetter = 'S';
inline constexpr const char* kKeyField = "Key";
// The orders the loan table is shown in: by key (start-up), and the list's order.
inline constexpr const char* kKeyOrder = "Key ASC";
inline constexpr const char* kListOrder = "Key ASC, Name ASC";

// One user-visible field of a loan record as the field catalogue lists it.
struct CatalogueField {
    std::string name;
    std::size_t width = 0;
};

// An empty loan table: REC_ID (10), STATUS (6), Key (200), the catalogue fields in order, Other2 (1),
// Other3 (1).
CdbTable makeLoanTable(std::span<const CatalogueField> catalogue);

// Adds one record per record line of a loan file's bytes, cut as the format prescribes: a field that
// cannot be cut, or whose value is longer than the field, stays empty and the rest of the line is
// still read. A backslash-n in Note (either letter case) becomes CR LF. The table ends on its first
// record.
void readLoanRecords(CdbTable& table, std::string_view fileBytes);

// One record line of the current record, without its CR LF: REC_ID, STATUS and the quoted fields with
// their double quotes doubled, every CR LF (and any CR without its LF) written as backslash-n.
std::string loanRecordLine(const CdbTable& table);

// The bytes of a loan file for the table: the header built over existingFile (std::nullopt when there
// is no file yet), then every record, deleted ones included, in the table's current sort order. The
// table's filter is put back afterwards, and the table is on its first record.
std::string loanFileBytes(CdbTable& table, std::optional<std::string_view> existingFile);

// Writes the loan table over the file at path through writer (the header keeps the lines of the file
// on disk). On failure the file on disk is left as it was.
WriteResult saveLoanTable(CdbTable& table, const std::filesystem::path& path,
                          FileWriter& writer = defaultFileWriter());

// The key for a name: every "*" and every apostrophe removed, then lower case. It is safe to put
// between the quotes of a search.
std::string makeKey(std::string_view text);

// A name whose key no visible record of the table uses yet: the name itself when it is free,
// otherwise the name's first characters followed by " #2", " #3" and so on, counting for as long as
// it takes. The name part is shortened where needed so that the result fits the Name field.
std::string uniqueName(CdbTable& table, std::string_view name);

} // namespace rova::store
