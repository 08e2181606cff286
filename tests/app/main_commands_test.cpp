// The main window's other commands: the additional inputs, Select All, the windows its menus open,
// the record limit, the note's limit, the window's position and the small files left at exit.
#include "main_fixture.h"
#include "support/ini_file.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace rova::test {
namespace {

using app::Main;

// startWith writes the records to the loan file and starts the window. It then clears the
// messages, so each test sees only the prompts its own commands raise.
class MainCommands : public MainFixture {
protected:
    void startWith(const std::vector<LoanRec>& records) {
        writeLoans(records);
        ASSERT_EQ(start(), Main::StartResult::Running);
        prompts.messages.clear();
    }
};

TEST_F(MainCommands, AdditionalInputsComeBackIntoTheWindow) {
    // Each record is an id string, a second hex string, a name and a map of field values. Fields
    // left out of the map are empty.
    startWith({{"0x00A10001", "0x0000", "Smith", {{"Price", "200000.00"}, {"Tax", "2400.00"}}}});
    // OK without a change is not a change.
    onNextModal([](QWidget* dialog) { dialog->findChild<QPushButton*>(QStringLiteral("cmdSave"))->click(); });
    click("cmdAdditional");
    EXPECT_FALSE(editing());
    EXPECT_EQ(additional().tax, QStringLiteral("2400.00"));
    // Cancel keeps everything as it was.
    onNextModal([](QWidget* dialog) {
        dialog->findChild<QLineEdit*>(QStringLiteral("txtTax"))->setText(QStringLiteral("9"));
        dialog->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
    });
    click("cmdAdditional");
    EXPECT_FALSE(editing());
    EXPECT_EQ(additional().tax, QStringLiteral("2400.00"));
    // OK after a change: the fields take the dialog's values and the record is being edited.
    onNextModal([](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Additional Inputs"));
        dialog->findChild<QLineEdit*>(QStringLiteral("txtTax"))->setText(QStringLiteral("1.25"));
        auto* type = dialog->findChild<QComboBox*>(QStringLiteral("cboTax"));
        // The tax type is picked by its shown text. On save it is stored in front of the value, so
        // 1.25 with % is written as "%1.25", which the check after close looks for.
        type->setCurrentIndex(type->findText(QStringLiteral("%")));
        dialog->findChild<QPushButton*>(QStringLiteral("cmdSave"))->click();
    });
    click("cmdAdditional");
    EXPECT_EQ(additional().tax, QStringLiteral("1.25"));
    EXPECT_EQ(additional().taxType, QStringLiteral("%"));
    EXPECT_TRUE(editing());
    click("cmdNewSave");
    w().close();
    EXPECT_NE(recordLines(loanFile())[0].find("\"%1.25\""), std::string::npos) << recordLines(loanFile())[0];
}

// Amortize opens the table of the loan the window shows, over the main window; a field the readers
// refuse is reported and opens nothing.
TEST_F(MainCommands, AmortizeOpensTheTableOfTheShownLoan) {
    // 200000 at 6 percent over 30 years paid monthly gives 30 × 12 = 360 rows. The start date
    // 07/14/2010 appears in column 1 of the first row as month and year, "7.2010".
    startWith({{"0x00A10001",
                "0x0000",
                "Smith",
                {{"Price", "200000.00"},
                 {"APR", "6"},
                 {"Length", "30"},
                 {"LengthType", "(years)"},
                 {"Pmt", "1199.10"},
                 {"PmtType", "(monthly)"},
                 {"Date", "07/14/2010"}}}});
    EXPECT_TRUE(find<QPushButton>("cmdAmort")->isEnabled());
    QString title, firstDate;
    int rows = 0;
    QWidget* owner = nullptr;
    QWidget* previewOwner = nullptr;
    QWidget* amortWindow = nullptr;
    bool openAfterPreview = false;
    onNextModal([&](QWidget* dialog) {
        title = dialog->windowTitle();
        owner = dialog->parentWidget();
        amortWindow = dialog;
        // Print previews the table over the window, which stays open after the preview closes.
        onNextModal([&](QWidget* preview) {
            EXPECT_EQ(preview->windowTitle(), QStringLiteral("Print Preview"));
            previewOwner = preview->parentWidget();
            preview->close();
        });
        dialog->findChild<QPushButton*>(QStringLiteral("cmdPrint"))->click();
        // The visibility is read after the print click returns, once the preview has closed.
        openAfterPreview = dialog->isVisible();
        const QAbstractItemModel* grid = dialog->findChild<QTableView*>(QStringLiteral("gridAmort"))->model();
        rows = grid->rowCount();
        firstDate = grid->data(grid->index(0, 1)).toString();
        dialog->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    click("cmdAmort");
    EXPECT_EQ(title, QStringLiteral("Amortization"));
    EXPECT_EQ(owner, window.get());
    EXPECT_EQ(rows, 360);
    EXPECT_EQ(firstDate, QStringLiteral("7.2010"));
    EXPECT_EQ(previewOwner, amortWindow);
    EXPECT_TRUE(openAfterPreview);
    EXPECT_TRUE(prompts.messages.empty());

    // An empty price is refused by the readers. A timer polls every 5 ms and rejects any modal
    // dialog that appears, so a table that opened anyway is recorded in opened instead of blocking
    // the click.
    type("txtPrice", QString());
    bool opened = false;
    QTimer modalWatch;
    QObject::connect(&modalWatch, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            opened = true;
            dialog->reject();
        }
    });
    modalWatch.start(5);
    click("cmdAmort");
    EXPECT_FALSE(opened);
    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{"Price must be greater than 0."}));
}

