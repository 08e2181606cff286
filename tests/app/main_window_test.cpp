// The main window's form, its start-up and its shut-down, driven offscreen through object names.
#include "main_fixture.h"
#include "platform/settings_stores.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdexcept>
#include <utility>

namespace rova::test {
namespace {

using app::Main;

// Adds nothing to the fixture, so each test starts from its own empty temporary folders, the fixed
// clock and a fresh set of scripted prompts.
class MainStart : public MainFixture {};

// No loan file is written before this start; the fixture only creates the empty data folder, and
// the window answers that with the configuration message and an empty record in Add mode.
TEST_F(MainStart, FirstRunWithNoDataOpensAnEmptyNewRecord) {
    ASSERT_EQ(start(), Main::StartResult::Running);
    EXPECT_EQ(w().windowTitle(), QStringLiteral("Tallyrate Rova - PC Companion"));
    ASSERT_FALSE(prompts.messages.empty());
    EXPECT_EQ(prompts.messages[0].title, "Tallyrate Rova - Configuration");
    EXPECT_EQ(w().mode(), app::EditMode::Add);
    EXPECT_TRUE(editing());
    EXPECT_TRUE(find<QPushButton>("cmdNewCancel")->isVisible());
    EXPECT_FALSE(find<QPushButton>("cmdNew")->isEnabled());
    EXPECT_FALSE(list()->isEnabled());
    EXPECT_EQ(find<QLabel>("panelRecords")->text(), QStringLiteral("Records Listed: 0"));
    EXPECT_EQ(find<QLabel>("panelMode")->text(), QStringLiteral("EDIT MODE"));
    // The fixture's clock returns 14:05 on 12 December 2026; day and month are both 12, so this
    // check does not pin down their order.
    EXPECT_EQ(find<QLabel>("panelTime")->text(), QStringLiteral("14:05"));
    EXPECT_EQ(find<QLabel>("panelDate")->text(), QStringLiteral("12/12/2026"));
    // An unsaved record carries this identity; the listing test below gives its Jones record the
    // same pair straight from the file.
    EXPECT_EQ(w().editSession().identity().recId, "0x00000000");
    EXPECT_EQ(w().editSession().identity().status, "0x0008");
    EXPECT_EQ(find<QComboBox>("cboAPR")->currentText(), QStringLiteral("US"));
    EXPECT_EQ(find<QComboBox>("cboLength")->currentText(), QStringLiteral("years"));
    EXPECT_EQ(find<QComboBox>("cboPmt")->currentText(), QStringLiteral("monthly"));
    // The synchronisation watch runs on a named timer, found by its object name and expected to
    // tick every 1000 ms from the moment the start returns.
    auto* timer = w().findChild<QTimer*>(QStringLiteral("syncWatchTimer"));
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 1000);
    // Closing without a record leaves no stub behind and asks nothing more.
    prompts.answer(Answer::No); // "Changes Not Saved": quit
    // The "No" answer was queued before the close, so the "Changes Not Saved" question is answered
    // without a user and close() reports that the window did close.
    EXPECT_TRUE(w().close());
    EXPECT_EQ(prompts.messages.back().title, "Changes Not Saved");
    EXPECT_TRUE(std::filesystem::exists(loanFile())); // a header-only file is over 50 bytes
}

// Three records go in, but Adams carries the status that the repeated-keys test shows on a record
// marked deleted, so only two are expected in the list and the counter.
TEST_F(MainStart, ListsRecordsInKeyOrderAndShowsTheFirst) {
    writeLoans({{"0x00A10001",
                 "0x0000",
                 "Smith",
                 {{"Price", "250000.00"},
                  {"Down", "20"},
                  {"DownType", "(%)"},
                  {"Tax", "%1.25"},
                  {"Ins", "600.00"},
                  {"Date", "07/01/2025"}}},
                {"0x00000000", "0x0008", "Jones"},
                {"0x00A10002", "0x0002", "Adams"}});
    ASSERT_EQ(start(), Main::StartResult::Running);
    // Jones comes first although its file line is second, because the list follows the keys made
    // from the names ("jones" before "smith"), not the file order.
    EXPECT_EQ(listed(), QStringList({QStringLiteral("Jones"), QStringLiteral("Smith")}));
    EXPECT_EQ(find<QLabel>("panelRecords")->text(), QStringLiteral("Records Listed: 2"));
    EXPECT_EQ(text("txtName"), QStringLiteral("Jones"));
    EXPECT_FALSE(editing());
    select(1);
    EXPECT_EQ(text("txtName"), QStringLiteral("Smith"));
    EXPECT_EQ(text("txtPrice"), QStringLiteral("250000.00"));
    // With 20 % down on 250000.00, the loan amount is 250000.00 × 0.80 = 200000.00, as the next
    // check expects.
    EXPECT_EQ(find<QComboBox>("cboDown")->currentText(), QStringLiteral("%"));
    EXPECT_EQ(text("txtPrin"), QStringLiteral("200000.00")); // recomputed from price and down, not read
    // The tax field holds "%1.25": its leading unit sign is split off into the type, while
    // "600.00" for insurance has no sign and so leaves its type empty.
    EXPECT_EQ(additional().taxType, QStringLiteral("%"));
    EXPECT_EQ(additional().tax, QStringLiteral("1.25"));
    EXPECT_EQ(additional().insuranceType, QStringLiteral(""));
    EXPECT_EQ(additional().insurance, QStringLiteral("600.00"));
    EXPECT_EQ(w().findChild<app::StartDateEdit*>(QStringLiteral("dtDate0"))->text(),
              QStringLiteral("07/01/2025"));
    EXPECT_FALSE(editing()); // showing a record is not a change
}

// "Smith", "smith" and "SMITH*" all give the key "smith", as the saved line below shows, so only
// one of them may be listed; Lee has a key of its own.
TEST_F(MainStart, RepeatedKeysAreRemovedBeforeListing) {
    writeLoans({{"0x00A10001", "0x0000", "Smith"},
                {"0x00000000", "0x0008", "smith"},
                {"0x00A10003", "0x0004", "SMITH*"},
                {"0x00A10004", "0x0000", "Lee"}});
    ASSERT_EQ(start(), Main::StartResult::Running);
    EXPECT_EQ(listed(), QStringList({QStringLiteral("Lee"), QStringLiteral("Smith")}));
    // The window was only showing a record, not editing one, so this close asks nothing and writes
    // the loan file that is read back next.
    w().close();
    const std::vector<std::string> lines = recordLines(loanFile());
    ASSERT_EQ(lines.size(),
              3u); // the never-synchronised repeat is gone, the synchronised one is marked deleted
    // Read back, the lines follow key order: Lee, the kept Smith, then the synchronised repeat,
    // whose status has changed from 0x0004 to 0x0002. The never-synchronised "smith" (all-zero
    // record ID) is absent.
    EXPECT_TRUE(lines[2].starts_with("0x00A10003,0x0002,\"smith\",\"SMITH*\"")) << lines[2];
}

// Only the preferences file is put in place, so the start finds no loan file yet still runs and
// opens an empty record in Add mode.
TEST_F(MainStart, AMissingLoanFileIsAnEmptyTableWrittenAtTheNextSave) {
    writeFile(prefsFile(), store::prefsFileBytes(*std::make_unique<store::CdbTable>(store::makePrefsTable()),
                                                 std::nullopt));
    std::filesystem::remove(loanFile());
    ASSERT_EQ(start(), Main::StartResult::Running);
    EXPECT_EQ(w().mode(), app::EditMode::Add);
    type("txtName", QStringLiteral("Lake House"));
    click("cmdNewSave");
    w().close();
    // One record line after Save and close shows that the missing file was created by the save
    // path, not by the start.
    ASSERT_EQ(recordLines(loanFile()).size(), 1u);
}

TEST_F(MainStart, AnUnreadableLoanFileIsReportedAndNothingIsWritten) {
    // A folder at the loan file's path exists but cannot be opened as a file, which makes the load
    // fail.
    std::filesystem::create_directories(loanFile()); // exists, but cannot be read as a file
    EXPECT_EQ(start(), Main::StartResult::Ended);
    ASSERT_FALSE(prompts.messages.empty());
    const Message& m = prompts.messages.back();
    EXPECT_EQ(m.title, "Error");
    EXPECT_NE(m.text.find("An error occurred while loading data source 1."), std::string::npos);
    EXPECT_NE(m.text.find("Filename = "), std::string::npos);
    // The failed start must not create the preferences file either: an ended start writes nothing.
    EXPECT_FALSE(std::filesystem::exists(prefsFile()));
}

// The second window shares the first one's folders, watch and lock path; the shared lock is what
// makes it refuse to run.
TEST_F(MainStart, ASecondInstanceIsRefused) {
    ASSERT_EQ(start(), Main::StartResult::Running);
    // The second window gets its own prompts, so exactly one message can be expected from it,
    // apart from the first window's.
    ScriptedPrompts otherPrompts;
    Main second(env, otherPrompts, watch, dir / "lock");
    EXPECT_EQ(second.start(), Main::StartResult::AlreadyRunning);
    ASSERT_EQ(otherPrompts.messages.size(), 1u);
    EXPECT_EQ(otherPrompts.messages[0].title, "Already Running");
    EXPECT_EQ(otherPrompts.messages[0].text, "Tallyrate is already running");
    EXPECT_EQ(otherPrompts.messages[0].icon, Icon::Exclamation);
    EXPECT_TRUE(w().isVisible()); // the first copy is untouched
}

// The start-up password: typed into the prompt as the user would.
class MainPassword : public MainFixture {
protected:
    // Puts a password in the preferences file and one record in the loan file, so the start
    // reaches the password prompt rather than the first-run set-up.
    void withPassword(const std::string& password) {
        store::CdbTable prefs = store::makePrefsTable();
        (void)store::putPref(prefs, "password", "", password);
        writeFile(prefsFile(), store::prefsFileBytes(prefs, std::nullopt));
        writeLoans({{"0x00A10001", "0x0000", "Smith"}});
    }
    // Types each entry into the next password prompt that shows.
    void enter(QStringList entries) {
        // The timer must exist before start() is called: start() waits in the modal prompt, and
        // this timer fires from that wait every 10 ms until a modal dialog is active.
        auto* timer = new QTimer(qApp);
        timer->setInterval(10);
        // Remembers the last dialog answered, so a dialog that is still open on the next tick is
        // not filled in a second time; QPointer empties itself once that dialog is destroyed.
        auto handled = std::make_shared<QPointer<QWidget>>();
        QObject::connect(timer, &QTimer::timeout, timer, [timer, entries, handled]() mutable {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog || dialog == handled->data())
                return;
            *handled = dialog;
            // Each new dialog consumes the next entry, so the list must hold one entry per prompt
            // the start is expected to show.
            dialog->findChild<QLineEdit*>(QStringLiteral("txtPassword"))->setText(entries.takeFirst());
            dialog->findChild<QPushButton*>(QStringLiteral("cmdSave"))->click();
            // After the last entry the timer removes itself; if fewer prompts appear than entries,
            // it keeps polling until the application object deletes it.
            if (entries.isEmpty())
                timer->deleteLater();
        });
        timer->start();
    }
};

