// What a report is drawn on: the operations the report builder uses, whatever takes them (the
// document that the preview, the printer, PDF and RTF all draw from, or a test's recorder). Lengths
// are in twips (1440 to the inch); text is Windows-1252 bytes, CR LF breaking lines.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace rova::report {

inline constexpr int kTwipsPerInch = 1440;

// The paper and its margins, in twips.
struct PageGeometry {
    int width = 12240;  // Letter: 8.5 in
    int height = 15840; // 11 in
    int marginLeft = 1440;
    int marginRight = 1440;
    int marginTop = 1440;
    int marginBottom = 1440;

    int usableWidth() const { return width - marginLeft - marginRight; }
    int usableHeight() const { return height - marginTop - marginBottom; }
    friend bool operator==(const PageGeometry&, const PageGeometry&) = default;
};

// Alignment of the paragraphs that follow: the title is centred, everything else left-aligned.
enum class Alignment { Left = 0, Right = 1, Center = 2 };

// How a table's rows are ruled: Plain draws a line under the header row only, RowRules a line beneath
// every row.
enum class TableBorder { Plain = 10, RowRules = 8 };

// A picture in the flow of the report: PNG bytes shown at a size in twips (the usable width at most).
struct Picture {
    std::string png;
    int width = 0;  // twips
    int height = 0; // twips
    friend bool operator==(const Picture&, const Picture&) = default;
};

// A table is described by two strings, "|" between cells and "~" ending the row:
//   format  one cell per column: an optional "*", "<" (left) or ">" (right), the width in twips:
//           "*<3360|*<3360|*<3360~", ">780|>1248|>1716|>1716|>1716|>1716~"
//   header  the header row's cell texts: "Name|Sales Price|Rate~"
// Table calls with the same format and header make one table whose header row is repeated at the top
// of every page it runs onto. The header row is bold, body rows regular.
class ReportTarget {
public:
    virtual ~ReportTarget() = default;

    // Discards what was built and begins a new document on page 1.
    virtual void startDocument() = 0;
    // Finishes the document: it can now be paginated and shown.
    virtual void endDocument() = 0;
    // The text printed at the foot of every page: left, centre and right parts separated by "|";
    // "%d" in it stands for the page number.
    virtual void setFooter(std::string_view footer) = 0;
    // Bold and alignment apply to the paragraphs that follow.
    virtual void setBold(bool bold) = 0;
    virtual void setAlignment(Alignment alignment) = 0;
    // Applies to the tables that follow.
    virtual void setTableBorder(TableBorder border) = 0;
    // A paragraph at the current position; CR LF inside it breaks lines, a final CR LF ends the last
    // line. It flows onto new pages as needed.
    virtual void paragraph(std::string_view text) = 0;
    // The following output starts on a fresh page.
    virtual void newPage() = 0;
    // A picture at the current position, on the next page when the rest of this one is too short.
    virtual void picture(const Picture& picture) = 0;
    // The paper and margins the document is laid out on: the builder sizes its tables from them.
    virtual PageGeometry page() const = 0;
    // A table's header row alone (a table with no body yet).
    virtual void tableHeader(std::string_view format, std::string_view header) = 0;
    // One body row of the table: its cell texts in column order (a cell may hold "|" or CR LF; it stays
    // one cell). The header row is repeated at the top of every page.
    virtual void tableRow(std::string_view format, std::string_view header,
                          std::span<const std::string> cells) = 0;
};

// The footer text of one page: "%d" replaced by the page number.
std::string footerForPage(std::string_view footer, int page);

} // namespace rova::report
