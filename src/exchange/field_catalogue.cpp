/*
 * Holds a fixed 21-row table of caption, stored field name and width for the loan record, and
 * answers lookups over it. Row 0 is a header whose caption sets how many field rows the list
 * functions walk; rows outside the table read as empty text.
 */
#include "field_catalogue.h"

#include "calc/format.h"
#include "store/case_fold.h"

namespace rova::exchange {

namespace {

// Rows the list report's column chooser leaves out.
constexpr int kInsuranceRow = 16;
// With kInsuranceRow, the rows of Insurance and Points in the constructor's table.
constexpr int kPointsRow = 18;

// A lasting empty string, so cell can return a reference for any row and column it rejects.
const std::string kEmpty;

} // namespace

// Each row is caption, stored field name and width as text, in the cell columns kCaption,
// kFieldName and kWidth.
FieldCatalogue::FieldCatalogue()
    : rows_{{
          {"20", "20", "20"},
          {"Name", "Name", "50"},
          {"Sales Price", "Price", "11"},
          {"Down Pmt", "Down", "11"},
          {"Down Pmt Type", "DownType", "10"},
          {"Loan Amt", "Prin", "11"},
          {"Rate (APR)", "APR", "11"},
          {"Length", "Length", "11"},
          {"Length Type", "LengthType", "20"},
          {"Payment", "Pmt", "11"},
          {"Pmt Type", "PmtType", "20"},
          {"Balloon Pmt", "Balloon", "11"},
          {"Start Date", "Date", "10"},
          {"Closing Fees", "Closing", "11"},
          {"Closing Type", "ClosingType", "20"},
          {"Tax", "Tax", "11"},
          {"Insurance", "Ins", "11"},
          {"Note", "Note", "1000"},
          {"Points", "Points", "11"},
          {"US/CAN", "USCAN", "20"},
          {"PMI", "PMI", "11"},
      }} {}

int FieldCatalogue::fieldCount() const {
    // Row 0's caption "20" gives 20; a value below 0 becomes 0 and one above kRows - 1 becomes 20,
    // so the loops over rows 1 to the count stay inside the table.
    const int n = static_cast<int>(calc::fieldValue(rows_[0][kCaption]));
    // Never more rows than the table has.
    return n < 0 ? 0 : (n > kRows - 1 ? kRows - 1 : n);
}

const std::string& FieldCatalogue::cell(int row, int column) const {
    // Any row outside 0 to 20 or column outside 0 to 2 gives the empty text instead of indexing
    // past the arrays.
    if (row < 0 || row >= kRows || column < 0 || column > kWidth)
        return kEmpty;
    return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

int FieldCatalogue::width(int row) const {
    return static_cast<int>(calc::fieldValue(cell(row, kWidth)));
}

std::optional<int> FieldCatalogue::findCaption(std::string_view caption, int firstRow) const {
    // A negative firstRow starts at row 0.
    for (int row = firstRow < 0 ? 0 : firstRow; row < kRows; ++row)
        if (this->caption(row) == caption)
            return row;
    return std::nullopt;
}

std::optional<int> FieldCatalogue::findCaptionNoCase(std::string_view caption) const {
    for (int row = 0; row < kRows; ++row)
        if (store::equalsNoCase(this->caption(row), caption))
            return row;
    return std::nullopt;
}

std::vector<std::string> FieldCatalogue::captions() const {
    std::vector<std::string> out;
    for (int row = 1; row <= fieldCount(); ++row)
        out.push_back(caption(row));
    return out;
}

std::vector<std::string> FieldCatalogue::listReportCaptions() const {
    std::vector<std::string> out;
    for (int row = 1; row <= fieldCount(); ++row)
        if (row != kInsuranceRow && row != kPointsRow)
            out.push_back(caption(row));
    return out;
}

std::vector<store::CatalogueField> FieldCatalogue::loanFields() const {
    std::vector<store::CatalogueField> out;
    for (int row = 1; row <= fieldCount(); ++row)
        out.push_back({fieldName(row), static_cast<std::size_t>(width(row) < 0 ? 0 : width(row))});
    return out;
}

} // namespace rova::exchange
