// The delimited import: one new loan record per line of a comma- or tab-delimited text file. The user
// assigns a catalogue caption (or "IGNORE this field") to each column; every record is created as a
// new PC-side record (REC_ID "0x00000000", STATUS "0x0008") with its values cut to the fields' widths,
// its name made unique and its key derived from the name.
#pragma once

#include "exchange/field_catalogue.h"
#include "store/cdb_table.h"
#include "support/failure.h"
#include "support/result.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rova::exchange {

// The assignment of a column whose values are not imported.
inline constexpr const char* kIgnoreField = "IGNORE this field";
// The caption every import must assign.
inline constexpr const char* kNameCaption = "Name";

// The file's bytes as Windows-1252 text. A file that starts with the UTF-8 byte-order mark, or that is
// well-formed UTF-8 and holds bytes above 0x7F, is read as UTF-8: the mark is dropped and characters
// Windows-1252 lacks become "?". Any other file is Windows-1252 already. (Windows-1252 text with
// accented letters is almost never well-formed UTF-8: an accented letter would have to be followed by
// exactly the right number of bytes from 0x80 to 0xBF.) When replaced is given, it receives the number
// of characters that became "?".
std::string decodeImportText(std::string_view fileBytes, std::size_t* replaced = nullptr);

// True when the bytes are well-formed UTF-8 and hold at least one byte above 0x7F.
bool isUtf8WithNonAscii(std::string_view bytes);

// The lines of the text: CR LF, a lone CR and a lone LF each end a line; a line end at the very end of
// the text starts no further line.
std::vector<std::string_view> splitImportLines(std::string_view text);

// The first line of the decoded file, shown as the sample line.
std::string sampleLine(std::string_view fileBytes);

// One line cut into column values.
struct ParsedLine {
    bool blank = false;              // nothing but spaces: no record
    std::vector<std::string> values; // one per column; missing fields are empty, extra fields dropped
};

// Cuts one line into columns. With the comma, a field that opens with a double quote runs to the
// quote that closes it (a quote followed by a comma that is not one of a doubled pair); its value is
// the text between the quotes with each doubled quote made single, commas included. With the tab,
// quotes are ordinary characters. A quoted field that is never closed on its line cannot be cut out:
// that is a failure.
Result<ParsedLine> parseImportLine(std::string_view line, std::size_t columns, std::string_view delimiter);

struct ImportRequest {
    std::vector<std::string> assignments; // captions or kIgnoreField, in column order
    std::string delimiter = ",";          // "," or the tab character
    bool headerRow = false;               // skip the first line
};

// A record that could not be stored; the import went on with the next line.
struct ImportRecordFailure {
    std::size_t line = 0; // 1-based line number in the file
    support::Failure failure;
};

struct ImportOutcome {
    std::size_t recordsRead = 0; // lines that gave a record (the count shown while importing)
    std::size_t imported = 0;    // records added to the table
    std::vector<ImportRecordFailure> failedRecords;
    // The failure that ended the import early (the records before it stay added).
    std::optional<support::Failure> stopped;
    // Characters of a UTF-8 file that Windows-1252, and so the loan file, cannot hold: each was
    // imported as "?".
    std::size_t replacedCharacters = 0;
};

// Called after each line that gives a record, with the count of such lines so far.
using ImportProgress = std::function<void(std::size_t recordsRead)>;

// Adds one record per non-blank line of the Windows-1252 text to the loan table (through its current
// filter for the names in use). Nothing is shown and nothing is saved.
ImportOutcome importRecords(store::CdbTable& table, const FieldCatalogue& catalogue, std::string_view text,
                            const ImportRequest& request, const ImportProgress& progress = {});

// Reads and decodes the file, then imports it; a file that cannot be read stops the import at once.
ImportOutcome importFile(store::CdbTable& table, const FieldCatalogue& catalogue,
                         const std::filesystem::path& path, const ImportRequest& request,
                         const ImportProgress& progress = {});

// The file's bytes, or the reason they cannot be read.
Result<std::string, support::Failure> readImportFile(const std::filesystem::path& path);

} // namespace rova::exchange
