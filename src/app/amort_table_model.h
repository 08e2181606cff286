// The amortization table as a model for the window's grid: the heading row as the horizontal header and
// one row per payment, each cell's text read from the schedule row when the view asks for it (no item
// per cell). Every column is right-aligned.
#pragma once

#include "calc/amort_schedule.h"

#include <QAbstractTableModel>
#include <array>
#include <string>
#include <vector>

namespace rova::app {

class AmortTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Replaces the whole table: the payment rows and the heading cells as the grid shows them.
    void setTable(std::vector<calc::AmortRow> rows, const std::array<std::string, 6>& heading);

    // The cells as shown, heading row first: what the export writes and the report prints.
    calc::AmortCells cells() const;

private:
    std::vector<calc::AmortRow> rows_;
    std::array<QString, 6> heading_;
    std::array<std::string, 6> headingText_;
};

} // namespace rova::app