TEST_F(MainPassword, TheRightPasswordOpensTheWindow) {
    withPassword("secret");
    enter({QStringLiteral("secret")});
    EXPECT_EQ(start(), Main::StartResult::Running);
    EXPECT_EQ(w().password(), "secret");
}

TEST_F(MainPassword, OneWrongEntryGetsOneRetry) {
    withPassword("secret");
    enter({QStringLiteral("Secret"), QStringLiteral("secret")});
    EXPECT_EQ(start(), Main::StartResult::Running);
    // The retry is the last message shown because the second, correct entry opens the window
    // without any further message.
    EXPECT_EQ(prompts.texts().back(), "Password incorrect. Try again.");
}

TEST_F(MainPassword, TwoWrongEntriesEndTheProgramWithoutWriting) {
    withPassword("secret");
    const std::string loansBefore = readFile(loanFile());
    const std::string prefsBefore = readFile(prefsFile());
    enter({QStringLiteral("wrong"), QStringLiteral("again")});
    EXPECT_EQ(start(), Main::StartResult::Ended);
    EXPECT_EQ(prompts.texts().back(), "Password incorrect.");
    EXPECT_EQ(prompts.messages.back().title, "Password Incorrect");
    window.reset(); // the process ends: no shut-down sequence runs
    // Both files are compared after the window is destroyed, so neither the failed start nor the
    // destructor may have written them.
    EXPECT_EQ(readFile(loanFile()), loansBefore);
    EXPECT_EQ(readFile(prefsFile()), prefsBefore);
}

