// A report as data: the paragraphs, tables and page breaks the builder emitted, in order, with the page
// they are laid out on and the footer. The page renderer (preview, printer, PDF), the RTF writer and
// the tests all read the same document.
#pragma once

#include "report_target.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rova::report {

struct Paragraph {
    std::vector<std::string> lines; // the text cut at its CR LF breaks (a final CR LF ends the last line)
    bool bold = false;
    Alignment alignment = Alignment::Left;
    friend bool operator==(const Paragraph&, const Paragraph&) = default;
};

struct TableColumn {
    bool rightAligned = false;
    int width = 0; // twips
    friend bool operator==(const TableColumn&, const TableColumn&) = default;
};

struct Table {
    std::vector<TableColumn> columns;
    std::vector<std::string> header;            // one text per column
    std::vector<std::vector<std::string>> rows; // each padded or cut to the column count
    TableBorder border = TableBorder::Plain;
    std::string format, headerText; // as given, to join later calls to this table
};

struct PageBreak {
    friend bool operator==(const PageBreak&, const PageBreak&) = default;
};

using Block = std::variant<Paragraph, Table, PageBreak, Picture>;

// The columns of a table format ("*<3360|*<3360~"); none for a format that cannot be read.
std::optional<std::vector<TableColumn>> parseTableFormat(std::string_view format);
// The cell texts of a "|"-separated, "~"-ended row ("A|B|C~" gives A, B, C).
std::vector<std::string> splitTableRow(std::string_view row);
// A paragraph's text cut at its line breaks (CR LF, or a lone CR or LF); a final break ends the last
// line and adds no empty one.
std::vector<std::string> splitLines(std::string_view text);

class ReportDocument : public ReportTarget {
public:
    explicit ReportDocument(PageGeometry page = {});

    void startDocument() override;
    void endDocument() override;
    void setFooter(std::string_view footer) override;
    void setBold(bool bold) override;
    void setAlignment(Alignment alignment) override;
    void setTableBorder(TableBorder border) override;
    void paragraph(std::string_view text) override;
    void newPage() override;
    void picture(const Picture& picture) override;
    PageGeometry page() const override { return page_; }
    void tableHeader(std::string_view format, std::string_view header) override;
    void tableRow(std::string_view format, std::string_view header,
                  std::span<const std::string> cells) override;

    // Lays the next document out on other paper (after a page setup); takes effect from startDocument.
    void setPage(PageGeometry page) { page_ = page; }

    const std::vector<Block>& blocks() const { return blocks_; }
    const std::string& footer() const { return footer_; }
    // True once endDocument ran after the last startDocument.
    bool finished() const { return finished_; }

private:
    Table& tableFor(std::string_view format, std::string_view header);

    PageGeometry page_;
    std::vector<Block> blocks_;
    std::string footer_;
    bool bold_ = false;
    Alignment alignment_ = Alignment::Left;
    TableBorder border_ = TableBorder::Plain;
    bool finished_ = false;
};

} // namespace rova::report
