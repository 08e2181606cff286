#include "qt_prompts.h"

#include "platform/qt_text.h"

#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>
#include <optional>

namespace rova::app {

namespace {

// Message texts break lines with CR LF; the message box wants "\n" alone.
QString messageText(const std::string& cp1252) {
    QString text = platform::toQString(cp1252);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

std::optional<std::filesystem::path> runFileDialog(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.front().isEmpty())
        return std::nullopt;
    return platform::qStringToPath(chosen.front());
}

// Keeps a message box open against Escape and the close box until one of its buttons is pressed, as
// the system's Yes/No boxes do: such a question has no answer that means "never mind".
class AnswerRequired : public QObject {
public:
    // Lives on the stack below the box, so that it is gone before the box is destroyed.
    explicit AnswerRequired(QMessageBox& box) : box_(box) { box.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &box_ || box_.clickedButton())
            return false;
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel))
            return true;
        if (event->type() == QEvent::Close) {
            event->ignore(); // a close event left accepted would still close the box
            return true;
        }
        return false;
    }

private:
    QMessageBox& box_;
};

// The folder a dialog opens in: folder itself, or, when it does not exist yet (a backup folder not
// made so far), the nearest folder above it that does, rather than wherever the program was started.
std::filesystem::path nearestExistingFolder(std::filesystem::path folder) {
    std::error_code error;
    while (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
        std::filesystem::path parent = folder.parent_path();
        if (parent == folder)
            break;
        folder = std::move(parent);
    }
    return folder;
}

void prepare(QFileDialog& dialog, const FileChoice& choice) {
    dialog.setObjectName(QStringLiteral("fileDialog"));
    if (!choice.startFolder.empty())
        dialog.setDirectory(platform::pathToQString(nearestExistingFolder(choice.startFolder)));
    if (!choice.filter.empty())
        dialog.setNameFilter(platform::toQString(choice.filter));
    if (!choice.fileName.empty())
        dialog.selectFile(platform::toQString(choice.fileName));
}

} // namespace

QMessageBox::StandardButtons standardButtons(Buttons buttons) {
    switch (buttons) {
    case Buttons::Ok:
        return QMessageBox::Ok;
    case Buttons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButton escapeButton(Buttons buttons) {
    switch (buttons) {
    case Buttons::Ok:
        return QMessageBox::Ok;
    case Buttons::YesNo:
        return QMessageBox::NoButton; // a question without Cancel must be answered
    case Buttons::OkCancel:
    case Buttons::YesNoCancel:
        return QMessageBox::Cancel;
    }
    return QMessageBox::Cancel;
}

QMessageBox::Icon messageIcon(Icon icon) {
    switch (icon) {
    case Icon::None:
        return QMessageBox::NoIcon;
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::Exclamation:
        return QMessageBox::Warning;
    case Icon::Critical:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

Answer answerFor(QMessageBox::StandardButton pressed, Buttons buttons) {
    switch (pressed) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    default:
        // Closed without a button: what Escape answers. A Yes/No box cannot be closed that way by the
        // user; should the program end it, the answer is No.
        if (const QMessageBox::StandardButton escape = escapeButton(buttons); escape != QMessageBox::NoButton)
            return answerFor(escape, buttons);
        return Answer::No;
    }
}

QWidget* QtPrompts::owner() const {
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (window_)
        return window_;
    return QApplication::activeWindow();
}

Answer QtPrompts::message(const Message& message) {
    QMessageBox box(messageIcon(message.icon), platform::toQString(message.title), messageText(message.text),
                    standardButtons(message.buttons), owner());
    box.setObjectName(QStringLiteral("messageBox"));
    // The text is shown as written, never read as markup.
    box.setTextFormat(Qt::PlainText);
    std::optional<AnswerRequired> answerRequired;
    if (const QMessageBox::StandardButton escape = escapeButton(message.buttons);
        escape != QMessageBox::NoButton)
        box.setEscapeButton(escape);
    else
        answerRequired.emplace(box);
    // The first button is the default, as in the system's message boxes, except where Yes destroys data.
    const bool question = message.buttons == Buttons::YesNo || message.buttons == Buttons::YesNoCancel;
    box.setDefaultButton(!question           ? QMessageBox::Ok
                         : message.defaultNo ? QMessageBox::No
                                             : QMessageBox::Yes);
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    const auto pressed = clicked ? box.standardButton(clicked) : QMessageBox::NoButton;
    return answerFor(pressed, message.buttons);
}

std::optional<std::filesystem::path> QtPrompts::openFile(const FileChoice& choice) {
    QFileDialog dialog(owner(), platform::toQString(choice.title));
    prepare(dialog, choice);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return runFileDialog(dialog);
}

std::optional<std::filesystem::path> QtPrompts::saveFile(const FileChoice& choice) {
    QFileDialog dialog(owner(), platform::toQString(choice.title));
    prepare(dialog, choice);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !choice.confirmOverwrite);
    return runFileDialog(dialog);
}

std::optional<std::filesystem::path> QtPrompts::chooseFolder(const std::string& prompt,
                                                             const std::filesystem::path& startFolder) {
    QFileDialog dialog(owner(), platform::toQString(prompt));
    dialog.setObjectName(QStringLiteral("folderDialog"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    if (!startFolder.empty())
        dialog.setDirectory(platform::pathToQString(nearestExistingFolder(startFolder)));
    return runFileDialog(dialog);
}

} // namespace rova::app
