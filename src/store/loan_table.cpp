/*
 * Builds the loan table from the catalogue's fields, parses and writes its record lines, and
 * derives the search key and a free name for a loan. Reading cuts each line into views held in
 * cells. Texts that have to change, such as undoubled quotes and the Note's line breaks, are
 * copied into one scratch string per line. Writing reverses this, doubling quotes and turning CR
 * LF back into backslash-n; whole-file bytes and saving go through the shared tableFileBytes and
 * saveTableFile.
 */
#include "loan_table.h"

#include "case_fold.h"
#include "unique_names.h"

namespace rova::store {

namespace {

constexpr std::size_t kKeyLength = 200;
constexpr std::size_t kSpareLength = 1;

// The Note's text as read: quotes undoubled and every backslash-n (either letter case) made CR LF,
// which keeps the length. Texts that change are put in scratch, as undoubleQuotes does.
std::string_view noteText(std::string_view value, std::string& scratch) {
    // undoubled is either a view of value itself, when no quote was doubled, or the text just
    // appended to the end of scratch.
    const std::string_view undoubled = undoubleQuotes(value, scratch);
    const std::size_t first = undoubled.find('\\');
    if (first == std::string_view::npos || first + 1 >= undoubled.size())
        return undoubled;
    std::size_t start = scratch.size() - undoubled.size(); // undoubled last, into scratch
    // A view of the line's own bytes cannot be changed, so it is first copied to the end of
    // scratch.
    if (undoubled.data() == value.data()) {
        start = scratch.size();
        scratch.append(undoubled);
    }
    char* text = scratch.data() + start;
    for (std::size_t i = first; i + 1 < undoubled.size(); ++i)
        if (text[i] == '\\' && (text[i + 1] == 'n' || text[i + 1] == 'N')) {
            text[i] = '\r';
            text[i + 1] = '\n';
            // This skips the LF just written, so x, backslash, n, y becomes x, CR, LF, y: four
            // characters in, four out.
            ++i;
        }
    return {text, undoubled.size()};
}

} // namespace

CdbTable makeLoanTable(std::span<const CatalogueField> catalogue) {
    std::vector<FieldDef> fields;
    fields.reserve(catalogue.size() + 3);
    fields.push_back({"Key", FieldKind::Text, kKeyLength});
    for (const auto& c : catalogue)
        fields.push_back({c.name, FieldKind::Text, c.width});
    fields.push_back({"Other2", FieldKind::Text, kSpareLength});
    fields.push_back({"Other3", FieldKind::Text, kSpareLength});
    return CdbTable(std::move(fields));
}

void readLoanRecords(CdbTable& table, std::string_view fileBytes) {
    const std::size_t count = table.fields().size();
    const std::size_t last = count - 1; // Other3
    const auto note = table.fieldIndex("Note");
    const std::vector<std::string_view> lines = splitLines(fileBytes);
    table.reserve(table.storedRecordCount() + lines.size());
    std::vector<std::string_view> cells(count);
    std::string scratch; // the texts that differ from the line's bytes
    for (const std::string_view line : lines) {
        if (!isRecordLine(line))
            continue;
        // The cells are cleared for each line, so a field that cannot be cut is stored empty
        // rather than with the previous line's text.
        std::fill(cells.begin(), cells.end(), std::string_view());
        scratch.clear();
        scratch.reserve(line.size()); // every text changed is shorter than its part of the line
        LineCutter cutter(line);
        // REC_ID ends at the first comma, and STATUS ends at the comma and quote that open the
        // quoted fields. Each field after that up to Other3 ends at quote, comma, quote.
        if (const auto v = cutter.cut(","))
            cells[0] = *v;
        if (const auto v = cutter.cut(",\""))
            cells[1] = *v;
        for (std::size_t f = 2; f < last; ++f)
            if (const auto v = cutter.cut("\",\""))
                cells[f] = note && f == *note ? noteText(*v, scratch) : undoubleQuotes(*v, scratch);
        // Other3 is the rest of the line without its last character, the closing quote.
        if (const auto v = cutter.restWithoutLast())
            cells[last] = undoubleQuotes(*v, scratch);
        table.appendRecord(cells);
    }
    table.moveFirst();
}

std::string loanRecordLine(const CdbTable& table) {
    const std::size_t count = table.fields().size();
    std::string line;
    line.reserve(128);
    line += table.text(0);
    line += ',';
    line += table.text(1);
    line += ",\"";
    for (std::size_t f = 2; f + 1 < count; ++f) {
        appendDoubledQuotes(line, table.text(f));
        line += "\",\"";
    }
    appendDoubledQuotes(line, table.text(count - 1));
    line += '"';
    // Line breaks inside values are written as backslash-n. A CR without its LF would end the file
    // line early and split the record, so it is written the same way.
    if (line.find('\r') == std::string::npos)
        return line;
    // A CR and the LF after it become one backslash-n, and a lone CR does too. An LF with no CR
    // before it is copied as it is.
    std::string out;
    out.reserve(line.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\r') {
            out += "\\n";
            if (i + 1 < line.size() && line[i + 1] == '\n')
                ++i;
        } else {
            out.push_back(line[i]);
        }
    }
    return out;
}

std::string loanFileBytes(CdbTable& table, std::optional<std::string_view> existingFile) {
    return tableFileBytes(table, existingFile, kLoanTypeLetter, loanRecordLine, 160);
}

WriteResult saveLoanTable(CdbTable& table, const std::filesystem::path& path, FileWriter& writer) {
    return saveTableFile(table, path, writer, loanFileBytes);
}

std::string makeKey(std::string_view text) {
    std::string key;
    key.reserve(text.size());
    for (const char c : text)
        if (c != '*' && c != '\'')
            key.push_back(c);
    // Lower case is applied after the removal, so "Bob's *Car" gives "bobs car".
    return lowerCase(key);
}

std::string uniqueName(CdbTable& table, std::string_view name) {
    // An empty table, or one with no Key field, has no key to clash with, so the name comes back
    // as given.
    if (table.recordCount() == 0)
        return std::string(name);
    const auto key = table.fieldIndex("Key");
    if (!key)
        return std::string(name);
    const auto nameField = table.fieldIndex("Name");
    const std::size_t width = nameField ? table.fields()[*nameField].maxLength : std::string::npos;
    // Each test starts a search from the first record, so this call moves the table's current
    // record.
    const auto keyInUse = [&](const std::string& candidateKey) {
        table.moveFirst();
        return table.findValue(*key, candidateKey);
    };
    return firstFreeName(name, width, keyInUse, 2, nullptr);
}

} // namespace rova::store
