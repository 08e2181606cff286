/*
 * Keeps a list view of loan records in step with the loan table and carries out the record
 * commands on it. showRecords fills the list model from the table under the filter and list order.
 * A selection change looks up the selected entry's key in the table and hands that record to the
 * LoanEditor. Save, Delete and Duplicate change the table through store functions and then
 * reselect by key. While listSuppressed_ is set, onListSelectionChanged does nothing, so
 * selections the browser makes itself are followed by an explicit call where a record should be
 * shown.
 */
#include "record_browser.h"

#include "platform/qt_text.h"
#include "store/loan_table.h"
#include "store/record_rules.h"

#include <QListView>
#include <QScopedValueRollback>
#include <algorithm>
#include <stdexcept>

namespace rova::app {

using platform::fromQString;

RecordBrowser::RecordBrowser(QListView& view, store::CdbTable& loans, LoanEditor& editor, Prompts& prompts,
                             Hooks hooks, QObject* parent)
    : QObject(parent), view_(view), loans_(loans), editor_(editor), prompts_(prompts),
      hooks_(std::move(hooks)), recordFilter_(store::kRecordFilter) {
    // The list model is a member, so it lives as long as the browser; the selection model fetched
    // below exists only once a model is set.
    view_.setModel(&list_);
    view_.setUniformItemSizes(true); // one line of text each: no per-row measuring
    connect(view_.selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { onListSelectionChanged(); });
}

RecordBrowser::~RecordBrowser() {
    view_.setModel(nullptr); // the model goes before the view
}

std::vector<int> RecordBrowser::selectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : view_.selectionModel()->selectedIndexes())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void RecordBrowser::showRecords() {
    hooks_.setBusy(true);
    const bool adding = session().adding();
    {
        // QScopedValueRollback sets listSuppressed_ for this block and restores its earlier value
        // on leaving, so the selection moves below do not each reload the form.
        const QScopedValueRollback quiet(listSuppressed_, true);
        view_.hide();
        (void)loans_.setFilterAndSort(recordFilter_, store::kListOrder);
        hooks_.setRecordsListed(int(loans_.recordCount()));
        // Spare rows are taken from the model before refilling.
        RecordListModel::Rows rows = list_.takeSpareRows();
        // A name and its key hold at most 64 bytes together: one reservation covers the list.
        rows.reserve(loans_.recordCount(), loans_.recordCount() * 64);
        const auto name = loans_.fieldIndex("Name");
        const auto key = loans_.fieldIndex("Key");
        for (loans_.moveFirst(); !loans_.eof(); loans_.moveNext())
            rows.add(loans_.text(*name), loans_.text(*key));
        list_.setRows(std::move(rows));
        view_.show();
        if (list_.count() == 0) {
            clearFields();
        } else {
            // NoUpdate makes row 0 current without selecting it; the table cursor is then put on
            // the first record, which is row 0 because the list was filled in table order.
            setCurrentListRow(0, QItemSelectionModel::NoUpdate);
            loans_.moveFirst();
            if (!adding)
                showFields();
        }
    }
    hooks_.setBusy(false);
    // While a new record is being added, its form and mode stay as they are; only the list is
    // refreshed.
    if (!adding) {
        hooks_.changeMode(EditMode::None);
        if (list_.count() > 0) {
            {
                const QScopedValueRollback quiet(listSuppressed_, true);
                setCurrentListRow(0, QItemSelectionModel::ClearAndSelect);
            }
            onListSelectionChanged();
            // Focus is moved only once the window is on screen.
            if (view_.window()->isVisible())
                view_.setFocus();
        }
    }
}

int RecordBrowser::currentListRow() const {
    return view_.currentIndex().row();
}

void RecordBrowser::setCurrentListRow(int row, QItemSelectionModel::SelectionFlags command) {
    view_.selectionModel()->setCurrentIndex(list_.index(row), command);
}

void RecordBrowser::onListSelectionChanged() {
    hooks_.guarded("listing all records", [this] {
        if (list_.count() == 0 || listSuppressed_)
            return;
        // While editing, a change that leaves nothing selected does not replace the form being
        // edited.
        if (hooks_.editing() && !view_.selectionModel()->hasSelection())
            return;
        // Readiness is turned off while the record is looked up and shown, and restored afterward
        // to what it was, not simply turned on.
        const bool wasReady = session().ready();
        session().setReady(false);
        // With no current index the row is -1; it is clamped to the first entry.
        int row = std::max(0, currentListRow());
        loans_.moveFirst();
        if (!loans_.findValue("Key", list_.keyAt(row))) {
            // The table changed under the list: drop the entry and show the one now in its place.
            const QScopedValueRollback quiet(listSuppressed_, true);
            list_.removeEntry(row);
            if (list_.count() > 0) {
                // For example, with 5 entries and row 4 gone, 4 entries remain and row becomes
                // min(4, 3) = 3, the new last entry.
                row = std::min(row, list_.count() - 1);
                loans_.moveFirst();
                (void)loans_.findValue("Key", list_.keyAt(row));
                setCurrentListRow(row, QItemSelectionModel::ClearAndSelect);
            }
            hooks_.setRecordsListed(list_.count());
        }
        showFields();
        // Called after showFields, so the editor remembers the record just shown.
        editor_.rememberShown();
        hooks_.changeMode(EditMode::None);
        session().setReady(wasReady);
    });
}