// A load that fails before the password is known (here the set-up fails at its first message) reports
// the failure and ends: the password cannot be checked, so the window never opens.
TEST_F(MainPassword, ALoadThatFailsBeforeThePasswordIsReadEndsTheProgram) {
    withPassword("secret");
    bool thrown = false;
    prompts.whileShown = [&thrown](const Message&) {
        // std::exchange returns false only on the first message and sets the flag, so only that
        // message throws; the failure report shown after it passes through and is checked below.
        if (!std::exchange(thrown, true))
            throw std::runtime_error("out of memory");
    };
    EXPECT_EQ(start(), Main::StartResult::Ended);
    ASSERT_TRUE(thrown);
    EXPECT_FALSE(w().isVisible());
    EXPECT_THAT(prompts.texts(), ::testing::Contains(::testing::HasSubstr("out of memory")));
}

// The form: every control's caption and tool tip, and the menus.
class MainForm : public MainFixture {};

TEST_F(MainForm, ControlsCarryTheirCaptionsAndTips) {
    ASSERT_EQ(start(), Main::StartResult::Running);
    const std::vector<std::tuple<const char*, const char*, const char*>> buttons = {
        {"cmdNew", "&New", "Add New Record"},
        {"cmdNewSave", "&Save", "Save Changes"},
        {"cmdNewCancel", "Canc&el", "Cancel Changes"},
        {"cmdDupe", "&Copy", "Duplicate Record"},
        {"cmdDelete", "&Delete", "Delete Record"},
        {"cmdAmort", "&Amortize...", "Display Amortization Table"},
        {"cmdAdditional", "Additional &Inputs...", ""},
        {"cmdPriceCalc", "=", "Calculate Sales Price"},
        {"cmdDownCalc", "=", "Calculate Amount Down"},
        {"cmdAPRCalc", "=", "Calculate Interest Rate"},
        {"cmdLengthCalc", "=", "Calculate loan length"},
        {"cmdPmtCalc", "=", "Calculate Payment Amount"},
        {"cmdBalloonCalc", "=", "Calculate Balloon Payment amount"},
    };
    // Captions are compared with their "&" marks, so a changed access key fails here as well as a
    // changed word.
    for (const auto& [name, caption, tip] : buttons) {
        auto* b = find<QPushButton>(name);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->text(), QString::fromLatin1(caption)) << name;
        EXPECT_EQ(b->toolTip(), QString::fromLatin1(tip)) << name;
    }
    // Each entry pairs a label with its field; the tip is checked on the field, while the caption
    // below is checked on the label.
    const std::vector<std::tuple<const char*, const char*, const char*>> fields = {
        {"lblName", "txtName", "Enter a name for the loan"},
        {"Label1", "txtPrice", "Enter sales price"},
        {"Label2", "txtDown", "Enter amount down, if any"},
        {"Label4", "txtPrin", "Loan amount is calculated from sales price and amount down"},
        {"Label5", "txtAPR", "Enter interest rate"},
        {"Label6", "txtLength", "Enter loan length"},
        {"Label7", "txtPmt", "Enter payment amount"},
        {"Label11", "txtBalloon", "Enter balloon payment amount (optional)"},
        {"Label9", "dtDate0", "Select loan start date"},
        {"Label12", "txtNote", "Enter notes for this loan"},
    };
    const std::map<std::string, std::string> captions = {
        {"lblName", "Name:"},          {"Label1", "Sales Price:"},  {"Label2", "Amount Down:"},
        {"Label4", "Loan Amount:"},    {"Label5", "Rate (APR) %:"}, {"Label6", "Length:"},
        {"Label7", "Payment (PITI):"}, {"Label11", "Balloon Pmt:"}, {"Label9", "Start Date:"},
        {"Label12", "Note:"}};
    for (const auto& [label, field, tip] : fields) {
        EXPECT_EQ(find<QLabel>(label)->text().toStdString(), captions.at(label));
        EXPECT_EQ(find(field)->toolTip(), QString::fromLatin1(tip)) << field;
    }
    EXPECT_EQ(find<QLabel>("lblList")->text(), QStringLiteral("Saved Loan Scenarios:"));
    EXPECT_EQ(find<QCheckBox>("chkIntOnly")->text(), QStringLiteral("Interest Only Loan"));
    // Each list is expected in sorted order, for example "2/month" before "bi-weekly" before
    // "monthly", not in the order of the units' size.
    const std::vector<std::pair<const char*, QStringList>> lists = {
        {"cboDown", {QStringLiteral("$"), QStringLiteral("%")}},
        {"cboAPR", {QStringLiteral("CAN"), QStringLiteral("US")}},
        {"cboLength", {QStringLiteral("months"), QStringLiteral("weeks"), QStringLiteral("years")}},
        {"cboPmt",
         {QStringLiteral("2/month"), QStringLiteral("2/year"), QStringLiteral("bi-weekly"),
          QStringLiteral("monthly"), QStringLiteral("quarterly"), QStringLiteral("weekly"),
          QStringLiteral("yearly")}}};
    for (const auto& [name, items] : lists) {
        auto* combo = find<QComboBox>(name);
        QStringList shown;
        for (int i = 0; i < combo->count(); ++i)
            shown << combo->itemText(i);
        EXPECT_EQ(shown, items) << name;
    }
    // Extended selection lets the user pick several records, which Compare Selected needs: the
    // menu check below expects it disabled with fewer than two selected.
    EXPECT_EQ(list()->selectionMode(), QAbstractItemView::ExtendedSelection);
    // What the window keeps without showing it lives in plain values, not in hidden widgets.
    for (const char* gone :
         {"lstKeys", "txtID", "txtStatus", "txtKey", "txtClosing", "txtClosingType", "txtTax", "txtTaxType",
          "txtIns", "txtInsType", "txtPMI", "txtPMIType", "txtPoints"})
        EXPECT_EQ(w().findChild<QWidget*>(QString::fromLatin1(gone)), nullptr) << gone;
    // At 1440 twips and 96 pixels to an inch, 15 twips make a pixel: 9000 / 15 = 600 and 6000 / 15
    // = 400.
    EXPECT_GE(w().minimumWidth(), 600);  // 9000 twips
    EXPECT_GE(w().minimumHeight(), 400); // 6000 twips
}

