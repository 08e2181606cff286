// The menus of the main window: the commands of this window and those that open other windows or call
// the shell and handheld helpers. Commands of features still to come stand disabled in the form.
#include "app/frm_about.h"
#include "app/frm_preferences.h"
#include "app/frm_set_password.h"
#include "app/main_window.h"
#include "handheld/setup_install_type.h"
#include "support/about_info.h"
#include "support/settings_stores.h"
#include "support/shell_helpers.h"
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
    connect(ui->mnuManual, &QAction::triggered, this, [this] { support::OpenHelpFile(env_, prompts_); });
    connect(ui->mnuWebsite, &QAction::triggered, this,
            [this] { support::openProductWebSite(env_, prompts_); });
    connect(ui->mnuDnldUpdate, &QAction::triggered, this,
            [this] { support::openDownloadPage(env_, prompts_); });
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
    const support::SettingsStores stores(env_);
    frmAbout dialog(support::aboutInfoLines(env_, stores), this);
    dialog.exec();
}

void Main::mnuReinstallHH_Click() {
    handheld::mnuReinstallHH(env_, prompts_, {[this] { Timer1.stop(); }, [this] { Timer1.start(); }});
}

} // namespace rova::app
