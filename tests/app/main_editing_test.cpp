// Editing in the main window: the solve buttons, the key rules, New, Save, Cancel, Duplicate and
// Delete with the statuses they leave in the file, Save All, the synchronisation watch and the data
// files' protection.
#include "main_fixture.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace rova::test {
namespace {

using app::Main;

class MainEditing : public MainFixture {
protected:
    void startWith(const std::vector<LoanRec>& records) {
        writeLoans(records);
        ASSERT_EQ(start(), Main::StartResult::Running);
        prompts.messages.clear();
    }
    // Save All, then the loan file's record lines.
    std::vector<std::string> saveAll() {
        find<QAction>("mnuSaveAll")->trigger();
        return recordLines(loanFile());
    }
};

TEST_F(MainEditing, TypingAScenarioAndSolvingEachUnknown) {
    startWith({});
    type("txtName", QStringLiteral("Smith"));
    type("txtPrice", QStringLiteral("250000"));
    type("txtDown", QStringLiteral("50000"));
    EXPECT_EQ(text("txtPrin"), QStringLiteral("200000.00")); // kept up to date while typing
    type("txtAPR", QStringLiteral("6"));
    type("txtLength", QStringLiteral("30"));
    click("cmdPmtCalc");
    EXPECT_EQ(text("txtPmt"), QStringLiteral("1199.10"));
    EXPECT_EQ(text("txtPrice"), QStringLiteral("250000.00")); // the readers write their normal form back
    // Each unknown solved back from the others.
    struct Case {
        const char* field;
        const char* button;
        const char* expected;
    };
    for (const Case c :
         {Case{"txtPrice", "cmdPriceCalc", "249999.82"}, Case{"txtDown", "cmdDownCalc", "50000.00"},
          Case{"txtAPR", "cmdAPRCalc", "6"}, Case{"txtLength", "cmdLengthCalc", "30.00"},
          Case{"txtBalloon", "cmdBalloonCalc", "-0.03"}}) {
        if (std::string(c.field) != "txtAPR") // the rate solve starts from the field's value
            type(c.field, QStringLiteral("1"));
        click(c.button);
        EXPECT_EQ(text(c.field), QString::fromLatin1(c.expected)) << c.button;
    }
    EXPECT_TRUE(prompts.messages.empty()) << prompts.texts().front();
    // A bad input is the reader's message, and nothing is computed.
    type("txtBalloon", QStringLiteral(""));
    type("txtPrice", QStringLiteral(""));
    type("txtPmt", QStringLiteral("5"));
    click("cmdPmtCalc");
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{"Price must be greater than 0."});
    EXPECT_EQ(text("txtPmt"), QStringLiteral("5"));
}

TEST_F(MainEditing, EveryRefusalOfASolveIsAPlainMessageInReadingOrder) {
    startWith({});
    type("txtLength", QStringLiteral("30"));
    type("txtAPR", QStringLiteral("101"));
    click("cmdAPRCalc"); // no price and no payment either
    EXPECT_EQ(prompts.texts(),
              (std::vector<std::string>{"Price must be greater than 0.", "Payment must be greater than 0.",
                                        "Yearly interest rate (APR) must be from 0 to 100."}));
    for (const Message& m : prompts.messages) {
        EXPECT_EQ(m.title, "Tallyrate Rova");
        EXPECT_EQ(m.buttons, Buttons::Ok);
        EXPECT_EQ(m.icon, Icon::None);
    }
    EXPECT_EQ(text("txtLength"),
              QStringLiteral("30.00")); // the readers' normal forms are written back all the same
    EXPECT_EQ(text("txtAPR"), QStringLiteral("101"));

    // An unknown without an acceptable value: one message, its field left as it was.
    type("txtPrice", QStringLiteral("200000"));
    type("txtAPR", QStringLiteral("6"));
    type("txtLength", QStringLiteral(""));
    type("txtPmt", QStringLiteral("900"));
    click("cmdLengthCalc");
    EXPECT_EQ(prompts.texts().back(), "The payment is too small to repay this loan.");
    EXPECT_EQ(prompts.messages.size(), 4u);
    EXPECT_EQ(text("txtLength"), QStringLiteral(""));
}

