/*
 * Drives the start-up password prompt and the change-password window through real widgets and key
 * presses, and checks the start-up retry rule with a scripted source of answers. Widgets are found
 * by object name through child, so a renamed widget fails its lookup at once. Message boxes go to
 * test::ScriptedPrompts, whose recorded messages and texts are compared instead of being shown.
 * The SetPasswordTest fixture keeps the stored password, the prompts and the dialog across several
 * submits, so one test can check a sequence of changes against the same table.
 */
#include "app/password_dialog.h"
#include "app/set_password_dialog.h"
#include "common/qt_app.h"
#include "common/scripted_prompts.h"
#include "prefs_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <deque>
#include <gtest/gtest.h>

namespace {

using namespace rova;
using app::checkStartupPassword;
using app::PasswordDialog;
using app::SetPasswordDialog;
using test::prefRow;
using test::prefsTable;

// Looks up a descendant widget by object name; a missing one is recorded as a nonfatal failure
// that names it, and the null pointer is still returned to the caller.
template <typename T> T* child(QWidget* parent, const char* name) {
    T* w = parent->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

class PasswordTest : public test::QtAppTest {};

TEST_F(PasswordTest, ThePromptMasksItsEntryAndEnterConfirmsIt) {
    PasswordDialog prompt;
    prompt.show();
    EXPECT_EQ(prompt.windowTitle(), QStringLiteral("Input Password"));
    EXPECT_EQ(
        child<QLabel>(&prompt, "lblText")->text(),
        QStringLiteral("Tallyrate Rova has been password protected. Please enter the correct password:"));
    EXPECT_EQ(child<QLabel>(&prompt, "Label2")->text(), QStringLiteral("Password:"));
    EXPECT_EQ(child<QPushButton>(&prompt, "cmdSave")->text(), QStringLiteral("&OK"));
    EXPECT_EQ(child<QPushButton>(&prompt, "cmdSave")->toolTip(), QStringLiteral("Save Changes"));

    auto* entry = child<QLineEdit>(&prompt, "txtPassword");
    EXPECT_EQ(entry->maxLength(), 50);
    // Six typed characters show as six mask characters in displayText while text keeps the
    // letters, so the entry echoes in password mode.
    QTest::keyClicks(entry, QStringLiteral("Sesame"));
    EXPECT_EQ(entry->displayText(), QStringLiteral("******"));
    // Return both accepts and hides the dialog, and the entered text must still be exactly the six
    // typed letters.
    QTest::keyClick(entry, Qt::Key_Return);
    EXPECT_EQ(prompt.enteredPassword(), "Sesame") << "Enter confirms without a character of its own";
    EXPECT_EQ(prompt.result(), QDialog::Accepted);
    EXPECT_FALSE(prompt.isVisible());
}

// Escape rejects the dialog, and enteredPassword then gives an empty string even though text was
// typed; clicking OK instead keeps the typed text.
TEST_F(PasswordTest, ClosingThePromptOtherwiseEntersNothing) {
    PasswordDialog prompt;
    prompt.show();
    QTest::keyClicks(child<QLineEdit>(&prompt, "txtPassword"), QStringLiteral("typed"));
    QTest::keyClick(&prompt, Qt::Key_Escape);
    EXPECT_EQ(prompt.enteredPassword(), "");

    // A second, fresh dialog is used so that the first one's rejected state cannot carry over into
    // the OK check.
    PasswordDialog second;
    second.show();
    QTest::keyClicks(child<QLineEdit>(&second, "txtPassword"), QStringLiteral("typed"));
    QTest::mouseClick(child<QPushButton>(&second, "cmdSave"), Qt::LeftButton);
    EXPECT_EQ(second.enteredPassword(), "typed");
}

TEST_F(PasswordTest, TheStartupCheckAllowsOneRetry) {
    // Each case gives the stored password, the answers handed out in order, whether start-up
    // proceeds, how many times the callback ran and the message texts shown.
    const struct {
        std::string stored;
        std::vector<std::string> entries;
        bool opens;
        int asked;
        std::vector<std::string> messages;
    } cases[] = {
        {"", {}, true, 0, {}},
        {"Sesame", {"Sesame"}, true, 1, {}},
        {"Sesame", {"sesame", "Sesame"}, true, 2, {"Password incorrect. Try again."}},
        {"Sesame", {"", "SESAME"}, false, 2, {"Password incorrect. Try again.", "Password incorrect."}},
    };
    // Traced through the cases: an empty stored password opens without asking, a wrong first
    // answer brings the retry message and a second prompt, and a wrong second answer brings the
    // final message and a refusal with asked at 2.
    for (const auto& c : cases) {
        test::ScriptedPrompts prompts;
        std::deque<std::string> entries(c.entries.begin(), c.entries.end());
        int asked = 0;
        // The callback counts its calls and hands out the queued answers, falling back to an empty
        // string once they run out, so an extra call shows up in asked rather than as a crash.
        const bool opens = checkStartupPassword(c.stored, prompts, [&] {
            ++asked;
            std::string next = entries.empty() ? std::string() : entries.front();
            if (!entries.empty())
                entries.pop_front();
            return next;
        });
        EXPECT_EQ(opens, c.opens) << c.stored << " asked " << asked;
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(prompts.texts(), c.messages);
        // Both the retry message and the final one must use the same title, a lone Ok button and
        // no icon.
        for (const Message& m : prompts.messages) {
            EXPECT_EQ(m.title, "Password Incorrect");
            EXPECT_EQ(m.buttons, Buttons::Ok);
            EXPECT_EQ(m.icon, Icon::None);
        }
    }
}

TEST_F(PasswordTest, TheStartupCheckWithTheRealPrompt) {
    test::ScriptedPrompts prompts;
    QWidget owner;
    // The callback types into the modal window it is handed, so PasswordDialog::ask can sit in its
    // own modal loop and still receive the password; keypad Enter confirms just as Return does.
    test::whenModalOpens([](QWidget* modal) {
        QTest::keyClicks(child<QLineEdit>(modal, "txtPassword"), QStringLiteral("Sesame"));
        QTest::keyClick(child<QLineEdit>(modal, "txtPassword"), Qt::Key_Enter);
    });
    EXPECT_TRUE(checkStartupPassword("Sesame", prompts, [&] { return PasswordDialog::ask(&owner); }));
    // A correct first answer shows no message at all.
    EXPECT_TRUE(prompts.messages.empty());
}

// Fixture for the change-password window; submit builds a new dialog on each call but keeps stored
// and prompts, so successive submits see the password saved by the previous one.
class SetPasswordTest : public test::QtAppTest {
protected:
    // Opens the change window over table, types the three entries and presses OK.
    void submit(store::CdbTable& table, const char* current, const char* first, const char* second) {
        // Assigning the unique_ptr destroys any dialog left from an earlier submit.
        dialog = std::make_unique<SetPasswordDialog>(table, stored, prompts);
        dialog->show();
        QTest::keyClicks(child<QLineEdit>(dialog.get(), "txtCurrPW"), QString::fromLatin1(current));
        QTest::keyClicks(child<QLineEdit>(dialog.get(), "txtNewPW_0"), QString::fromLatin1(first));
        QTest::keyClicks(child<QLineEdit>(dialog.get(), "txtNewPW_1"), QString::fromLatin1(second));
        QTest::mouseClick(child<QPushButton>(dialog.get(), "cmdPasswordOK"), Qt::LeftButton);
    }
    // Reads an entry's text after a submit, to check which boxes the dialog emptied.
    QString entry(const char* name) { return child<QLineEdit>(dialog.get(), name)->text(); }

    // The password the dialog treats as current; tests preset it to match a table row and check it
    // after saving or clearing.
    std::string stored;
    test::ScriptedPrompts prompts;
    std::unique_ptr<SetPasswordDialog> dialog;
};

TEST_F(SetPasswordTest, FormTextsAndMaskedEntries) {
    auto table = prefsTable();
    // The dialog is never shown here; texts and input limits are checked on the hidden widgets.
    dialog = std::make_unique<SetPasswordDialog>(table, stored, prompts);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Change Password..."));
    EXPECT_EQ(
        child<QLabel>(dialog.get(), "Label1")->text(),
        QStringLiteral("If your password is blank, enter a new password in the text boxes to create a "
                       "password.  If you want to change the password from what it is now, first enter the "
                       "current password, then enter the new password."));
    EXPECT_EQ(child<QLabel>(dialog.get(), "lblCurrPW")->text(), QStringLiteral("Current Password:"));
    EXPECT_EQ(child<QLabel>(dialog.get(), "lblNewPW_0")->text(), QStringLiteral("New Password:"));
    EXPECT_EQ(child<QLabel>(dialog.get(), "lblNewPW_1")->text(), QStringLiteral("Retype Password:"));
    EXPECT_EQ(child<QPushButton>(dialog.get(), "cmdPasswordOK")->text(), QStringLiteral("&OK"));
    // Both new-password boxes keep only the first 12 of the 16 typed characters, and all 12 are
    // masked.
    for (const char* name : {"txtNewPW_0", "txtNewPW_1"}) {
        auto* e = child<QLineEdit>(dialog.get(), name);
        QTest::keyClicks(e, QStringLiteral("abcdefghijklmnop"));
        EXPECT_EQ(e->text(), QStringLiteral("abcdefghijkl")) << name << ": at most 12 characters";
        EXPECT_EQ(e->displayText(), QStringLiteral("************"));
    }
}

TEST_F(SetPasswordTest, ANewPasswordIsStoredAndAskedForAsTheCurrentOneAfterwards) {
    auto table = prefsTable();
    submit(table, "", "Sesame", "Sesame");
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{"The new password has been saved."});
    EXPECT_EQ(prompts.messages.back().title, "Password Saved");
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(stored, "Sesame");
    // A password row that did not exist is created with a zero record id and status 0x0008.
    const auto row = prefRow(table, "password");
    EXPECT_EQ(row.value, "Sesame");
    EXPECT_EQ(row.status, "0x0008");
    EXPECT_EQ(row.recId, "0x00000000");

    // The old (empty) password no longer opens the change.
    prompts.messages.clear();
    submit(table, "", "Other", "Other");
    EXPECT_EQ(prompts.texts(),
              std::vector<std::string>{"The Current Password is not correct. Please try again."});
    EXPECT_EQ(prompts.messages.back().title, "Password Mismatch");
    EXPECT_TRUE(dialog->isVisible()) << "the window stays";
    EXPECT_EQ(stored, "Sesame");

    prompts.messages.clear();
    // A current password that differs only in letter case is refused just like the empty one, and
    // the current-password box is then emptied so it can be retyped.
    submit(table, "sesame", "Other", "Other");
    EXPECT_EQ(prompts.texts(),
              std::vector<std::string>{"The Current Password is not correct. Please try again."})
        << "letter case counts";
    EXPECT_EQ(entry("txtCurrPW"), QString()) << "the current entry is emptied";

    prompts.messages.clear();
    submit(table, "Sesame", "Other", "Other");
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{"The new password has been saved."});
    EXPECT_EQ(stored, "Other");
    EXPECT_EQ(prefRow(table, "password").value, "Other");
    // The second save rewrites the single password row rather than adding another.
    EXPECT_EQ(table.storedRecordCount(), 1u);
}

