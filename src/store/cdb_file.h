// The CDB text file: lines, the header block, the tolerant cutting of record lines, and the ".cdi"
// companion. Files are single-byte text; every line written ends with CR LF.
#pragma once

#include "cdb_table.h"
#include "support/atomic_file.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace rova::store {

inline constexpr const char* kCrLf = "\r\n";

// The lines of a file: CR LF or a lone CR ends a line, a lone LF does not and stays in the line. The
// last line may lack its terminator; a terminator at the very end starts no further line.
std::vector<std::string_view> splitLines(std::string_view bytes);

// A record line does not begin with "#" and is longer than 3 characters; other lines are skipped.
bool isRecordLine(std::string_view line);

// Appends the value with every double quote written twice.
void appendDoubledQuotes(std::string& out, std::string_view value);
// Turns every pair of double quotes back into one.
std::string undoubleQuotes(std::string_view value);
// The same without a copy where the value holds no quote: the value itself, or else the text appended
// to scratch. scratch must have room for value.size() more bytes (it is never moved, so the texts
// given before stay valid): a reader reserves the length of the line before cutting it.
std::string_view undoubleQuotes(std::string_view value, std::string& scratch);

// Cuts a record line into fields from left to right, each step on what is left of the line. A step
// whose separator is missing gives no value and leaves the rest as it was, so the next step runs on it.
class LineCutter {
public:
    explicit LineCutter(std::string_view line) : rest_(line) {}
    // The text before the first separator; the text and the separator are dropped.
    std::optional<std::string_view> cut(std::string_view separator);
    // What is left without its last character (the closing quote); nothing is left afterwards.
    std::optional<std::string_view> restWithoutLast();
    // Everything that is left; nothing is left afterwards.
    std::string_view takeRest();

private:
    std::string_view rest_;
};

// Why a name that is there cannot be read as a data file.
enum class DataFileProblem { NotRegularFile = 1, DanglingLink = 2, TooLarge = 3, TooManyRecords = 4 };
// The largest file read as a data file: far above the largest table the synchronisation allows, far
// below what would exhaust the memory of the machine reading it.
inline constexpr std::uintmax_t kMaxDataFileSize = std::uintmax_t{512} << 20;
// The most record lines a data file is read with. The handheld holds at most 15,999 records, so a file
// holds at most that many shown records and as many marked deleted; this leaves room to spare. Each
// record costs memory whatever its length, so a file of many tiny lines is refused before it is read.
inline constexpr std::size_t kMaxRecordLines = 64000;
// The number of record lines in a file's bytes, counting no further than limit + 1.
std::size_t recordLineCount(std::string_view bytes, std::size_t limit = kMaxRecordLines);
std::error_code makeErrorCode(DataFileProblem problem);

// A whole file read into memory. A missing file has exists == false and the error "no such file". A
// name that is there but is no regular file (a folder, a pipe, a device) or a symbolic link that leads
// nowhere is an error: it is never read (a pipe would never end) and never taken for a missing file;
// so is a file larger than kMaxDataFileSize.
struct FileBytes {
    bool exists = false;
    std::string bytes;
    std::error_code error;

    bool ok() const { return !error; }
};
FileBytes readFileBytes(const std::filesystem::path& path);

// The header of a file created from nothing: "#CDBID: CASL", "#MAJREV: 2", "#MINREV: 0", the field
// and record counts, "#SYNCMODE: MERGE", then the declarations of fields 1 to fieldCount. Lines are
// joined by CR LF, without a final CR LF.
std::string freshCdbHeader(std::size_t recordCount, int fieldCount, char typeLetter);

// The header to write over a file whose bytes are given (std::nullopt: there is no file yet). The
// header lines found at the top are kept in order, with the record count, the field count and
// "#SYNCMODE: MERGE" put in; a line equal to the one before it is written once; declarations are added
// after the last declared field up to fieldCount, all with typeLetter. A file without header lines gets
// the header of a file created from nothing. Joined by CR LF, without a final CR LF.
std::string buildCdbHeaderFrom(std::optional<std::string_view> fileBytes, std::size_t recordCount,
                               int fieldCount, char typeLetter);

// The same for the file at path as it is on disk; a file that does not exist or cannot be read counts
// as no file.
std::string buildCdbHeader(const std::filesystem::path& path, std::size_t recordCount, int fieldCount,
                           char typeLetter);

// The ".cdi" companion of a ".cdb" file's bytes: every record loses its handheld identity and is
// flagged unchanged (deleted records stay deleted); "#SYNCMODE" reads MERGE; other lines are kept.
std::string cdiCopyBytes(std::string_view cdbBytes);
// path with its ".cdb" extension (in any letter case) replaced by ".cdi"; any other path gets ".cdi"
// appended, so the companion never overwrites its source.
std::filesystem::path cdiPathFor(const std::filesystem::path& cdbPath);
// Writes the ".cdi" companion of the file at path. Nothing is done, successfully, when there is no
// such file.
WriteResult writeCdiCopy(const std::filesystem::path& path, FileWriter& writer = defaultFileWriter());

// Why a table could not be loaded, in the terms the error report needs: the activity, the extra text
// that names the file, and the system's error.
struct LoadFailure {
    std::string activity;
    std::string extraText;
    std::error_code error;
    std::filesystem::path file;
};

// The extra text of a load failure: the advice and "Filename = " + path.
std::string loadFailureText(const std::filesystem::path& path);

// The bytes of a whole file for table: the header built over existingFile (std::nullopt when there is
// no file yet), then recordLine of every record, deleted ones included, in the table's current order,
// each ended by CR LF. The table's filter is put back afterwards.
std::string tableFileBytes(CdbTable& table, std::optional<std::string_view> existingFile, char typeLetter,
                           std::string (*recordLine)(const CdbTable&), std::size_t lineSizeHint = 0);

// Writes the bytes fileBytes makes of table (over the header of the file on disk, if any) to path
// through writer. A file that is there but cannot be read is not replaced: its header would be lost.
WriteResult saveTableFile(CdbTable& table, const std::filesystem::path& path, FileWriter& writer,
                          std::string (*fileBytes)(CdbTable&, std::optional<std::string_view>));

} // namespace rova::store
