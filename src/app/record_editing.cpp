// Editing one record in place: change detection and the commands New, Save, Cancel, Duplicate and
// Delete, with the keys and synchronisation statuses they leave on the records.
#include "app/main_fields.h"
#include "app/main_window.h"
#include "platform/qt_text.h"
#include "store/loan_table.h"
#include "store/record_rules.h"
#include "ui_main_window.h"

#include <QScopedValueRollback>
#include <algorithm>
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
    if (session_.isEdit(text, saved))
        changeMode(EditMode::Edit);
}

void Main::setAdditional(QString AdditionalInputs::*field, const QString& value) {
    if (additional_.*field == value)
        return;
    additional_.*field = value;
    if (field == &AdditionalInputs::closing)
        fieldChanged(value, session_.saved().closing);
    else if (field == &AdditionalInputs::tax)
        fieldChanged(value, session_.saved().tax);
    else if (field == &AdditionalInputs::insurance)
        fieldChanged(value, session_.saved().insurance);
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
    saved.points = additional_.points;
    saved.closing = additional_.closing;
    saved.pmi = additional_.pmi;
    saved.tax = additional_.tax;
    saved.insurance = additional_.insurance;
    saved.note = ui_->txtNote->storedText();
    saved.downType = ui_->cboDown->currentText();
    saved.lengthUnit = ui_->cboLength->currentText();
    saved.paymentFrequency = ui_->cboPmt->currentText();
    saved.closingType = additional_.closingType;
    saved.taxType = additional_.taxType;
    saved.insuranceType = additional_.insuranceType;
    saved.pmiType = additional_.pmiType;
    saved.date = ui_->dtDate0->text();
    session_.setSaved(std::move(saved));
    downTypeShown_ = ui_->cboDown->currentText();
}

void Main::onNewClicked() {
    session_.setReady(false);
    guarded("adding a new record", [this] {
        if (loans_.recordCount() >= store::kRecordLimit + 1) {
            prompts_.message({"Database Limit",
                              "You may not have more than " + std::to_string(store::kRecordLimit) +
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

store::LoanRecord Main::formRecord() const {
    store::LoanRecord r;
    r.recId = session_.identity().recId;
    r.status = store::RecordStatus::fromText(session_.identity().status);
    r.key = fromQString(session_.saved().key);
    r.name = text(ui_->txtName);
    r.note = fromQString(ui_->txtNote->storedText());
    r.price = text(ui_->txtPrice);
    r.down = text(ui_->txtDown);
    r.prin = text(ui_->txtPrin);
    r.length = text(ui_->txtLength);
    r.pmt = text(ui_->txtPmt);
    r.apr = text(ui_->txtAPR);
    r.balloon = text(ui_->txtBalloon);
    r.closing = fromQString(additional_.closing);
    r.points = fromQString(additional_.points);
    r.tax = joinTypedAmount(fromQString(additional_.taxType), fromQString(additional_.tax));
    r.ins = joinTypedAmount(fromQString(additional_.insuranceType), fromQString(additional_.insurance));
    r.pmi = joinTypedAmount(fromQString(additional_.pmiType), fromQString(additional_.pmi));
    r.downType = inParentheses(text(ui_->cboDown));
    r.lengthType = inParentheses(text(ui_->cboLength));
    r.pmtType = inParentheses(text(ui_->cboPmt));
    r.uscan = text(ui_->cboAPR);
    r.closingType = inParentheses(fromQString(additional_.closingType));
    r.date = dateText();
    return r;
}

void Main::saveRecord() {
    const store::RecordEdit edit{formRecord(),
                                 session_.adding() ? store::EditMode::Adding : store::EditMode::Editing,
                                 fromQString(session_.saved().name)};
    const auto saved = store::saveRecordEdit(loans_, edit);
    if (!saved) {
        if (saved.error().kind == store::SaveError::Kind::BlankName) {
            prompts_.inform(saved.error().message);
            return;
        }
        throw std::runtime_error(saved.error().message);
    }
    if (saved->added) {
        session_.makeNew();
        showRecords();
    }
    // Select the record just saved, by its key: two records may share a name, never a key.
    {
        const QScopedValueRollback quiet(listSuppressed_, true);
        ui_->lstAll->clearSelection();
        if (const int row = list_.rowOfKey(saved->key); row >= 0)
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
    std::vector<std::string> keys;
    keys.reserve(rows.size());
    for (const int row : rows)
        keys.push_back(list_.keyAt(row));
    if (const auto deleted = store::deleteRecords(loans_, keys); !deleted)
        throw std::runtime_error(deleted.error());
    store::CdbTable& t = loans_;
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