TEST_F(SetPasswordTest, MismatchedNewEntriesStoreNothing) {
    auto table = prefsTable();
    // The retyped entry is one letter short, so both new boxes are emptied, focus goes back to the
    // first, and the window stays open with nothing stored.
    submit(table, "", "Sesame", "Sesam");
    EXPECT_EQ(prompts.texts(),
              std::vector<std::string>{"New Password and Confirm New do not match. Please try again."});
    EXPECT_EQ(prompts.messages.back().title, "Password Mismatch");
    EXPECT_EQ(entry("txtNewPW_0"), QString());
    EXPECT_EQ(entry("txtNewPW_1"), QString());
    EXPECT_EQ(dialog->focusWidget(), child<QLineEdit>(dialog.get(), "txtNewPW_0"));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(table.storedRecordCount(), 0u);
    EXPECT_EQ(stored, "");
}

// A password the preferences file could not give back as typed would lock the user out at the next
// start: it is refused, and nothing is stored.
TEST_F(SetPasswordTest, APasswordTheFileCannotHoldIsRefused) {
    // A fresh table and dialog for each value, and cleared messages, keep one refusal from
    // affecting the next; stored stays empty throughout because no value is accepted.
    for (const char16_t* typed : {u"a\",\"b", u"ab\",", u"\u0414\u043e\u043c"}) {
        // Labels any failure inside the loop with the value under test.
        SCOPED_TRACE(QString::fromUtf16(typed).toStdString());
        auto table = prefsTable();
        prompts.messages.clear();
        const QString text = QString::fromUtf16(typed);
        dialog = std::make_unique<SetPasswordDialog>(table, stored, prompts);
        dialog->show();
        // Pasted: the test's key presses carry Latin-1 characters only.
        child<QLineEdit>(dialog.get(), "txtNewPW_0")->setText(text);
        child<QLineEdit>(dialog.get(), "txtNewPW_1")->setText(text);
        QTest::mouseClick(child<QPushButton>(dialog.get(), "cmdPasswordOK"), Qt::LeftButton);
        EXPECT_EQ(prompts.texts(),
                  std::vector<std::string>{"A password cannot contain \",\", end with \", or use characters "
                                           "other than those of Western European languages. Please choose "
                                           "another."});
        EXPECT_EQ(table.storedRecordCount(), 0u);
        EXPECT_EQ(stored, "");
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(entry("txtNewPW_0"), QString());
    }
}

