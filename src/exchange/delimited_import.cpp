/*
 * Turns a delimited text file into new loan records. importFile reads the bytes with
 * readImportFile, decodeImportText turns them into Windows-1252 text, and importRecords splits
 * that text into lines, cuts each line with parseImportLine and stores one record per non-blank
 * line. Before the first line is read, importRecords works out once which catalogue row each
 * column fills, each row's record member and each row's width. The UniqueNameIndex starts from the
 * table and gets each stored key, so later lines see the names of earlier ones. A line that cannot
 * be cut stops the import; a record that cannot be stored is noted and skipped.
 */
#include "delimited_import.h"

#include "store/cdb_file.h"
#include "store/loan_record.h"
#include "store/loan_table.h"
#include "store/unique_names.h"
#include "support/text_encoding.h"

#include <cerrno>
#include <fstream>
#include <sstream>
#include <system_error>

namespace rova::exchange {

namespace {

// The mark decodeImportText strips before converting; a file that starts with it is converted even
// when the rest is plain ASCII.
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
// The code of a failure to use a value as given ("invalid argument"): a line that cannot be cut.
constexpr std::int64_t kLineCannotBeCut = 5;

// Length of the well-formed UTF-8 sequence at text[i], or 0.
std::size_t utf8SequenceLength(std::string_view text, std::size_t i) {
    // Reads bytes as unsigned so the comparisons with 0x80 to 0xF4 do not depend on whether char
    // is signed.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    // low and high bound only the second byte; any third and fourth bytes are checked only as
    // continuation bytes 0x80 to 0xBF. Example: E0 A0 80 gives 3, while E0 9F 80 gives 0 because
    // 0x9F is below 0xA0.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead < 0x80)
        return 1;
    // Leads 0xC0 and 0xC1 fall to the else branch, as would stray continuation bytes 0x80 to 0xBF,
    // and give 0.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF; // nothing past U+10FFFF
    } else {
        return 0;
    }
    // A sequence cut short by the end of the text gives 0 instead of reading past the end.
    if (text.size() - i < length)
        return 0;
    if (byte(i + 1) < low || byte(i + 1) > high)
        return 0;
    for (std::size_t k = 2; k < length; ++k)
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
    return length;
}

// The end (exclusive) of a quoted field's value that opens at work[open], or npos: the closing quote
// is a quote followed by a comma that is not part of a doubled pair, i.e. the last of a run of quotes of
// odd length.
std::size_t closingQuote(std::string_view work, std::size_t open) {
    std::size_t i = open + 1;
    while (i < work.size()) {
        if (work[i] != '"') {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < work.size() && work[j] == '"')
            ++j;
        // Only the last quote of an odd run can close: in "a""", the run after a has three quotes
        // and a comma follows, so the third quote closes and the value is a"" before undoubling.
        if ((j - i) % 2 == 1 && j < work.size() && work[j] == ',')
            return j - 1;
        i = j;
    }
    // No odd quote run is followed by a comma: the field is unclosed.
    return std::string_view::npos;
}

support::Failure lineFailure(std::size_t lineNumber, const std::string& why) {
    return {kLineCannotBeCut, "Line " + std::to_string(lineNumber) + ": " + why};
}

} // namespace

bool isUtf8WithNonAscii(std::string_view bytes) {
    bool nonAscii = false;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = utf8SequenceLength(bytes, i);
        // One malformed sequence anywhere makes the whole text count as not UTF-8, so a
        // Windows-1252 file with accented bytes is kept as it is.
        if (length == 0)
            return false;
        nonAscii = nonAscii || length > 1;
        i += length;
    }
    return nonAscii;
}

std::string decodeImportText(std::string_view fileBytes, std::size_t* replaced) {
    std::size_t count = 0;
    std::string text;
    if (fileBytes.starts_with(kUtf8Mark))
        text = support::utf8ToCp1252(fileBytes.substr(kUtf8Mark.size()), count);
    else if (isUtf8WithNonAscii(fileBytes))
        text = support::utf8ToCp1252(fileBytes, count);
    else
        text = std::string(fileBytes);
    if (replaced)
        *replaced = count;
    return text;
}