TEST_F(MainEditing, SolvingPutsAShownRecordIntoEditMode) {
    startWith({{"0x00A10001",
                "0x0000",
                "Smith",
                {{"Price", "250000.00"},
                 {"Down", "50000.00"},
                 {"APR", "6"},
                 {"Length", "30"},
                 {"LengthType", "(years)"},
                 {"PmtType", "(monthly)"},
                 {"DownType", "($)"},
                 {"USCAN", "US"}}}});
    EXPECT_FALSE(editing());
    click("cmdPmtCalc");
    EXPECT_EQ(text("txtPmt"), QStringLiteral("1199.10"));
    EXPECT_TRUE(editing());
    EXPECT_EQ(w().mode(), app::EditMode::Edit);
    EXPECT_EQ(find<QLabel>("panelMode")->text(), QStringLiteral("EDIT MODE"));
    const std::vector<std::string> lines = saveAll();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0],
              "0x00A10001,0x0004,\"smith\",\"Smith\",\"250000.00\",\"50000.00\",\"($)\",\"200000.00\",\"6\","
              "\"30.00\",\"(years)\",\"1199.10\",\"(monthly)\",\"\",\"\",\"\",\"()\",\"\",\"\",\"\",\"\","
              "\"US\",\"\",\"\",\"\"");
}

TEST_F(MainEditing, DownTypeAndInterestOnly) {
    startWith({{"0x00A10001",
                "0x0000",
                "Smith",
                {{"Price", "200000.00"}, {"Down", "40000.00"}, {"DownType", "($)"}, {"Length", "30.00"}}}});
    auto* down = find<QComboBox>("cboDown");
    down->setCurrentIndex(down->findText(QStringLiteral("%")));
    EXPECT_EQ(text("txtDown"), QStringLiteral("20.00"));
    EXPECT_EQ(text("txtPrin"), QStringLiteral("160000.00"));
    EXPECT_TRUE(editing());
    down->setCurrentIndex(down->findText(QStringLiteral("$")));
    EXPECT_EQ(text("txtDown"), QStringLiteral("40000.00"));
    auto* intOnly = find<QCheckBox>("chkIntOnly");
    intOnly->click();
    EXPECT_EQ(text("txtLength"), QStringLiteral("0"));
    EXPECT_FALSE(find<QPushButton>("cmdLengthCalc")->isVisible());
    intOnly->click();
    EXPECT_TRUE(find<QPushButton>("cmdLengthCalc")->isVisible());
}

TEST_F(MainEditing, ClickingAListEntryRunsTheListsChangeHandler) {
    startWith({{"0x00A10001",
                "0x0000",
                "Smith",
                {{"Price", "200000.00"}, {"Down", "40000.00"}, {"DownType", "($)"}, {"USCAN", "US"}}}});
    auto* rate = find<QComboBox>("cboAPR");
    emit rate->activated(rate->currentIndex()); // the entry already shown, picked again
    EXPECT_TRUE(editing()) << "a click on the rate convention enters the edit mode";
    click("cmdNewCancel");
    EXPECT_FALSE(editing());
    // Picking another entry both changes and activates the list: the down payment is converted once.
    auto* down = find<QComboBox>("cboDown");
    QTest::keyClick(down, Qt::Key_Down);
    ASSERT_EQ(down->currentText(), QStringLiteral("%"));
    EXPECT_EQ(text("txtDown"), QStringLiteral("20.00"));
    emit down->activated(down->currentIndex());
    EXPECT_EQ(text("txtDown"), QStringLiteral("20.00"));
    EXPECT_TRUE(editing());
}

