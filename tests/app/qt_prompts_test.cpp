// The Qt prompts, driven the way a user does: the message box or file dialog that opens is found as the
// active modal window, checked, and answered with a key or a button.
#include "app/qt_prompts.h"
#include "common/qt_app.h"
#include "common/temp_dir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace rova;
using app::QtPrompts;
using test::whenModalOpens;

// Whatever message box the last prompt showed, as it was at the moment of answering.
struct SeenBox {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    Qt::TextFormat format = Qt::AutoText;
    QWidget* parent = nullptr;
};

class QtPromptsTest : public test::QtAppTest {
protected:
    // The window is shown once per test, before any prompt opens, so it is on screen as the owner
    // the prompts are built on.
    QtPromptsTest() { window.show(); }

    // Shows message through the prompts and answers the box with act.
    Answer ask(const Message& message, std::function<void(QMessageBox*)> act, QtPrompts* prompts = nullptr) {
        // Registered before message() is called, because message() only returns once the box is
        // answered; the handler runs while the box is the active modal window.
        whenModalOpens([this, act](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            // Any other modal is closed so that the blocking call can return instead of leaving
            // the test waiting.
            if (!box) {
                ADD_FAILURE() << "no message box";
                modal->close();
                return;
            }
            // Recorded before act runs, because the button or key that act sends ends the box;
            // each ask overwrites seen, so a loop checks only the latest box.
            seen = {box->windowTitle(),     box->text(),       box->icon(),
                    box->standardButtons(), box->textFormat(), box->parentWidget()};
            act(box);
        });
        // A prompts object on the fixture's window is built on every call, but it is used only
        // when the caller passes no prompts of its own.
        QtPrompts own(&window);
        return (prompts ? *prompts : own).message(message);
    }

    QMainWindow window;
    SeenBox seen;
};