TEST_F(SetPasswordTest, TheRightCurrentPasswordAndEmptyEntriesClearTheLock) {
    // The table starts with a handheld password row; the right current password with both new
    // boxes empty clears the lock rather than being refused, and the row keeps its record id.
    auto table = prefsTable("0x00B20003,0x0000,\"password\",\"Sesame\",\"\",\"\",0,0,0\r\n");
    stored = "Sesame";
    submit(table, "Sesame", "", "");
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{"The password has been CLEARED."});
    EXPECT_EQ(prompts.messages.back().title, "Password Cleared");
    EXPECT_EQ(stored, "");
    const auto row = prefRow(table, "password");
    EXPECT_EQ(row.value, "");
    EXPECT_EQ(row.status, "0x0004") << "the handheld's row is marked changed";
    EXPECT_EQ(row.recId, "0x00B20003");
}

TEST_F(SetPasswordTest, ALongPasswordSetOnTheHandheldCanBeChanged) {
    // The start-up prompt takes up to 50 characters, so a password set on the handheld may be longer
    // than the 12 characters a new one may have; it must still be accepted as the current one.
    auto table = prefsTable("0x00B20003,0x0000,\"password\",\"correct horse battery\",\"\",\"\",0,0,0\r\n");
    stored = "correct horse battery";
    // The 12-character limit applies only to the new boxes; the current box must take the
    // 21-character stored password in full.
    submit(table, "correct horse battery", "Short", "Short");
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{"The new password has been saved."});
    EXPECT_EQ(stored, "Short");
    EXPECT_EQ(prefRow(table, "password").value, "Short");
}

TEST_F(SetPasswordTest, StoringTheSamePasswordAgainMarksTheRowChanged) {
    auto table = prefsTable("0x00B20003,0x0000,\"password\",\"Sesame\",\"\",\"\",0,0,0\r\n");
    stored = "Sesame";
    // Unlike the preferences window, which skips unchanged values, saving the same password still
    // rewrites the row.
    submit(table, "Sesame", "Sesame", "Sesame");
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{"The new password has been saved."});
    EXPECT_EQ(prefRow(table, "password").status, "0x0004");
}

} // namespace
