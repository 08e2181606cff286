/*
 * Serves the amortization schedule to a Qt view as a six-column table with no child rows. data and
 * headerData turn the stored rows' cell text and the cached heading into QString only when the
 * view asks, always right-aligned. setTable swaps rows and heading inside a model reset, and
 * cells() gives back the engine text.
 */
#include "amort_table_model.h"

#include "platform/qt_text.h"

namespace rova::app {

namespace {

constexpr int kColumns = 6;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

} // namespace

int AmortTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int AmortTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant AmortTableModel::data(const QModelIndex& index, int role) const {
    // Invalid indexes and rows past the end give an empty variant rather than indexing rows_.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::DisplayRole)
        return platform::toQString(rows_[static_cast<std::size_t>(index.row())].cell(index.column()));
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(kRight);
    return {};
}

QVariant AmortTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and sections outside the six columns fall back to the base class, so row
    // numbering is Qt's default.
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumns)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return heading_[static_cast<std::size_t>(section)];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(kRight);
    return {};
}

void AmortTableModel::setTable(std::vector<calc::AmortRow> rows, const std::array<std::string, 6>& heading) {
    beginResetModel();
    rows_ = std::move(rows);
    // headingText_ keeps the engine strings for cells() and heading_ the converted copy the header
    // reads, so neither path has to convert back.
    headingText_ = heading;
    for (std::size_t c = 0; c < heading.size(); ++c)
        heading_[c] = platform::toQString(heading[c]);
    endResetModel();
    // Tells attached views that all six header sections changed, so they read heading_ again.
    emit headerDataChanged(Qt::Horizontal, 0, kColumns - 1);
}

calc::AmortCells AmortTableModel::cells() const {
    calc::AmortCells out;
    out.heading = headingText_;
    out.rows.reserve(rows_.size());
    for (const calc::AmortRow& row : rows_)
        out.rows.push_back(row.cellTexts());
    return out;
}

} // namespace rova::app
