#include "loan_table.h"

#include "case_fold.h"
#include "unique_names.h"

namespace rova::store {

namespace {

constexpr std::size_t kKeyLength = 200;
constexpr std::size_t kSpareLength = 1;

// Every backslash-n (either letter case) becomes CR LF.
void translateLineBreaks(std::string& text) {
    if (text.find('\\') == std::string::npos)
        return;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == 'N')) {
            out += kCrLf;
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    text = std::move(out);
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
    for (const std::string_view line : splitLines(fileBytes)) {
        if (!isRecordLine(line))
            continue;
        std::vector<std::string> cells(count);
        LineCutter cutter(line);
        if (const auto v = cutter.cut(","))
            cells[0] = *v;
        if (const auto v = cutter.cut(",\""))
            cells[1] = *v;
        for (std::size_t f = 2; f < last; ++f)
            if (const auto v = cutter.cut("\",\"")) {
                cells[f] = undoubleQuotes(*v);
                if (note && f == *note)
                    translateLineBreaks(cells[f]); // keeps the length: the width test is the same
            }
        if (const auto v = cutter.restWithoutLast())
            cells[last] = undoubleQuotes(*v);
        table.appendRecord(std::move(cells)); // a value too long for its field stays empty
    }
    table.moveFirst();
}

std::string loanRecordLine(const CdbTable& table) {
    const std::size_t count = table.fields().size();
    std::string line;
    line.reserve(128);
    line += table.value(0);
    line += ',';
    line += table.value(1);
    line += ",\"";
    for (std::size_t f = 2; f + 1 < count; ++f) {
        appendDoubledQuotes(line, table.value(f));
        line += "\",\"";
    }
    appendDoubledQuotes(line, table.value(count - 1));
    line += '"';
    // Line breaks inside values are written as backslash-n. A CR without its LF would end the file
    // line early and split the record, so it is written the same way.
    if (line.find('\r') == std::string::npos)
        return line;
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
    return lowerCase(key);
}

std::string uniqueName(CdbTable& table, std::string_view name) {
    if (table.recordCount() == 0)
        return std::string(name);
    const auto key = table.fieldIndex("Key");
    if (!key)
        return std::string(name);
    const auto nameField = table.fieldIndex("Name");
    const std::size_t width = nameField ? table.fields()[*nameField].maxLength : std::string::npos;
    const auto keyInUse = [&](const std::string& candidateKey) {
        table.moveFirst();
        return table.findValue(*key, candidateKey);
    };
    return firstFreeName(name, width, keyInUse, 2, nullptr);
}

} // namespace rova::store
