// The menus of the main window: the commands of this window and those that open other windows or call
// the shell and handheld helpers. Commands of features still to come stand disabled in the form.
#include "app/frm_about.h"
#include "app/frm_preferences.h"
#include "app/frm_set_password.h"
#include "app/main_window.h"
#include "handheld/program_folder.h"
#include "handheld/setup_install_type.h"
#include "platform/about_info.h"
#include "platform/settings_stores.h"
#include "platform/shell_helpers.h"
#include "support/text_encoding.h"
#include "ui_main_window.h"

namespace rova::app {

void Main::setUpMenus() {
    connect(ui->mnuSaveAll, &QAction::triggered, this, &Main::mnuSaveAll_Click);
    connect(ui->mnuExit, &QAction::triggered, this, &QWidget::close);
    connect(ui->mnuSelectAll, &QAction::triggered, this, &Main::mnuSelectAll_Click);
    connect(ui->mnuAddNew, &QAction::triggered, this, &Main::cmdNew_Click);
    connect(ui->mnuDupe, &QAction::triggered, this, &Main::cmdDupe_Click);
    connect(ui->mnuPreferences, &QAction::triggered, this, &Main::mnuPreferences_Click);
    connect(ui->mnuPassword, &QAction::triggered, this, &Main::mnuPassword_Click);
    connect(ui->mnuAbout, &QAction::triggered, this, &Main::mnuAbout_Click);
    connect(ui->mnuReinstallHH, &QAction::triggered, this, &Main::mnuReinstallHH_Click);
    connect(ui->mnuManual, &QAction::triggered, this, &Main::mnuManual_Click);
    connect(ui->mnuWebsite, &QAction::triggered, this,
            [this] { platform::openProductWebSite(env_, prompts_, urlOpener_); });
    connect(ui->mnuDnldUpdate, &QAction::triggered, this,
            [this] { platform::openDownloadPage(env_, prompts_, urlOpener_); });
    connect(ui->mnuBackup, &QAction::triggered, this, &Main::mnuBackup_Click);
    connect(ui->mnuRestore, &QAction::triggered, this, &Main::mnuRestore_Click);
    connect(ui->mnuTransfer, &QAction::triggered, this, &Main::mnuTransfer_Click);
    connect(ui->mnuRetrieve, &QAction::triggered, this, &Main::mnuRetrieve_Click);
}

void Main::mnuManual_Click() {
    // The manual lies with the program's other shipped files: beside the program in a build, in the
    // package's data folder of an installation.
    platform::openHelpFile(env_, prompts_, handheld::applicationFolder(env_), urlOpener_);
}

void Main::mnuPreferences_Click() {
    guarded("loading the preferences dialog", [this] {
        frmPreferences dialog(objDataSourcePrefs1, prompts_, this);
        dialog.exec();
    });
}

void Main::mnuPassword_Click() {
    frmSetPassword dialog(objDataSourcePrefs1, storedPassword, prompts_, this);
    dialog.exec();
}

void Main::mnuAbout_Click() {
    const platform::SettingsStores stores(env_);
    frmAbout dialog(platform::aboutInfoLines(env_, stores), this);
    dialog.exec();
}

void Main::mnuReinstallHH_Click() {
    const handheld::ConfigValues values = handheld::reinstallHandheldSoftware(
        env_, prompts_, {[this] { Timer1.stop(); }, [this] { Timer1.start(); }});
    if (values.dataFolder.empty())
        return;
    // The Palm set-up may have moved the data into the HotSync user's folder: from now on the INI file,
    // the backup folder and both data files are the ones there, so Save All and shut-down write there.
    ini_ = std::make_unique<support::IniFile>(values.iniFile, prompts_);
    backupFolder = support::pathToCp1252(values.backupFolder);
    if (files_)
        files_->moveTo(values.loanFile, values.prefsFile);
}

} // namespace rova::app
