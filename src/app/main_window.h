// The main window Main: the list of saved loan scenarios on the left, the fields of the one shown on
// the right, the menus, the status bar, and the start and shut-down sequences around them. It owns the
// loan table and the preferences table from start-up to the end of the process.
//
// The implementation is split by concern:
//   main_window.cpp    construction, wiring, changeMode (the status bar is StatusPanels, the
//                      fields are LoanForm, the shown loan's edit and its calculations LoanEditor,
//                      the list and the commands on its records RecordBrowser)
//   main_startup.cpp   the start sequence
//   main_shutdown.cpp  the shut-down sequence, Save All, writing the data files (the messages
//                      and questions about saving are SaveQuestions)
//   main_menus.cpp     the menu commands that open other windows or call the shell and handheld helpers
//   data_menus.cpp     Backup, Restore, Transfer and Retrieve, and what the window does after each
//   exchange_menus.cpp Import Data and Export Data around their dialogs
#pragma once

#include "app/edit_session.h"
#include "app/exchange_context.h"
#include "app/loan_editor.h"
#include "app/main_fields.h"
#include "app/record_browser.h"
#include "app/report_printing.h"
#include "app/save_questions.h"
#include "app/status_panels.h"
#include "app/sync_watch.h"
#include "exchange/field_catalogue.h"
#include "handheld/data_commands.h"
#include "platform/shell_helpers.h"
#include "platform/single_instance.h"
#include "platform/window_watch.h"
#include "store/cdb_table.h"
#include "store/data_service.h"
#include "store/loan_record.h"
#include "support/environment.h"
#include "support/error_report.h"
#include "support/ini_file.h"
#include "support/prompts.h"

#include <QItemSelectionModel>
#include <QMainWindow>
#include <QString>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Ui {
class LoanForm;
class Main;
} // namespace Ui

namespace rova::app {

class Main : public QMainWindow {
    Q_OBJECT
public:
    // Everything from outside comes in here: the folders, clock and splash duration (env, which the
    // first-run configuration completes with the data folder and the install type), the prompts, the
    // window-system watch and the folder of the one-instance lock.
    Main(Environment& env, Prompts& prompts, platform::WindowWatch& watch,
         std::filesystem::path lockFolder = platform::SingleInstance::defaultFolder(),
         QWidget* parent = nullptr);
    ~Main() override;

    enum class StartResult {
        Running,        // the window is ready to be shown
        AlreadyRunning, // another copy runs; the user was told
        Ended           // a data file could not be read, or the password was wrong twice: end now
    };
    // The start sequence: the lock, the first-run configuration, the splash, the INI file, both
    // tables, the list, the first record and the password. Nothing is written when it ends early.
    StartResult start();

    // --- The record list and the commands on its records (RecordBrowser).
    RecordBrowser& records() { return *browser_; }
    void showRecords() { browser_->showRecords(); }
    void onSelectAllTriggered() { browser_->selectAll(); }
    void onDeleteClicked() { browser_->onDeleteClicked(); }

    // --- File > Print...: the reports of the listed records, and the program's report settings.
    void onPrintTriggered();
    ReportPrinting& printing() { return printing_; }

    // --- Editing.
    // Add or Edit shows Save and Cancel and locks the list; None ends editing.
    void changeMode(EditMode mode);
    // Edit > Copy Record to Clipboard: the shown record as text on the clipboard.
    void onCopyRecordTriggered();
    // Edit > Compare Selected: the two to four selected records side by side; enabled only then.
    void onCompareTriggered();

    // --- File > Import Data and Export Data (exchange_menus.cpp).
    void onImportTriggered();
    void onExportTriggered();

    // --- Saving and the synchronisation watch.
    void onSaveAllTriggered();
    // The end the system asks for (SIGTERM, SIGHUP, SIGINT, the desktop session's end): the window
    // closes without a question, an edit in progress is discarded, and nothing more is written (every
    // change the user confirmed is on disk already).
    void endWithoutQuestions();
    SyncWatch& syncWatch() { return syncWatch_; }

    // --- The File menu's data commands (data_menus.cpp).
    void onBackupTriggered();
    void onRestoreTriggered();
    void onTransferTriggered();
    void onRetrieveTriggered();

