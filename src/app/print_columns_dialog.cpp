/*
 * Lets the user choose and order the columns of the list report. The left list holds the
 * catalogue's report captions, and the right one holds the chosen columns, filled from the INI
 * file's remembered list. onAddClicked moves captions between the lists, and onScrollClicked moves
 * the current chosen column up or down. onPreviewClicked writes the choice and the row-underline
 * setting back to the INI file before calling the preview opener. Each handler runs through
 * runGuarded, so a failure is reported with its activity and ends only that handler.
 */
#include "print_columns_dialog.h"

#include "app/guarded.h"
#include "calc/format.h"
#include "exchange/exchange_messages.h"
#include "exchange/field_catalogue.h"
#include "platform/qt_text.h"
#include "support/ini_file.h"
#include "support/prompts.h"
#include "ui_print_columns_dialog.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

namespace rova::app {

namespace {

using platform::fromQString;
using platform::toQString;

} // namespace

PrintColumnsDialog::PrintColumnsDialog(const exchange::FieldCatalogue& catalogue, support::IniFile& ini,
                                       Prompts& prompts, const support::ErrorReporter& reporter,
                                       PreviewOpener preview, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::PrintColumnsDialog>()), ini_(ini), prompts_(prompts),
      reporter_(reporter), preview_(std::move(preview)) {
    ui_->setupUi(this);
    // Index 0 adds the selected available fields and 1 removes the selected chosen columns; the
    // scroll buttons use 0 for up and 1 for down.
    connect(ui_->cmdAdd_0, &QPushButton::clicked, this, [this] { onAddClicked(0); });
    connect(ui_->cmdAdd_1, &QPushButton::clicked, this, [this] { onAddClicked(1); });
    connect(ui_->cmdScroll_0, &QToolButton::clicked, this, [this] { onScrollClicked(0); });
    connect(ui_->cmdScroll_1, &QToolButton::clicked, this, [this] { onScrollClicked(1); });
    // A double-click on an available field adds it; on a chosen column, takes it out again.
    connect(ui_->lstFields_0, &QListWidget::itemDoubleClicked, this, [this] { onAddClicked(0); });
    connect(ui_->lstFields_1, &QListWidget::itemDoubleClicked, this, [this] { onAddClicked(1); });
    connect(ui_->cmdPrint, &QPushButton::clicked, this, &PrintColumnsDialog::onPreviewClicked);
    connect(ui_->Command1, &QPushButton::clicked, this, &QDialog::reject);
    // Loading runs guarded too: a failure is reported and the dialog opens with what was filled in
    // so far.
    runGuarded(reporter_, "loading the Select Columns Dialog", [&] { load(catalogue); });
}

PrintColumnsDialog::~PrintColumnsDialog() = default;

void PrintColumnsDialog::load(const exchange::FieldCatalogue& catalogue) {
    for (const std::string& caption : catalogue.listReportCaptions())
        ui_->lstFields_0->addItem(toQString(caption));
    // A remembered caption that names no loan field (the file was edited by hand) is left out.
    for (const std::string& caption : exchange::splitFieldList(ini_.readIni(support::ini::kPrintFields))) {
        const auto row = catalogue.findCaptionNoCase(caption);
        // A caption found at row 0 of the catalogue is also left out.
        if (row && *row >= 1)
            ui_->lstFields_1->addItem(toQString(caption));
    }
    // Checked only when the stored value reads as exactly 1; any other value leaves it clear.
    ui_->chkRowUL->setChecked(calc::fieldValue(ini_.readIni(support::ini::kPrintRowUL)) == 1.0);
}

std::vector<std::string> PrintColumnsDialog::columns() const {
    std::vector<std::string> out;
    for (int i = 0; i < ui_->lstFields_1->count(); ++i)
        out.push_back(fromQString(ui_->lstFields_1->item(i)->text()));
    return out;
}

bool PrintColumnsDialog::underlineRows() const {
    return ui_->chkRowUL->isChecked();
}

void PrintColumnsDialog::onAddClicked(int index) {
    runGuarded(reporter_, exchange::kChoosingFieldsActivity, [&] {
        QListWidget* const available = ui_->lstFields_0;
        QListWidget* const chosen = ui_->lstFields_1;
        switch (index) {
        case 0:
            // Without a current item nothing is added; the return ends only the lambda.
            if (!available->currentItem())
                return;
            // Top to bottom, whatever order the user picked them in; a field may be chosen twice.
            for (int i = 0; i < available->count(); ++i) {
                if (available->item(i)->isSelected())
                    chosen->addItem(available->item(i)->text());
            }
            break;
        case 1: {
            if (!chosen->currentItem())
                return;
            // Removal walks from the bottom so that takeItem does not shift the rows still to be
            // checked. The current row is then kept where possible: with five columns, rows 3 and
            // 4 removed and row 4 current, row min(4, 2) = 2, the new last one, is selected.
            const int current = chosen->currentRow();
            for (int i = chosen->count() - 1; i >= 0; --i) {
                if (chosen->item(i)->isSelected())
                    delete chosen->takeItem(i);
            }
            if (chosen->count() > 0) {
                const int row = std::min(current, chosen->count() - 1);
                chosen->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
            }
            break;
        }
        case 2:
            chosen->clear();
            for (int i = 0; i < available->count(); ++i)
                chosen->addItem(available->item(i)->text());
            break;
        case 3:
            chosen->clear();
            break;
        default:
            break;
        }
    });
}

void PrintColumnsDialog::onScrollClicked(int index) {
    runGuarded(reporter_, exchange::kOrderingFieldsActivity, [&] {
        QListWidget* const chosen = ui_->lstFields_1;
        const int row = chosen->currentRow();
        // With no current row, or at the top going up or the bottom going down, nothing moves: row
        // 0 with index 0 gives target -1.
        const int target = index == 0 ? row - 1 : row + 1;
        if (row < 0 || target < 0 || target >= chosen->count())
            return;
        // The taken item is put back at the target, so its text moves with it.
        chosen->insertItem(target, chosen->takeItem(row));
        chosen->setCurrentRow(target, QItemSelectionModel::ClearAndSelect);
    });
}

void PrintColumnsDialog::onPreviewClicked() {
    runGuarded(reporter_, "printing a list report", [&] {
        // An empty choice writes nothing and keeps the dialog open.
        if (ui_->lstFields_1->count() == 0) {
            // Either answer goes back to the chooser.
            (void)prompts_.message(Message{"Field Not Selected", "Please select field(s) to print",
                                           Buttons::YesNo, Icon::Question});
            return;
        }
        // Written before the preview runs, so the choice is remembered even when previewing then
        // fails.
        ini_.writeIni(support::ini::kPrintFields, exchange::joinFieldList(columns()));
        ini_.writeIni(support::ini::kPrintRowUL, underlineRows() ? "1" : "0");
        // Without a preview opener the choice is still saved and the dialog closes.
        if (preview_)
            preview_(*this);
        accept();
    });
}

} // namespace rova::app