TEST_F(MainEditing, KeyRulesOfTheFields) {
    startWith({});
    w().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w()));
    QLineEdit* price = edit("txtPrice");
    QTest::keyClicks(price, QStringLiteral("1a2-3, 4.5"));
    EXPECT_EQ(price->text(), QStringLiteral("1234.5"));
    QTest::keyClicks(price, QStringLiteral("678901234"));
    EXPECT_EQ(price->text(), QStringLiteral("1234.567890")); // 11 characters at most
    const std::vector<std::pair<const char*, const char*>> moves = {
        {"txtName", "txtPrice"},        {"txtPrice", "txtDown"}, {"txtDown", "txtAPR"},
        {"txtAPR", "txtLength"},        {"txtLength", "txtPmt"}, {"txtPmt", "txtBalloon"},
        {"txtBalloon", "cmdAdditional"}};
    for (const auto& [from, to] : moves) {
        QWidget* field = find(from);
        field->setFocus();
        const QString before = edit(from)->text();
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), find(to)) << from;
        EXPECT_EQ(edit(from)->text(), before) << from;
    }
    // The name takes every key and at most the 50 characters the Name field holds.
    QLineEdit* name = edit("txtName");
    name->clear();
    QTest::keyClicks(name, QString(60, QLatin1Char('x')).replace(0, 4, QStringLiteral("O'B-")));
    EXPECT_EQ(name->text().size(), 50);
    EXPECT_TRUE(name->text().startsWith(QStringLiteral("O'B-")));
}

TEST_F(MainEditing, TabRunsThroughTheFieldsThenTheListAndButtonsAndBack) {
    // A length: the loan is not interest only, so the length's "=" is shown.
    startWith({{"0x00A10001", "0x0000", "Smith", {{"Length", "30.00"}}}});
    w().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w()));
    // Save and Cancel are hidden outside an edit, so the tab passes them by; so it does the read-only
    // loan amount.
    const char* order[] = {"txtName",     "txtPrice",      "cmdPriceCalc",   "txtDown",    "cboDown",
                           "cmdDownCalc", "txtAPR",        "cboAPR",         "cmdAPRCalc", "txtLength",
                           "cboLength",   "cmdLengthCalc", "chkIntOnly",     "txtPmt",     "cboPmt",
                           "cmdPmtCalc",  "txtBalloon",    "cmdBalloonCalc", "dtDate0",    "cmdAdditional",
                           "txtNote",     "lstAll",        "cmdNew",         "cmdDupe",    "cmdDelete",
                           "cmdAmort",    "txtName"};
    auto within = [this](const char* name) {
        QWidget* focus = QApplication::focusWidget();
        return focus && (focus == find(name) || find(name)->isAncestorOf(focus));
    };
    find(order[0])->setFocus();
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
        // The start date is a compound field: the tab passes its box and its date before leaving.
        for (int step = 0; step < 3 && within(order[i]); ++step)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(within(order[i + 1]))
            << order[i] << " -> " << (focus ? focus->objectName().toStdString() : "none");
    }
}

TEST_F(MainEditing, SaveDerivesUniqueKeysAndStatuses) {
    startWith({{"0x00A10001", "0x0000", "Smith"}, {"0x00A10002", "0x0002", "Jones"}});
    click("cmdNew");
    EXPECT_EQ(w().mode(), app::EditMode::Add);
    type("txtName", QStringLiteral("Smith"));
    click("cmdNewSave");
    EXPECT_FALSE(editing());
    EXPECT_EQ(listed(), QStringList({QStringLiteral("Smith"), QStringLiteral("Smith")}));
    EXPECT_EQ(key(), "smit2"); // the saved record is the one shown
    // A rename retires the synchronised record and stores a new one, with no handheld identity.
    select(1); // "smit2" sorts before "smith"
    ASSERT_EQ(key(), "smith");
    type("txtName", QStringLiteral("Jones"));
    click("cmdNewSave");
    EXPECT_EQ(key(), "jone2"); // a deleted record keeps "jones"
    const std::vector<std::string> lines = saveAll();
    ASSERT_EQ(lines.size(), 4u);
    auto starts = [&lines](const std::string& prefix) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.starts_with(prefix); });
    };
    EXPECT_EQ(starts("0x00A10001,0x0002,\"smith\",\"Smith\""), 1);
    EXPECT_EQ(starts("0x00A10002,0x0002,\"jones\",\"Jones\""), 1);
    EXPECT_EQ(starts("0x00000000,0x0008,\"smit2\",\"Smith\""), 1);
    EXPECT_EQ(starts("0x00000000,0x0008,\"jone2\",\"Jones\""), 1);
    // A blank name is refused and the edit stays open.
    type("txtName", QStringLiteral(""));
    click("cmdNewSave");
    EXPECT_EQ(prompts.texts().back(), "The Name cannot be blank.\r\n\r\nPlease enter a Name.");
    EXPECT_TRUE(editing());
}