// The amortization window of a record takes the extra payments kept under its key in the INI file.
TEST_F(MainCommands, AmortizeShowsTheExtrasKeptForTheShownRecord) {
    const std::map<std::string, std::string> loan{{"Price", "200000.00"}, {"APR", "6"},
                                                  {"Length", "30"},       {"LengthType", "(years)"},
                                                  {"Pmt", "1199.10"},     {"PmtType", "(monthly)"}};
    startWith({{"0x00A10001", "0x0000", "Baker", loan}, {"0x00A10002", "0x0000", "Smith", loan}});
    // The extra payments are keyed by the lower-cased name "smith". Only the second record, Smith,
    // has an entry.
    writeFile(dataFolder() / "tallyrateplus.ini", "[Extra Payments]\r\nsmith=1:200000\r\n");
    // Opens the amortization for the shown record and returns its row count. It returns -1 if no
    // dialog opened.
    const auto rowsShown = [&] {
        int rows = -1;
        onNextModal([&](QWidget* dialog) {
            rows = dialog->findChild<QTableView*>(QStringLiteral("gridAmort"))->model()->rowCount();
            dialog->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        });
        click("cmdAmort");
        return rows;
    };
    select(1);
    EXPECT_EQ(rowsShown(), 1) << "Smith's lump sum repays the loan with the first payment";
    select(0);
    EXPECT_EQ(rowsShown(), 360);
    EXPECT_TRUE(prompts.messages.empty());

    // Renamed, the record takes its extras to its new key.
    select(1);
    type("txtName", QStringLiteral("Smythe"));
    click("cmdNewSave");
    // The key follows the new name, so the extras must have moved off "smith".
    ASSERT_NE(key(), "smith");
    const support::IniFile ini(dataFolder() / "tallyrateplus.ini", prompts);
    EXPECT_EQ(ini.readIni("Extra Payments", key(), ""), "1:200000");
    EXPECT_EQ(ini.readIni("Extra Payments", "smith", ""), "");
    EXPECT_EQ(rowsShown(), 1);

    // Deleted, its extras go too: a new record of the same name starts without them.
    const std::string renamed = key();
    // Cancelling ends the edit, so Delete acts on the saved record.
    click("cmdNewCancel"); // the amortization's readers rewrote the figures in their own form
    select(1);
    // Yes answers the delete confirmation.
    prompts.answer(Answer::Yes);
    click("cmdDelete");
    EXPECT_EQ(ini.readIni("Extra Payments", renamed, ""), "");
    EXPECT_EQ(listed(), QStringList{QStringLiteral("Baker")});
}

TEST_F(MainCommands, SelectAllSelectsEveryEntryAndShowsTheFirst) {
    startWith({{"0x00A10001", "0x0000", "Adams"},
               {"0x00A10002", "0x0000", "Baker"},
               {"0x00A10003", "0x0000", "Clark"}});
    // The shown record is the third, Clark, before Select All. After it, the first, Adams, is
    // shown.
    select(2);
    find<QAction>("mnuSelectAll")->trigger();
    EXPECT_EQ(list()->selectionModel()->selectedRows().size(), 3);
    EXPECT_EQ(text("txtName"), QStringLiteral("Adams"));
}