TEST_F(MainForm, MenusCarryTheirCaptionsShortcutsAndState) {
    // The install type is emptied before the start; for any item it hides, the loop below still
    // checks the name, caption and shortcut but skips the enabled state.
    env.installType.clear();
    ASSERT_EQ(start(), Main::StartResult::Running);
    struct Item {
        const char* name;
        const char* caption;
        const char* shortcut;
        bool enabled;
    };
    const std::vector<std::pair<const char*, std::vector<Item>>> menus = {
        {"&File",
         {{"mnuSaveAll", "&Save All", "Ctrl+S", true},
          {"mnuSep5", "", "", true},
          {"mnuImport", "&Import Data...", "Ctrl+I", true},
          {"mnuExport", "&Export Data...", "Ctrl+E", true},
          {"mnuSep10", "", "", true},
          {"mnuBackup", "&Backup Records...", "Ctrl+B", true},
          {"mnuRestore", "&Restore Records...", "", true},
          {"mnuHH", "", "", true},
          {"mnuTransfer", "&Transfer PC Data to Handheld", "", true},
          {"mnuRetrieve", "&Retrieve Data from Handheld", "", true},
          {"mnuReinstallHH", "Reinstall &Handheld Software", "", true},
          {"mnuSep4", "", "", true},
          {"mnuPrint", "&Print...", "", true},
          {"mnuSep3", "", "", true},
          {"mnuExit", "E&xit", "", true}}},
        {"Edi&t",
         {{"mnuSelectAll", "Select All Records", "Ctrl+A", true},
          {"mnuSep2", "", "", true},
          {"mnuAddNew", "Add &New Record", "Ctrl+N", true},
          {"mnuCopy", "Copy &Record to Clipboard", "Ctrl+R", true},
          {"mnuDupe", "&Duplicate Record", "Ctrl+D", false},       // no record shown to copy
          {"mnuCompare", "&Compare Selected...", "Ctrl+M", false}, // fewer than two selected
          {"mnuSepEdit2", "", "", true},
          {"mnuPreferences", "Pre&ferences...", "", true},
          {"mnuPassword", "Change &Password...", "", true}}},
        {"&Help",
         {{"mnuManual", "&Help File...", "Ctrl+H", true},
          {"mnuAbout", "&About...", "", true},
          {"mnuH1", "", "", true},
          {"mnuWebsite", "&Website...", "", true},
          {"mnuDnldUpdate", "Download &Update...", "", true}}}};
    const QList<QAction*> tops = w().menuBar()->actions();
    ASSERT_EQ(tops.size(), 3);
    // The window starts on an empty new record, so the Edit menu waits for Save or Cancel.
    click("cmdNewCancel");
    for (std::size_t m = 0; m < menus.size(); ++m) {
        EXPECT_EQ(tops[int(m)]->text(), QString::fromLatin1(menus[m].first));
        const QList<QAction*> items = tops[int(m)]->menu()->actions();
        // The item count must match exactly, so an added, removed or reordered item fails here
        // rather than being passed over.
        ASSERT_EQ(items.size(), qsizetype(menus[m].second.size()));
        for (std::size_t i = 0; i < std::size_t(items.size()); ++i) {
            const Item& item = menus[m].second[i];
            EXPECT_EQ(items[int(i)]->objectName(), QString::fromLatin1(item.name));
            // An empty caption marks a separator; *item.caption == 0 tests the first character of
            // the expected text.
            EXPECT_EQ(items[int(i)]->isSeparator(), *item.caption == 0) << item.name;
            EXPECT_EQ(items[int(i)]->text(), QString::fromLatin1(item.caption)) << item.name;
            // An empty shortcut string gives an empty QKeySequence, so items listed without one
            // must have no shortcut at all.
            EXPECT_EQ(items[int(i)]->shortcut(), QKeySequence(QString::fromLatin1(item.shortcut)))
                << item.name;
            if (items[int(i)]->isVisible()) { // a hidden action counts as disabled
                EXPECT_EQ(items[int(i)]->isEnabled(), item.enabled) << item.name;
            }
        }
    }
}