TEST_F(MainEditing, SaveAllKeepsAPendingChangeThatCouldNotBeSaved) {
    startWith({{"0x00A10001", "0x0000", "Smith", {{"Price", "100.00"}}}});
    type("txtPrice", QStringLiteral("250"));
    type("txtName", QStringLiteral(""));
    find<QAction>("mnuSaveAll")->trigger();
    EXPECT_EQ(prompts.texts().front(), "The Name cannot be blank.\r\n\r\nPlease enter a Name.");
    EXPECT_TRUE(editing());
    EXPECT_EQ(text("txtPrice"), QStringLiteral("250")); // still there to be corrected
    EXPECT_TRUE(recordLines(loanFile())[0].starts_with("0x00A10001,0x0000,\"smith\",\"Smith\",\"100.00\""));
}

TEST_F(MainEditing, CancelShowsTheStoredValuesAgain) {
    startWith({{"0x00A10001", "0x0000", "Smith", {{"Price", "100.00"}}}});
    type("txtPrice", QStringLiteral("999"));
    ASSERT_TRUE(editing());
    click("cmdNewCancel");
    EXPECT_FALSE(editing());
    EXPECT_EQ(text("txtPrice"), QStringLiteral("100.00"));
    EXPECT_EQ(recordLines(loanFile())[0].substr(0, 18), "0x00A10001,0x0000,");
}

TEST_F(MainEditing, DuplicateKeepsTheSelectionsAndAddsCopyToTheName) {
    startWith(
        {{"0x00A10001",
          "0x0000",
          "Smith",
          {{"DownType", "(%)"}, {"USCAN", "CAN"}, {"PmtType", "(weekly)"}, {"LengthType", "(months)"}}}});
    click("cmdDupe");
    EXPECT_EQ(prompts.messages.back().title, "Record Copied");
    EXPECT_EQ(prompts.messages.back().text,
              "A copy of the record has been made.  Please make any desired changes and click Save.");
    EXPECT_EQ(prompts.messages.back().icon, Icon::Information);
    EXPECT_EQ(text("txtName"), QStringLiteral("Smith - Copy"));
    click("cmdNewSave");
    const std::vector<std::string> lines = saveAll();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[1].starts_with("0x00000000,0x0008,\"smith - copy\",\"Smith - Copy\",\"\",\"\",\"(%)\""))
        << lines[1];
    EXPECT_NE(lines[1].find("\"(months)\""), std::string::npos);
    EXPECT_NE(lines[1].find("\"(weekly)\""), std::string::npos);
    EXPECT_NE(lines[1].find("\"CAN\""), std::string::npos);
}

// A long name is shortened so that " - Copy" fits the 50-character field and the copy saves.
TEST_F(MainEditing, DuplicatingALongNameShortensItToFitTheSuffix) {
    const std::string name(48, 'L');
    startWith({{"0x00A10001", "0x0000", name}});
    click("cmdDupe");
    EXPECT_EQ(text("txtName"), QString::fromStdString(std::string(43, 'L') + " - Copy"));
    prompts.messages.clear();
    click("cmdNewSave");
    EXPECT_TRUE(prompts.messages.empty()) << prompts.texts().front();
    EXPECT_FALSE(editing());
    EXPECT_EQ(saveAll().size(), 2u);
}

