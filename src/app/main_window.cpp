/*
 * Builds the main window: the generated form, the loan editor, the record browser wired back to
 * the window through hooks, the synchronisation watch and the status panels, then the tab order,
 * menus and signals. changeMode sets which buttons and menus can be used while a record is being
 * edited and begins or ends the edit session. guarded turns a std::exception thrown by an
 * operation into a reported error after winding back the busy state the operation raised.
 */
#include "main_window.h"

#include "app/extra_payments_panel.h"
#include "app/loan_form.h"
#include "app/window_keys.h"
#include "platform/keyboard_state.h"
#include "platform/qt_text.h"
#include "store/prefs_table.h"
#include "support/failure.h"
#include "ui_main_window.h"

#include <QApplication>
#include <QStatusBar>
#include <chrono>
#include <exception>

namespace rova::app {

// Members are initialised in declaration order, so catalogue_ must come before loans_. syncWatch_
// gets a predicate that is true while the window is busy or dataCommand_ is set. saveQuestions_
// asks through ask(), which shows the normal pointer during a question.
Main::Main(Environment& env, Prompts& prompts, platform::WindowWatch& watch, std::filesystem::path lockFolder,
           QWidget* parent)
    : QMainWindow(parent), ui_(std::make_unique<Ui::Main>()), env_(env), prompts_(prompts),
      reporter_(env, prompts), lockFolder_(std::move(lockFolder)),
      loans_(store::makeLoanTable(catalogue_.loanFields())), prefs_(store::makePrefsTable()),
      syncWatch_(
          watch, [this] { return busy_ > 0 || dataCommand_; }, this),
      saveQuestions_([this](const Message& message) { return ask(message); }) {
    // The generated form must exist before the editor, which works on ui_->loanForm.
    ui_->setupUi(this);
    editor_ = std::make_unique<LoanEditor>(*ui_->loanForm, prompts_, this);
    connect(editor_.get(), &LoanEditor::editStarted, this, [this] { changeMode(EditMode::Edit); });
    connect(editor_.get(), &LoanEditor::notice, this,
            [this](const QString& text) { ui_->StatusBar1->showMessage(text, 15000); });
    browser_ = std::make_unique<RecordBrowser>(
        *ui_->lstAll, loans_, *editor_, prompts_,
        RecordBrowser::Hooks{
            [this](EditMode mode) { changeMode(mode); }, [this] { return ui_->cmdNewSave->isVisible(); },
            [this](bool on) { setBusy(on); },
            [this](const char* activity, const std::function<void()>& work) { guarded(activity, work); },
            [this](int count) { setRecordsListed(count); }, [this] { writeConfirmedChange(); },
            [this](const std::string& oldKey, const std::string& newKey) {
                // These two key hooks do nothing until start() has opened the INI file.
                if (ini_)
                    moveKeptExtras(*ini_, oldKey, newKey);
            },
            [this](const std::vector<std::string>& keys) {
                if (ini_)
                    forgetKeptExtras(*ini_, keys);
            }},
        this);
    // Menus, signals and changeMode all use browser_, so it is created before them.
    connect(&syncWatch_, &SyncWatch::synchronisationStarted, this, &Main::onSynchronisationStarted);
    setUpFields();
    setUpMenus();
    setUpStatusBar();
    connectSignals();
    pressButtonsWithEnter(*this);
    openMenuBarWithF10(*this);
    // The smallest window shows every label, field and button whole.
    setMinimumSize(minimumSize().expandedTo(minimumSizeHint()));
    // changeMode needs panels_, which setUpStatusBar has just created.
    changeMode(EditMode::None);
}

// panels_ and browser_ are released here, before the remaining members and the child widgets they
// refer to are destroyed.
Main::~Main() {
    panels_.reset();
    syncWatch_.stop();
    browser_.reset(); // the list model goes before the view
}

// busy_ is noted on entry. If work throws after two setBusy(true) calls with busy_ at 1, busy_
// reaches 3 and two setBusy(false) calls bring it back to 1, leaving the caller's own busy state
// intact. Exceptions not derived from std::exception are not caught.
void Main::guarded(const char* activity, const std::function<void()>& work) {
    const int busyBefore = busy_;
    try {
        work();
    } catch (const std::exception& e) {
        while (busy_ > busyBefore)
            setBusy(false); // the operation ends here: the pointer and the watch come back
        reporter_.reportError(activity, "", support::failureFrom(e));
    }
}

void Main::setUpFields() {
    ui_->loanForm->setFieldWidths(catalogue_);
    // The tab order runs through the form's fields (the form keeps their order), then the list and
    // the buttons.
    QWidget* const chain[] = {ui_->loanForm->lastInTabOrder(),
                              ui_->lstAll,
                              ui_->cmdNew,
                              ui_->cmdDupe,
                              ui_->cmdDelete,
                              ui_->cmdNewSave,
                              ui_->cmdNewCancel,
                              ui_->cmdAmort};
    // Links neighbouring pairs: eight widgets give seven setTabOrder calls.
    for (std::size_t i = 0; i + 1 < std::size(chain); ++i)
        QWidget::setTabOrder(chain[i], chain[i + 1]);
}

void Main::setUpStatusBar() {
    panels_ = std::make_unique<StatusPanels>(*ui_->StatusBar1, *this, env_);
}

void Main::setRecordsListed(int count) {
    panels_->setRecordsListed(count);
}

void Main::changeMode(EditMode mode) {
    // Every mode other than None counts as editing.
    const bool editing = mode != EditMode::None;
    ui_->cmdNewSave->setVisible(editing);
    ui_->cmdNewCancel->setVisible(editing);
    ui_->cmdNew->setEnabled(!editing);
    // Copy and Delete work on the record shown: with an empty list there is none.
    const bool recordShown = browser_->model().count() > 0;
    ui_->cmdDelete->setEnabled(!editing && recordShown);
    ui_->cmdDupe->setEnabled(recordShown);
    ui_->lstAll->setEnabled(!editing);
    ui_->mnuEdit->setEnabled(!editing);
    ui_->mnuEdit->menuAction()->setEnabled(!editing);
    // The Edit menu's shortcuts follow the menu.
    for (QAction* action : {ui_->mnuSelectAll, ui_->mnuAddNew, ui_->mnuCopy, ui_->mnuDupe,
                            ui_->mnuPreferences, ui_->mnuPassword})
        action->setEnabled(!editing);
    // Set again after the loop, which enabled Duplicate whenever not editing, to also require a
    // shown record.
    ui_->mnuDupe->setEnabled(!editing && recordShown);
    // Runs after the list's enabled state is set, because it reads lstAll->isEnabled().
    updateCompareAction();
    // Import and export wait for the edit to be saved or cancelled: they refresh the list.
    ui_->mnuImport->setEnabled(!editing);
    ui_->mnuExport->setEnabled(!editing);
    panels_->setEditing(editing);
    // The session is told whether the table held no record when the edit began.
    if (editing)
        session().begin(loans_.recordCount() == 0);
    else
        session().end();
}

void Main::connectSignals() {
    // The commands on the list's records.
    RecordBrowser* const records = browser_.get();
    // Each button goes straight to the browser's handler; the window only changes mode through the
    // browser's hooks.
    connect(ui_->cmdNew, &QPushButton::clicked, records, &RecordBrowser::onNewClicked);
    connect(ui_->cmdNewSave, &QPushButton::clicked, records, &RecordBrowser::onSaveClicked);
    connect(ui_->cmdNewCancel, &QPushButton::clicked, records, &RecordBrowser::onCancelClicked);
    connect(ui_->cmdDupe, &QPushButton::clicked, records, &RecordBrowser::onDuplicateClicked);
    connect(ui_->cmdDelete, &QPushButton::clicked, records, &RecordBrowser::onDeleteClicked);
}

} // namespace rova::app
