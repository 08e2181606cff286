/*
 * Tests backUpData and restoreData against a temporary data folder holding the loan and preference
 * files. ScriptedPrompts hands out queued answers and folder choices in order and records every
 * message shown. The fixture builds each DataCommandContext from the environment, the prompts, the
 * INI file, a Save All callback and a FailingWriter. The callback records how many messages had
 * been shown when it ran and returns saveSucceeds. The writer can be set to fail at creating,
 * writing or replacing chosen files. Tests check the questions' wording, which files end up where,
 * the single .bak generation, the folder remembered in the INI file, and the AfterCommand in each
 * result.
 */
#include "common/failing_writer.h"
#include "handheld/backup_restore.h"
#include "handheld_fixture.h"
#include "support/ini_file.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <set>

namespace {

using namespace rova;
using namespace rova::handheld;
using test::readFile;
using test::writeFile;
namespace fs = std::filesystem;

// The .bak copies checked below keep these stems with .bak in place of .cdb.
constexpr const char* kLoans = "TallyrateDB.cdb";
constexpr const char* kPrefs = "TallyratePrefs.cdb";

// The names of the files in a folder.
std::set<std::string> filesIn(const fs::path& folder) {
    // Lists only the folder's direct entries, not those of subfolders; a set makes the comparisons
    // independent of directory order.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

class BackupRestoreTest : public test::HandheldTest {
protected:
    // Every test starts with both data files in the documents data folder and the "Win" install
    // type. The loan text holds a byte above 0x7F so that copies can be checked byte for byte.
    BackupRestoreTest() {
        env.dataFolder = documentsData();
        env.installType = "Win";
        fs::create_directories(env.dataFolder);
        setData("loans 1\r\nCaf\xe9\r\n", "prefs 1\r\n");
    }

    fs::path data() const { return env.dataFolder; }
    // Appending an empty component leaves a final separator, which is how the suggested folder is
    // passed to and reported by the commands.
    fs::path backupDir() const { return data() / "Backup" / ""; }
    std::string backupText() const { return backupDir().string(); }

    void setData(const std::string& loans, const std::string& prefs) {
        writeFile(data() / kLoans, loans);
        writeFile(data() / kPrefs, prefs);
    }

    DataCommandContext context() {
        return DataCommandContext{env,
                                  prompts,
                                  ini,
                                  [this] {
                                      // Storing the message count at call time lets a test tell
                                      // whether Save All ran before the first question (0) or
                                      // after it.
                                      saveCalls.push_back(prompts.messages.size());
                                      return saveSucceeds;
                                  },
                                  {},
                                  writer};
    }
    DataCommandResult backup(const std::string& folder) { return backUpData(context(), folder); }
    DataCommandResult restore(const std::string& folder) { return restoreData(context(), folder); }

    std::string iniBackupPath() const {
        test::ScriptedPrompts quiet;
        return support::IniFile(support::iniFilePath(data()), quiet).readIni("Main", "BackupPath", "<none>");
    }

    // A backup folder holding the given copies.
    fs::path makeBackup(const std::string& name, const std::string& loans, const std::string& prefs) {
        // Backups are made under dir, outside the data folder. An empty prefs argument leaves out
        // the preference file to model a backup holding only the loan file.
        const fs::path folder = dir / name / "";
        fs::create_directories(folder);
        writeFile(folder / kLoans, loans);
        if (!prefs.empty())
            writeFile(folder / kPrefs, prefs);
        return folder;
    }

    void expectErrorReport(const std::string& activity) const {
        ASSERT_FALSE(prompts.messages.empty());
        const Message& report = prompts.messages.back();
        EXPECT_EQ(report.title, "Error");
        // rfind with position 0 tests that the text starts with the given prefix; the same
        // sentence must also reach errorlog.txt in the data folder.
        EXPECT_EQ(report.text.rfind("An error occurred while " + activity + ".\r\n\r\nErrorCode = 75 (", 0),
                  0u)
            << report.text;
        EXPECT_NE(readFile(data() / "errorlog.txt").find("An error occurred while " + activity + "."),
                  std::string::npos);
    }

    // Opened on documentsData(), the folder the constructor also sets as env.dataFolder, so
    // iniBackupPath reads the file the commands write.
    support::IniFile ini{support::iniFilePath(documentsData()), prompts};
    // Writes through the atomic writer, except to the files it is told to fail on.
    test::FailingWriter writer;
    bool saveSucceeds = true;
    std::vector<std::size_t> saveCalls; // how many messages had been shown at each Save All
};

// ---- Backup ------------------------------------------------------------------------------------------

TEST_F(BackupRestoreTest, YesSavesAllThenCopiesBothFilesIntoTheSuggestedFolder) {
    // Yes accepts the suggested folder in the Backup Location question.
    prompts.answer(Answer::Yes);

    const DataCommandResult result = backup(backupText());

    EXPECT_EQ(saveCalls, std::vector<std::size_t>{0}) << "Save All runs once, before the question";
    // Only the question and the completion notice are shown.
    ASSERT_EQ(prompts.messages.size(), 2u);
    const Message& question = prompts.messages[0];
    EXPECT_EQ(question.title, "Backup Location");
    EXPECT_EQ(question.buttons, Buttons::YesNoCancel);
    EXPECT_EQ(question.icon, Icon::None);
    // The question names both the suggested folder and the data folder.
    EXPECT_EQ(question.text, "Do you want to backup to this location:\r\n\r\n" + backupText() +
                                 "\r\n\r\nSelect No to be able to specify a different backup folder.\r\n\r\n"
                                 "We recommend using a backup folder other than the default.\r\n\r\n"
                                 "If you ever have to uninstall, the \r\n" +
                                 data().string() + "\r\n folder will be deleted.");
    const Message& done = prompts.messages[1];
    EXPECT_EQ(done.title, "Backup Complete");
    EXPECT_EQ(done.buttons, Buttons::Ok);
    EXPECT_EQ(done.text,
              "Database backup complete.\r\n\r\nThe backup files (Tallyrate*.cdb) have been saved to:"
              "\r\n\r\n" +
                  backupText());

    EXPECT_EQ(readFile(backupDir() / kLoans), "loans 1\r\nCaf\xe9\r\n");
    EXPECT_EQ(readFile(backupDir() / kPrefs), "prefs 1\r\n");
    // A first backup into an empty folder leaves no .bak file.
    EXPECT_EQ(filesIn(backupDir()), (std::set<std::string>{kLoans, kPrefs})) << "no .bak, no temporary file";
    EXPECT_EQ(iniBackupPath(), backupText()) << "Yes still writes the folder to the INI file";
    EXPECT_EQ(result.backupFolder, backupText());
    EXPECT_EQ(result.then, AfterCommand::KeepRunning);
}

TEST_F(BackupRestoreTest, EachBackupKeepsTheLatestCopyAndOneBakGeneration) {
    // Three backups in a row, each from data files written with that generation's number.
    for (int generation = 1; generation <= 3; ++generation) {
        const std::string n = std::to_string(generation);
        setData("loans " + n + "\r\n", "prefs " + n + "\r\n");
        prompts.answer(Answer::Yes);
        backup(backupText());

        EXPECT_EQ(readFile(backupDir() / kLoans), "loans " + n + "\r\n");
        EXPECT_EQ(readFile(backupDir() / kPrefs), "prefs " + n + "\r\n");
        // The first generation has nothing earlier to keep.
        if (generation == 1)
            continue;
        const std::string previous = std::to_string(generation - 1);
        // From the second generation on, each .bak holds the previous generation. The four-file
        // set shows that older generations are not kept.
        EXPECT_EQ(readFile(backupDir() / "TallyrateDB.bak"), "loans " + previous + "\r\n");
        EXPECT_EQ(readFile(backupDir() / "TallyratePrefs.bak"), "prefs " + previous + "\r\n");
        EXPECT_EQ(filesIn(backupDir()),
                  (std::set<std::string>{kLoans, kPrefs, "TallyrateDB.bak", "TallyratePrefs.bak"}));
    }
}

TEST_F(BackupRestoreTest, NoBacksUpIntoTheChosenFolderAndRemembersIt) {
    const fs::path chosen = dir / "USB stick" / "Loans";
    fs::create_directories(chosen);
    // No opens the folder browser instead of using the suggested folder.
    prompts.answer(Answer::No);
    prompts.choosePath(chosen); // the browser gives the folder without a final separator

    const DataCommandResult result = backup(backupText());

    EXPECT_EQ(prompts.folderPrompts, std::vector<std::string>{"Select destination for the backup files..."});
    // The browser's result gains a final separator before it is returned and stored in the INI
    // file.
    const std::string chosenText = (chosen / "").string();
    EXPECT_EQ(result.backupFolder, chosenText);
    EXPECT_EQ(iniBackupPath(), chosenText);
    EXPECT_EQ(readFile(chosen / kLoans), "loans 1\r\nCaf\xe9\r\n");
    EXPECT_EQ(readFile(chosen / kPrefs), "prefs 1\r\n");
    EXPECT_NE(prompts.messages.back().text.find(chosenText), std::string::npos);
    // The suggested folder is never created when another one is chosen.
    EXPECT_FALSE(fs::exists(backupDir()));
}

TEST_F(BackupRestoreTest, EndingBeforeTheCopiesCopiesAndRemembersNothing) {
    struct Case {
        const char* name;
        bool saveSucceeds;
        std::vector<Answer> answers;
        bool browserOpened;
        std::vector<std::string> messages; // titles after the question
    };
    // Each case ends before any copy: Cancel at the question, a browser closed without a choice,
    // or a failed Save All, which shows no question at all.
    const Case cases[] = {
        {"Cancel", true, {Answer::Cancel}, false, {"Backup Location"}},
        {"No, then no folder", true, {Answer::No}, true, {"Backup Location", "Backup Not Complete"}},
        {"Save All failed", false, {}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh prompts object per case keeps earlier messages and queued answers out of the
        // comparison.
        prompts = test::ScriptedPrompts();
        saveSucceeds = c.saveSucceeds;
        for (Answer a : c.answers)
            prompts.answer(a);
        if (c.browserOpened)
            prompts.choosePath(std::nullopt);

        const DataCommandResult result = backup(backupText());

        std::vector<std::string> titles;
        for (const Message& m : prompts.messages)
            titles.push_back(m.title);
        EXPECT_EQ(titles, c.messages);
        EXPECT_EQ(prompts.folderPrompts.size(), c.browserOpened ? 1u : 0u);
        if (c.browserOpened) {
            EXPECT_EQ(prompts.messages.back().text, "No directory was selected, backup aborted.");
        }
        // In every case nothing is created, BackupPath stays unwritten and the result still
        // carries the suggested folder.
        EXPECT_FALSE(fs::exists(backupDir()));
        EXPECT_EQ(iniBackupPath(), "<none>");
        EXPECT_EQ(result.backupFolder, backupText());
    }
}

// The preference file is deleted before the backup, so only the loan file exists to be copied.
TEST_F(BackupRestoreTest, ADataFileMissingFromTheDataFolderIsSkipped) {
    fs::remove(data() / kPrefs);
    prompts.answer(Answer::Yes);

    backup(backupText());

    // The missing file produces no error, and the backup still ends with Backup Complete.
    EXPECT_EQ(filesIn(backupDir()), std::set<std::string>{kLoans});
    EXPECT_EQ(prompts.messages.back().title, "Backup Complete");
}

TEST_F(BackupRestoreTest, ABackupFolderThatCannotBeWrittenIsReportedAndGetsNoCopy) {
    struct Case {
        const char* name;
        std::function<fs::path()> folder;
    };
    const Case cases[] = {
        {"under a regular file",
         [this] {
             writeFile(dir / "notes.txt", "a file, not a folder");
             return dir / "notes.txt" / "Backup";
         }},
        {"read-only",
         [this] {
             const fs::path folder = dir / "locked";
             fs::create_directories(folder);
             // The earlier copy shows whether a failed backup touched what was already there.
             writeFile(folder / kLoans, "older copy");
             // No file can be created in it, as in a read-only folder (for root as well).
             writer.failAt = test::FailingWriter::FailAt::Create;
             // Matches on the parent folder, so the creation of every file in it fails, whatever
             // its name.
             writer.failOn = [folder](const fs::path& target) { return target.parent_path() == folder; };
             return folder;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts = test::ScriptedPrompts();
        const fs::path folder = c.folder();
        prompts.answer(Answer::Yes);

        // A final separator is added, as the suggested folder always has one.
        backup((folder / "").string());

        expectErrorReport("backing up the databases");
        EXPECT_NE(prompts.messages.back().title, "Backup Complete");
        // The first case's folder never exists, so only the second case checks that its earlier
        // copy and single file survived.
        if (fs::is_directory(folder)) {
            EXPECT_EQ(filesIn(folder), std::set<std::string>{kLoans});
            EXPECT_EQ(readFile(folder / kLoans), "older copy");
        }
    }
}

TEST_F(BackupRestoreTest, ACopyThatFailsLeavesTheEarlierGenerationsAsTheyWere) {
    // Two good backups leave generation 2 as the copies and generation 1 as the .bak files.
    for (const char* generation : {"1", "2"}) {
        setData(std::string("loans ") + generation, std::string("prefs ") + generation);
        prompts.answer(Answer::Yes);
        backup(backupText());
    }
    setData("loans 3", "prefs 3");
    writer.failAt = test::FailingWriter::FailAt::Write;
    // Fails the write of any file whose name starts with TallyratePrefs; the loan file's copy
    // still succeeds.
    writer.failOn = [](const fs::path& target) {
        return target.filename().string().starts_with("TallyratePrefs");
    };
    prompts.answer(Answer::Yes);

    backup(backupText());

    expectErrorReport("backing up the databases");
    // The loan copy stays at generation 2 even though its own write succeeded, and the .bak files
    // do not rotate: a failed backup changes no generation.
    EXPECT_EQ(readFile(backupDir() / kLoans), "loans 2");
    EXPECT_EQ(readFile(backupDir() / kPrefs), "prefs 2");
    EXPECT_EQ(readFile(backupDir() / "TallyrateDB.bak"), "loans 1");
    EXPECT_EQ(readFile(backupDir() / "TallyratePrefs.bak"), "prefs 1");
    EXPECT_EQ(filesIn(backupDir()),
              (std::set<std::string>{kLoans, kPrefs, "TallyrateDB.bak", "TallyratePrefs.bak"}))
        << "the copy that was written is not left behind";
}

// ---- Restore -----------------------------------------------------------------------------------------

TEST_F(BackupRestoreTest, RestoreReplacesBothFilesAndEndsWithTheInstallTypesMessage) {
    const std::string closing = "Database restore complete. The PC software will now be closed.\r\n\r\n";
    // "WM" and "PPC" share this text, and "Win" and "BB" share startAgain.
    const std::string transferNow =
        closing + "You must Transfer PC Data to Handheld in order to update the handheld data "
                  "files.\r\n\r\nPLEASE TRANSFER NOW.";
    struct Case {
        const char* installType;
        std::string closingText; // empty: no message
    };
    const std::string startAgain = closing + "Start it again to work with the restored records.";
    const Case cases[] = {
        {"Win", startAgain},
        {"BB", startAgain},
        {"Palm", closing + "You must perform a hotsync operation in order to update the handheld data "
                           "files.\r\n\r\nPLEASE HOTSYNC NOW."},
        {"WM", transferNow},
        {"PPC", transferNow},
    };
    // One backup serves every case; each case resets the data files and the prompts.
    const fs::path folder = makeBackup("Backup", "backed-up loans", "backed-up prefs");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.installType);
        prompts = test::ScriptedPrompts();
        env.installType = c.installType;
        setData("current loans", "current prefs");
        // The first Yes agrees to overwrite, and the second accepts the suggested location.
        prompts.answer(Answer::Yes);
        prompts.answer(Answer::Yes);

        const DataCommandResult result = restore(folder.string());

        ASSERT_GE(prompts.messages.size(), 2u);
        EXPECT_EQ(prompts.messages[0].title, "Restore Previous Backup");
        EXPECT_EQ(prompts.messages[0].buttons, Buttons::YesNo);
        EXPECT_EQ(prompts.messages[0].icon, Icon::None);
        EXPECT_TRUE(prompts.messages[0].defaultNo) << "Enter must not overwrite the data";
        EXPECT_EQ(prompts.messages[0].text,
                  "Do you wish to OVERWRITE your existing data with data from a previous backup?\r\n\r\n"
                  "All data on the PC and the handheld device will be replaced with data from the selected "
                  "backup. ");
        EXPECT_EQ(prompts.messages[1].title, "Restore Data Files");
        EXPECT_EQ(prompts.messages[1].buttons, Buttons::YesNo);
        // The location question shows the folder exactly as it was passed in.
        EXPECT_EQ(prompts.messages[1].text,
                  "Do you want to restore from this location:\r\n\r\n" + folder.string());
        // Three messages are expected whenever the case has a closing text.
        if (c.closingText.empty()) {
            EXPECT_EQ(prompts.messages.size(), 2u);
        } else {
            ASSERT_EQ(prompts.messages.size(), 3u);
            EXPECT_EQ(prompts.messages[2].title, "Restore Complete");
            EXPECT_EQ(prompts.messages[2].buttons, Buttons::Ok);
            EXPECT_EQ(prompts.messages[2].text, c.closingText);
        }
        EXPECT_EQ(readFile(data() / kLoans), "backed-up loans");
        EXPECT_EQ(readFile(data() / kPrefs), "backed-up prefs");
        EXPECT_TRUE(result.restoreDone);
        // A completed restore tells the caller to close without writing its in-memory tables over
        // the restored files.
        EXPECT_EQ(result.then, AfterCommand::CloseWithoutWritingTables);
        EXPECT_TRUE(prompts.folderPrompts.empty());
        EXPECT_EQ(iniBackupPath(), "<none>") << "a restore never changes the backup folder";
    }
}

TEST_F(BackupRestoreTest, RestoreFromAChosenFolderHoldingOnlyTheLoanFileKeepsThePreferences) {
    // The backup has no preference file, so the data folder's preference file must be left in
    // place.
    const fs::path folder = makeBackup("Elsewhere", "backed-up loans", "");
    prompts.answer(Answer::Yes);
    // No to the location opens the browser, which returns the folder without a final separator.
    prompts.answer(Answer::No);
    prompts.choosePath(dir / "Elsewhere");

    const DataCommandResult result = restore(backupText());

    // The restore browser uses its own caption, different from the backup one.
    EXPECT_EQ(prompts.folderPrompts, std::vector<std::string>{"Select Backup Location"});
    EXPECT_EQ(readFile(data() / kLoans), "backed-up loans");
    EXPECT_EQ(readFile(data() / kPrefs), "prefs 1\r\n");
    EXPECT_TRUE(result.restoreDone);
    EXPECT_EQ(filesIn(data()), (std::set<std::string>{kLoans, kPrefs})) << "no temporary file is left";
}

TEST_F(BackupRestoreTest, RestoreOnPalmWritesCdiCompanionsForTheNextHotSync) {
    // With the "Palm" install type a restore also writes a .cdi file beside each restored .cdb.
    env.installType = "Palm";
    const std::string header = "#CDBID: CASL\r\n#FLDCNT: 1\r\n#RECCNT: 3\r\n#SYNCMODE: REPLACE\r\n"
                               "#FLDNUM:1 TYPE:S SIZE:0\r\n";
    const fs::path folder = makeBackup("Backup",
                                       header + "0x00001234,0x0004,\"Smith\"\r\n"
                                                "0x0000abcd,0x0002,\"Jones\"\r\n"
                                                "0x00000000,0x0008,\"New\"\r\n",
                                       header + "0x00000042,0x0000,\"password\"\r\n");
    prompts.answer(Answer::Yes);
    prompts.answer(Answer::Yes);

    restore(folder.string());

    // Compared with the backup's header, only SYNCMODE changes, from REPLACE to MERGE.
    const std::string cdiHeader = "#CDBID: CASL\r\n#FLDCNT: 1\r\n#RECCNT: 3\r\n#SYNCMODE: MERGE\r\n"
                                  "#FLDNUM:1 TYPE:S SIZE:0\r\n";
    // In each record the first column becomes 0x00000000. In the second column 0x0004 and 0x0008
    // become 0x0000, while 0x0002 and 0x0000 stay as they were; the quoted values are unchanged.
    EXPECT_EQ(readFile(data() / "TallyrateDB.cdi"), cdiHeader + "0x00000000,0x0000,\"Smith\"\r\n"
                                                                "0x00000000,0x0002,\"Jones\"\r\n"
                                                                "0x00000000,0x0000,\"New\"\r\n");
    EXPECT_EQ(readFile(data() / "TallyratePrefs.cdi"), cdiHeader + "0x00000000,0x0000,\"password\"\r\n");
    EXPECT_EQ(readFile(data() / kLoans), readFile(folder / kLoans))
        << "the .cdb files are restored unchanged";
}

TEST_F(BackupRestoreTest, RestoreEndingEarlyChangesNothing) {
    const fs::path empty = dir / "Empty";
    fs::create_directories(empty);
    // The backup folder holds both files, so the cases that end early show that a valid backup is
    // not used after No.
    makeBackup("Backup", "backed-up loans", "backed-up prefs");
    struct Case {
        const char* name;
        std::string suggested;
        std::vector<Answer> answers;
        std::vector<std::optional<fs::path>> choices;
        std::string lastText; // the message that ends the command; empty: the last question
    };
    // The cases refuse the overwrite, close the browser without a choice, pick an empty folder, or
    // suggest an empty folder and accept it.
    const Case cases[] = {
        {"No to overwriting", backupText(), {Answer::No}, {}, ""},
        {"no folder chosen",
         backupText(),
         {Answer::Yes, Answer::No},
         {std::nullopt},
         "No directory was selected, restore aborted."},
        {"chosen folder without backup",
         backupText(),
         {Answer::Yes, Answer::No},
         {empty},
         "No backup files found, restore aborted."},
        {"suggested folder without backup",
         (empty / "").string(),
         {Answer::Yes, Answer::Yes},
         {},
         "No backup files found, restore aborted."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts = test::ScriptedPrompts();
        for (Answer a : c.answers)
            prompts.answer(a);
        for (const auto& p : c.choices)
            prompts.choosePath(p);

        const DataCommandResult result = restore(c.suggested);

        // Every abort notice shares the Restore Aborted title. Refusing the overwrite shows only
        // the question.
        if (!c.lastText.empty()) {
            EXPECT_EQ(prompts.messages.back().title, "Restore Aborted");
            EXPECT_EQ(prompts.messages.back().text, c.lastText);
        } else {
            EXPECT_EQ(prompts.messages.size(), 1u);
        }
        // The data files keep the contents the constructor wrote.
        EXPECT_EQ(readFile(data() / kLoans), "loans 1\r\nCaf\xe9\r\n");
        EXPECT_EQ(readFile(data() / kPrefs), "prefs 1\r\n");
        EXPECT_FALSE(result.restoreDone);
        EXPECT_EQ(result.then, AfterCommand::KeepRunning);
    }
}

// The preferences file fails while its copy is written, or at the rename that puts it in place after
// the loan file was already replaced: either way both data files end as they were.
TEST_F(BackupRestoreTest, ARestoreThatFailsHalfWayChangesNothing) {
    // The "Palm" type makes the restore write .cdi files as well, which the file check shows are
    // not left behind.
    env.installType = "Palm";
    const fs::path folder = makeBackup("Backup", "backed-up loans", "backed-up prefs");
    // Write fails while a copy is written; Replace fails when a copy is put in place.
    for (const auto at : {test::FailingWriter::FailAt::Write, test::FailingWriter::FailAt::Replace}) {
        SCOPED_TRACE(static_cast<int>(at));
        setData("loans 1\r\nCaf\xe9\r\n", "prefs 1\r\n");
        // Deleting the log on each pass means the error report checked below comes from this case.
        fs::remove(data() / "errorlog.txt");
        prompts = test::ScriptedPrompts();
        writer.failAt = at;
        // Fails only the files whose names start with TallyratePrefs, so the loan file gets
        // through first.
        writer.failOn = [](const fs::path& target) {
            return target.filename().string().starts_with("TallyratePrefs");
        };
        prompts.answer(Answer::Yes);
        prompts.answer(Answer::Yes);

        const DataCommandResult result = restore(folder.string());

        expectErrorReport("restoring data");
        EXPECT_EQ(readFile(data() / kLoans), "loans 1\r\nCaf\xe9\r\n")
            << "the loan file was not replaced alone";
        EXPECT_EQ(readFile(data() / kPrefs), "prefs 1\r\n");
        // Besides the data files only the error log remains: no temporary copy and no .cdi file.
        EXPECT_EQ(filesIn(data()), (std::set<std::string>{kLoans, kPrefs, "errorlog.txt"}));
        EXPECT_FALSE(result.restoreDone) << "the program keeps running with its tables";
        EXPECT_EQ(result.then, AfterCommand::KeepRunning);
    }
}

TEST_F(BackupRestoreTest, ACdiCompanionThatCannotBeWrittenStillKeepsTheTablesOffTheRestoredFiles) {
    env.installType = "Palm";
    const fs::path folder = makeBackup("Backup", "backed-up loans", "backed-up prefs");
    writer.failAt = test::FailingWriter::FailAt::Write;
    // Fails every .cdi file while the .cdb files go through.
    writer.failOn = [](const fs::path& target) { return target.extension() == ".cdi"; };
    prompts.answer(Answer::Yes);
    prompts.answer(Answer::Yes);

    const DataCommandResult result = restore(folder.string());

    EXPECT_EQ(readFile(data() / kLoans), "backed-up loans");
    // The two questions, then an error report, then the completion notice: the failed companion
    // file does not stop the restore.
    ASSERT_EQ(prompts.messages.size(), 4u);
    EXPECT_EQ(prompts.messages[2].title, "Error");
    EXPECT_EQ(prompts.messages[3].title, "Restore Complete");
    EXPECT_TRUE(result.restoreDone);
    // The restored files are in place, so the tables must still not be written over them.
    EXPECT_EQ(result.then, AfterCommand::CloseWithoutWritingTables);
}

} // namespace