void RecordBrowser::showFields() {
    editor_.clear();
    // An empty list or a cursor past the end leaves the fields cleared.
    if (list_.count() == 0 || loans_.eof())
        return;
    editor_.showRecord(loans_);
    hooks_.changeMode(EditMode::None);
}

void RecordBrowser::clearFields() {
    editor_.clear();
}

void RecordBrowser::removeDuplicateKeys() {
    hooks_.setBusy(true);
    // The filter goes back to the standard one before repeated keys are retired.
    recordFilter_ = store::kRecordFilter;
    const auto retired = store::retireRepeatedKeys(loans_);
    // The busy pointer is ended before any failure is thrown, so it does not stay on while the
    // error is reported.
    hooks_.setBusy(false);
    if (!retired)
        throw std::runtime_error(retired.error());
}

void RecordBrowser::selectAll() {
    if (list_.count() == 0)
        return;
    {
        // The whole range is selected while suppressed; row 0 then becomes current with Select,
        // which keeps the range, and one explicit call shows its record.
        const QScopedValueRollback quiet(listSuppressed_, true);
        view_.selectionModel()->select(QItemSelection(list_.index(0), list_.index(list_.count() - 1)),
                                       QItemSelectionModel::Select);
        setCurrentListRow(0, QItemSelectionModel::Select);
    }
    onListSelectionChanged();
}

using platform::fromQString;

void RecordBrowser::onNewClicked() {
    (void)startNew();
}

bool RecordBrowser::startNew() {
    // Stays false unless the guarded work runs to its end, so a refusal or a reported failure
    // returns false.
    bool started = false;
    session().setReady(false);
    hooks_.guarded("adding a new record", [this, &started] {
        // The limit the message states: a table holding it takes no more records.
        if (loans_.recordCount() >= store::kRecordLimit) {
            prompts_.message({"Database Limit",
                              "You may not have more than " + std::to_string(store::kRecordLimit) +
                                  " records.  This is a synchronization limit.",
                              Buttons::Ok, Icon::None});
            return;
        }
        // copying_ is true only when Duplicate called in; it is reset at once so a later plain New
        // starts from empty fields.
        editor_.prepareNew(copying_);
        copying_ = false;
        hooks_.changeMode(EditMode::Add);
        session().makeNew();
        editor_.focusName();
        started = true;
    });
    session().setReady(true);
    return started;
}

void RecordBrowser::onSaveClicked() {
    session().setReady(false);
    hooks_.guarded("saving a record", [this] { saveRecord(); });
    session().setReady(true);
}

void RecordBrowser::saveRecord() {
    // The edit carries the form's record, whether it is new, and the name the session saved for
    // it.
    const store::RecordEdit edit{editor_.record(),
                                 session().adding() ? store::EditMode::Adding : store::EditMode::Editing,
                                 fromQString(session().saved().name)};
    const auto saved = store::saveRecordEdit(loans_, edit);
    if (!saved) {
        // A blank name is told to the user and the edit stays open: the method returns before the
        // mode changes. Other failures are thrown for guarded to report.
        if (saved.error().kind == store::SaveError::Kind::BlankName) {
            prompts_.inform(saved.error().message);
            return;
        }
        throw std::runtime_error(saved.error().message);
    }
    // Only an existing record, which had a key, can move to a new key; a record being added starts
    // with an empty key.
    if (!edit.record.key.empty() && saved->key != edit.record.key && hooks_.keyChanged)
        hooks_.keyChanged(edit.record.key, saved->key);
    // A new record goes into the list by refilling it, so it takes its place in key order.
    if (saved->added) {
        session().makeNew();
        showRecords();
    }
    // Select the record just saved, by its key: two records may share a name, never a key.
    {
        const QScopedValueRollback quiet(listSuppressed_, true);
        view_.clearSelection();
        if (const int row = list_.rowOfKey(saved->key); row >= 0)
            setCurrentListRow(row, QItemSelectionModel::ClearAndSelect);
    }
    hooks_.changeMode(EditMode::None);
    showFields();
    // Runs unsuppressed, so the selected record is looked up again and remembered as shown.
    onListSelectionChanged();
    if (hooks_.writeFiles)
        hooks_.writeFiles();
}

