/*
 * Shows a finished loan comparison in a grid and sizes the dialog around it. ComparisonModel owns
 * the comparison: rows are figures, columns are scenarios, and a refused scenario shows its reason
 * in its first cell. CompareDialog builds the model, sets up the headers, fills the break-even
 * label and wires Close and Copy; fitColumns then derives column widths and the window size from
 * font metrics. open loads the saved records by key, compares them and runs the dialog modally,
 * throwing when a key has no record.
 */
#include "compare_dialog.h"

#include "exchange/record_fields.h"
#include "platform/qt_text.h"
#include "ui_compare_dialog.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <stdexcept>

namespace rova::app {

using platform::toQString;

ComparisonModel::ComparisonModel(calc::LoanComparison comparison, QObject* parent)
    : QAbstractTableModel(parent), comparison_(std::move(comparison)) {}

int ComparisonModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(calc::kComparisonRows);
}

int ComparisonModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(comparison_.columns.size());
}

QVariant ComparisonModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.column() >= columnCount() || index.row() >= rowCount())
        return {};
    const calc::ComparisonColumn& column = comparison_.columns[static_cast<std::size_t>(index.column())];
    const auto row = static_cast<std::size_t>(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        // A refused scenario has no figures to index. Its refusal text goes in row 0, as both
        // display and tooltip, and its other rows stay empty.
        if (!column.ok())
            return row == 0 ? toQString(column.refusal) : QString();
        // The tooltip role gives nothing for an ordinary figure; only refusals get one.
        return role == Qt::DisplayRole ? toQString(column.figures[row]) : QVariant();
    case Qt::TextAlignmentRole:
        // Refusal text sits top-left so it reads as a message, while figures align right like
        // numbers.
        return column.ok() ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                           : QVariant(Qt::AlignLeft | Qt::AlignTop);
    default:
        return {};
    }
}

QVariant ComparisonModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || section < 0)
        return {};
    // Row headings come from the fixed label list and column headings from each scenario's name;
    // sections past either count give nothing.
    if (orientation == Qt::Vertical)
        return section < rowCount() ? toQString(calc::kComparisonLabels[static_cast<std::size_t>(section)])
                                    : QVariant();
    return section < columnCount() ? toQString(comparison_.columns[static_cast<std::size_t>(section)].name)
                                   : QVariant();
}

CompareDialog::CompareDialog(calc::LoanComparison comparison, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::CompareDialog>()) {
    ui_->setupUi(this);
    // The model is parented to the dialog, so Qt deletes it with the dialog; model_ does not own
    // it.
    model_ = new ComparisonModel(std::move(comparison), this);
    QTableView* grid = ui_->gridCompare;
    grid->setModel(model_);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->verticalHeader()->setHighlightSections(false);
    grid->verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Columns of one width, close to their labels however large the window; the user may widen one.
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid->horizontalHeader()->setStretchLastSection(false);

    const std::string breakEven = calc::breakEvenText(model_->comparison());
    ui_->lblBreakEven->setText(toQString(breakEven));
    // The label is hidden when breakEvenText returns empty. fitColumns checks this through
    // isVisibleTo to decide whether to reserve height for it.
    ui_->lblBreakEven->setVisible(!breakEven.empty());

    connect(ui_->cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->cmdCopy, &QPushButton::clicked, this, [this] {
        QGuiApplication::clipboard()->setText(toQString(calc::comparisonText(model_->comparison())));
    });
    // Runs last because it measures the headers set up above and the break-even label's
    // visibility.
    fitColumns();
}

CompareDialog::~CompareDialog() = default;

void CompareDialog::fitColumns() {
    // Every scenario's column as wide as the widest figure or name (a message wraps instead); the window
    // opens wide enough for the labels and all of them, and tall enough for every row.
    QTableView* grid = ui_->gridCompare;
    const QFontMetrics metrics = grid->fontMetrics();
    const QFontMetrics headerMetrics = grid->horizontalHeader()->fontMetrics();
    // Twice the style's header margin plus 16 px of slack is added to every measured text width.
    const int margin = 2 * grid->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, grid) + 16;
    int widest = 0;
    for (const calc::ComparisonColumn& column : model_->comparison().columns) {
        int width = headerMetrics.horizontalAdvance(toQString(column.name));
        for (const std::string& figure : column.figures)
            width = std::max(width, metrics.horizontalAdvance(toQString(figure)));
        if (!column.ok())
            width = std::max(width, std::min(metrics.horizontalAdvance(toQString(column.refusal)), 220));
        width += margin;
        widest = std::max(widest, width);
    }
    // Every column as wide as the widest.
    widest = std::min(widest, 260);
    grid->horizontalHeader()->setDefaultSectionSize(widest);
    const int columnsWidth = widest * model_->columnCount();
    const QFontMetrics labelMetrics = grid->verticalHeader()->fontMetrics();
    int labels = 0;
    for (std::string_view label : calc::kComparisonLabels)
        labels = std::max(labels, labelMetrics.horizontalAdvance(toQString(label)));
    labels += margin;
    grid->verticalHeader()->setMinimumWidth(labels);

    const QMargins outer = layout()->contentsMargins();
    const int frame = 2 * grid->frameWidth() + outer.left() + outer.right();
    const int rows = static_cast<int>(calc::kComparisonRows);
    // Starts from one text line plus 4 px, then takes the largest section hint the vertical header
    // gives for any row.
    int rowHeight = metrics.height() + 4;
    for (int row = 0; row < rows; ++row)
        rowHeight = std::max(rowHeight, grid->verticalHeader()->sectionSizeHint(row));
    const int gridHeight = grid->horizontalHeader()->sizeHint().height() + rows * rowHeight +
                           2 * grid->frameWidth() + grid->horizontalScrollBar()->sizeHint().height();
    // The grid's minimum height is capped at 320 px, but the resize below still asks for the full
    // computed height.
    grid->setMinimumHeight(std::min(gridHeight, 320));
    const int buttons = ui_->cmdClose->sizeHint().height();
    const int breakEven = ui_->lblBreakEven->isVisibleTo(this) ? 3 * metrics.height() : 0;
    // Width is clamped to between 460 and 1100 px. Height adds three text lines when the
    // break-even label shows, plus the buttons, the layout margins and three spacings.
    resize(std::clamp(labels + columnsWidth + frame + 4, 460, 1100),
           gridHeight + breakEven + buttons + outer.top() + outer.bottom() + 3 * layout()->spacing());
}

void CompareDialog::open(QWidget* parent, store::CdbTable& loans, store::CdbTable& prefs,
                         const std::vector<std::string>& keys) {
    const auto loaded = exchange::savedLoans(loans, keys);
    // loaded.error() carries the key that was not found, and the dialog is never built.
    if (!loaded)
        throw std::runtime_error("No record has the key " + loaded.error() + ".");
    CompareDialog dialog(calc::compareLoans(*loaded, exchange::escrowMonths(prefs)), parent);
    // Blocks until the dialog closes; the dialog is destroyed when open returns.
    dialog.exec();
}

} // namespace rova::app
