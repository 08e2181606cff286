// The field catalogue: captions, stored field names and widths of the 20 user-visible fields of a loan
// record. Row 0 is a header row whose cells all hold the field count ("20"); rows 1 to 20 are the
// fields in the order of the loan table and the record file. The loan table, the input length limits,
// the reports, the export and the import all take their fields from here.
#pragma once

#include "store/loan_table.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rova::exchange {

class FieldCatalogue {
public:
    static constexpr int kRows = 21;
    static constexpr int kCaption = 0;
    static constexpr int kFieldName = 1;
    static constexpr int kWidth = 2;

    // The catalogue filled as the program uses it.
    FieldCatalogue();

    // The numeric value of row 0's caption: the number of field rows (20).
    int fieldCount() const;

    // A cell as text; outside the table, the empty text.
    const std::string& cell(int row, int column) const;
    const std::string& caption(int row) const { return cell(row, kCaption); }
    const std::string& fieldName(int row) const { return cell(row, kFieldName); }
    // The row's width as a number (the most characters the field holds).
    int width(int row) const;

    // The first row from firstRow to 20 whose caption equals caption exactly (letter case included),
    // as the export (rows 0-20) and the import (rows 1-20) look captions up.
    std::optional<int> findCaption(std::string_view caption, int firstRow) const;
    // The first row from 0 to 20 whose caption equals caption without regard to case, as the list
    // report looks captions up.
    std::optional<int> findCaptionNoCase(std::string_view caption) const;

    // The captions of rows 1 to the field count, in order: the export's and the import's field lists.
    std::vector<std::string> captions() const;
    // The same without "Insurance" (row 16) and "Points" (row 18): the list report's column chooser.
    std::vector<std::string> listReportCaptions() const;
    // Field names and widths of rows 1 to the field count: what the loan table is built from.
    std::vector<store::CatalogueField> loanFields() const;

private:
    std::array<std::array<std::string, 3>, kRows> rows_;
};

} // namespace rova::exchange