TEST_F(MainEditing, DeleteOneOrSeveral) {
    startWith({{"0x00A10001", "0x0000", "Adams"},
               {"0x00000000", "0x0008", "Baker"},
               {"0x00A10003", "0x0004", "Clark"},
               {"0x00A10004", "0x0000", "Davis"}});
    for (int row = 0; row < 3; ++row)
        list()->selectionModel()->select(list()->model()->index(row, 0), QItemSelectionModel::Select);
    prompts.answer(Answer::No);
    click("cmdDelete");
    EXPECT_EQ(prompts.messages.back().text,
              "3 records have been selected. Do you want to delete ALL selected records?");
    EXPECT_EQ(prompts.messages.back().title, "Confirm Delete");
    EXPECT_TRUE(prompts.messages.back().defaultNo) << "Enter must not delete";
    EXPECT_EQ(listed().size(), 4);
    prompts.answer(Answer::Yes);
    click("cmdDelete");
    EXPECT_EQ(listed(), QStringList({QStringLiteral("Davis")}));
    EXPECT_EQ(find<QLabel>("panelRecords")->text(), QStringLiteral("Records Listed: 1"));
    EXPECT_EQ(text("txtName"), QStringLiteral("Davis"));
    prompts.answer(Answer::Yes);
    click("cmdDelete");
    EXPECT_EQ(prompts.messages.back().text, "Do you really want to delete this record?\r\n\r\nDavis");
    EXPECT_TRUE(prompts.messages.back().defaultNo);
    // No record shown: nothing to copy or delete.
    EXPECT_FALSE(find<QPushButton>("cmdDupe")->isEnabled());
    EXPECT_FALSE(find<QPushButton>("cmdDelete")->isEnabled());
    EXPECT_FALSE(find<QAction>("mnuDupe")->isEnabled());
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_EQ(text("txtName"), QStringLiteral(""));
    const std::vector<std::string> lines = saveAll();
    ASSERT_EQ(lines.size(), 3u); // the never-synchronised record left the table
    for (const std::string& line : lines)
        EXPECT_EQ(line.substr(11, 7), "0x0002,") << line;
}

TEST_F(MainEditing, TheSynchronisationWatchClosesWithoutAskingAndKeepsTheEditOut) {
    startWith({{"0x00A10001", "0x0000", "Smith"}});
    type("txtName", QStringLiteral("Smithers"));
    ASSERT_TRUE(editing());
    w().syncWatch().check();
    EXPECT_TRUE(w().isVisible()); // no progress window yet
    watch.open << QStringLiteral("Hotsync Progress");
    w().syncWatch().check();
    EXPECT_FALSE(w().isVisible());
    EXPECT_TRUE(w().isHotsyncDetected());
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].title, "Hotsync Detected");
    EXPECT_EQ(
        prompts.messages[0].text,
        "Tallyrate Rova on the PC must be closed during the hotsync operation.\r\n\r\nA hotsync operation "
        "has "
        "been detected and your data has been saved.\r\n\r\nYou may restart the software when the hotsync "
        "operation is complete.");
    const std::vector<std::string> lines = recordLines(loanFile());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("0x00A10001,0x0000,\"smith\",\"Smith\""));
    EXPECT_TRUE(std::filesystem::exists(prefsFile()));
}

TEST_F(MainEditing, ClosingWhileEditingAsksFirst) {
    startWith({{"0x00A10001", "0x0000", "Smith"}});
    type("txtName", QStringLiteral("Smithers"));
    prompts.answer(Answer::Yes); // go back and save
    EXPECT_FALSE(w().close());
    EXPECT_EQ(
        prompts.messages.back().text,
        "You have made changes that have not been saved.\r\n\r\nDo you want to go back and save changes?");
    EXPECT_TRUE(editing());
    prompts.answer(Answer::No);
    EXPECT_TRUE(w().close());
    EXPECT_TRUE(recordLines(loanFile())[0].starts_with("0x00A10001,0x0000,\"smith\",\"Smith\""));
}

