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
    if (session_.isEdit(text, saved))
        changeMode(EditMode::Edit);
}

std::string Main::dateText() const {
    return fromQString(ui_->dtDate0->text());
}

void Main::saveFieldValues() {
    SavedFields saved;
    saved.key = toQString(session_.identity().key);
    saved.name = ui_->txtName->text();
    saved.price = ui_->txtPrice->text();
    saved.down = ui_->txtDown->text();
    saved.length = ui_->txtLength->text();
    saved.payment = ui_->txtPmt->text();
    saved.balloon = ui_->txtBalloon->text();
    saved.points = ui_->txtPoints->text();
    saved.closing = ui_->txtClosing->text();
    saved.pmi = ui_->txtPMI->text();
    saved.tax = ui_->txtTax->text();
    saved.insurance = ui_->txtIns->text();
    saved.note = ui_->txtNote->storedText();
    saved.downType = ui_->cboDown->currentText();
    saved.lengthUnit = ui_->cboLength->currentText();
    saved.paymentFrequency = ui_->cboPmt->currentText();
    saved.closingType = ui_->txtClosingType->text();
    saved.taxType = ui_->txtTaxType->text();
    saved.insuranceType = ui_->txtInsType->text();
    saved.pmiType = ui_->txtPMIType->text();
    saved.date = ui_->dtDate0->text();
    session_.setSaved(std::move(saved));
    downTypeShown_ = ui_->cboDown->currentText();
}

void Main::onNewClicked() {
    session_.setReady(false);
    guarded("adding a new record", [this] {
        if (loans_.recordCount() >= kRecordLimit + 1) {
            prompts_.message({"Database Limit",
                              "You may not have more than " + std::to_string(kRecordLimit) +
                                  " records.  This is a synchronization limit.",
                              Buttons::Ok, Icon::None});
            return;
        }
        session_.setIdentity(RecordIdentity{});
        if (copying_) {
            // Every field counts as changed, so the copy is saved whole as a new record.
            ui_->txtName->setText(ui_->txtName->text() + QStringLiteral(" - Copy"));
            session_.forgetSaved();
        } else {
            clearFields();
            saveFieldValues();
            ui_->cboDown->setCurrentIndex(0);
            ui_->cboAPR->setCurrentIndex(1);
            ui_->cboLength->setCurrentIndex(2);
            ui_->cboPmt->setCurrentIndex(3);
        }
        copying_ = false;
        changeMode(EditMode::Add);
        session_.makeNew();
        ui_->txtName->setFocus();
    });
    session_.setReady(true);
}

void Main::onSaveClicked() {
    session_.setReady(false);
    guarded("saving a record", [this] { saveRecord(); });
    session_.setReady(true);
}

void Main::saveRecord() {
    const std::string name = text(ui_->txtName);
    const std::string oldKey = fromQString(session_.saved().key);
    const bool nameChanged = ui_->txtName->text() != session_.saved().name;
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
    std::string status = session_.identity().status;
    std::string recId = session_.identity().recId;
    const std::string filter = t.filter();
    if (nameChanged) {
        if (!session_.adding()) {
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
            session_.makeNew();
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
    if (!session_.adding()) {
        t.moveFirst();
        if (!t.findValue("Key", key)) {
            t.addNew();
            session_.makeNew();
        }
    } else {
        t.addNew();
    }
    const bool keepStatus = status.find("0008") != std::string::npos || session_.adding() ||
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
    if (session_.adding())
        showRecords();
    // Select the record just saved, by its key: two records may share a name, never a key.
    {
        const QScopedValueRollback quiet(listSuppressed_, true);
        ui_->lstAll->clearSelection();
        if (const int row = list_.rowOfKey(key); row >= 0)
            setCurrentListRow(row, QItemSelectionModel::ClearAndSelect);
    }
    changeMode(EditMode::None);
    showFields();
    onListSelectionChanged();
}

void Main::onCancelClicked() {
    guarded("cancelling the changes", [this] {
        const int index = currentListRow();
        changeMode(EditMode::None);
        if (index > 0) {
            const QScopedValueRollback quiet(listSuppressed_, true);
            setCurrentListRow(index, QItemSelectionModel::ClearAndSelect);
        }
        if (list_.count() == 0) {
            // Nothing to show again: the new record's fields are emptied.
            const bool wasReady = session_.ready();
            session_.setReady(false);
            clearFields();
            saveFieldValues();
            session_.setReady(wasReady);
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
    session_.setReady(true);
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
    session_.setReady(false);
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
    changeMode(EditMode::None);
    setRecordsListed(list_.count());
    session_.setReady(true);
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
        session_.setReady(false);
        clearFields();
        saveFieldValues();
        session_.setReady(true);
    }
    setBusy(false);
}

} // namespace rova::app