void RecordBrowser::onCancelClicked() {
    hooks_.guarded("cancelling the changes", [this] {
        const int index = currentListRow();
        hooks_.changeMode(EditMode::None);
        // Reselecting happens while suppressed; the one call at the end shows the record.
        if (index > 0) {
            const QScopedValueRollback quiet(listSuppressed_, true);
            setCurrentListRow(index, QItemSelectionModel::ClearAndSelect);
        }
        if (list_.count() == 0) {
            // Nothing to show again: the new record's fields are emptied.
            const bool wasReady = session().ready();
            session().setReady(false);
            clearFields();
            editor_.rememberShown();
            session().setReady(wasReady);
            editor_.focusName(); // the empty form is where the user goes on
        }
        onListSelectionChanged();
    });
}

void RecordBrowser::onDuplicateClicked() {
    // Duplicate needs a shown record or an open edit to copy.
    if (list_.count() == 0 && !hooks_.editing())
        return; // no record shown: nothing to copy
    copying_ = true;
    // A pending edit is saved first; if editing is still on afterward, the save was refused or
    // failed.
    if (hooks_.editing()) {
        onSaveClicked();
        if (hooks_.editing()) {
            copying_ = false; // the pending change could not be saved: no copy is made
            return;
        }
    }
    const bool copied = startNew();
    copying_ = false;
    if (!copied)
        return; // refused (the limit): said so, and no copy was made
    prompts_.message({"Record Copied",
                      "A copy of the record has been made.  Please make any desired changes and click Save.",
                      Buttons::Ok, Icon::Information});
}

void RecordBrowser::onDeleteClicked() {
    if (list_.count() == 0)
        return;
    hooks_.guarded("deleting records", [this] { deleteRecords(); });
    session().setReady(true);
}

void RecordBrowser::deleteRecords() {
    // Rows come ascending, which the position arithmetic below relies on.
    const std::vector<int> rows = selectedRows();
    if (rows.empty())
        return; // nothing selected: nothing to delete
    // The question names what goes: the record's name, or the number of records. Enter answers No.
    const std::string question =
        rows.size() > 1
            ? std::to_string(rows.size()) +
                  " records have been selected. Do you want to delete ALL selected records?"
            : "Do you really want to delete this record?\r\n\r\n" + std::string(list_.nameAt(rows.front()));
    if (prompts_.message({"Confirm Delete", question, Buttons::YesNo, Icon::Question, /*defaultNo=*/true}) !=
        Answer::Yes)
        return;
    session().setReady(false);
    hooks_.setBusy(true);
    std::vector<std::string> keys;
    keys.reserve(rows.size());
    // Keys are read from the list before its entries are removed.
    for (const int row : rows)
        keys.emplace_back(list_.keyAt(row));
    if (const auto deleted = store::deleteRecords(loans_, keys); !deleted)
        throw std::runtime_error(deleted.error());
    // The hook runs only after the table deletion succeeded.
    if (hooks_.keysDeleted)
        hooks_.keysDeleted(keys);
    store::CdbTable& t = loans_;
    {
        const QScopedValueRollback quiet(listSuppressed_, true);
        list_.removeEntries(rows);
    }
    hooks_.changeMode(EditMode::None);
    hooks_.setRecordsListed(list_.count());
    session().setReady(true);
    // The row after the deleted block, counted after removal: with rows {1, 5} deleted, p = 5 - 2
    // + 1 = 4, where the entry formerly at row 6 now sits; past the end it is clamped to the last
    // entry.
    const int p = rows.back() - int(rows.size()) + 1;
    if (list_.count() > 0) {
        const int row = p < list_.count() ? p : list_.count() - 1;
        {
            const QScopedValueRollback quiet(listSuppressed_, true);
            setCurrentListRow(row, QItemSelectionModel::ClearAndSelect);
        }
        // The cursor is put on the chosen record's key so showFields shows that record.
        t.moveFirst();
        (void)t.findValue("Key", list_.keyAt(row));
        showFields();
        onListSelectionChanged();
    } else {
        // With no records left the form is emptied and remembered as shown, readiness off
        // meanwhile.
        session().setReady(false);
        clearFields();
        editor_.rememberShown();
        session().setReady(true);
    }
    hooks_.setBusy(false);
    // The confirmed deletion is written to the files at once.
    if (hooks_.writeFiles)
        hooks_.writeFiles();
}

} // namespace rova::app
