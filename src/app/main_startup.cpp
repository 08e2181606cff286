// The start sequence of the main window: one instance, the first-run configuration, the splash, the
// INI file, both tables, the list, the first record, the window's position and the password.
#include "app/main_window.h"
#include "app/password_dialog.h"
#include "app/splash_screen.h"
#include "handheld/config_registry.h"
#include "platform/window_position.h"
#include "store/prefs_table.h"
#include "ui_main_window.h"

#include <QApplication>
#include <QScreen>
#include <stdexcept>

namespace rova::app {

namespace {

// The window-system watch as the handheld set-up switches it off and on while its tools run.
handheld::SyncWatchSwitch watchSwitch(SyncWatch& watch) {
    return {[&watch] { watch.stop(); }, [&watch] { watch.start(); }};
}

} // namespace

Main::StartResult Main::start() {
    instance_ = std::make_unique<platform::SingleInstance>(lockFolder_);
    if (instance_->acquire() == platform::SingleInstance::Outcome::AlreadyRunning) {
        prompts_.message({"Already Running", "Tallyrate is already running", Buttons::Ok, Icon::Exclamation});
        return StartResult::AlreadyRunning;
    }
    bool end = false;
    guarded("loading", [&] {
        handheld::configureInstallation(env_, prompts_, watchSwitch(syncWatch_));
        if (env_.dataFolder.empty())
            throw std::runtime_error("The data folder is not known.");

        SplashScreen splash(env_.splashDuration);
        splash.show();
        QCoreApplication::processEvents();
        session().setReady(false);
        hotsyncDetected_ = false;
        browser_->setListSuppressed(false);
        retrievedFromHandheld_ = false;

        ini_ = std::make_unique<support::IniFile>(support::iniFilePath(env_.dataFolder), prompts_);
        backupFolder_ = ini_->readIni(support::ini::kMain, support::ini::kBackupPath,
                                      support::ini::defaultBackupPath(env_.dataFolder));
        applyInstallType();

        files_ = std::make_unique<store::DataService>(env_.dataFolder);
        if (!loadTables()) {
            end = true;
            return;
        }
        if (prefs_.recordCount() > 0)
            password_ = store::getPref(prefs_, "password").value_or("");

        browser_->removeDuplicateKeys();
        browser_->showRecords();
        browser_->onListSelectionChanged();
        session().setReady(true);

        splash.waitUntilExpired();
        splash.close();
        changeMode(EditMode::None);
        syncWatch_.start();
        restorePosition();
        if (loans_.recordCount() == 0)
            browser_->onNewClicked();
    });
    // Without the tables the password cannot be checked (a load that failed part-way): the program
    // does not open.
    if (end || !tablesLoaded_)
        return StartResult::Ended;
    // The lock is asked for whatever happened after the load: a damaged setting never opens a locked
    // program.
    if (!askPassword() || closed_)
        return StartResult::Ended;
    return StartResult::Running;
}

bool Main::loadTables() {
    auto tables = files_->loadTables(catalogue_.loanFields(), store::PrefsCleaning::RewriteFile);
    if (!tables) {
        const store::LoadFailure& failure = tables.error();
        reporter_.reportError(failure.activity, failure.extraText, support::failureFrom(failure.error));
        return false;
    }
    prefs_ = std::move(tables->prefs);
    loans_ = std::move(tables->loans);
    tablesLoaded_ = true;
    return true;
}

void Main::applyInstallType() {
    const bool winMobile = env_.installType == "WM";
    ui_->mnuTransfer->setVisible(winMobile);
    ui_->mnuRetrieve->setVisible(winMobile);
    const bool pcOnly = env_.installType == "Win";
    ui_->mnuReinstallHH->setVisible(!pcOnly);
    ui_->mnuSep4->setVisible(!pcOnly);
}

void Main::restorePosition() {
    const platform::RestoredPosition restored = platform::restoreWindowPosition(*ini_);
    if (restored.failure) {
        reporter_.reportError("loading", "", *restored.failure);
        return;
    }
    if (!restored.rect) {
        // No stored position (a first start): the window opens in the middle of the screen.
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            QRect frame(QPoint(), size().boundedTo(area.size()));
            frame.moveCenter(area.center());
            resize(frame.size());
            move(frame.topLeft());
        }
        return;
    }
    const platform::WindowRect& r = restored.rect.value();
    resize(r.width, r.height);
    // A position on no screen (a monitor since removed) would hide the window: it keeps its own.
    if (QGuiApplication::screenAt(QPoint(r.left + 20, r.top + 20)))
        move(r.left, r.top);
}

bool Main::askPassword() {
    return checkStartupPassword(password_, prompts_, [] { return PasswordDialog::ask(nullptr); });
}

} // namespace rova::app
