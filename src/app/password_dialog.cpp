/*
 * Shows the start-up password prompt and checks its answer. OK and Enter in the field both run
 * confirm, which keeps the field's text and accepts, and ask returns that text after the modal
 * run. checkStartupPassword calls the asker at most twice and compares each answer exactly with
 * the stored password.
 */
#include "password_dialog.h"

#include "platform/qt_text.h"
#include "support/product.h"
#include "support/prompts.h"
#include "ui_password_dialog.h"

#include <QKeyEvent>
#include <QPushButton>

namespace rova::app {

PasswordDialog::PasswordDialog(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::PasswordDialog>()) {
    ui_->setupUi(this);
    ui_->lblText->setText(QString::fromLatin1(support::kApplicationName) +
                          QStringLiteral(" has been password protected. Please enter the correct password:"));
    // The filter catches Enter in the field before the line edit sees it.
    ui_->txtPassword->installEventFilter(this);
    connect(ui_->cmdSave, &QPushButton::clicked, this, &PasswordDialog::confirm);
    ui_->txtPassword->setFocus();
}

PasswordDialog::~PasswordDialog() = default;

std::string PasswordDialog::ask(QWidget* parent) {
    PasswordDialog prompt(parent);
    prompt.exec();
    // Only confirm sets entered_, so a prompt closed any other way returns "" and counts as a
    // wrong entry.
    return prompt.enteredPassword();
}

void PasswordDialog::confirm() {
    entered_ = platform::fromQString(ui_->txtPassword->text());
    accept();
}

bool PasswordDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_->txtPassword && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            confirm(); // Enter is OK and puts nothing into the field
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool checkStartupPassword(const std::string& storedPassword, Prompts& prompts, const PasswordAsker& ask) {
    // No stored password: the asker is never called.
    if (storedPassword.empty())
        return true;
    if (ask() == storedPassword)
        return true;
    prompts.message(Message{"Password Incorrect", "Password incorrect. Try again.", Buttons::Ok, Icon::None});
    if (ask() == storedPassword)
        return true;
    prompts.message(Message{"Password Incorrect", "Password incorrect.", Buttons::Ok, Icon::None});
    return false;
}

} // namespace rova::app
