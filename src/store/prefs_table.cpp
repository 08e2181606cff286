/*
 * Builds the preferences table and reads and writes its record lines. Their layout differs from
 * the loan file in the closing quote after PrefsStr3 and the three unquoted numbers after it.
 * getPref and putPref find a row by searching PrefsKey from the first record, so both move the
 * table's current record. putPref then adds or edits that row and stores it with update, or
 * cancels the edit when any step fails. cleanRepeatedPrefsKeys works on raw file bytes, not on a
 * table.
 */
#include "prefs_table.h"

namespace rova::store {

namespace {

constexpr std::size_t kPrefsTextLength = 200;

// Field positions in the table (REC_ID and STATUS come first).
constexpr std::size_t kKey = 2;
// Indices count REC_ID and STATUS as 0 and 1; PrefsStr2 and PrefsNum2, at 4 and 7, are reached
// only inside the loops.
constexpr std::size_t kStr1 = 3;
constexpr std::size_t kStr3 = 5;
constexpr std::size_t kNum1 = 6;
constexpr std::size_t kNum3 = 8;

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    // The search resumes after the inserted text, so a replacement that contains from is not
    // searched again and cannot loop.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

CdbTable makePrefsTable() {
    std::vector<FieldDef> fields;
    for (const char* name : {"PrefsKey", "PrefsStr1", "PrefsStr2", "PrefsStr3"})
        fields.push_back({name, FieldKind::Text, kPrefsTextLength});
    for (const char* name : {"PrefsNum1", "PrefsNum2", "PrefsNum3"})
        fields.push_back({name, FieldKind::Number, 0});
    return CdbTable(std::move(fields));
}

void readPrefsRecords(CdbTable& table, std::string_view fileBytes) {
    const std::vector<std::string_view> lines = splitLines(fileBytes);
    table.reserve(table.storedRecordCount() + lines.size());
    std::vector<std::string_view> cells(table.fields().size());
    std::string scratch; // the texts that differ from the line's bytes
    for (const std::string_view line : lines) {
        if (!isRecordLine(line))
            continue;
        std::fill(cells.begin(), cells.end(), std::string_view());
        scratch.clear();
        scratch.reserve(line.size()); // every text changed is shorter than its part of the line
        LineCutter cutter(line);
        if (const auto v = cutter.cut(","))
            cells[0] = *v;
        if (const auto v = cutter.cut(",\""))
            cells[1] = *v;
        // PrefsKey, PrefsStr1 and PrefsStr2 end at quote, comma, quote. PrefsStr3 ends at quote,
        // comma, because the numbers are not quoted.
        for (std::size_t f = kKey; f < kStr3; ++f)
            if (const auto v = cutter.cut("\",\""))
                cells[f] = undoubleQuotes(*v, scratch);
        if (const auto v = cutter.cut("\","))
            cells[kStr3] = undoubleQuotes(*v, scratch);
        // PrefsNum1 and PrefsNum2 end at a comma and PrefsNum3 takes the rest, so a tail of
        // ",1,2,3" gives 1, 2 and 3.
        for (std::size_t f = kNum1; f <= kNum3; ++f)
            if (const auto v =
                    f < kNum3 ? cutter.cut(",") : std::optional<std::string_view>(cutter.takeRest()))
                cells[f] = *v;
        table.appendRecord(cells); // a part too long or not a number stays empty
    }
    table.moveFirst();
}

std::string prefsRecordLine(const CdbTable& table) {
    std::string line;
    line.reserve(64);
    line += table.text(0);
    line += ',';
    line += table.text(1);
    line += ",\"";
    for (std::size_t f = kKey; f < kStr3; ++f) {
        appendDoubledQuotes(line, table.text(f));
        line += "\",\"";
    }
    appendDoubledQuotes(line, table.text(kStr3));
    line += "\",";
    for (std::size_t f = kNum1; f <= kNum3; ++f) {
        if (f > kNum1)
            line += ',';
        line += table.text(f); // the number in the "0" pattern, or nothing
    }
    return line;
}

std::string prefsFileBytes(CdbTable& table, std::optional<std::string_view> existingFile) {
    return tableFileBytes(table, existingFile, kPrefsTypeLetter, prefsRecordLine);
}

WriteResult savePrefsTable(CdbTable& table, const std::filesystem::path& path, FileWriter& writer) {
    return saveTableFile(table, path, writer, prefsFileBytes);
}

std::optional<std::string> getPref(CdbTable& table, std::string_view key) {
    if (table.recordCount() == 0)
        return std::nullopt;
    table.moveFirst();
    if (!table.findValue(kKey, key))
        return std::nullopt;
    return table.value(kStr1);
}

Status putPref(CdbTable& table, std::string_view key, std::string_view previous, std::string_view value) {
    // An unchanged value returns success at once, leaving the table and its current record
    // untouched.
    if (value == previous)
        return {};
    bool found = false;
    if (table.recordCount() > 0) {
        table.moveFirst();
        found = table.findValue(kKey, key);
    }
    // This stays at its default, which the early return shows is success, when a found row keeps
    // its status, so the value is still written.
    Status status;
    if (!found) {
        // In this branch only setting the key can fail; REC_ID, STATUS and the numbers are set
        // without a check.
        table.addNew();
        (void)table.setValue(0, kNewRecordId);
        (void)table.setValue(1, kStatusCreated);
        // The numbers are not used; 0 is a number every reader of the file takes.
        for (std::size_t f = kNum1; f <= kNum3; ++f)
            (void)table.setNumber(f, 0.0f);
        status = table.setValue(kKey, key);
    } else if (table.value(1) == kStatusUnchanged) {
        status = table.setValue(1, kStatusChanged);
    }
    if (status)
        status = table.setValue(kStr1, value);
    if (!status) {
        table.cancelUpdate(); // nothing half done stays behind
        return status;
    }
    return table.update();
}

std::string cleanRepeatedPrefsKeys(std::string_view fileBytes) {
    std::string out;
    out.reserve(fileBytes.size() + 16);
    std::optional<std::string> previousKey;
    for (const std::string_view read : splitLines(fileBytes)) {
        std::string line(read);
        // Header lines and deleted lines are copied unchanged and do not set previousKey. A
        // deleted row between two live rows with the same key therefore does not stop the second
        // from being marked.
        if (!line.starts_with('#') && line.find(kStatusDeleted) == std::string::npos) {
            // Dropped lines are not written at all, not even their CR LF.
            if (line.size() <= 5)
                continue;
            const std::size_t open = line.find(",\"");
            const std::size_t close = open == std::string::npos ? open : line.find("\",\"", open + 2);
            if (close != std::string::npos) {
                std::string key = line.substr(open + 2, close - open - 2);
                // Keys are compared exactly, and only with the last line that took part: "a", "b",
                // "a" marks nothing, and "a" then "A" keeps both. Each listed status, wherever it
                // stands between commas in the line, becomes the deleted one.
                if (previousKey && key == *previousKey)
                    for (const char* status : {",0x0000,", ",0x0004,", ",0x0008,"})
                        replaceAll(line, status, ",0x0002,");
                // This is set for marked lines too, so three lines with one key mark the second
                // and the third.
                previousKey = std::move(key);
            }
        }
        out += line;
        out += kCrLf;
    }
    return out;
}

} // namespace rova::store