TEST_F(MainEditing, AFailedSaveIsNeverSilent) {
    startWith({{"0x00A10001", "0x0000", "Smith"}});
    // The loan file's place is taken by a folder: it can be neither read nor replaced.
    std::filesystem::remove(loanFile());
    std::filesystem::create_directories(loanFile());
    prompts.answer(Answer::Yes); // "Data File Changed": overwrite
    find<QAction>("mnuSaveAll")->trigger();
    ASSERT_GE(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[0].title, "Data File Changed");
    const Message& failed = prompts.messages[1];
    EXPECT_EQ(failed.title, "Save Failed");
    EXPECT_NE(failed.text.find(loanFile().string()), std::string::npos) << failed.text;
    // At shut-down the user may go back, or quit without saving.
    prompts.messages.clear();
    prompts.answer(Answer::Yes); // overwrite
    prompts.answer(Answer::No);  // do not quit without saving: go back
    EXPECT_FALSE(w().close());
    EXPECT_EQ(prompts.messages.back().title, "Save Failed");
    EXPECT_NE(prompts.messages.back().text.find("Do you want to quit without saving?"), std::string::npos);
    prompts.answer(Answer::Yes); // overwrite
    prompts.answer(Answer::Yes); // quit without saving
    EXPECT_TRUE(w().close());
    EXPECT_TRUE(std::filesystem::is_directory(loanFile()));
}

TEST_F(MainEditing, ASynchronisationCloseThatCouldNotSaveSaysSo) {
    startWith({{"0x00A10001", "0x0000", "Smith"}});
    std::filesystem::remove(loanFile());
    std::filesystem::create_directories(loanFile());
    prompts.answer(Answer::Yes); // "Data File Changed": overwrite
    prompts.answer(Answer::Yes); // "Save Failed": quit without saving
    watch.open << QStringLiteral("Hotsync Progress");
    w().syncWatch().check();
    EXPECT_FALSE(w().isVisible());
    ASSERT_EQ(prompts.messages.size(), 3u);
    EXPECT_EQ(prompts.messages[2].title, "Hotsync Detected");
    EXPECT_NE(prompts.messages[2].text.find("Your data could NOT be saved."), std::string::npos);
}

TEST_F(MainEditing, AFileChangedByAnotherProgramIsNotOverwrittenSilently) {
    startWith({{"0x00A10001", "0x0000", "Smith"}});
    const std::string theirs = loanFileOf({{"0x00A10009", "0x0000", "From the handheld"}});
    writeFile(loanFile(), theirs);
    ASSERT_FALSE(std::filesystem::exists(prefsFile()));
    prompts.answer(Answer::Cancel); // go back: nothing is written
    find<QAction>("mnuSaveAll")->trigger();
    EXPECT_EQ(prompts.messages.back().title, "Data File Changed");
    EXPECT_EQ(readFile(loanFile()), theirs);
    prompts.answer(Answer::No); // keep theirs; the preferences are still written
    find<QAction>("mnuSaveAll")->trigger();
    EXPECT_EQ(readFile(loanFile()), theirs);
    EXPECT_TRUE(std::filesystem::exists(prefsFile()));
    prompts.answer(Answer::Yes); // overwrite
    find<QAction>("mnuSaveAll")->trigger();
    EXPECT_TRUE(recordLines(loanFile())[0].starts_with("0x00A10001,"));
    // Once written, the file is the program's own again: no question at the next save.
    const std::size_t asked = prompts.messages.size();
    find<QAction>("mnuSaveAll")->trigger();
    EXPECT_EQ(prompts.messages.size(), asked);
}

} // namespace
} // namespace rova::test
