// The preferences table: settings shared with the handheld, kept in the CDB file "TallyratePrefs.cdb".
// Each row is a key (PrefsKey) with three texts (PrefsStr1..3) and three single-precision numbers
// (PrefsNum1..3); the program keeps every value it uses in PrefsStr1.
#pragma once

#include "cdb_file.h"
#include "cdb_table.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rova::store {

inline constexpr const char* kPrefsFileName = "TallyratePrefs.cdb";
inline constexpr const char* kPrefsLoadActivity = "loading data source prefs";
inline constexpr int kPrefsDeclaredFields = 7;
inline constexpr char kPrefsTypeLetter = 'N';
inline constexpr const char* kPrefsSort = "PrefsKey ASC";

// An empty preferences table: REC_ID, STATUS, PrefsKey, PrefsStr1, PrefsStr2, PrefsStr3 (texts of at
// most 200 characters) and PrefsNum1, PrefsNum2, PrefsNum3 (numbers).
CdbTable makePrefsTable();

// Adds one record per record line of a preferences file's bytes: after REC_ID and STATUS, three quoted
// texts ended by quote-comma-quote, a fourth ended by quote-comma, then three comma-separated numbers.
// A part that cannot be cut or converted stays empty. The table ends on its first record.
void readPrefsRecords(CdbTable& table, std::string_view fileBytes);

// One record line of the current record, without its CR LF; numbers are written with the "0" pattern
// (halves away from zero), an unset number as nothing.
std::string prefsRecordLine(const CdbTable& table);

// The bytes of a preferences file for the table, as loanFileBytes does for the loan table.
std::string prefsFileBytes(CdbTable& table, std::optional<std::string_view> existingFile);

// Writes the preferences table over the file at path through writer; on failure the file is left as
// it was.
WriteResult savePrefsTable(CdbTable& table, const std::filesystem::path& path,
                           FileWriter& writer = defaultFileWriter());

// The PrefsStr1 of the first visible row (in the table's order) whose key equals key without regard to
// case; std::nullopt when there is none, and the caller keeps its own default.
std::optional<std::string> getPref(CdbTable& table, std::string_view key);

// Sets the preference's PrefsStr1 to value unless value equals previous (exactly). A missing row is
// added as created on the PC (REC_ID "0x00000000", STATUS "0x0008", empty texts and numbers 0); an
// unchanged row ("0x0000") becomes changed ("0x0004"); other statuses stay. A value or key too long
// for its field is an error and changes nothing.
Status putPref(CdbTable& table, std::string_view key, std::string_view previous, std::string_view value);

// The start-up cleaning of repeated keys, on a preferences file's bytes. Header lines and lines that
// hold "0x0002" stay as they are; lines of 5 characters or fewer are dropped; a line whose key (the
// first quoted field) equals that of the line before it that took part is marked deleted. Every line
// is written with CR LF. A line whose key cannot be cut out stays as it is and takes no part.
std::string cleanRepeatedPrefsKeys(std::string_view fileBytes);

} // namespace rova::store
