// The menus of the main window: the commands of this window and those that open other windows or call
// the shell and handheld helpers. Commands of features still to come stand disabled in the form.
#include "app/about_dialog.h"
#include "app/amort_dialog.h"
#include "app/compare_dialog.h"
#include "app/help_window.h"
#include "app/main_window.h"
#include "app/preferences_dialog.h"
#include "app/set_password_dialog.h"
#include "exchange/exchange_messages.h"
#include "exchange/record_text.h"
#include "handheld/program_folder.h"
#include "handheld/setup_install_type.h"
#include "platform/about_info.h"
#include "platform/qt_text.h"
#include "platform/settings_stores.h"
#include "platform/shell_helpers.h"
#include "support/text_encoding.h"
#include "ui_main_window.h"

#include <QClipboard>
#include <QGuiApplication>
#include <stdexcept>

namespace rova::app {

void Main::setUpMenus() {
    connect(ui_->mnuSaveAll, &QAction::triggered, this, &Main::onSaveAllTriggered);
    connect(ui_->mnuExit, &QAction::triggered, this, &QWidget::close);
    connect(ui_->mnuSelectAll, &QAction::triggered, browser_.get(), &RecordBrowser::selectAll);
    connect(ui_->mnuAddNew, &QAction::triggered, browser_.get(), &RecordBrowser::onNewClicked);
    connect(ui_->mnuDupe, &QAction::triggered, browser_.get(), &RecordBrowser::onDuplicateClicked);
    connect(ui_->mnuCopy, &QAction::triggered, this, &Main::onCopyRecordTriggered);
    connect(ui_->mnuCompare, &QAction::triggered, this, &Main::onCompareTriggered);
    // Compare Selected follows the list's selection (a refilled list selects anew).
    connect(ui_->lstAll->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &Main::updateCompareAction);
    connect(ui_->lstAll->model(), &QAbstractItemModel::modelReset, this, &Main::updateCompareAction);
    connect(ui_->mnuImport, &QAction::triggered, this, &Main::onImportTriggered);
    connect(ui_->mnuExport, &QAction::triggered, this, &Main::onExportTriggered);
    connect(ui_->mnuPreferences, &QAction::triggered, this, &Main::onPreferencesTriggered);
    connect(ui_->cmdAmort, &QPushButton::clicked, this, &Main::onAmortClicked);
    connect(ui_->mnuPassword, &QAction::triggered, this, &Main::onPasswordTriggered);
    connect(ui_->mnuAbout, &QAction::triggered, this, &Main::onAboutTriggered);
    connect(ui_->mnuReinstallHH, &QAction::triggered, this, &Main::onReinstallHandheldTriggered);
    connect(ui_->mnuManual, &QAction::triggered, this, &Main::onManualTriggered);
    connect(ui_->mnuWebsite, &QAction::triggered, this,
            [this] { platform::openProductWebSite(env_, prompts_, urlOpener_); });
    connect(ui_->mnuDnldUpdate, &QAction::triggered, this,
            [this] { platform::openDownloadPage(env_, prompts_, urlOpener_); });
    connect(ui_->mnuBackup, &QAction::triggered, this, &Main::onBackupTriggered);
    connect(ui_->mnuRestore, &QAction::triggered, this, &Main::onRestoreTriggered);
    connect(ui_->mnuTransfer, &QAction::triggered, this, &Main::onTransferTriggered);
    connect(ui_->mnuRetrieve, &QAction::triggered, this, &Main::onRetrieveTriggered);
    connect(ui_->mnuPrint, &QAction::triggered, this, &Main::onPrintTriggered);
}

void Main::onPrintTriggered() {
    // The selected records in list order. An edit under way is left as it is: it is neither printed
    // nor ended by printing.
    guarded("printing", [this] {
        if (!ini_)
            throw std::runtime_error("The settings file is not open.");
        std::vector<std::string> keys;
        for (int row : browser_->selectedRows())
            keys.emplace_back(browser_->model().keyAt(row));
        printing_.printRecords(this, *ini_, loans_, std::move(keys));
    });
}

void Main::onCopyRecordTriggered() {
    guarded(exchange::kCopyingRecordActivity, [this] {
        // The stored record goes on the clipboard; the message names it as the name box shows it.
        const Result<std::string> text = exchange::recordText(loans_);
        if (!text)
            throw std::runtime_error(text.error());
        QClipboard* const clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        clipboard->setText(platform::toQString(*text));
        (void)prompts_.message(exchange::copyCompleteMessage(platform::fromQString(editor_->shownName())));
    });
}

void Main::updateCompareAction() {
    const std::size_t selected = browser_->selectedRows().size();
    ui_->mnuCompare->setEnabled(ui_->lstAll->isEnabled() && selected >= 2 && selected <= 4);
}

void Main::onCompareTriggered() {
    updateCompareAction();
    if (!ui_->mnuCompare->isEnabled())
        return;
    guarded("comparing loan scenarios", [this] {
        std::vector<std::string> keys;
        for (int row : browser_->selectedRows())
            keys.emplace_back(browser_->model().keyAt(row));
        CompareDialog::open(this, loans_, prefs_, keys);
    });
}

void Main::onManualTriggered() {
    // The manual lies with the program's other shipped files: beside the program in a build, in the
    // package's data folder of an installation. It opens in the program's own help window, which
    // needs no web browser.
    platform::openHelpFile(env_, prompts_, handheld::applicationFolder(env_), [this](const QUrl& page) {
        HelpWindow::showPage(this, page);
        return platform::OpenOutcome::Opened;
    });
}

void Main::onAmortClicked() {
    const AmortDialog::Services services{
        prompts_,
        reporter_,
        prefs_,
        ini_.get(),
        std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(env_.now())},
        nullptr,
        [this](AmortDialog& window) {
            guarded("printing", [&] { printing_.printAmortization(&window, window.report()); });
        },
        editor_->record().key,
        env_.documentsFolder};
    AmortDialog::open(this, services, [this](const auto& work) { editor_->runEngine(work); });
}

void Main::onPreferencesTriggered() {
    guarded("loading the preferences dialog", [this] {
        PreferencesDialog dialog(prefs_, prompts_, this);
        dialog.exec();
    });
}

void Main::onPasswordTriggered() {
    SetPasswordDialog dialog(prefs_, password_, prompts_, this);
    dialog.exec();
}

void Main::onAboutTriggered() {
    const platform::SettingsStores stores(env_);
    AboutDialog dialog(platform::aboutInfoLines(env_, stores), this);
    dialog.exec();
}

void Main::onReinstallHandheldTriggered() {
    const handheld::ConfigValues values = handheld::reinstallHandheldSoftware(
        env_, prompts_, {[this] { syncWatch_.stop(); }, [this] { syncWatch_.start(); }});
    if (values.dataFolder.empty())
        return;
    // The Palm set-up may have moved the data into the HotSync user's folder: from now on the INI file,
    // the backup folder and both data files are the ones there, so Save All and shut-down write there.
    ini_ = std::make_unique<support::IniFile>(values.iniFile, prompts_);
    backupFolder_ = support::pathToText(values.backupFolder);
    if (files_)
        files_->moveTo(values.loanFile, values.prefsFile);
}

} // namespace rova::app
