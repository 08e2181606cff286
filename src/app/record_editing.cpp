// Editing one record in place: change detection and the commands New, Save, Cancel, Duplicate and
// Delete, with the keys and synchronisation statuses they leave on the records.
#include "app/main_fields.h"
#include "app/main_window.h"
#include "store/loan_table.h"
#include "support/qt_text.h"
#include "ui_main_window.h"

#include <QScopedValueRollback>
#include <algorithm>
#include <stdexcept>
#include <vector>

namespace rova::app {

using support::fromQString;
using support::toQString;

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
    if (ready_ && text != saved)
        changeMode("Edit");
}

std::string Main::dateText() const {
    return fromQString(ui_->dtDate0->text());
}

void Main::saveFieldValues() {
    old_.txtKey = ui_->txtKey->text();
    old_.txtName = ui_->txtName->text();
    old_.txtPrice = ui_->txtPrice->text();
    old_.txtDown = ui_->txtDown->text();
    old_.txtLength = ui_->txtLength->text();
    old_.txtPmt = ui_->txtPmt->text();
    old_.txtBalloon = ui_->txtBalloon->text();
    old_.txtPoints = ui_->txtPoints->text();
    old_.txtClosing = ui_->txtClosing->text();
    old_.txtPMI = ui_->txtPMI->text();
    old_.txtTax = ui_->txtTax->text();
    old_.txtIns = ui_->txtIns->text();
    old_.txtNote = ui_->txtNote->storedText();
    old_.cboDown = ui_->cboDown->currentText();
    old_.cboLength = ui_->cboLength->currentText();
    old_.cboPmt = ui_->cboPmt->currentText();
    old_.txtClosingType = ui_->txtClosingType->text();
    old_.txtTaxType = ui_->txtTaxType->text();
    old_.txtInsType = ui_->txtInsType->text();
    old_.txtPMIType = ui_->txtPMIType->text();
    old_.date = ui_->dtDate0->text();
    downTypeShown_ = ui_->cboDown->currentText();
}

void Main::onNewClicked() {
    ready_ = false;
    guarded("adding a new record", [this] {
        if (loans_.recordCount() >= kRecordLimit + 1) {
            prompts_.message({"Database Limit",
                              "You may not have more than " + std::to_string(kRecordLimit) +
                                  " records.  This is a synchronization limit.",
                              Buttons::Ok, Icon::None});
            return;
        }
        ui_->txtID->setText(QString::fromLatin1(store::kNewRecordId));
        ui_->txtStatus->setText(QString::fromLatin1(store::kStatusCreated));
        ui_->txtKey->clear();
        if (copying_) {
            // Every field counts as changed, so the copy is saved whole as a new record.
            ui_->txtName->setText(ui_->txtName->text() + QStringLiteral(" - Copy"));
            old_ = OldVars{};
        } else {
            clearFields();
            saveFieldValues();
            ui_->cboDown->setCurrentIndex(0);
            ui_->cboAPR->setCurrentIndex(1);
            ui_->cboLength->setCurrentIndex(2);
            ui_->cboPmt->setCurrentIndex(3);
        }
        copying_ = false;
        changeMode("Add");
        mode_ = "Add";
        ui_->txtName->setFocus();
    });
    ready_ = true;
}

void Main::onSaveClicked() {
    ready_ = false;
    guarded("saving a record", [this] { saveRecord(); });
    ready_ = true;
}