std::vector<std::string_view> splitImportLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        // An empty line is kept as an empty view, so each index stays the line's position in the
        // file: "a\n\nb" gives a, the empty line and b.
        lines.push_back(text.substr(start, i - start));
        // CR LF is one line end; "a\r\nb" gives two lines, not three.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

std::string sampleLine(std::string_view fileBytes) {
    const std::string text = decodeImportText(fileBytes);
    const auto lines = splitImportLines(text);
    // The line is copied out because the views point into text, which ends with this call.
    return lines.empty() ? std::string() : std::string(lines.front());
}

Result<ParsedLine> parseImportLine(std::string_view line, std::size_t columns, std::string_view delimiter) {
    ParsedLine parsed;
    // An empty line or one of spaces only is blank; a tab counts as content.
    if (line.find_first_not_of(' ') == std::string_view::npos) {
        parsed.blank = true;
        return parsed;
    }
    std::string work(line);
    // The appended delimiter ends the last field like the others and, with the comma, gives a
    // quoted last field the comma closingQuote looks for.
    work += delimiter;
    const bool comma = delimiter == ",";
    parsed.values.reserve(columns);
    std::size_t p = 0; // the first character not yet consumed
    for (std::size_t k = 0; k < columns; ++k) {
        // Quotes matter only at the very start of a field and only with the comma.
        if (comma && p < work.size() && work[p] == '"') {
            const std::size_t close = closingQuote(work, p);
            if (close == std::string_view::npos)
                return Failed{"the field that opens with a double quote in column " + std::to_string(k + 1) +
                              " is not closed by a double quote followed by a comma."};
            // Example: for a,"b,""c""",d the second field runs from the quote after the first
            // comma to the quote before ,d, and its value is b,"c" with the comma kept.
            parsed.values.push_back(
                store::undoubleQuotes(std::string_view(work).substr(p + 1, close - p - 1)));
            // Steps past the closing quote and the comma after it.
            p = close + 2;
            continue;
        }
        // Once p is past the last delimiter, find gives npos, so the columns the line lacks get
        // empty values; an empty delimiter gives every column an empty value.
        const std::size_t end = delimiter.empty() ? std::string::npos : work.find(delimiter, p);
        if (end == std::string::npos) {
            parsed.values.emplace_back();
            continue;
        }
        // Fields past the last column are never read.
        parsed.values.emplace_back(work, p, end - p);
        p = end + delimiter.size();
    }
    return parsed;
}

