// The File menu's data commands as the main window runs them: Backup and Restore, Transfer and
// Retrieve against fake handheld tools, the handheld set-up that moves the data folder, and the help
// manual. The commands' own texts and copying rules are tested with the commands; here, the window's
// part: its Save All, the backup folder it keeps, the files it writes or must not write afterwards,
// and whether it closes.
#include "app/help_window.h"
#include "main_fixture.h"
#include "platform/settings_stores.h"
#include "support/ini_file.h"

#include <QAction>
#include <QTextBrowser>
#include <QUrl>
#include <gtest/gtest.h>

namespace rova::test {
namespace {

namespace fs = std::filesystem;
using app::Main;

class MainDataCommands : public MainFixture {
protected:
    // The user's and the machine's stores agree on the install type, so the start keeps it.
    void setInstallType(const char* type) {
        platform::SettingsStores stores(env);
        const QString key = QStringLiteral("Software\\Corvane\\Tallyrate");
        for (const auto root : {platform::RegRoot::CurrentUser, platform::RegRoot::LocalMachine}) {
            stores.ensureRegKey(root, key);
            stores.setRegValue(root, key, QStringLiteral("install_type"), QString::fromLatin1(type));
            stores.setRegValue(root, key, QStringLiteral("install_date"), QStringLiteral("1"));
        }
        stores.setRegValue(platform::RegRoot::CurrentUser, key, QStringLiteral("data_path"),
                           QString::fromStdString((dataFolder() / "").string()));
    }

    void startWith(const std::vector<LoanRec>& records) {
        writeLoans(records);
        ASSERT_EQ(start(), Main::StartResult::Running);
        prompts.messages.clear();
    }

    void trigger(const char* action) { find<QAction>(action)->trigger(); }

    // A fake handheld tool in the program folder: it appends "name|arg|arg..." to calls.txt, then runs
    // extra (shell).
    void writeTool(const std::string& name, const std::string& extra = "") {
        const fs::path tool = env.programFolder / name;
        writeFile(tool, "#!/bin/sh\n{ printf '%s' \"$(basename \"$0\")\"; for a in \"$@\"; do printf '|%s' "
                        "\"$a\"; done; printf '\\n'; } >> '" +
                            (dir / "calls.txt").string() + "'\n" + extra + "\n");
        fs::permissions(tool, fs::perms::owner_all);
    }
    std::vector<std::string> calls() {
        std::vector<std::string> lines;
        if (!fs::exists(dir / "calls.txt"))
            return lines;
        const std::string text = readFile(dir / "calls.txt");
        for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
            end = text.find('\n', start);
            lines.push_back(text.substr(start, end - start));
        }
        return lines;
    }

    std::vector<std::string> titles() const {
        std::vector<std::string> result;
        for (const Message& m : prompts.messages)
            result.push_back(m.title);
        return result;
    }