TEST_F(MainCommands, CopyPutsTheShownRecordOnTheClipboard) {
    // The second name carries Latin-1 bytes. The clipboard is compared as Unicode é, while the
    // message text keeps the bytes as given.
    startWith({{"0x00A10001", "0x0000", "Adams", {{"Price", "200000.00"}, {"Note", "Corner lot"}}},
               {"0x00A10002", "0x0000", "Baker \xE9t\xE9", {{"Price", "150000.00"}, {"DownType", "(%)"}}}});
    select(1);
    find<QAction>("mnuCopy")->trigger();
    const QString copied = QGuiApplication::clipboard()->text();
    // The title line is followed by a blank line, and lines end in CR LF. DownType "(%)" becomes
    // the label suffix on Amount Down, and the empty down payment leaves nothing after the colon.
    EXPECT_TRUE(
        copied.startsWith(QString::fromUtf8("Tallyrate: Baker \u00e9t\u00e9\r\n\r\nSales Price: 150000.00\r\n"
                                            "Amount Down (%): \r\n")))
        << copied.toStdString();
    EXPECT_TRUE(copied.endsWith(QStringLiteral("Ins/yr: \r\n\r\n"))) << "no note, no Notes line";
    // Exactly one message, the copy confirmation, is raised by the copy.
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].title, "Copy Complete");
    EXPECT_EQ(prompts.messages[0].text,
              "The record (Baker \xE9t\xE9) has been copied to the clipboard.\r\n\r\n"
              "You can now open your word processor or email software and paste the record.");
    select(0);
    find<QAction>("mnuCopy")->trigger();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().endsWith(QStringLiteral("Notes: Corner lot\r\n\r\n")));
}

TEST_F(MainCommands, MenusOpenTheirWindowsOwnedByTheMainWindow) {
    startWith({{"0x00A10001", "0x0000", "Smith"}});
    // Each menu action must open a modal with the given title, parented to the main window. reject
    // closes it so the loop can go on.
    for (const auto& [menu, title] :
         {std::pair{"mnuPreferences", "Preferences"}, std::pair{"mnuPassword", "Change Password..."},
          std::pair{"mnuAbout", "About Tallyrate Rova"}}) {
        QString shown;
        QWidget* owner = nullptr;
        onNextModal([&shown, &owner](QWidget* dialog) {
            shown = dialog->windowTitle();
            owner = dialog->parentWidget();
            static_cast<QDialog*>(dialog)->reject();
        });
        find<QAction>(menu)->trigger();
        EXPECT_EQ(shown, QString::fromLatin1(title)) << menu;
        EXPECT_EQ(owner, window.get()) << menu;
    }
}

TEST_F(MainCommands, PrintOffersTheSelectedRecordsAndLeavesAnEditUnderWay) {
    startWith({{"0x00A10001", "0x0000", "Adams"},
               {"0x00A10002", "0x0000", "Baker"},
               {"0x00A10003", "0x0000", "Clark"}});
    select(0);
    // Adding the third row to the first gives two selected rows, which the print options count in
    // the first option's text.
    select(2, QItemSelectionModel::Select);
    QString option;
    QWidget* owner = nullptr;
    auto cancelOptions = [&](QWidget* dialog) {
        option = dialog->findChild<QAbstractButton*>(QStringLiteral("optRecords_1"))->text();
        owner = dialog->parentWidget();
        static_cast<QDialog*>(dialog)->reject();
    };
    onNextModal(cancelOptions);
    find<QAction>("mnuPrint")->trigger();
    EXPECT_EQ(option, QStringLiteral("Print 2 Selected Records"));
    EXPECT_EQ(owner, window.get());

    // Printing in the middle of an edit neither saves nor ends it: Save and Cancel stay.
    type("txtPrice", QStringLiteral("123"));
    ASSERT_TRUE(editing());
    onNextModal(cancelOptions);
    find<QAction>("mnuPrint")->trigger();
    EXPECT_EQ(option, QStringLiteral("Print 2 Selected Records"));
    EXPECT_TRUE(editing());
    EXPECT_EQ(text("txtPrice"), QStringLiteral("123"));
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(MainCommands, NewAndCopyStopAtTheSynchronisationLimit) {
    std::vector<LoanRec> records;
    // With 15998 records and a limit of 15999, exactly one more fits. The next New is refused.
    for (int i = 0; i < 15998; ++i)
        records.push_back({"0x00A10001", "0x0000", "Loan " + std::to_string(i)});
    startWith(records);
    click("cmdNew"); // 15998 shown: one more may be added
    EXPECT_EQ(w().mode(), app::EditMode::Add);
    type("txtName", QStringLiteral("One more"));
    click("cmdNewSave");
    click("cmdNew");
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].title, "Database Limit");
    EXPECT_EQ(prompts.messages[0].text,
              "You may not have more than 15999 records.  This is a synchronization limit.");
    // The refused New leaves no edit mode behind.
    EXPECT_EQ(w().mode(), app::EditMode::None);
    EXPECT_FALSE(editing());
    // Copy is refused the same way, and says nothing of a copy it did not make.
    const QString shown = text("txtName");
    click("cmdDupe");
    // If the count is wrong, the last message's text is printed to show what Copy said instead.
    ASSERT_EQ(prompts.messages.size(), 2u) << prompts.texts().back();
    EXPECT_EQ(prompts.messages[1].title, "Database Limit");
    EXPECT_FALSE(editing());
    EXPECT_EQ(text("txtName"), shown);
}