void Main::saveRecord() {
    const std::string name = text(ui_->txtName);
    const std::string oldKey = fromQString(old_.txtKey);
    const bool nameChanged = ui_->txtName->text() != old_.txtName;
    std::string key = nameChanged ? store::MakeKey(name) : oldKey;
    if (name.empty()) {
        prompts_.inform("The Name cannot be blank.\r\n\r\nPlease enter a Name.");
        return;
    }
    std::vector<std::pair<const char*, std::string>> values = {
        {"Name", name},
        {"Note", fromQString(ui_->txtNote->storedText())},
        {"Price", text(ui_->txtPrice)},
        {"Down", text(ui_->txtDown)},
        {"Prin", text(ui_->txtPrin)},
        {"Length", text(ui_->txtLength)},
        {"Pmt", text(ui_->txtPmt)},
        {"APR", text(ui_->txtAPR)},
        {"Balloon", text(ui_->txtBalloon)},
        {"Closing", text(ui_->txtClosing)},
        {"Points", text(ui_->txtPoints)},
        {"Tax", joinTypedAmount(text(ui_->txtTaxType), text(ui_->txtTax))},
        {"Ins", joinTypedAmount(text(ui_->txtInsType), text(ui_->txtIns))},
        {"PMI", joinTypedAmount(text(ui_->txtPMIType), text(ui_->txtPMI))},
        {"DownType", inParentheses(text(ui_->cboDown))},
        {"LengthType", inParentheses(text(ui_->cboLength))},
        {"PmtType", inParentheses(text(ui_->cboPmt))},
        {"USCAN", text(ui_->cboAPR)},
        {"ClosingType", inParentheses(text(ui_->txtClosingType))},
        {"Date", dateText()},
    };
    store::CdbTable& t = loans_;
    // Every value must fit its field before anything is changed, so a save never stops half-way.
    for (const auto& [field, value] : values) {
        const auto index = t.fieldIndex(field);
        const std::size_t width = index ? t.fields()[*index].maxLength : 0;
        if (index && value.size() > width)
            throw std::runtime_error("The " + std::string(field) + " holds at most " + std::to_string(width) +
                                     " characters; this one has " + std::to_string(value.size()) + ".");
    }
    std::string status = text(ui_->txtStatus);
    std::string recId = text(ui_->txtID);
    const std::string filter = t.filter();
    if (nameChanged) {
        if (mode_ != "Add") {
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
            mode_ = "Add";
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
    if (mode_ != "Add") {
        t.moveFirst();
        if (!t.findValue("Key", key)) {
            t.addNew();
            mode_ = "Add";
        }
    } else {
        t.addNew();
    }
    const bool keepStatus = status.find("0008") != std::string::npos || mode_ == "Add" ||
                            status.find("0002") != std::string::npos;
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
    if (mode_ == "Add")
        showRecords();
    // Select the record just saved, by its key: two records may share a name, never a key.
    {
        const QScopedValueRollback quiet(listSuppressed_, true);
        ui_->lstAll->clearSelection();
        if (const int row = list_.rowOfKey(key); row >= 0)
            setCurrentListRow(row, QItemSelectionModel::ClearAndSelect);
    }
    changeMode("Clear");
    mode_.clear();
    showFields();
    onListSelectionChanged();
}

void Main::onCancelClicked() {
    guarded("cancelling the changes", [this] {
        const int index = currentListRow();
        changeMode("Clear");
        mode_.clear();
        if (index > 0) {
            const QScopedValueRollback quiet(listSuppressed_, true);
            setCurrentListRow(index, QItemSelectionModel::ClearAndSelect);
        }
        if (list_.count() == 0) {
            // Nothing to show again: the new record's fields are emptied.
            const bool wasReady = ready_;
            ready_ = false;
            clearFields();
            saveFieldValues();
            ready_ = wasReady;
        }
        onListSelectionChanged();
    });
}

void Main::onDuplicateClicked() {
    copying_ = true;
    if (ui_->cmdNewSave->isVisible()) {
        onSaveClicked();
        if (ui_->cmdNewSave->isVisible()) {
            copying_ = false; // the pending change could not be saved: no copy is made
            return;
        }
    }
    onNewClicked();
    copying_ = false;
    prompts_.message({"Record Copied",
                      "A copy of the record has been made.  Please make any desired changes and click Save.",
                      Buttons::Ok, Icon::Information});
}

void Main::onDeleteClicked() {
    if (list_.count() == 0)
        return;
    guarded("deleting records", [this] { deleteRecords(); });
    ready_ = true;
}

void Main::deleteRecords() {
    std::vector<int> rows;
    for (const QModelIndex& index : ui_->lstAll->selectionModel()->selectedIndexes())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    if (rows.empty())
        return; // nothing selected: nothing to delete
    const std::string question =
        rows.size() > 1 ? std::to_string(rows.size()) +
                              " records have been selected. Do you want to delete ALL selected records?"
                        : "Do you really want to delete this record?";
    if (prompts_.message({"Confirm Delete", question, Buttons::YesNo, Icon::Question}) != Answer::Yes)
        return;
    ready_ = false;
    setBusy(true);
    store::CdbTable& t = loans_;
    for (const int row : rows) {
        t.moveFirst();
        if (!t.findValue("Key", list_.keyAt(row)))
            continue;
        if (t.value("STATUS") == store::kStatusCreated) {
            must(t.deleteCurrent());
        } else {
            must(t.setValue("STATUS", store::kStatusDeleted));
            must(t.update());
        }
    }
    {
        const QScopedValueRollback quiet(listSuppressed_, true);
        list_.removeEntries(rows);
    }
    changeMode("Clear");
    setRecordsListed(list_.count());
    ready_ = true;
    const int p = rows.back() - int(rows.size()) + 1;
    if (list_.count() > 0) {
        const int row = p < list_.count() ? p : list_.count() - 1;
        {
            const QScopedValueRollback quiet(listSuppressed_, true);
            setCurrentListRow(row, QItemSelectionModel::ClearAndSelect);
        }
        t.moveFirst();
        (void)t.findValue("Key", list_.keyAt(row));
        showFields();
        onListSelectionChanged();
    } else {
        ready_ = false;
        clearFields();
        saveFieldValues();
        ready_ = true;
    }
    setBusy(false);
}

} // namespace rova::app