ImportOutcome importRecords(store::CdbTable& table, const FieldCatalogue& catalogue, std::string_view text,
                            const ImportRequest& request, const ImportProgress& progress) {
    ImportOutcome outcome;
    const int fieldCount = catalogue.fieldCount();
    const std::size_t columns = request.assignments.size();

    // For each column, the catalogue row it fills (0: none). A caption assigned twice: the later wins,
    // as the columns are applied in order.
    std::vector<int> rowOfColumn(columns, 0);
    // Lookup starts at row 1, so the header row 0 never matches, and a row beyond the field count
    // is not used.
    for (std::size_t k = 0; k < columns; ++k)
        if (const auto row = catalogue.findCaption(request.assignments[k], 1); row && *row <= fieldCount)
            rowOfColumn[k] = *row;
    // For each catalogue row, the record member that holds its field, and the field's width.
    std::vector<std::string store::LoanRecord::*> memberOfRow(static_cast<std::size_t>(fieldCount) + 1,
                                                              nullptr);
    std::vector<std::size_t> width(static_cast<std::size_t>(fieldCount) + 1, 0);
    for (int row = 1; row <= fieldCount; ++row) {
        // A row whose stored name has no non-spare binding keeps nullptr, and its column is
        // skipped when records are filled.
        for (const store::LoanFieldBinding& b : store::loanFieldBindings())
            if (!b.spare && catalogue.fieldName(row) == b.name)
                memberOfRow[static_cast<std::size_t>(row)] = b.member;
        const int w = catalogue.width(row);
        // A negative width becomes 0, which cuts that field's value to the empty text.
        width[static_cast<std::size_t>(row)] = w < 0 ? 0 : static_cast<std::size_t>(w);
    }
    // Row 1 holds the name field, the one names are made unique by and keys come from.
    const auto nameMember = fieldCount >= 1 ? memberOfRow[1] : nullptr;

    store::UniqueNameIndex names(table);
    const auto lines = splitImportLines(text);
    std::size_t next = 0;
    // With headerRow set and an empty file there is no line to skip and nothing is imported.
    if (request.headerRow && !lines.empty()) {
        // The header is read like any line and then dropped.
        if (auto header = parseImportLine(lines[0], columns, request.delimiter); !header) {
            outcome.stopped = lineFailure(1, header.error());
            return outcome;
        }
        next = 1;
    }
    for (; next < lines.size(); ++next) {
        // next + 1 is the 1-based line number in the file, since blank lines stay in lines.
        auto parsed = parseImportLine(lines[next], columns, request.delimiter);
        if (!parsed) {
            outcome.stopped = lineFailure(next + 1, parsed.error());
            break;
        }
        if (parsed->blank)
            continue;
        ++outcome.recordsRead;
        // Progress counts lines read, before storing, so it runs ahead of outcome.imported when
        // records fail.
        if (progress)
            progress(outcome.recordsRead);

        store::LoanRecord record; // a new record, created on the PC
        for (std::size_t k = 0; k < columns; ++k) {
            const auto row = static_cast<std::size_t>(rowOfColumn[k]);
            // Each value is cut to its field's width: with Name at 50, a 60-character name keeps
            // its first 50 characters.
            if (row != 0 && memberOfRow[row])
                record.*memberOfRow[row] = parsed->values[k].substr(0, width[row]);
        }
        // The name is made unique before the key is made, since the key is made from the name.
        if (nameMember)
            record.*nameMember = names.uniqueName(record.*nameMember);
        record.key = store::makeKey(nameMember ? record.*nameMember : std::string());

        // The order addNew, write, update matters: a failure at any step is undone by
        // cancelUpdate, so the next line's addNew starts without a half-built row.
        table.addNew();
        Status stored = store::writeLoanRecord(table, record, false);
        if (stored)
            stored = table.update();
        if (!stored) {
            table.cancelUpdate();
            outcome.failedRecords.push_back({next + 1, {support::kUnexpectedFailure, stored.error()}});
            continue;
        }
        // The index gets the key only after the update succeeded, so a failed record adds nothing
        // to it.
        names.add(record.key);
        ++outcome.imported;
    }
    return outcome;
}

Result<std::string, support::Failure> readImportFile(const std::filesystem::path& path) {
    std::error_code ec;
    // ec is not checked: a path whose type cannot be read is not taken for a directory and goes on
    // to the open.
    if (std::filesystem::is_directory(path, ec))
        return Failed{support::failureFrom(std::make_error_code(std::errc::is_a_directory))};
    // errno is cleared so a failed open reports its own error; ENOENT stands in when the stream
    // failed without setting one.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        const int err = errno != 0 ? errno : ENOENT;
        auto failure = support::failureFrom(std::error_code(err, std::generic_category()));
        return Failed{std::move(failure)};
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // Only a read error fails here; an empty file gives the empty text.
    if (in.bad())
        return Failed{support::failureFrom(std::error_code(EIO, std::generic_category()))};
    return bytes.str();
}

ImportOutcome importFile(store::CdbTable& table, const FieldCatalogue& catalogue,
                         const std::filesystem::path& path, const ImportRequest& request,
                         const ImportProgress& progress) {
    const auto bytes = readImportFile(path);
    if (!bytes) {
        ImportOutcome outcome;
        // A file that cannot be read imports nothing and reports no replaced characters.
        outcome.stopped = bytes.error();
        return outcome;
    }
    std::size_t replaced = 0;
    const std::string text = decodeImportText(*bytes, &replaced);
    ImportOutcome outcome = importRecords(table, catalogue, text, request, progress);
    // The count covers the whole decoded file, including a skipped header line and blank lines.
    outcome.replacedCharacters = replaced;
    return outcome;
}

} // namespace rova::exchange
