/*
 * Builds and writes the delimited export. exportFields maps captions to stored field names, and
 * columnsOf maps those to table field indexes once per export. appendRecordLine writes each record
 * through appendValue, which strips line breaks and quotes as needed. exportFileBytes adds the
 * header, then walks the whole table or the requested keys, ending every line with CR LF, and
 * moves the table's current record as it goes. exportToFile hands the finished bytes to the writer
 * in one call.
 */
#include "delimited_export.h"

#include "store/case_fold.h"

namespace rova::exchange {

namespace {

constexpr std::string_view kCrLf = "\r\n";

// A byte-by-byte substring search with both sides lowered by lowerByte: delimiter "x" is found in
// "TAX". An empty delimiter never matches, so it never causes quoting.
bool holdsNoCase(std::string_view text, std::string_view delimiter) {
    if (delimiter.empty() || delimiter.size() > text.size())
        return false;
    const auto same = [](char a, char b) {
        return store::lowerByte(static_cast<unsigned char>(a)) ==
               store::lowerByte(static_cast<unsigned char>(b));
    };
    for (std::size_t i = 0; i + delimiter.size() <= text.size(); ++i) {
        std::size_t j = 0;
        while (j < delimiter.size() && same(text[i + j], delimiter[j]))
            ++j;
        if (j == delimiter.size())
            return true;
    }
    return false;
}

void appendValue(std::string& out, std::string_view stored, std::string_view delimiter) {
    // Line breaks would end the record's line early: CR LF pairs, lone CRs and lone LFs all go.
    std::string withoutBreaks;
    // When breaks are removed, value views withoutBreaks, which must outlive every use below.
    std::string_view value = stored;
    if (stored.find_first_of("\r\n") != std::string_view::npos) {
        withoutBreaks.reserve(stored.size());
        for (const char c : stored)
            if (c != '\r' && c != '\n')
                withoutBreaks.push_back(c);
        value = withoutBreaks;
    }
    // Example with ",": say "hi" becomes "say ""hi""". With a tab, a value holding a quote but no
    // tab stays unquoted, and a quoted value's own quotes are not doubled.
    const bool comma = delimiter == ",";
    const bool quote = holdsNoCase(value, delimiter) || (comma && value.find('"') != std::string_view::npos);
    if (!quote) {
        out += value;
        return;
    }
    out.push_back('"');
    for (const char c : value) {
        out.push_back(c);
        if (comma && c == '"')
            out.push_back('"');
    }
    out.push_back('"');
}

// The table's field index for each chosen field; fields the table lacks read as empty.
std::vector<std::optional<std::size_t>> columnsOf(const store::CdbTable& table,
                                                  std::span<const ExportField> fields) {
    std::vector<std::optional<std::size_t>> columns;
    columns.reserve(fields.size());
    for (const auto& f : fields)
        columns.push_back(f.fieldName.empty() ? std::nullopt : table.fieldIndex(f.fieldName));
    return columns;
}

void appendRecordLine(std::string& out, const store::CdbTable& table,
                      std::span<const std::optional<std::size_t>> columns, std::string_view delimiter) {
    for (const auto& column : columns) {
        // A missing column writes no value but still its delimiter, so later columns stay in
        // place.
        if (column)
            appendValue(out, table.text(*column), delimiter);
        out += delimiter;
    }
}

} // namespace

std::string delimiterText(DelimiterChoice choice, std::string_view customText) {
    switch (choice) {
    case DelimiterChoice::Tab:
        return "\t";
    case DelimiterChoice::Custom:
        return std::string(customText);
    case DelimiterChoice::Comma:
        break;
    }
    // Comma and any value outside the enum fall through to ",".
    return ",";
}

std::string delimiterSetting(DelimiterChoice choice) {
    // The enum's number, so delimiterFromSetting reads it back to the same choice.
    return std::to_string(static_cast<int>(choice));
}

DelimiterChoice delimiterFromSetting(std::string_view setting) {
    if (setting == "1")
        return DelimiterChoice::Tab;
    if (setting == "2")
        return DelimiterChoice::Custom;
    return DelimiterChoice::Comma;
}

std::vector<ExportField> exportFields(const FieldCatalogue& catalogue,
                                      std::span<const std::string> captions) {
    std::vector<ExportField> fields;
    // Extra captions are dropped: 150 captions give 100 fields.
    const std::size_t n = captions.size() < kMaxExportFields ? captions.size() : kMaxExportFields;
    fields.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        ExportField f{captions[i], {}};
        // Only a found row no higher than fieldCount() gets a field name; otherwise the field
        // keeps an empty name and exports empty values.
        if (const auto row = catalogue.findCaption(captions[i], 0); row && *row <= catalogue.fieldCount())
            f.fieldName = catalogue.fieldName(*row);
        fields.push_back(std::move(f));
    }
    return fields;
}

std::string exportHeaderLine(std::span<const ExportField> fields, std::string_view delimiter) {
    std::string line;
    for (const auto& f : fields) {
        line += f.caption;
        line += delimiter;
    }
    return line;
}

std::string exportValue(std::string_view stored, std::string_view delimiter) {
    std::string out;
    appendValue(out, stored, delimiter);
    return out;
}

std::string exportRecordLine(const store::CdbTable& table, std::span<const ExportField> fields,
                             std::string_view delimiter) {
    std::string line;
    const auto columns = columnsOf(table, fields);
    appendRecordLine(line, table, columns, delimiter);
    return line;
}

Result<ExportBytes> exportFileBytes(store::CdbTable& table, const FieldCatalogue& catalogue,
                                    const ExportRequest& request, const ExportProgress& progress) {
    const auto fields = exportFields(catalogue, request.captions);
    const auto columns = columnsOf(table, fields);
    ExportBytes out;
    out.bytes = exportHeaderLine(fields, request.delimiter);
    out.bytes += kCrLf;
    const auto writeCurrent = [&] {
        appendRecordLine(out.bytes, table, columns, request.delimiter);
        out.bytes += kCrLf;
        ++out.records;
        if (progress)
            progress(out.records);
    };
    if (!request.keys) {
        // Guesses about eight bytes per value plus CR LF per record, to limit regrowth on large
        // tables.
        out.bytes.reserve(out.bytes.size() + table.recordCount() * (fields.size() * 8 + 2));
        for (table.moveFirst(); !table.eof(); table.moveNext())
            writeCurrent();
        return out;
    }
    // Looked up by name; a table without a "Key" field fails at the first requested key. An empty
    // key list still yields the header line.
    const auto key = table.fieldIndex("Key");
    for (const auto& wanted : *request.keys) {
        // Each search starts at the first record; a key asked for twice writes two lines.
        table.moveFirst();
        if (!key || !table.findValue(*key, wanted))
            return Failed{"No record has the key \"" + wanted + "\"."};
        writeCurrent();
    }
    return out;
}

Result<std::size_t> exportToFile(store::CdbTable& table, const FieldCatalogue& catalogue,
                                 const ExportRequest& request, const std::filesystem::path& path,
                                 FileWriter& writer, const ExportProgress& progress) {
    auto built = exportFileBytes(table, catalogue, request, progress);
    if (!built)
        return Failed{built.error()};
    // Progress is reported while the bytes are built, before the writer is called; a write failure
    // returns the writer's text.
    if (const WriteResult written = writer.write(path, built->bytes); !written)
        return Failed{written.error};
    return built->records;
}

} // namespace rova::exchange
