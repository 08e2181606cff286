// Editing one record in place: change detection and the commands New, Save, Cancel, Duplicate and
// Delete, with the keys and synchronisation statuses they leave on the records.
#include "app/main_fields.h"
#include "app/main_window.h"
#include "platform/qt_text.h"
#include "store/loan_table.h"
#include "ui_main_window.h"

#include <QSignalBlocker>
#include <stdexcept>
#include <vector>

namespace rova::app {

using platform::fromQString;
using platform::toQString;

namespace {

constexpr std::size_t kRecordLimit = 15999;

void must(const store::Status& status) {
    if (!status)
        throw std::runtime_error(status.error);
}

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
        if (objDataSource1.recordCount() >= kRecordLimit + 1) {
            prompts_.message({"Database Limit",
                              "You may not have more than " + std::to_string(kRecordLimit) +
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

void Main::saveRecord() {
    const std::string name = text(ui->txtName);
    const std::string oldKey = fromQString(old_.txtKey);
    const bool nameChanged = ui->txtName->text() != old_.txtName;
    std::string key = nameChanged ? store::MakeKey(name) : oldKey;
    if (name.empty()) {
        prompts_.inform("The Name cannot be blank.\r\n\r\nPlease enter a Name.");
        return;
    }
    std::vector<std::pair<const char*, std::string>> values = {
        {"Name", name},
        {"Note", fromQString(ui->txtNote->storedText())},
        {"Price", text(ui->txtPrice)},
        {"Down", text(ui->txtDown)},
        {"Prin", text(ui->txtPrin)},
        {"Length", text(ui->txtLength)},
        {"Pmt", text(ui->txtPmt)},
        {"APR", text(ui->txtAPR)},
        {"Balloon", text(ui->txtBalloon)},
        {"Closing", text(ui->txtClosing)},
        {"Points", text(ui->txtPoints)},
        {"Tax", joinTypedAmount(text(ui->txtTaxType), text(ui->txtTax))},
        {"Ins", joinTypedAmount(text(ui->txtInsType), text(ui->txtIns))},
        {"PMI", joinTypedAmount(text(ui->txtPMIType), text(ui->txtPMI))},
        {"DownType", inParentheses(text(ui->cboDown))},
        {"LengthType", inParentheses(text(ui->cboLength))},
        {"PmtType", inParentheses(text(ui->cboPmt))},
        {"USCAN", text(ui->cboAPR)},
        {"ClosingType", inParentheses(text(ui->txtClosingType))},
        {"Date", dateText()},
    };
    store::CdbTable& t = objDataSource1;
    // Every value must fit its field before anything is changed, so a save never stops half-way.
    for (const auto& [field, value] : values) {
        const auto index = t.fieldIndex(field);
        const std::size_t width = index ? t.fields()[*index].maxLength : 0;
        if (index && value.size() > width)
            throw std::runtime_error("The " + std::string(field) + " holds at most " + std::to_string(width) +
                                     " characters; this one has " + std::to_string(value.size()) + ".");
    }
    std::string status = text(ui->txtStatus);
    std::string recId = text(ui->txtID);
    const std::string filter = t.filter();
    if (nameChanged) {
        if (Mode != "Add") {
            // A new name retires the old record and stores a new one.
            t.moveFirst();
            if (t.findValue("Key", oldKey)) {
                if (t.value("STATUS") == store::kStatusCreated) {
                    must(t.deleteCurrent());
                } else {
                    must(t.setValue("STATUS", store::kStatusDeleted));
                    must(t.update());
                }
            }
            Mode = "Add";
            status = store::kStatusCreated;
            recId = store::kNewRecordId; // the new record has no handheld identity yet
        }
        // Every record, deleted ones too, takes part in making the key unique.
        t.clearFilter();
        t.moveFirst();
        if (t.findValue("Key", key)) {
            for (int counter = 2;; ++counter) {
                if (!key.empty())
                    key.pop_back();
                key += std::to_string(counter);
                t.moveFirst();
                if (!t.findValue("Key", key))
                    break;
            }
        }
        must(t.setFilter(filter));
    }
    // The record to change is a shown one: a deleted record may carry the same key.
    if (Mode != "Add") {
        t.moveFirst();
        if (!t.findValue("Key", key)) {
            t.addNew();
            Mode = "Add";
        }
    } else {
        t.addNew();
    }
    const bool keepStatus =
        status.find("0008") != std::string::npos || Mode == "Add" || status.find("0002") != std::string::npos;
    values.insert(values.begin(), {{"REC_ID", recId},
                                   {"STATUS", keepStatus ? status : std::string(store::kStatusChanged)},
                                   {"Key", key}});
    for (const auto& [field, value] : values) {
        if (const store::Status s = t.setValue(field, value); !s) {
            t.cancelUpdate();
            must(t.setFilter(filter));
            throw std::runtime_error(s.error);
        }
    }
    must(t.update());
    must(t.setFilter(filter));
    if (Mode == "Add")
        ShowRecords();
    // Select the record just saved, by its key: two records may share a name, never a key.
    {
        const QSignalBlocker blockList(ui->lstAll);
        ui->lstAll->clearSelection();
        const QString shownKey = toQString(key);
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
    store::CdbTable& t = objDataSource1;
    for (const int row : rows) {
        t.moveFirst();
        if (!t.findValue("Key", fromQString(ui->lstKeys->item(row)->text())))
            continue;
        if (t.value("STATUS") == store::kStatusCreated) {
            must(t.deleteCurrent());
        } else {
            must(t.setValue("STATUS", store::kStatusDeleted));
            must(t.update());
        }
    }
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
