/*
 * Holds a built report as an ordered list of blocks: paragraphs carrying the bold and alignment in
 * force when they were added, tables, page breaks and pictures. A builder calls startDocument
 * first, which clears the blocks, the footer and the bold, alignment and border settings, then the
 * emitting calls, then endDocument, which only sets the finished flag. Table calls extend the last
 * block when it is a table with the same format, header and border; otherwise they start a new
 * table. The free helpers replace the page number in a footer, cut paragraph text into lines and
 * read the "|"-separated, "~"-ended table strings.
 */
#include "report_document.h"

#include <charconv>

namespace rova::report {

// Each "%d" becomes the page number; a "%" not followed by "d" is copied as it stands. Example:
// "A|B|Page %d" on page 3 gives "A|B|Page 3".
std::string footerForPage(std::string_view footer, int page) {
    std::string text;
    const std::string number = std::to_string(page);
    for (std::size_t i = 0; i < footer.size(); ++i) {
        if (footer[i] == '%' && i + 1 < footer.size() && footer[i + 1] == 'd') {
            text += number;
            // Skips the "d" that was just replaced.
            ++i;
        } else {
            text += footer[i];
        }
    }
    return text;
}

std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::string line;
    bool open = false; // a line has begun that no break has ended yet
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            // A CR directly followed by LF counts as one break, so "a\r\nb" gives a and b, not a,
            // "" and b.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            lines.push_back(std::move(line));
            line.clear();
            open = false;
        } else {
            line += c;
            open = true;
        }
    }
    // A text ending in a break adds no empty line, while an empty text still gives one empty line,
    // so a paragraph always has at least one line: "a\r\n" gives {"a"}, "" gives {""}.
    if (open || lines.empty())
        lines.push_back(std::move(line));
    return lines;
}

std::vector<std::string> splitTableRow(std::string_view row) {
    // Only one final "~" is dropped: "A|B~" gives A and B, and "A||" gives A, "" and "".
    if (!row.empty() && row.back() == '~')
        row.remove_suffix(1);
    std::vector<std::string> cells;
    std::size_t start = 0;
    while (true) {
        const std::size_t bar = row.find('|', start);
        // A cell is added before the end test, so even an empty row gives one empty cell.
        cells.emplace_back(
            row.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos)
            break;
        start = bar + 1;
    }
    return cells;
}

std::optional<std::vector<TableColumn>> parseTableFormat(std::string_view format) {
    std::vector<TableColumn> columns;
    // A format that is only the row end has no columns to read.
    if (format.empty() || format == "~")
        return std::nullopt;
    for (const std::string& cell : splitTableRow(format)) {
        std::string_view rest = cell;
        TableColumn column;
        // A leading "*" changes nothing in the column; it is accepted and skipped.
        if (!rest.empty() && rest.front() == '*')
            rest.remove_prefix(1);
        if (!rest.empty() && (rest.front() == '<' || rest.front() == '>')) {
            column.rightAligned = rest.front() == '>';
            rest.remove_prefix(1);
        }
        // A width may be written with decimals ("780.5"): the whole twips are used.
        double width = 0;
        const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), width);
        // A cell whose width is not wholly a number, is negative or exceeds ten million twips
        // makes the whole format unreadable; an empty cell fails too, since from_chars finds no
        // number in it.
        if (error != std::errc() || end != rest.data() + rest.size() || width < 0 || width > 1e7)
            return std::nullopt;
        // Truncated toward zero: "780.5" gives 780.
        column.width = static_cast<int>(width);
        columns.push_back(column);
    }
    return columns;
}

ReportDocument::ReportDocument(PageGeometry page) : page_(page) {}

void ReportDocument::startDocument() {
    blocks_.clear();
    footer_.clear();
    bold_ = false;
    alignment_ = Alignment::Left;
    border_ = TableBorder::Plain;
    finished_ = false;
}

void ReportDocument::endDocument() {
    finished_ = true;
}

void ReportDocument::setFooter(std::string_view footer) {
    footer_ = footer;
}

void ReportDocument::setBold(bool bold) {
    bold_ = bold;
}

void ReportDocument::setAlignment(Alignment alignment) {
    alignment_ = alignment;
}

void ReportDocument::setTableBorder(TableBorder border) {
    border_ = border;
}

void ReportDocument::paragraph(std::string_view text) {
    blocks_.emplace_back(Paragraph{splitLines(text), bold_, alignment_});
}

void ReportDocument::newPage() {
    blocks_.emplace_back(PageBreak{});
}

void ReportDocument::picture(const Picture& picture) {
    if (picture.png.empty() || picture.width <= 0 || picture.height <= 0)
        return;
    blocks_.emplace_back(picture);
}

Table& ReportDocument::tableFor(std::string_view format, std::string_view header) {
    // Rows join the previous table only when it is the very last block, so a paragraph or page
    // break in between starts a new table with its header again; a changed border setting does
    // too.
    if (!blocks_.empty()) {
        if (Table* last = std::get_if<Table>(&blocks_.back());
            last && last->format == format && last->headerText == header && last->border == border_)
            return *last;
    }
    Table table;
    table.format = format;
    table.headerText = header;
    table.border = border_;
    table.columns = parseTableFormat(format).value_or(std::vector<TableColumn>{});
    table.header = splitTableRow(header);
    // splitTableRow gives at least one cell, so count is never zero. Example: three header cells
    // on a 9360-twip usable width give three left-aligned columns of 3120 twips.
    if (table.columns.empty()) {
        // A format that cannot be read: the header's cells share the usable width, left-aligned.
        const int count = static_cast<int>(table.header.size());
        table.columns.assign(table.header.size(), TableColumn{false, page_.usableWidth() / count});
    }
    // The header is padded with empty texts or cut so it holds exactly one text per column.
    table.header.resize(table.columns.size());
    blocks_.emplace_back(std::move(table));
    // The reference points into blocks_ and holds only until the next block is added.
    return std::get<Table>(blocks_.back());
}

void ReportDocument::tableHeader(std::string_view format, std::string_view header) {
    tableFor(format, header);
}

void ReportDocument::tableRow(std::string_view format, std::string_view header,
                              std::span<const std::string> cells) {
    Table& table = tableFor(format, header);
    // Missing cells stay empty and surplus cells are dropped, so every row has the column count.
    std::vector<std::string> row(table.columns.size());
    for (std::size_t i = 0; i < row.size() && i < cells.size(); ++i)
        row[i] = cells[i];
    table.rows.push_back(std::move(row));
}

} // namespace rova::report
