// The record list and the display of one record: showRecords, the list selection, showFields,
// clearFields, removeDuplicateKeys and Select All.
#include "app/main_window.h"
#include "platform/qt_text.h"
#include "store/record_rules.h"
#include "ui_main_window.h"

#include <QScopedValueRollback>
#include <stdexcept>
#include <vector>

namespace rova::app {

void Main::showRecords() {
    setBusy(true);
    const bool adding = session().adding();
    {
        const QScopedValueRollback quiet(listSuppressed_, true);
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
            setCurrentListRow(0, QItemSelectionModel::NoUpdate);
            loans_.moveFirst();
            if (!adding)
                showFields();
        }
    }
    setBusy(false);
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
        if (ui_->cmdNewSave->isVisible() && !ui_->lstAll->selectionModel()->hasSelection())
            return;
        const bool wasReady = session().ready();
        session().setReady(false);
        int row = std::max(0, currentListRow());
        loans_.moveFirst();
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
        editor_->rememberShown();
        changeMode(EditMode::None);
        session().setReady(wasReady);
    });
}

void Main::showFields() {
    editor_->clear();
    if (list_.count() == 0 || loans_.eof())
        return;
    editor_->showRecord(loans_);
    changeMode(EditMode::None);
}

void Main::clearFields() {
    editor_->clear();
}

void Main::removeDuplicateKeys() {
    setBusy(true);
    recordFilter_ = store::kRecordFilter;
    const auto retired = store::retireRepeatedKeys(loans_);
    setBusy(false);
    if (!retired)
        throw std::runtime_error(retired.error());
}

void Main::onSelectAllTriggered() {
    if (list_.count() == 0)
        return;
    {
        const QScopedValueRollback quiet(listSuppressed_, true);
        ui_->lstAll->selectionModel()->select(QItemSelection(list_.index(0), list_.index(list_.count() - 1)),
                                              QItemSelectionModel::Select);
        setCurrentListRow(0, QItemSelectionModel::Select);
    }
    onListSelectionChanged();
}

} // namespace rova::app