TEST_F(MainForm, TheInstallTypeDecidesTheHandheldItems) {
    // Win shows none of the handheld items, WM shows all of them, and Palm shows only the
    // reinstall item with its separator.
    struct Case {
        const char* installType;
        bool transfer, reinstall;
    };
    for (const Case c : {Case{"Win", false, false}, Case{"WM", true, true}, Case{"Palm", false, true}}) {
        // The user's and the machine's stores agree on the type, so the start keeps it.
        std::filesystem::remove_all(dir / "config");
        platform::SettingsStores stores(env);
        const QString key = QStringLiteral("Software\\Corvane\\Tallyrate");
        for (const auto root : {platform::RegRoot::CurrentUser, platform::RegRoot::LocalMachine}) {
            stores.ensureRegKey(root, key);
            stores.setRegValue(root, key, QStringLiteral("install_type"), QString::fromLatin1(c.installType));
            stores.setRegValue(root, key, QStringLiteral("install_date"), QStringLiteral("1"));
        }
        // Appending an empty path element gives the data folder with a trailing separator, and the
        // data path points the start at the fixture's folder.
        stores.setRegValue(platform::RegRoot::CurrentUser, key, QStringLiteral("data_path"),
                           QString::fromStdString((dataFolder() / "").string()));
        writeLoans({{"0x00A10001", "0x0000", "Smith"}});
        prompts.messages.clear();
        ASSERT_EQ(start(), Main::StartResult::Running) << c.installType;
        EXPECT_EQ(w().environment().installType, c.installType);
        EXPECT_EQ(find<QAction>("mnuTransfer")->isVisible(), c.transfer) << c.installType;
        EXPECT_EQ(find<QAction>("mnuRetrieve")->isVisible(), c.transfer) << c.installType;
        EXPECT_EQ(find<QAction>("mnuReinstallHH")->isVisible(), c.reinstall) << c.installType;
        // The separator before Print follows the reinstall item, so no bare separator shows when
        // the handheld items are hidden.
        EXPECT_EQ(find<QAction>("mnuSep4")->isVisible(), c.reinstall) << c.installType;
        w().close();
    }
}

} // namespace
} // namespace rova::test