    // The data folder as the tools' command lines write it, with and without its final separator.
    std::string dp() const { return (dataFolder() / "").string(); }
    std::string dpx() const { return dataFolder().string(); }
};

// ---- Backup and restore -------------------------------------------------------------------------------

TEST_F(MainDataCommands, BackupSavesFirstAndKeepsTwoGenerationsInTheFolderChosenOnce) {
    startWith({{"0x00A10001", "0x0000", "Smith", {{"Price", "100000.00"}}}});
    const fs::path backup = dir / "elsewhere";
    std::vector<std::string> generations;
    for (const char* price : {"200000.00", "300000.00", "400000.00"}) {
        // A pending edit: Backup's Save All stores it before anything is copied.
        type("txtPrice", QString::fromLatin1(price));
        ASSERT_TRUE(editing());
        if (generations.empty()) {
            prompts.answer(Answer::No); // a folder of one's own, chosen the first time only
            prompts.choosePath(backup);
        } else {
            prompts.answer(Answer::Yes); // the folder the window kept from the first backup
        }
        trigger("mnuBackup");
        EXPECT_FALSE(editing());
        EXPECT_EQ(prompts.messages.back().title, "Backup Complete");
        generations.push_back(readFile(loanFile()));
        EXPECT_NE(generations.back().find(std::string("\"") + price + "\""), std::string::npos);
    }
    EXPECT_NE(prompts.messages[2].text.find((backup / "").string()), std::string::npos)
        << "the second backup suggests the folder chosen for the first";
    EXPECT_EQ(readFile(backup / "TallyrateDB.cdb"), generations[2]);
    EXPECT_EQ(readFile(backup / "TallyrateDB.bak"), generations[1]);
    EXPECT_EQ(readFile(backup / "TallyratePrefs.cdb"), readFile(prefsFile()));
    EXPECT_EQ(w().backupFolderText(), (backup / "").string());
    support::IniFile ini(dataFolder() / "tallyrateplus.ini", prompts);
    EXPECT_EQ(ini.readIni("Main", "BackupPath", ""), (backup / "").string());
}

TEST_F(MainDataCommands, RestoreOfTheLoanFileAloneClosesWithoutWritingTheTablesOverIt) {
    startWith({{"0x00A10001", "0x0000", "Smith"}});
    const std::string prefsBefore = readFile(prefsFile());
    const fs::path backup = dir / "backup";
    fs::create_directories(backup);
    writeFile(backup / "TallyrateDB.cdb", loanFileOf({{"0x00A10002", "0x0000", "Jones"}}));
    type("txtName",
         QStringLiteral("Smith edited")); // an edit the restore replaces; no question may bring it back
    prompts.answer(Answer::Yes);          // overwrite
    prompts.answer(Answer::No);           // another location
    prompts.choosePath(backup);

    trigger("mnuRestore");

    EXPECT_EQ(titles(),
              (std::vector<std::string>{"Restore Previous Backup", "Restore Data Files", "Restore Complete"}))
        << "the window says why it closes, and asks no \"Changes Not Saved\"";
    EXPECT_FALSE(w().isVisible());
    EXPECT_EQ(readFile(loanFile()), readFile(backup / "TallyrateDB.cdb"));
    EXPECT_EQ(readFile(prefsFile()), prefsBefore);
    ASSERT_EQ(start(), Main::StartResult::Running);
    EXPECT_EQ(listed(), QStringList({QStringLiteral("Jones")}));
}

TEST_F(MainDataCommands, AFailedRestoreChangesNothingAndTheProgramRunsOn) {
    startWith({{"0x00A10001", "0x0000", "Smith"}});
    const std::string loansBefore = readFile(loanFile());
    const std::string prefsBefore = readFile(prefsFile());
    const fs::path backup = dir / "backup";
    fs::create_directories(backup / "TallyratePrefs.cdb"); // cannot be read: the restore fails half-way
    writeFile(backup / "TallyrateDB.cdb", loanFileOf({{"0x00A10002", "0x0000", "Jones"}}));
    prompts.answer(Answer::Yes);
    prompts.answer(Answer::No);
    prompts.choosePath(backup);

    trigger("mnuRestore");

    ASSERT_EQ(prompts.messages.size(), 3u);
    EXPECT_EQ(prompts.messages[2].text.rfind("An error occurred while restoring data.", 0), 0u)
        << prompts.messages[2].text;
    EXPECT_TRUE(w().isVisible());
    EXPECT_EQ(readFile(loanFile()), loansBefore);
    EXPECT_EQ(readFile(prefsFile()), prefsBefore);
    // The tables are still the program's to write.
    type("txtName", QStringLiteral("Smith edited"));
    click("cmdNewSave");
    w().close();
    EXPECT_FALSE(w().isVisible());
    EXPECT_NE(readFile(loanFile()).find("Smith edited"), std::string::npos);
}

// The synchronisation watch that sees a HotSync while a data command asks its questions waits for the
// command: the restore must not copy files under a synchronisation that has already begun.
class HotSyncDuringCommand : public ScriptedPrompts {
public:
    std::function<void()> onQuestion;
    Answer message(const Message& m) override {
        if (m.title == "Restore Data Files" && onQuestion)
            onQuestion();
        return ScriptedPrompts::message(m);
    }
};

TEST_F(MainDataCommands, AHotSyncSeenDuringARestoreWaitsForIt) {
    writeLoans({{"0x00A10001", "0x0000", "Smith"}});
    HotSyncDuringCommand hooked;
    window = std::make_unique<Main>(env, hooked, watch, dir / "lock");
    ASSERT_EQ(window->start(), Main::StartResult::Running);
    window->show();
    const fs::path backup = dir / "backup";
    fs::create_directories(backup);
    writeFile(backup / "TallyrateDB.cdb", loanFileOf({{"0x00A10002", "0x0000", "Jones"}}));
    bool openDuringQuestion = false;
    hooked.onQuestion = [&] {
        watch.open << QStringLiteral("Hotsync Progress");
        w().syncWatch().check();
        openDuringQuestion = w().isVisible();
    };
    hooked.answer(Answer::Yes);
    hooked.answer(Answer::No);
    hooked.choosePath(backup);

    trigger("mnuRestore");

    EXPECT_TRUE(openDuringQuestion);
    EXPECT_FALSE(w().isHotsyncDetected());
    EXPECT_FALSE(w().isVisible());
    EXPECT_EQ(readFile(loanFile()), readFile(backup / "TallyrateDB.cdb"));
    window.reset(); // before the prompts it was given
}

// ---- Transfer and Retrieve -----------------------------------------------------------------------------

TEST_F(MainDataCommands, TransferSavesRemovesStaleCompanionsRunsTheToolAndRunsOn) {
    setInstallType("WM");
    startWith({{"0x00A10001", "0x0000", "Smith"}});
    writeFile(dataFolder() / "TallyrateDB.cdi", "stale");
    // The tool keeps what it found: the loan file it would send, and whether a companion was left.
    writeTool("CASLcdi2ppc.exe", "cp TallyrateDB.cdb '" + (dir / "sent.cdb").string() + "'; ls *.cdi > '" +
                                     (dir / "cdi.txt").string() + "' 2>/dev/null");
    type("txtName", QStringLiteral("Smith edited"));
    prompts.answer(Answer::Ok);

    trigger("mnuTransfer");

    EXPECT_EQ(calls(),
              (std::vector<std::string>{"CASLcdi2ppc.exe|-DbFile|" + dp() + "*.cdb|-CreatorID|TRZQ"}));
    EXPECT_NE(readFile(dir / "sent.cdb").find("Smith edited"), std::string::npos)
        << "the pending edit was saved before the tool ran";
    EXPECT_EQ(readFile(dir / "cdi.txt"), "");
    EXPECT_TRUE(w().isVisible());
    EXPECT_FALSE(editing());
}

TEST_F(MainDataCommands, CancelRunsNoTool) {
    setInstallType("WM");
    startWith({{"0x00A10001", "0x0000", "Smith"}});
    const std::string loansBefore = readFile(loanFile());
    writeTool("CASLcdi2ppc.exe");
    writeTool("CASLppc2cdb.exe");
    type("txtName", QStringLiteral("Smith edited"));
    for (const char* menu : {"mnuTransfer", "mnuRetrieve"}) {
        prompts.answer(Answer::Cancel);
        trigger(menu);
        EXPECT_TRUE(w().isVisible()) << menu;
    }
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(readFile(loanFile()), loansBefore);
    EXPECT_TRUE(editing()) << "the pending edit is still there";
}

TEST_F(MainDataCommands, RetrieveEndsTheProgramWithoutWritingTheTables) {
    setInstallType("WM");
    startWith({{"0x00A10001", "0x0000", "Smith"}});
    const std::string fetched = loanFileOf({{"0x00B20001", "0x0000", "From the handheld"}});
    writeFile(dir / "handheld.cdb", fetched);
    writeTool("CASLppc2cdb.exe", "cp '" + (dir / "handheld.cdb").string() + "' \"$2/TallyrateDB.cdb\"");
    type("txtName",
         QStringLiteral("Smith edited")); // no "Changes Not Saved" may offer to write this over the new file
    prompts.answer(Answer::Ok);

    trigger("mnuRetrieve");

    EXPECT_EQ(calls(), (std::vector<std::string>{"CASLppc2cdb.exe|-DestinationFolder|" + dpx() +
                                                 "|-CreatorId|TRZQ|-TransferAll"}));
    EXPECT_EQ(titles(),
              (std::vector<std::string>{"Retrieve Data from Handheld", "Retrieve Data from Handheld"}));
    EXPECT_FALSE(w().isVisible());
    EXPECT_EQ(readFile(loanFile()), fetched);
    ASSERT_EQ(start(), Main::StartResult::Running);
    EXPECT_EQ(listed(), QStringList({QStringLiteral("From the handheld")}));
}

// ---- The handheld set-up moving the data folder ----------------------------------------------------------

TEST_F(MainDataCommands, AfterTheDataFolderMovesASaveWritesIntoTheNewOne) {
    setInstallType("Palm");
    startWith({{"0x00A10001", "0x0000", "Smith"}});
    const std::string oldLoans = readFile(loanFile());
    // The Palm tools: the installer names the HotSync user's folder in its log, as the real one does.
    const fs::path hotsync = dir / "Palm" / "Jones" / "Tallyrate";
    fs::create_directories(hotsync);
    writeFile(hotsync / "TallyratePrefs.cdb", "the handheld's own preferences");
    writeTool("CondReg.exe");
    writeTool("CASLCopy.exe", "printf 'UserPath: %s\\r\\n' '" + (hotsync / "").string() + "' > CASLcopy.log");
    for (const char* name : {"CASLcn20.dll", "HSAPI.dll", "Instaide.dll", "Tallyrate_Installer.prc"})
        writeFile(env.programFolder / name, name);

    trigger("mnuReinstallHH");

    ASSERT_EQ(w().environment().dataFolder, hotsync / "");
    EXPECT_EQ(w().backupFolderText(), (hotsync / "Backup" / "").string());
    type("txtName", QStringLiteral("Smith edited"));
    prompts.messages.clear();
    prompts.answer(Answer::No); // the preferences file there is not ours: keep it
    click("cmdNewSave");        // the saved record goes to the files at once

    ASSERT_EQ(prompts.messages.size(), 1u) << "only the file the program never had is asked about";
    EXPECT_EQ(prompts.messages[0].title, "Data File Changed");
    EXPECT_NE(prompts.messages[0].text.find((hotsync / "TallyratePrefs.cdb").string()), std::string::npos);
    EXPECT_NE(readFile(hotsync / "TallyrateDB.cdb").find("Smith edited"), std::string::npos);
    EXPECT_EQ(readFile(hotsync / "TallyratePrefs.cdb"), "the handheld's own preferences");
    EXPECT_EQ(readFile(loanFile()), oldLoans) << "the old folder is left as it was";
    prompts.answer(Answer::No);
    w().close();
    support::IniFile ini(hotsync / "tallyrateplus.ini", prompts);
    EXPECT_NE(ini.readIni("Form", "Width", ""), "") << "the window's position goes to the new INI file";
}

// ---- The help manual -------------------------------------------------------------------------------------

TEST_F(MainDataCommands, TheHelpManualOpensInTheHelpWindowFromTheFolderOfTheShippedFiles) {
    // An installation: the program in bin/, its shipped files in share/tallyrate.
    const fs::path installed = dir / "usr";
    fs::create_directories(installed / "bin");
    fs::create_directories(installed / "share" / "tallyrate");
    for (const char* name : {"TallyrateDB.cdb", "TallyratePrefs.cdb", "Tallyrate Help.html"})
        writeFile(installed / "share" / "tallyrate" / name, name);
    const struct {
        fs::path programFolder, manualFolder;
    } cases[] = {
        {TALLYRATE_PROGRAM_DIR, TALLYRATE_PROGRAM_DIR}, // the build tree: beside the built program
        {installed / "bin", installed / "share" / "tallyrate"},
    };
    for (const auto& c : cases) {
        env.programFolder = c.programFolder;
        startWith({{"0x00A10001", "0x0000", "Smith"}});
        // The manual opens in the program's own help window: no web browser is asked.
        std::vector<QUrl> opened;
        w().setUrlOpener([&opened](const QUrl& url) {
            opened.push_back(url);
            return platform::OpenOutcome::Opened;
        });
        trigger("mnuManual");
        EXPECT_TRUE(opened.empty());
        auto* help = w().findChild<app::HelpWindow*>(QStringLiteral("helpWindow"));
        ASSERT_NE(help, nullptr) << c.programFolder;
        EXPECT_TRUE(help->isVisible());
        const QUrl page = help->findChild<QTextBrowser*>(QStringLiteral("helpBrowser"))->source();
        const fs::path manual = page.toLocalFile().toStdString();
        EXPECT_TRUE(fs::is_regular_file(manual)) << manual;
        EXPECT_EQ(fs::canonical(manual), fs::canonical(c.manualFolder / "Tallyrate Help.html"));
        trigger("mnuManual");
        EXPECT_EQ(w().findChildren<app::HelpWindow*>().size(), 1) << "one help window, raised again";
        EXPECT_TRUE(prompts.messages.empty());
        w().close();
    }
}

} // namespace
} // namespace rova::test
