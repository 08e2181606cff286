// "Compare Loan Scenarios": two to four saved scenarios side by side, one column each, the rows the
// figures of the amortization window, and for two scenarios the break-even line below. The
// comparison can be copied as aligned text. Made afresh on each opening; it changes nothing.
#pragma once

#include "calc/loan_comparison.h"
#include "store/cdb_table.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <memory>
#include <string>
#include <vector>

namespace Ui {
class CompareDialog;
}

namespace rova::app {

// The comparison as a table: one row per figure (the labels as row headings), one column per
// scenario (the names as column headings). A scenario whose values do not read shows its messages in
// its first cell.
class ComparisonModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ComparisonModel(calc::LoanComparison comparison, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const calc::LoanComparison& comparison() const { return comparison_; }

private:
    calc::LoanComparison comparison_;
};

class CompareDialog : public QDialog {
    Q_OBJECT
public:
    explicit CompareDialog(calc::LoanComparison comparison, QWidget* parent = nullptr);
    ~CompareDialog() override;

    // The records with these keys (in this order) compared with the escrow months of the preferences,
    // shown modally over parent. The loan table's cursor stays where it was.
    static void open(QWidget* parent, store::CdbTable& loans, store::CdbTable& prefs,
                     const std::vector<std::string>& keys);

    const ComparisonModel& model() const { return *model_; }

private:
    void fitColumns();

    std::unique_ptr<Ui::CompareDialog> ui_;
    ComparisonModel* model_;
};

} // namespace rova::app
