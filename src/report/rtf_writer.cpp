/*
 * Turns a ReportDocument into a single RTF string: a preamble naming code page 1252 and one Times
 * New Roman font at 11 point, the paper size and margins, the footer, then each block in order.
 * Paragraph lines, table cells and footer parts all pass through rtfEscape, so reserved
 * characters, bytes above 127, tabs and line breaks become RTF control words. writeRtf only hands
 * these bytes to the given FileWriter.
 */
#include "rtf_writer.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <utility>

namespace rova::report {

namespace {

constexpr const char* kFontSize = "\\fs22"; // 11 point, in half points

std::string number(int value) {
    return std::to_string(value);
}

void appendAlignment(std::string& out, Alignment alignment) {
    switch (alignment) {
    case Alignment::Left:
        out += "\\ql";
        break;
    case Alignment::Right:
        out += "\\qr";
        break;
    case Alignment::Center:
        out += "\\qc";
        break;
    }
}

// The footer's three parts at the left margin, the centre and the right margin; "%d" is the page
// number field.
void appendFooter(std::string& out, const std::string& footer, const PageGeometry& page) {
    if (footer.empty())
        return;
    const std::vector<std::string> parts = splitTableRow(footer);
    out += "{\\footer\\pard\\plain\\f0";
    out += kFontSize;
    // A centre tab stop at half the usable width and a right tab stop at its full width; with the
    // default 9360-twip usable width these are \tx4680 and \tx9360, so the second and third footer
    // parts sit mid-page and at the right margin.
    out += "\\tqc\\tx" + number(page.usableWidth() / 2) + "\\tqr\\tx" + number(page.usableWidth()) + " ";
    // Footer parts after the third are not written.
    for (std::size_t i = 0; i < parts.size() && i < 3; ++i) {
        if (i > 0)
            out += "\\tab ";
        const std::string& part = parts[i];
        std::size_t start = 0;
        // Each "%d" in a part becomes a PAGE field holding 1 as its result; "Page %d" gives "Page
        // " followed by the field.
        for (std::size_t at = part.find("%d"); at != std::string::npos; at = part.find("%d", start)) {
            out += rtfEscape(std::string_view(part).substr(start, at - start));
            out += "{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}";
            start = at + 2;
        }
        out += rtfEscape(std::string_view(part).substr(start));
    }
    out += "\\par}\n";
}

void appendParagraph(std::string& out, const Paragraph& paragraph) {
    out += "\\pard\\plain\\f0";
    out += kFontSize;
    appendAlignment(out, paragraph.alignment);
    out += paragraph.bold ? "\\b " : " ";
    for (std::size_t i = 0; i < paragraph.lines.size(); ++i) {
        if (i > 0)
            out += "\\line ";
        out += rtfEscape(paragraph.lines[i]);
    }
    out += "\\par\n";
}

void appendRow(std::string& out, const Table& table, const std::vector<std::string>& cells, bool header) {
    // Each row declares a 60-twip cell gap and a left edge at 0; \trhdr marks the header row as
    // the one repeated at the top of each page.
    out += "\\trowd\\trgaph60\\trleft0";
    if (header)
        out += "\\trhdr";
    // The header row is ruled underneath in both border styles; body rows only with RowRules.
    const bool ruled = header || table.border == TableBorder::RowRules;
    int right = 0;
    for (const TableColumn& column : table.columns) {
        // \cellx takes each cell's right edge, so widths accumulate: columns of 780 and 1248 give
        // \cellx780 and \cellx2028.
        right += column.width;
        if (ruled)
            out += "\\clbrdrb\\brdrs\\brdrw10";
        out += "\\cellx" + number(right);
    }
    out += "\n";
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        out += "\\pard\\plain\\intbl\\f0";
        out += kFontSize;
        out += table.columns[i].rightAligned ? "\\qr" : "\\ql";
        out += header ? "\\b " : " ";
        // A row shorter than the column count is filled out with empty cells.
        out += rtfEscape(i < cells.size() ? cells[i] : std::string());
        out += "\\cell\n";
    }
    out += "\\row\n";
}

void appendTable(std::string& out, const Table& table) {
    // A table without columns writes nothing, not even its header row.
    if (table.columns.empty())
        return;
    appendRow(out, table, table.header, true);
    for (const std::vector<std::string>& row : table.rows)
        appendRow(out, table, row, false);
    // Resets paragraph properties after the last row so that the following text is not taken as
    // part of the table.
    out += "\\pard\\plain\n";
}

// The pixel size in a PNG's header; none for bytes that are no PNG.
std::optional<std::pair<int, int>> pngPixels(std::string_view png) {
    // A PNG starts with its 8-byte signature and then the IHDR chunk, whose type sits at offset 12
    // and whose width and height are big-endian 32-bit values at offsets 16 and 20.
    constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";
    if (png.size() < 24 || png.substr(0, 8) != kSignature || png.substr(12, 4) != "IHDR")
        return std::nullopt;
    const auto big = [&](std::size_t at) {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i)
            value = value << 8 | static_cast<unsigned char>(png[at + i]);
        return value;
    };
    const std::uint32_t width = big(16), height = big(20);
    // Zero sizes and sizes above 2^20 pixels are refused, which keeps the later casts to int
    // positive.
    if (width == 0 || height == 0 || width > 1u << 20 || height > 1u << 20)
        return std::nullopt;
    return std::pair{static_cast<int>(width), static_cast<int>(height)};
}

