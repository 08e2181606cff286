// Editing one record in place: change detection and the commands New, Save, Cancel, Duplicate and
// Delete, with the keys and synchronisation statuses they leave on the records.
#include "app/main_fields.h"
#include "app/main_window.h"
#include "platform/qt_text.h"
#include "store/loan_table.h"
#include "store/record_rules.h"
#include "ui_main_window.h"

#include <QSignalBlocker>
#include <stdexcept>
#include <vector>

namespace rova::app {

using platform::fromQString;
using platform::toQString;

namespace {

std::string text(const QLineEdit* edit) {
    return fromQString(edit->text());
}
std::string text(const QComboBox* combo) {
    return fromQString(combo->currentText());
}

} // namespace

void Main::fieldChanged(const QString& text, const QString& saved) {
    if (frmReady && text != saved)
        ChangeMode("Edit");
}

std::string Main::dateText() const {
    return fromQString(ui->dtDate0->text());
}

void Main::SaveOldVars() {
    old_.txtKey = ui->txtKey->text();
    old_.txtName = ui->txtName->text();
    old_.txtPrice = ui->txtPrice->text();
    old_.txtDown = ui->txtDown->text();
    old_.txtLength = ui->txtLength->text();
    old_.txtPmt = ui->txtPmt->text();
    old_.txtBalloon = ui->txtBalloon->text();
    old_.txtPoints = ui->txtPoints->text();
    old_.txtClosing = ui->txtClosing->text();
    old_.txtPMI = ui->txtPMI->text();
    old_.txtTax = ui->txtTax->text();
    old_.txtIns = ui->txtIns->text();
    old_.txtNote = ui->txtNote->storedText();
    old_.cboDown = ui->cboDown->currentText();
    old_.cboLength = ui->cboLength->currentText();
    old_.cboPmt = ui->cboPmt->currentText();
    old_.txtClosingType = ui->txtClosingType->text();
    old_.txtTaxType = ui->txtTaxType->text();
    old_.txtInsType = ui->txtInsType->text();
    old_.txtPMIType = ui->txtPMIType->text();
    old_.date = ui->dtDate0->text();
    downTypeShown_ = ui->cboDown->currentText();
}

void Main::cmdNew_Click() {
    frmReady = false;
    guarded("adding a new record", [this] {
        if (objDataSource1.recordCount() >= store::kRecordLimit + 1) {
            prompts_.message({"Database Limit",
                              "You may not have more than " + std::to_string(store::kRecordLimit) +
                                  " records.  This is a synchronization limit.",
                              Buttons::Ok, Icon::None});
            return;
        }
        ui->txtID->setText(QString::fromLatin1(store::kNewRecordId));
        ui->txtStatus->setText(QString::fromLatin1(store::kStatusCreated));
        ui->txtKey->clear();
        if (copyFlag) {
            // Every field counts as changed, so the copy is saved whole as a new record.
            ui->txtName->setText(ui->txtName->text() + QStringLiteral(" - Copy"));
            old_ = OldVars{};
        } else {
            clearFields();
            SaveOldVars();
            ui->cboDown->setCurrentIndex(0);
            ui->cboAPR->setCurrentIndex(1);
            ui->cboLength->setCurrentIndex(2);
            ui->cboPmt->setCurrentIndex(3);
        }
        copyFlag = false;
        ChangeMode("Add");
        Mode = "Add";
        ui->txtName->setFocus();
    });
    frmReady = true;
}

void Main::cmdNewSave_Click() {
    frmReady = false;
    guarded("saving a record", [this] { saveRecord(); });
    frmReady = true;
}

store::LoanRecord Main::formRecord() const {
    store::LoanRecord r;
    r.recId = text(ui->txtID);
    r.status = store::RecordStatus::fromText(text(ui->txtStatus));
    r.key = fromQString(old_.txtKey);
    r.name = text(ui->txtName);
    r.note = fromQString(ui->txtNote->storedText());
    r.price = text(ui->txtPrice);
    r.down = text(ui->txtDown);
    r.prin = text(ui->txtPrin);
    r.length = text(ui->txtLength);
    r.pmt = text(ui->txtPmt);
    r.apr = text(ui->txtAPR);
    r.balloon = text(ui->txtBalloon);
    r.closing = text(ui->txtClosing);
    r.points = text(ui->txtPoints);
    r.tax = joinTypedAmount(text(ui->txtTaxType), text(ui->txtTax));
    r.ins = joinTypedAmount(text(ui->txtInsType), text(ui->txtIns));
    r.pmi = joinTypedAmount(text(ui->txtPMIType), text(ui->txtPMI));
    r.downType = inParentheses(text(ui->cboDown));
    r.lengthType = inParentheses(text(ui->cboLength));
    r.pmtType = inParentheses(text(ui->cboPmt));
    r.uscan = text(ui->cboAPR);
    r.closingType = inParentheses(text(ui->txtClosingType));
    r.date = dateText();
    return r;
}

void Main::saveRecord() {
    const store::RecordEdit edit{formRecord(),
                                 Mode == "Add" ? store::EditMode::Adding : store::EditMode::Editing,
                                 fromQString(old_.txtName)};
    const auto saved = store::saveRecordEdit(objDataSource1, edit);
    if (!saved) {
        if (saved.error().kind == store::SaveError::Kind::BlankName) {
            prompts_.inform(saved.error().message);
            return;
        }
        throw std::runtime_error(saved.error().message);
    }
    if (saved->added) {
        Mode = "Add";
        ShowRecords();
    }
    // Select the record just saved, by its key: two records may share a name, never a key.
    {
        const QSignalBlocker blockList(ui->lstAll);
        ui->lstAll->clearSelection();
        const QString shownKey = toQString(saved->key);
        for (int i = 0; i < ui->lstKeys->count(); ++i) {
            if (ui->lstKeys->item(i)->text() == shownKey) {
                ui->lstAll->setCurrentRow(i, QItemSelectionModel::ClearAndSelect);
                break;
            }
        }
    }
    ChangeMode("Clear");
    Mode.clear();
    ShowFields();
    lstAll_Click();
}

void Main::cmdNewCancel_Click() {
    guarded("cancelling the changes", [this] {
        const int index = ui->lstAll->currentRow();
        ChangeMode("Clear");
        Mode.clear();
        if (index > 0) {
            const QSignalBlocker blockList(ui->lstAll);
            ui->lstAll->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
        }
        if (ui->lstAll->count() == 0) {
            // Nothing to show again: the new record's fields are emptied.
            const bool wasReady = frmReady;
            frmReady = false;
            clearFields();
            SaveOldVars();
            frmReady = wasReady;
        }
        lstAll_Click();
    });
}

void Main::cmdDupe_Click() {
    copyFlag = true;
    if (ui->cmdNewSave->isVisible()) {
        cmdNewSave_Click();
        if (ui->cmdNewSave->isVisible()) {
            copyFlag = false; // the pending change could not be saved: no copy is made
            return;
        }
    }
    cmdNew_Click();
    copyFlag = false;
    prompts_.message({"Record Copied",
                      "A copy of the record has been made.  Please make any desired changes and click Save.",
                      Buttons::Ok, Icon::Information});
}

void Main::cmdDelete_Click() {
    if (ui->lstAll->count() == 0)
        return;
    guarded("deleting records", [this] { deleteRecords(); });
    frmReady = true;
}

void Main::deleteRecords() {
    std::vector<int> rows;
    for (int i = 0; i < ui->lstAll->count(); ++i)
        if (ui->lstAll->item(i)->isSelected())
            rows.push_back(i);
    if (rows.empty())
        return; // nothing selected: nothing to delete
    const std::string question =
        rows.size() > 1 ? std::to_string(rows.size()) +
                              " records have been selected. Do you want to delete ALL selected records?"
                        : "Do you really want to delete this record?";
    if (prompts_.message({"Confirm Delete", question, Buttons::YesNo, Icon::Question}) != Answer::Yes)
        return;
    frmReady = false;
    setBusy(true);
    std::vector<std::string> keys;
    keys.reserve(rows.size());
    for (const int row : rows)
        keys.push_back(fromQString(ui->lstKeys->item(row)->text()));
    if (const auto deleted = store::deleteRecords(objDataSource1, keys); !deleted)
        throw std::runtime_error(deleted.error());
    store::CdbTable& t = objDataSource1;
    {
        const QSignalBlocker blockList(ui->lstAll);
        for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
            delete ui->lstAll->takeItem(*it);
            delete ui->lstKeys->takeItem(*it);
        }
    }
    ChangeMode("Clear");
    setRecordsListed(ui->lstAll->count());
    frmReady = true;
    const int p = rows.back() - int(rows.size()) + 1;
    if (ui->lstAll->count() > 0) {
        const int row = p < ui->lstAll->count() ? p : ui->lstAll->count() - 1;
        {
            const QSignalBlocker blockList(ui->lstAll);
            ui->lstAll->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
        }
        t.moveFirst();
        (void)t.findValue("Key", fromQString(ui->lstKeys->item(row)->text()));
        ShowFields();
        lstAll_Click();
    } else {
        frmReady = false;
        clearFields();
        SaveOldVars();
        frmReady = true;
    }
    setBusy(false);
}

} // namespace rova::app