// The message's \r\n pairs come back in the box as \n, and Exclamation is shown as Qt's Warning
// icon.
TEST_F(QtPromptsTest, ShowsTheMessageOwnedByItsWindowAndReturnsTheButtonPressed) {
    const Answer answer = ask(
        Message{
            "Changes Not Saved",
            "You have made changes that have not been saved.\r\n\r\nDo you want to go back and save changes?",
            Buttons::YesNo, Icon::Exclamation},
        [](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
    EXPECT_EQ(answer, Answer::Yes);
    EXPECT_EQ(seen.parent, &window);
    EXPECT_EQ(seen.title, QStringLiteral("Changes Not Saved"));
    EXPECT_EQ(
        seen.text,
        QStringLiteral(
            "You have made changes that have not been saved.\n\nDo you want to go back and save changes?"));
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    EXPECT_EQ(seen.buttons, QMessageBox::Yes | QMessageBox::No);
}

// Escape gives Cancel when the buttons include it and Ok when Ok is the only button; the angle
// brackets and ampersand must come back literally as plain text.
TEST_F(QtPromptsTest, EscapeAnswersCancelOrOkAndTheTextIsNeverMarkup) {
    const struct {
        Buttons buttons;
        Answer escape;
    } cases[] = {
        {Buttons::Ok, Answer::Ok},
        {Buttons::OkCancel, Answer::Cancel},
        {Buttons::YesNoCancel, Answer::Cancel},
    };
    for (const auto& c : cases) {
        const Answer answer = ask(Message{kAppTitle, "<b>1 < 2</b> & \xE9t\xE9", c.buttons, Icon::None},
                                  [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
        EXPECT_EQ(answer, c.escape) << static_cast<int>(c.buttons);
        EXPECT_EQ(seen.format, Qt::PlainText);
        EXPECT_EQ(seen.text, QStringLiteral("<b>1 < 2</b> & \u00e9t\u00e9"))
            << "Windows-1252 text shown as such";
        EXPECT_EQ(seen.title, QStringLiteral("Tallyrate Rova"));
    }
    // The close box answers as Escape does.
    EXPECT_EQ(ask(Message{kAppTitle, "Close me", Buttons::OkCancel}, [](QMessageBox* box) { box->close(); }),
              Answer::Cancel);
}

// defaultNo makes No the button Enter presses; with only Ok there is no No to choose, so Enter
// still answers Ok.
TEST_F(QtPromptsTest, EnterAnswersNoWhereYesWouldDestroyData) {
    const struct {
        Buttons buttons;
        bool defaultNo;
        Answer enter;
    } cases[] = {
        {Buttons::YesNo, false, Answer::Yes},
        {Buttons::YesNo, true, Answer::No},
        {Buttons::YesNoCancel, true, Answer::No},
        {Buttons::Ok, true, Answer::Ok},
    };
    for (const auto& c : cases) {
        const Answer answer = ask(Message{"Confirm Delete", "Do you really want to delete this record?",
                                          c.buttons, Icon::Question, c.defaultNo},
                                  [](QMessageBox* box) {
                                      // Enter is sent to whatever holds focus, which is expected
                                      // to be the default button, and to the box itself when
                                      // nothing has focus.
                                      QWidget* focus = QApplication::focusWidget();
                                      QTest::keyClick(focus ? focus : box, Qt::Key_Return);
                                  });
        EXPECT_EQ(answer, c.enter) << static_cast<int>(c.buttons) << " " << c.defaultNo;
    }
}

TEST_F(QtPromptsTest, AYesNoQuestionIsNotAnsweredByEscapeOrTheCloseBox) {
    // "Changes Not Saved": No would throw the user's edit away, so neither Escape nor the close box may
    // stand for it; the box stays until Yes or No is pressed.
    for (const Answer pressed : {Answer::Yes, Answer::No}) {
        bool stillOpen = false;
        const Answer answer =
            ask(Message{"Changes Not Saved",
                        "You have made changes that have not been saved.\r\n\r\nDo you want to go back and "
                        "save changes?",
                        Buttons::YesNo, Icon::None},
                [&stillOpen, pressed](QMessageBox* box) {
                    // Escape is sent to the box and then to the focused widget, and the box is
                    // told to close; none of the three may end a Yes/No box.
                    QTest::keyClick(box, Qt::Key_Escape);
                    if (QWidget* focus = QApplication::focusWidget())
                        QTest::keyClick(focus, Qt::Key_Escape);
                    box->close();
                    // Read before the click, because the click is what finally ends the box.
                    stillOpen = box->isVisible();
                    box->button(pressed == Answer::Yes ? QMessageBox::Yes : QMessageBox::No)->click();
                });
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(answer, pressed);
    }
}

// The prompts object is built on the main window, yet the box must be parented to the modal dialog
// that is open at the time; a Message given only a title and text shows no icon.
TEST_F(QtPromptsTest, AMessageRaisedFromADialogIsOwnedByThatDialog) {
    QDialog dialog(&window);
    whenModalOpens([this](QWidget* modal) {
        // The dialog is up; it raises a message.
        QtPrompts prompts(&window);
        // ask registers its own handler from inside this one, so that handler catches the message
        // box that opens over the dialog.
        ask(
            Message{"Password Mismatch", "The Current Password is not correct. Please try again."},
            [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); }, &prompts);
        // Closing the dialog lets dialog.exec() below return.
        modal->close();
    });
    dialog.exec();
    EXPECT_EQ(seen.parent, &dialog);
    EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
}

// Each handler is registered just before the prompt call it answers, since openFile, saveFile and
// chooseFolder each block until their dialog ends.
TEST_F(QtPromptsTest, FileAndFolderChoicesComeBackOrAreCancelled) {
    test::TempDir dir;
    test::writeFile(dir / "loans.csv", "x");
    QtPrompts prompts(&window);

    QString title;
    QWidget* parent = nullptr;
    whenModalOpens([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        parent = dialog->parentWidget();
        // The whole path is selected and the dialog accepted directly, with no typing in its
        // widgets.
        dialog->selectFile(QString::fromStdString((dir / "loans.csv").string()));
        // Called through the QDialog base so that the virtual accept runs the file dialog's own
        // override.
        static_cast<QDialog*>(dialog)->accept();
    });
    const auto chosen =
        prompts.openFile(FileChoice{"Import Data", dir.path(), "", "Text Files (*.csv;*.txt)"});
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, dir / "loans.csv");
    EXPECT_EQ(title, QStringLiteral("Import Data"));
    EXPECT_EQ(parent, &window);

    // Closing rather than accepting counts as cancelling, so saveFile gives an empty result.
    whenModalOpens([](QWidget* modal) { modal->close(); });
    EXPECT_FALSE(prompts.saveFile(FileChoice{"Export Data", dir.path(), "export.csv", ""}));

    whenModalOpens([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
        title = dialog->windowTitle();
        // The user moves into another folder and accepts it. (Selecting an entry instead would race the
        // dialog's folder listing, which is filled in the background.)
        dialog->setDirectory(QString::fromStdString((dir / "Backup").string()));
        static_cast<QDialog*>(dialog)->accept();
    });
    // Made before chooseFolder so that the handler's setDirectory moves into a folder that exists.
    std::filesystem::create_directory(dir / "Backup");
    const auto folder = prompts.chooseFolder("Select the backup folder", dir.path());
    ASSERT_TRUE(folder);
    // Both sides are made canonical so that two spellings of the same folder still compare equal.
    EXPECT_EQ(std::filesystem::canonical(*folder), std::filesystem::canonical(dir / "Backup"));
    EXPECT_EQ(title, QStringLiteral("Select the backup folder"));

    // A backup folder not made yet: the browser opens in the nearest folder above it that exists, not in
    // the folder the program was started from.
    QString opensIn;
    whenModalOpens([&](QWidget* modal) {
        opensIn = qobject_cast<QFileDialog*>(modal)->directory().absolutePath();
        modal->close();
    });
    // The trailing empty part ends the path with a separator; the last named folder does not
    // exist, while the Backup folder above it does.
    EXPECT_FALSE(prompts.chooseFolder("Select Backup Location", dir / "Backup" / "Tallyrate Backup" / ""));
    EXPECT_EQ(std::filesystem::canonical(opensIn.toStdString()), std::filesystem::canonical(dir / "Backup"));
}

TEST_F(QtPromptsTest, ASaveDialogAsksBeforeReplacingAFileUnlessTheCallerAsks) {
    QtPrompts prompts(&window);
    for (const bool confirm : {true, false}) {
        // Starts opposite to the expectation, so the check fails if the handler never runs.
        bool asks = !confirm;
        whenModalOpens([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            // Asking before replacing means DontConfirmOverwrite is clear, so asks must equal
            // confirm in both passes.
            asks = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
            modal->close();
        });
        // Every field except confirmOverwrite keeps its default.
        FileChoice choice;
        choice.confirmOverwrite = confirm;
        EXPECT_FALSE(prompts.saveFile(choice));
        EXPECT_EQ(asks, confirm);
    }
}

} // namespace