// A centred paragraph holding the picture, its PNG bytes written as hexadecimal.
void appendPicture(std::string& out, const Picture& picture, const PageGeometry& page) {
    const auto pixels = pngPixels(picture.png);
    // Bytes that are not a PNG leave the picture out of the RTF.
    if (!pixels)
        return;
    int width = picture.width, height = picture.height;
    // Shrinks to the usable width keeping the aspect ratio, with the product taken in long long
    // before dividing: 12000 by 6000 twips on a 9360-twip usable width gives 9360 by 4680.
    if (width > page.usableWidth()) {
        height = static_cast<int>(static_cast<long long>(height) * page.usableWidth() / width);
        width = page.usableWidth();
    }
    out += "\\pard\\plain\\qc{\\pict\\pngblip\\picw" + number(pixels->first) + "\\pich" +
           number(pixels->second) + "\\picwgoal" + number(width) + "\\pichgoal" + number(height) + "\n";
    // Each byte is written as two lower-case hexadecimal digits, 64 bytes (128 characters) to a
    // line.
    static constexpr char kHex[] = "0123456789abcdef";
    std::size_t column = 0;
    for (const char c : picture.png) {
        const auto byte = static_cast<unsigned char>(c);
        out += kHex[byte >> 4];
        out += kHex[byte & 15];
        if (++column == 64) {
            out += '\n';
            column = 0;
        }
    }
    out += "}\\par\n";
}

} // namespace

std::string rtfEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\\' || byte == '{' || byte == '}') {
            out += '\\';
            out += static_cast<char>(byte);
        } else if (byte == '\t') {
            out += "\\tab ";
        } else if (byte == '\r' || byte == '\n') {
            // CR LF counts as one break, as in splitLines.
            if (byte == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out += "\\line ";
        } else if (byte >= 0x80) {
            // Example: the byte 0xE9 is written as \'e9.
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\'%02x", byte);
            out += hex;
        } else if (byte >= 0x20) {
            out += static_cast<char>(byte);
        }
        // Other control characters have no place in the text and are left out.
    }
    return out;
}

std::string rtfText(const ReportDocument& document) {
    const PageGeometry& page = document.page();
    std::string out;
    // Declaring code page 1252 makes the \'hh escapes read as Windows-1252 characters.
    out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\n";
    out += "{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}}\n";
    out += "{\\info{\\title Tallyrate}}\n";
    out += "\\paperw" + number(page.width) + "\\paperh" + number(page.height) + "\\margl" +
           number(page.marginLeft) + "\\margr" + number(page.marginRight) + "\\margt" +
           number(page.marginTop) + "\\margb" + number(page.marginBottom) + "\n";
    appendFooter(out, document.footer(), page);
    // A block that is neither a paragraph, a table nor a picture is a page break.
    for (const Block& block : document.blocks()) {
        if (const auto* paragraph = std::get_if<Paragraph>(&block))
            appendParagraph(out, *paragraph);
        else if (const auto* table = std::get_if<Table>(&block))
            appendTable(out, *table);
        else if (const auto* picture = std::get_if<Picture>(&block))
            appendPicture(out, *picture, page);
        else
            out += "\\page\n";
    }
    out += "}\n";
    return out;
}

WriteResult writeRtf(const ReportDocument& document, const std::filesystem::path& path, FileWriter& writer) {
    return writer.write(path, rtfText(document));
}

} // namespace rova::report
