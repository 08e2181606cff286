// Editing one record in place: change detection and the commands New, Save, Cancel, Duplicate and
// Delete, with the keys and synchronisation statuses they leave on the records.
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

void Main::onNewClicked() {
    session().setReady(false);
    guarded("adding a new record", [this] {
        // Past the limit the user is told and no new record is started.
        if (loans_.recordCount() >= store::kRecordLimit + 1) {
            prompts_.message({"Database Limit",
                              "You may not have more than " + std::to_string(store::kRecordLimit) +
                                  " records.  This is a synchronization limit.",
                              Buttons::Ok, Icon::None});
            return;
        }
        // copying_ is set only by Duplicate and is reset at once, so a later New starts empty.
        editor_->prepareNew(copying_);
        copying_ = false;
        changeMode(EditMode::Add);
        session().makeNew();
        editor_->focusName();
    });
    session().setReady(true);
}

void Main::onSaveClicked() {
    session().setReady(false);
    guarded("saving a record", [this] { saveRecord(); });
    session().setReady(true);
}

void Main::saveRecord() {
    const store::RecordEdit edit{editor_->record(),
                                 session().adding() ? store::EditMode::Adding : store::EditMode::Editing,
                                 fromQString(session().saved().name)};
    const auto saved = store::saveRecordEdit(loans_, edit);
    // A blank name is reported and the edit stays open; other failures are thrown for guarded to
    // report.
    if (!saved) {
        if (saved.error().kind == store::SaveError::Kind::BlankName) {
            prompts_.inform(saved.error().message);
            return;
        }
        throw std::runtime_error(saved.error().message);
    }
    // A new record is listed by refilling the list, which puts it in key order.
    if (saved->added) {
        session().makeNew();
        showRecords();
    }
    // Select the record just saved, by its key: two records may share a name, never a key.
    {
        const QScopedValueRollback quiet(listSuppressed_, true);
        // Cleared while suppressed, so no record is shown until the explicit call below.
        ui_->lstAll->clearSelection();
        if (const int row = list_.rowOfKey(saved->key); row >= 0)
            setCurrentListRow(row, QItemSelectionModel::ClearAndSelect);
    }
    changeMode(EditMode::None);
    showFields();
    // Shows the selected record and remembers its values as shown.
    onListSelectionChanged();
}

void Main::onCancelClicked() {
    guarded("cancelling the changes", [this] {
        const int index = currentListRow();
        changeMode(EditMode::None);
        // The current row is reselected while suppressed; the call at the end shows it.
        if (index > 0) {
            const QScopedValueRollback quiet(listSuppressed_, true);
            setCurrentListRow(index, QItemSelectionModel::ClearAndSelect);
        }
        if (list_.count() == 0) {
            // Nothing to show again: the new record's fields are emptied.
            const bool wasReady = session().ready();
            session().setReady(false);
            clearFields();
            editor_->rememberShown();
            session().setReady(wasReady);
        }
        onListSelectionChanged();
    });
}

void Main::onDuplicateClicked() {
    copying_ = true;
    // The visible New/Save button marks an open edit, which is saved before copying.
    if (ui_->cmdNewSave->isVisible()) {
        onSaveClicked();
        // Still visible means the save was refused or failed.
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
    session().setReady(true);
}

void Main::deleteRecords() {
    std::vector<int> rows;
    // Rows are sorted ascending so that rows.back() below is the highest deleted row.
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
    session().setReady(false);
    setBusy(true);
    std::vector<std::string> keys;
    keys.reserve(rows.size());
    // Keys are taken before the list entries are removed.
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
    session().setReady(true);
    // The entry after the deleted block: deleting rows {2, 3, 4} gives p = 4 - 3 + 1 = 2; past the
    // end it is clamped to the last row.
    const int p = rows.back() - int(rows.size()) + 1;
    if (list_.count() > 0) {
        const int row = p < list_.count() ? p : list_.count() - 1;
        {
            const QScopedValueRollback quiet(listSuppressed_, true);
            setCurrentListRow(row, QItemSelectionModel::ClearAndSelect);
        }
        // The cursor goes to the chosen key so showFields shows that record.
        t.moveFirst();
        (void)t.findValue("Key", list_.keyAt(row));
        showFields();
        onListSelectionChanged();
    } else {
        session().setReady(false);
        clearFields();
        editor_->rememberShown();
        session().setReady(true);
    }
    setBusy(false);
}

} // namespace rova::app
