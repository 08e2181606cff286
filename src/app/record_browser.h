// The list of saved loan scenarios and the commands on its records: the list filled from the loan
// table in key order, the selection and the record it shows, Select All, and New, Save, Cancel,
// Duplicate and Delete with the keys and synchronisation statuses they leave on the records. The
// shown record's fields are the LoanEditor's; the window's buttons, busy pointer and error report
// are reached through the hooks the window gives.
#pragma once

#include "app/edit_session.h"
#include "app/loan_editor.h"
#include "app/record_list_model.h"
#include "store/cdb_table.h"
#include "support/prompts.h"

#include <QItemSelectionModel>
#include <QObject>
#include <functional>
#include <string>
#include <vector>

class QListView;

namespace rova::app {

class RecordBrowser : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        // Shows or hides the editing buttons and starts or ends the edit session.
        std::function<void(EditMode)> changeMode;
        // True while Save and Cancel are shown.
        std::function<bool()> editing;
        // The busy pointer (nested) that also holds the synchronisation watch.
        std::function<void(bool)> setBusy;
        // Runs work; a failure is reported with the activity and the operation ends there.
        std::function<void(const char* activity, const std::function<void()>& work)> guarded;
        // The status bar's count of listed records.
        std::function<void(int)> setRecordsListed;
        // A change the user confirmed (a saved record, a deletion) is in the table: it goes to the
        // files at once.
        std::function<void()> writeFiles;
        // A saved edit moved the record to a new key (its name changed): what is kept by key elsewhere
        // follows it.
        std::function<void(const std::string& oldKey, const std::string& newKey)> keyChanged = {};
        // Records were deleted: what is kept by their keys elsewhere goes with them.
        std::function<void(const std::vector<std::string>& keys)> keysDeleted = {};
    };

    // The view shows this browser's model; loans is the window's table, read and changed in place.
    RecordBrowser(QListView& view, store::CdbTable& loans, LoanEditor& editor, Prompts& prompts, Hooks hooks,
                  QObject* parent = nullptr);
    ~RecordBrowser() override;

    const RecordListModel& model() const { return list_; }
    // The rows selected in the list, ascending.
    std::vector<int> selectedRows() const;

    // Fills the list from the table (filter and key order) and shows its first record.
    void showRecords();
    // Shows the record of the current list entry.
    void onListSelectionChanged();
    // Shows the record at the table's cursor, or empty fields when there is none.
    void showFields();
    void clearFields();
    // Retires records whose key repeats an earlier one, so that every listed key is unique.
    void removeDuplicateKeys();
    void selectAll();
    // While set, list changes the window makes itself show no record.
    void setListSuppressed(bool suppressed) { listSuppressed_ = suppressed; }

    void onNewClicked();
    void onSaveClicked();
    void onCancelClicked();
    void onDuplicateClicked();
    void onDeleteClicked();

private:
    int currentListRow() const;
    void setCurrentListRow(int row, QItemSelectionModel::SelectionFlags command);
    // New's work: false when no new record was started (the limit, or a failure reported).
    bool startNew();
    void saveRecord();
    void deleteRecords();
    EditSession& session() { return editor_.session(); }

    QListView& view_;
    store::CdbTable& loans_;
    LoanEditor& editor_;
    Prompts& prompts_;
    Hooks hooks_;
    RecordListModel list_; // the shown records, in key order
    bool listSuppressed_ = false;
    bool copying_ = false;
    std::string recordFilter_;
};

} // namespace rova::app