TEST_F(MainCommands, TheNoteHoldsAThousandStoredCharacters) {
    startWith({{"0x00A10001", "0x0000", "Smith"}});
    auto* note = find<app::NoteEdit>("txtNote");
    note->setFocus();
    QTest::keyClicks(note, QString(10, QLatin1Char('a')));
    QTest::keyClick(note, Qt::Key_Return); // a line break is stored as CR LF: two characters
    QTest::keyClicks(note, QString(1200, QLatin1Char('b')));
    // 10 a's plus a line break stored as two characters is 12. That leaves 1000 − 12 = 988 b's of
    // the 1200 typed.
    EXPECT_EQ(note->storedLength(), 1000);
    EXPECT_TRUE(editing());
    click("cmdNewSave");
    EXPECT_EQ(recordLines(loanFile()).size(), 1u); // nothing written before Save All
    find<QAction>("mnuSaveAll")->trigger();
    const std::string line = recordLines(loanFile())[0];
    // In the file, the line break is written as a backslash-n escape, followed by the 988 b's and
    // the closing quote.
    EXPECT_NE(line.find("aaaaaaaaaa\\n" + std::string(988, 'b') + "\""), std::string::npos);
}

TEST_F(MainCommands, TheWindowPositionIsKeptInTwips) {
    startWith({{"0x00A10001", "0x0000", "Smith"}});
    w().resize(800, 500);
    w().close();
    support::IniFile ini(dataFolder() / "tallyrateplus.ini", prompts);
    // 800 pixels are stored as 12000 twips and 500 as 7500, that is 15 twips per pixel.
    EXPECT_EQ(ini.readIni("Form", "Width", ""), "12000");
    EXPECT_EQ(ini.readIni("Form", "Height", ""), "7500");
    // A stored width of 10500 twips comes back as 10500 / 15 = 700 pixels.
    ini.writeIni("Form", "Width", "10500");
    ASSERT_EQ(start(), Main::StartResult::Running);
    EXPECT_EQ(w().width(), 700);
    EXPECT_EQ(w().height(), 500);
    // A stored value that is not a number is reported, and the start goes on to the end.
    w().close();
    // With Top not a number, the start reports one loading error, still fills the list and keeps
    // running.
    ini.writeIni("Form", "Top", "abc");
    prompts.messages.clear();
    ASSERT_EQ(start(), Main::StartResult::Running);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_NE(prompts.messages[0].text.find("An error occurred while loading."), std::string::npos);
    EXPECT_EQ(listed(), QStringList({QStringLiteral("Smith")}));
}

TEST_F(MainCommands, DataFilesUnderFiftyBytesAreDeletedAtExit) {
    startWith({{"0x00A10001", "0x0000", "Smith"}});
    w().setRestoreDone(); // the files on disk are newer than the tables: nothing is written
    // 49 bytes is under the limit, so the loan file is deleted at close. The 50-byte preferences
    // file is kept with its content unchanged.
    writeFile(loanFile(), std::string(49, '#'));
    writeFile(prefsFile(), std::string(50, '#'));
    w().close();
    EXPECT_FALSE(std::filesystem::exists(loanFile()));
    EXPECT_TRUE(std::filesystem::exists(prefsFile()));
    EXPECT_EQ(readFile(prefsFile()), std::string(50, '#'));
}

} // namespace
} // namespace rova::test
