// The record list and the display of one record: showRecords, the list selection, showFields,
// clearFields, removeDuplicateKeys and Select All.
#include "app/main_fields.h"
#include "app/main_window.h"
#include "calc/units.h"
#include "platform/qt_text.h"
#include "store/record_rules.h"
#include "ui_loan_form.h"
#include "ui_main_window.h"

#include <QScopedValueRollback>
#include <chrono>
#include <stdexcept>
#include <vector>

namespace rova::app {

using platform::fromQString;
using platform::toQString;

namespace {

// With no entry, or text the combo does not hold, the combo keeps its current item.
void selectEntry(QComboBox* combo, std::optional<std::string_view> entry) {
    if (!entry)
        return;
    const int index = combo->findText(toQString(*entry));
    if (index >= 0)
        combo->setCurrentIndex(index);
}

} // namespace

// The list is refilled from the table: rows by key, then by name. The first record is shown unless
// a new one is being added.
void Main::showRecords() {
    setBusy(true);
    const bool adding = session_.adding();
    {
        const QScopedValueRollback quiet(listSuppressed_, true);
        // The list is hidden while it is refilled and shown again once filled.
        ui_->lstAll->hide();
        (void)loans_.setFilter(recordFilter_);
        (void)loans_.setSort("Key ASC, Name ASC");
        setRecordsListed(int(loans_.recordCount()));
        std::vector<RecordListModel::Entry> entries;
        entries.reserve(loans_.recordCount());
        const auto name = loans_.fieldIndex("Name");
        const auto key = loans_.fieldIndex("Key");
        for (loans_.moveFirst(); !loans_.eof(); loans_.moveNext())
            entries.push_back({loans_.value(*name), loans_.value(*key)});
        list_.setEntries(std::move(entries));
        ui_->lstAll->show();
        if (list_.count() == 0) {
            clearFields();
        } else {
            // Row 0 becomes current without being selected; the table cursor goes to the matching
            // first record.
            setCurrentListRow(0, QItemSelectionModel::NoUpdate);
            loans_.moveFirst();
            if (!adding)
                showFields();
        }
    }
    setBusy(false);
    // Adding keeps its form and mode; otherwise row 0 is selected and shown by one explicit call.
    if (!adding) {
        changeMode(EditMode::None);
        if (list_.count() > 0) {
            {
                const QScopedValueRollback quiet(listSuppressed_, true);
                setCurrentListRow(0, QItemSelectionModel::ClearAndSelect);
            }
            onListSelectionChanged();
            if (isVisible())
                ui_->lstAll->setFocus();
        }
    }
}

int Main::currentListRow() const {
    return ui_->lstAll->currentIndex().row();
}

void Main::setCurrentListRow(int row, QItemSelectionModel::SelectionFlags command) {
    ui_->lstAll->selectionModel()->setCurrentIndex(list_.index(row), command);
}

void Main::onListSelectionChanged() {
    guarded("listing all records", [this] {
        if (list_.count() == 0 || listSuppressed_)
            return;
        // While the Save button shows, a change that leaves nothing selected does not replace the
        // form.
        if (ui_->cmdNewSave->isVisible() && !ui_->lstAll->selectionModel()->hasSelection())
            return;
        const bool wasReady = session_.ready();
        session_.setReady(false);
        // No current index gives -1, clamped to the first row.
        int row = std::max(0, currentListRow());
        loans_.moveFirst();
        // A key no longer in the table means the table changed: the entry is removed and the one
        // now at that row, or the last, is shown.
        if (!loans_.findValue("Key", list_.keyAt(row))) {
            // The table changed under the list: drop the entry and show the one now in its place.
            const QScopedValueRollback quiet(listSuppressed_, true);
            list_.removeEntry(row);
            if (list_.count() > 0) {
                row = std::min(row, list_.count() - 1);
                loans_.moveFirst();
                (void)loans_.findValue("Key", list_.keyAt(row));
                setCurrentListRow(row, QItemSelectionModel::ClearAndSelect);
            }
            setRecordsListed(list_.count());
        }
        showFields();
        saveFieldValues();
        changeMode(EditMode::None);
        session_.setReady(wasReady);
    });
}

void Main::showFields() {
    // The form is cleared first, so fields with no stored value show empty.
    clearFields();
    if (list_.count() == 0 || loans_.eof())
        return;
    auto value = [this](const char* field) { return loans_.value(std::string_view(field)); };
    auto setText = [](QLineEdit* edit, const std::string& text) { edit->setText(toQString(text)); };
    session_.setIdentity({value("REC_ID"), value("STATUS"), value("Key")});
    setText(formUi().txtName, value("Name"));
    setText(formUi().txtPrice, value("Price"));
    setText(formUi().txtDown, value("Down"));
    // The stored type text is looked up among the combo's entries; the combo changes only if an
    // entry matches.
    selectEntry(formUi().cboDown, entryInParentheses(value("DownType"), calc::AmountType::items));
    setText(formUi().txtAPR, value("APR"));
    setText(formUi().txtLength, value("Length"));
    selectEntry(formUi().cboLength, entryInParentheses(value("LengthType"), calc::LengthUnit::items));
    setText(formUi().txtPmt, value("Pmt"));
    selectEntry(formUi().cboPmt, entryInParentheses(value("PmtType"), calc::PaymentFrequency::items));
    setText(formUi().txtBalloon, value("Balloon"));
    // The date gets its stored text and the date read from that text.
    formUi().dtDate0->setStoredText(toQString(value("Date")), store::readStoredDate(value("Date")));
    auto setAdditionalText = [this](QString AdditionalInputs::*field, const std::string& text) {
        setAdditional(field, toQString(text));
    };
    setAdditionalText(&AdditionalInputs::closing, value("Closing"));
    setAdditionalText(&AdditionalInputs::closingType, closingTypeShown(value("ClosingType")));
    using Typed = std::pair<QString AdditionalInputs::*, QString AdditionalInputs::*>; // type, amount
    // Tax and insurance each keep type and amount in one field, split into two additional inputs;
    // an unsplittable value leaves the amount emptied by clearFields and the type unchanged.
    const std::pair<const char*, Typed> typed[] = {
        {"Tax", {&AdditionalInputs::taxType, &AdditionalInputs::tax}},
        {"Ins", {&AdditionalInputs::insuranceType, &AdditionalInputs::insurance}}};
    for (const auto& [field, members] : typed) {
        if (const auto split = splitTypedAmount(value(field))) {
            setAdditionalText(members.first, split->type);
            setAdditionalText(members.second, split->amount);
        }
    }
    formUi().txtNote->setStoredText(toQString(value("Note")));
    setAdditionalText(&AdditionalInputs::points, value("Points"));
    // The combo entry whose text equals the stored value is selected.
    selectEntry(formUi().cboAPR, value("USCAN"));
    if (const auto split = splitTypedAmount(value("PMI"))) {
        setAdditionalText(&AdditionalInputs::pmiType, split->type);
        setAdditionalText(&AdditionalInputs::pmi, split->amount);
    }
    // A record just shown is not an edit, so the mode goes back to none.
    changeMode(EditMode::None);
}

void Main::clearFields() {
    for (QLineEdit* edit : {formUi().txtName, formUi().txtPrice, formUi().txtDown, formUi().txtPrin,
                            formUi().txtLength, formUi().txtPmt, formUi().txtBalloon})
        edit->clear();
    // The additional amounts are emptied; their types stay as they were.
    for (QString AdditionalInputs::*field :
         {&AdditionalInputs::points, &AdditionalInputs::closing, &AdditionalInputs::tax,
          &AdditionalInputs::insurance, &AdditionalInputs::pmi})
        setAdditional(field, QString());
    formUi().txtNote->setStoredText(QString());
    formUi().dtDate0->clear();
    // Each combo goes back to its first entry.
    for (QComboBox* combo : {formUi().cboDown, formUi().cboAPR, formUi().cboLength, formUi().cboPmt})
        combo->setCurrentIndex(0);
    // An empty identity: no record is shown.
    session_.setIdentity(RecordIdentity{});
}

void Main::removeDuplicateKeys() {
    setBusy(true);
    // The standard filter is restored before repeated keys are retired.
    recordFilter_ = store::kRecordFilter;
    const auto retired = store::retireRepeatedKeys(loans_);
    // The busy pointer ends before any failure is thrown.
    setBusy(false);
    if (!retired)
        throw std::runtime_error(retired.error());
}

void Main::onSelectAllTriggered() {
    if (list_.count() == 0)
        return;
    {
        // Select All runs while suppressed; row 0 then becomes current, keeping the range, and one
        // explicit call shows its record.
        const QScopedValueRollback quiet(listSuppressed_, true);
        ui_->lstAll->selectionModel()->select(QItemSelection(list_.index(0), list_.index(list_.count() - 1)),
                                              QItemSelectionModel::Select);
        setCurrentListRow(0, QItemSelectionModel::Select);
    }
    onListSelectionChanged();
}

} // namespace rova::app
