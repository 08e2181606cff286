// The password prompt of the start sequence ("Input Password") and the start-up check around it: the
// stored password must be typed exactly (letter case included), with one retry.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <string>

namespace Ui {
class PasswordDialog;
}

namespace rova {
class Prompts;
}

namespace rova::app {

class PasswordDialog : public QDialog {
    Q_OBJECT
public:
    explicit PasswordDialog(QWidget* parent = nullptr);
    ~PasswordDialog() override;

    // What the user confirmed with OK or Enter (Windows-1252); empty when the window was closed
    // otherwise.
    const std::string& enteredPassword() const { return entered_; }

    // Shows the prompt modally over parent and returns what the user confirmed.
    static std::string ask(QWidget* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void confirm();

    std::unique_ptr<Ui::PasswordDialog> ui_;
    std::string entered_;
};

// Asks for the password and returns what the user entered ("" when the prompt was closed).
using PasswordAsker = std::function<std::string()>;

// The start-up check: with no stored password, true without asking. Otherwise asks; a wrong entry gets
// "Password incorrect. Try again." (title "Password Incorrect") and one more attempt; a second wrong
// entry gets "Password incorrect." and the answer false, after which the program ends without writing
// anything.
bool checkStartupPassword(const std::string& storedPassword, Prompts& prompts, const PasswordAsker& ask);

} // namespace rova::app
