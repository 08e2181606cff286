// The program's prompts as Qt's standard dialogs: QMessageBox for messages, QFileDialog for file and
// folder choices. Every dialog is owned by the window that raised it (the active modal dialog when
// there is one, otherwise the window given here), so it stays above that window and screen readers
// announce it as that window's dialog. As in the system's message boxes, Escape and the close box
// answer Cancel where there is a Cancel button and OK in a box with only OK; a Yes/No box ignores both
// and waits for Yes or No.
#pragma once

#include "support/prompts.h"

#include <QMessageBox>
#include <QPointer>
#include <QString>

class QWidget;

namespace rova::app {

class QtPrompts : public Prompts {
public:
    explicit QtPrompts(QWidget* window = nullptr) : window_(window) {}

    // The window that owns dialogs raised while no modal dialog is open.
    void setWindow(QWidget* window) { window_ = window; }
    // The owner of the next dialog: the active modal dialog, else the window given, else the active
    // window.
    QWidget* owner() const;

    Answer message(const Message& message) override;
    std::optional<std::filesystem::path> openFile(const FileChoice& choice) override;
    std::optional<std::filesystem::path> saveFile(const FileChoice& choice) override;
    std::optional<std::filesystem::path> chooseFolder(const std::string& prompt,
                                                      const std::filesystem::path& startFolder) override;

private:
    QPointer<QWidget> window_;
};

// The message box's buttons, its escape answer (NoButton: Escape does nothing) and the answer for the
// button the user pressed.
QMessageBox::StandardButtons standardButtons(Buttons buttons);
QMessageBox::StandardButton escapeButton(Buttons buttons);
QMessageBox::Icon messageIcon(Icon icon);
Answer answerFor(QMessageBox::StandardButton pressed, Buttons buttons);

} // namespace rova::app
