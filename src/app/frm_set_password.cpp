/*
 * Lets the user change the start-up password. OK first checks the current password against the
 * caller's copy, then checks that both new-password fields agree, and only then writes the new one
 * to the preferences table. On success the caller's password string is updated through the
 * reference and the user is told whether it was set or cleared. A failed check or a failed write
 * leaves the dialog open.
 */
#include "frm_set_password.h"

#include "platform/qt_text.h"
#include "store/prefs_table.h"
#include "support/prompts.h"
#include "ui_frm_set_password.h"

#include <QLineEdit>
#include <QPushButton>

namespace rova::app {

namespace {

constexpr const char* kPasswordKey = "password";
constexpr const char* kMismatchTitle = "Password Mismatch";
// The previous value given to putPref: 13 letters, more than the new-password fields take, so it never
// equals a new password and the row is always written.
constexpr const char* kNeverTyped = "qorvintalemba";

} // namespace

frmSetPassword::frmSetPassword(store::CdbTable& prefs, std::string& storedPassword, Prompts& prompts,
                               QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmSetPassword>()), prefs_(prefs),
      storedPassword_(storedPassword), prompts_(prompts) {
    ui->setupUi(this);
    connect(ui->cmdPasswordOK, &QPushButton::clicked, this, &frmSetPassword::cmdPasswordOK_Click);
    ui->txtCurrPW->setFocus();
}

frmSetPassword::~frmSetPassword() = default;

void frmSetPassword::cmdPasswordOK_Click() {
    const std::string current = platform::fromQString(ui->txtCurrPW->text());
    // A wrong current password clears only that field; the new-password fields keep what was
    // typed.
    if (current != storedPassword_) {
        prompts_.message(Message{kMismatchTitle, "The Current Password is not correct. Please try again.",
                                 Buttons::Ok, Icon::None});
        ui->txtCurrPW->clear();
        ui->txtCurrPW->setFocus();
        return;
    }
    const std::string newPassword = platform::fromQString(ui->txtNewPW_1->text());
    if (newPassword != platform::fromQString(ui->txtNewPW_0->text())) {
        prompts_.message(Message{kMismatchTitle,
                                 "New Password and Confirm New do not match. Please try again.", Buttons::Ok,
                                 Icon::None});
        ui->txtNewPW_0->clear();
        ui->txtNewPW_1->clear();
        ui->txtNewPW_0->setFocus();
        return;
    }
    // The caller's copy changes only after the row is written, so a failed write leaves the old
    // password in force.
    const rova::Status stored = store::putPref(prefs_, kPasswordKey, kNeverTyped, newPassword);
    if (!stored) {
        prompts_.message(Message{kAppTitle, "The password could not be stored: " + stored.error(), Buttons::Ok,
                                 Icon::Exclamation});
        return;
    }
    storedPassword_ = newPassword;
    // An empty new password ends protection, because the start-up check passes without asking when
    // the stored password is empty.
    if (newPassword.empty())
        prompts_.message(
            Message{"Password Cleared", "The password has been CLEARED.", Buttons::Ok, Icon::None});
    else
        prompts_.message(
            Message{"Password Saved", "The new password has been saved.", Buttons::Ok, Icon::None});
    accept();
}

} // namespace rova::app
