/*
 * Checks and stores a new password when OK is clicked. The current password must match the stored
 * one, the two new fields must agree, and the new text must convert exactly to engine text and be
 * storable in the preferences table. Each refusal explains itself, clears the fields concerned and
 * leaves the dialog open. Only a successful write updates the caller's stored password and closes
 * the dialog.
 */
#include "set_password_dialog.h"

#include "platform/qt_text.h"
#include "store/prefs_table.h"
#include "support/prompts.h"
#include "ui_set_password_dialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <optional>

namespace rova::app {

namespace {

constexpr const char* kPasswordKey = "password";
constexpr const char* kMismatchTitle = "Password Mismatch";
// The previous value given to putPref: 13 letters, more than the new-password fields take, so it never
// equals a new password and the row is always written.
constexpr const char* kNeverTyped = "qorvintalemba";

} // namespace

SetPasswordDialog::SetPasswordDialog(store::CdbTable& prefs, std::string& storedPassword, Prompts& prompts,
                                     QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::SetPasswordDialog>()), prefs_(prefs),
      storedPassword_(storedPassword), prompts_(prompts) {
    ui_->setupUi(this);
    connect(ui_->cmdPasswordOK, &QPushButton::clicked, this, &SetPasswordDialog::onOkClicked);
    // Focus starts at the current password, the first field checked.
    ui_->txtCurrPW->setFocus();
}

SetPasswordDialog::~SetPasswordDialog() = default;

void SetPasswordDialog::onOkClicked() {
    const std::string current = platform::fromQString(ui_->txtCurrPW->text());
    if (current != storedPassword_) {
        prompts_.message(Message{kMismatchTitle, "The Current Password is not correct. Please try again.",
                                 Buttons::Ok, Icon::None});
        ui_->txtCurrPW->clear();
        ui_->txtCurrPW->setFocus();
        return;
    }
    // typed has no value when the text cannot be converted exactly. The check below refuses that
    // case, so the empty fallback is never stored.
    const std::optional<std::string> typed = platform::fromQStringExact(ui_->txtNewPW_1->text());
    const std::string newPassword = typed.value_or(std::string());
    // The match test compares the converted forms of both fields, so a mismatch is reported before
    // any unsupported characters are.
    if (platform::fromQString(ui_->txtNewPW_1->text()) != platform::fromQString(ui_->txtNewPW_0->text())) {
        prompts_.message(Message{kMismatchTitle,
                                 "New Password and Confirm New do not match. Please try again.", Buttons::Ok,
                                 Icon::None});
        ui_->txtNewPW_0->clear();
        ui_->txtNewPW_1->clear();
        ui_->txtNewPW_0->setFocus();
        return;
    }
    // A password the preferences file cannot give back as typed would lock the user out at the next
    // start: refused before anything is stored.
    if (!typed || store::unstorableText(newPassword)) {
        prompts_.message(Message{kAppTitle,
                                 "A password cannot contain \",\", end with \", or use characters other "
                                 "than those of Western European languages. Please choose another.",
                                 Buttons::Ok, Icon::Exclamation});
        ui_->txtNewPW_0->clear();
        ui_->txtNewPW_1->clear();
        ui_->txtNewPW_0->setFocus();
        return;
    }
    // On failure the fields are kept and storedPassword_ is untouched, so the user can press OK
    // again.
    const rova::Status stored = store::putPref(prefs_, kPasswordKey, kNeverTyped, newPassword);
    if (!stored) {
        prompts_.message(Message{kAppTitle, "The password could not be stored: " + stored.error(),
                                 Buttons::Ok, Icon::Exclamation});
        return;
    }
    // Updated only after the row is stored, so the window's copy follows a successful write alone.
    storedPassword_ = newPassword;
    // An empty new password clears the password, and the user is told so.
    if (newPassword.empty())
        prompts_.message(
            Message{"Password Cleared", "The password has been CLEARED.", Buttons::Ok, Icon::None});
    else
        prompts_.message(
            Message{"Password Saved", "The new password has been saved.", Buttons::Ok, Icon::None});
    accept();
}

} // namespace rova::app
