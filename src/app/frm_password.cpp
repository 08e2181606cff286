/*
 * Asks for the start-up password in a modal dialog and checks it. Both Enter in the field and the
 * OK button take the typed text and accept. checkStartupPassword skips the check when no password
 * is stored. Otherwise it allows two attempts through the given asker, tells the user after each
 * wrong one, and returns whether a match came.
 */
#include "frm_password.h"

#include "platform/qt_text.h"
#include "support/product.h"
#include "support/prompts.h"
#include "ui_frm_password.h"

#include <QKeyEvent>
#include <QPushButton>

namespace rova::app {

frmPassword::frmPassword(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::frmPassword>()) {
    ui->setupUi(this);
    ui->lblText->setText(QString::fromLatin1(support::kApplicationName) +
                         QStringLiteral(" has been password protected. Please enter the correct password:"));
    ui->txtPassword->installEventFilter(this);
    connect(ui->cmdSave, &QPushButton::clicked, this, &frmPassword::confirm);
    ui->txtPassword->setFocus();
}

frmPassword::~frmPassword() = default;

std::string frmPassword::ask(QWidget* parent) {
    frmPassword prompt(parent);
    prompt.exec();
    return prompt.enteredPassword();
}

void frmPassword::confirm() {
    entered_ = platform::fromQString(ui->txtPassword->text());
    accept();
}

bool frmPassword::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->txtPassword && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            confirm(); // Enter is OK and puts nothing into the field
            return true;
        }
    }
    // Every other event, and every key but Return and Enter, reaches the field as usual.
    return QDialog::eventFilter(watched, event);
}

bool checkStartupPassword(const std::string& storedPassword, Prompts& prompts, const PasswordAsker& ask) {
    if (storedPassword.empty())
        return true;
    if (ask() == storedPassword)
        return true;
    // After the first miss the user is told to try again; the second ask is the last chance, and a
    // second miss ends with false.
    prompts.message(Message{"Password Incorrect", "Password incorrect. Try again.", Buttons::Ok, Icon::None});
    if (ask() == storedPassword)
        return true;
    prompts.message(Message{"Password Incorrect", "Password incorrect.", Buttons::Ok, Icon::None});
    return false;
}

} // namespace rova::app