    // --- State, for the other windows and for tests.
    EditMode mode() const { return editor_->session().mode(); }
    const EditSession& editSession() const { return editor_->session(); }
    const AdditionalInputs& additionalInputs() const { return editor_->additional(); }
    bool isHotsyncDetected() const { return hotsyncDetected_; }
    store::CdbTable& loanTable() { return loans_; }
    store::CdbTable& prefsTable() { return prefs_; }
    const std::string& password() const { return password_; }
    const Environment& environment() const { return env_; }
    // The backup folder as the program holds it (support::pathToText).
    const std::string& backupFolderText() const { return backupFolder_; }
    // How the Help menu's manual and web pages are opened; tests record the addresses instead.
    void setUrlOpener(platform::UrlOpener opener) { urlOpener_ = std::move(opener); }
    // After a restore or a retrieval the files on disk are newer than the tables: shut-down does not
    // write them.
    void setRestoreDone() { restoreDone_ = true; }
    void setRetrievedFromHandheld() { retrievedFromHandheld_ = true; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Construction (main_window.cpp).
    void setUpFields();
    void setUpMenus();
    void setUpStatusBar();
    void connectSignals();
    void setRecordsListed(int count);
    void updateCompareAction();

    // Start (main_startup.cpp).
    bool loadTables();
    void applyInstallType();
    void restorePosition();
    bool askPassword();

    // Shut-down and saving (main_shutdown.cpp).
    // Writes both tables (SaveDBs), asking about files changed by another program and telling the user
    // about any file that could not be written. After a restore or a retrieval it writes nothing.
    SaveOutcome SaveDBs(SaveContext context);
    // Save All; true when both files were written.
    bool saveAll();
    // A saved record or a deletion: both files are written at once, as Save All writes them.
    void writeConfirmedChange();
    // A message shown with the normal pointer, even in the middle of an operation.
    Answer ask(const Message& message);
    void deleteStubFiles();
    // The watch found the synchronisation's progress window: the window closes without questions.
    void onSynchronisationStarted();
    void setBusy(bool busy);

    EditSession& session() { return editor_->session(); }

    // What the import and export dialogs work with; fails without a data folder.
    ExchangeContext exchangeContext();

    // Menus (main_menus.cpp).
    void onPreferencesTriggered();
    void onAmortClicked();
    void onPasswordTriggered();
    void onAboutTriggered();
    void onReinstallHandheldTriggered();
    void onManualTriggered();

    // Data commands (data_menus.cpp).
    handheld::DataCommandContext dataCommandContext();
    // Runs a data command with the synchronisation watch held back until it ends. Without a data
    // folder nothing runs: that is reported with the activity, and the backup folder stays.
    handheld::DataCommandResult runDataCommand(
        const char* activity,
        const std::function<handheld::DataCommandResult(const handheld::DataCommandContext&)>& command);
    // The end after a retrieval: the window closes at once, without the shut-down sequence.
    void endWithoutShutDown();

    // Runs work; a failure is reported with the activity and the operation ends there.
    void guarded(const char* activity, const std::function<void()>& work);

    std::unique_ptr<Ui::Main> ui_;
    Environment& env_;
    Prompts& prompts_;
    support::ErrorReporter reporter_;
    std::filesystem::path lockFolder_;
    std::unique_ptr<platform::SingleInstance> instance_;
    std::unique_ptr<support::IniFile> ini_;
    std::unique_ptr<store::DataService> files_;
    exchange::FieldCatalogue catalogue_;

    store::CdbTable loans_; // loans
    store::CdbTable prefs_; // preferences

    SyncWatch syncWatch_;
    SaveQuestions saveQuestions_;
    std::unique_ptr<StatusPanels> panels_;

    std::unique_ptr<LoanEditor> editor_;     // the shown loan: its fields, edit and calculations
    std::unique_ptr<RecordBrowser> browser_; // the list and the commands on its records
    bool hotsyncDetected_ = false;
    bool restoreDone_ = false;
    bool retrievedFromHandheld_ = false;
    bool tablesLoaded_ = false; // both tables came from their files: shut-down may write them back
    bool closed_ = false;       // the shut-down sequence has run
    bool dataCommand_ = false;  // Backup, Restore, Transfer or Retrieve is running
    bool savingAll_ = false;    // Save All writes the files itself after saving the pending change
    int busy_ = 0;
    std::string password_;
    std::string backupFolder_;
    platform::UrlOpener urlOpener_ = platform::desktopOpenUrl;
    ReportPrinting printing_{env_, prompts_, reporter_, catalogue_};
};

} // namespace rova::app
