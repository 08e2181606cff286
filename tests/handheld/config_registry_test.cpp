/*
 * Tests configureInstallation, which at start-up settles the data folder and install type from the
 * user and machine settings stores. It also copies data files into the data folder, appends to
 * setuplog.txt there and returns the resulting paths. configure calls it with the fixture's
 * environment, prompts and watch switch. restart clears the remembered folder, type and messages,
 * modelling a new process that finds the same stores and folders. Expected logs are built from
 * configBlock and setupBlock joined by the vector operator+ and compared with logLines of the data
 * folder.
 */
#include "handheld/config_registry.h"
#include "handheld_fixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using namespace rova;
using namespace rova::handheld;
using test::readFile;
using test::writeFile;
namespace fs = std::filesystem;

class ConfigRegistryTest : public test::HandheldTest {
protected:
    ConfigValues configure() { return configureInstallation(env, prompts, watchSwitch()); }

    // A second start of the program: a new process with the same stores and folders.
    ConfigValues restart() {
        // With both fields cleared, the next configure has to read them back from the settings
        // stores.
        env.dataFolder.clear();
        env.installType.clear();
        prompts.messages.clear();
        return configure();
    }

    std::vector<std::string> configBlock() const {
        // The closing lines of every configuration that does work; the last line is 33 dashes.
        return {"", "Done with config for Tallyrate", "Version = 5.0.1", "Date = Jul 14, 2010 14:05",
                std::string(33, '-')};
    }
    std::vector<std::string> setupBlock(const std::string& type) const {
        // The install-type set-up section of the log, with the given type filled in.
        return {"",
                "Start setup_install_type for Tallyrate",
                "Version = 5.0.1",
                "Date = Jul 14, 2010 14:05",
                "InstallType = " + type,
                "",
                "Done with setup_install_type for Tallyrate",
                ""};
    }
};

// Takes the left vector by value and appends the right one, so chained + builds the expected log
// in order.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(ConfigRegistryTest, FirstRunInAFreshHomeThenANormalStart) {
    // A home with empty stores and no data folder counts as a first run.
    const ConfigValues values = configure();
    const fs::path data = documentsData();

    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].title, "Tallyrate Rova - Configuration");
    EXPECT_EQ(prompts.messages[0].text, "It appears this is the first time this program has been run.\r\n\r\n"
                                        "Please wait while program settings are configured...");
    EXPECT_EQ(prompts.messages[0].buttons, Buttons::Ok);

    // The machine store holds no install date here, so an empty install_date is read and then
    // written.
    const std::vector<std::string> expected =
        std::vector<std::string>{"Data path was blank, must be first run of Tallyrate",
                                 "Version = 5.0.1",
                                 "Date = Jul 14, 2010 14:05",
                                 "",
                                 "Create Registry Key: HKCU\\Software\\Corvane\\Tallyrate",
                                 "Set Registry: HKCU / data_path = " + text(data),
                                 "Did not find database:" + text(data / "TallyrateDB.cdb"),
                                 "About to copy CDBs...",
                                 "   FROM: " + text(programFolder()),
                                 "     TO: " + text(data),
                                 "InstallType blank - need to update install",
                                 "update_install = True",
                                 "Read Registry: HKLM / install_type = Win",
                                 "Read Registry: HKLM / install_date = "} +
        setupBlock("Win") +
        std::vector<std::string>{"Set Registry: HKCU / install_type = Win",
                                 "Set Registry: HKCU / install_date = "} +
        configBlock();
    EXPECT_EQ(logLines(data), expected);

    // The data folder holds the user's finances: its owner's alone.
    struct stat info {};
    // The newly created data folder is readable and writable by its owner only (mode 0700).
    ASSERT_EQ(::stat(data.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // The shipped data files are copied byte for byte from the program folder.
    for (const char* name : {"TallyrateDB.cdb", "TallyratePrefs.cdb"})
        EXPECT_EQ(readFile(data / name), readFile(env.programFolder / name)) << name;
    EXPECT_TRUE(fs::is_directory(data / "graphics"));

    EXPECT_EQ(user("data_path"), text(data));
    EXPECT_EQ(user("install_type"), "Win");
    EXPECT_EQ(user("install_date"), "");
    EXPECT_EQ(env.dataFolder, data);
    EXPECT_EQ(env.installType, "Win");
    EXPECT_EQ(values.dataFolder, data);
    EXPECT_EQ(values.installType, "Win");
    EXPECT_EQ(values.iniFile, data / "tallyrateplus.ini");
    EXPECT_EQ(values.backupFolder, data / "Backup" / "");
    EXPECT_EQ(values.loanFile, data / "TallyrateDB.cdb");
    EXPECT_EQ(values.prefsFile, data / "TallyratePrefs.cdb");
    EXPECT_TRUE(watchEvents.empty()) << "the PC-only set-up leaves the watch alone";

    // The next start skips the first run and has nothing to update: no message, no log.
    const std::string logBefore = readFile(data / "setuplog.txt");
    const ConfigValues again = restart();
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(readFile(data / "setuplog.txt"), logBefore);
    EXPECT_EQ(again.dataFolder, data);
    EXPECT_EQ(again.installType, "Win");
}

// A documents folder named outside Windows-1252 (a Russian desktop's "Документы") is kept as it is in
// the settings and the INI file: the next start finds its data and is no first run.
TEST_F(ConfigRegistryTest, ADocumentsFolderInCyrillicIsFoundAgainAtTheNextStart) {
    // The folder name is given as UTF-8 so the path keeps its exact characters.
    env.documentsFolder = dir / "home" / fs::path(u8"\u0414\u043e\u043a\u0443\u043c\u0435\u043d\u0442\u044b");
    const fs::path data = env.documentsFolder / "Tallyrate" / "";
    const ConfigValues first = configure();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(first.dataFolder, data);
    EXPECT_TRUE(fs::exists(data / "TallyrateDB.cdb"));
    EXPECT_EQ(first.backupFolder, data / "Backup" / "");

    const ConfigValues again = restart();
    EXPECT_TRUE(prompts.messages.empty()) << "one first run";
    EXPECT_EQ(again.dataFolder, data);
    EXPECT_EQ(again.backupFolder, data / "Backup" / "");
    // A name written through a lossy conversion would contain '?' in place of the characters it
    // could not hold.
    for (const auto& entry : fs::directory_iterator(dir / "home"))
        EXPECT_EQ(entry.path().filename().string().find('?'), std::string::npos) << "no folder named with ?";
}

TEST_F(ConfigRegistryTest, FirstRunCopiesTheSampleFilesAnInstallerLeftBesideTheProgram) {
    // The machine store records a "Win" install with an install date.
    installMachine("Win", "7/14/2010 2:05:00 PM");
    const fs::path program = env.programFolder;
    writeFile(program / "Samples.cdb", "shipped samples");
    writeFile(program / "notes.txt", "not a data file");
    // The INI file beside the program points BackupPath into the program folder and sets a
    // DataPath.
    writeFile(program / "tallyrateplus.ini",
              "[Main]\r\nBackupPath=" + text(programFolder() / "Backup" / "") + "\r\nDataPath=C:\\Old\\\r\n");
    fs::create_directories(program / "graphics");
    writeFile(program / "graphics" / "logo.bmp", "logo");
    fs::create_directories(program / "Backup");
    writeFile(program / "Backup" / "TallyrateDB.cdb.bak", "old backup");
    // A folder left from before, without a loan file: its own files stay.
    const fs::path data = documentsData();
    fs::create_directories(data);
    writeFile(data / "Samples.cdb", "the user's own");

    const ConfigValues values = configure();

    // A file already in the data folder is not replaced by the program folder's copy.
    EXPECT_EQ(readFile(data / "Samples.cdb"), "the user's own") << "a file the data folder has is not copied";
    EXPECT_EQ(readFile(data / "TallyrateDB.cdb"), readFile(program / "TallyrateDB.cdb"));
    // notes.txt is not a data file, so it is not copied.
    EXPECT_FALSE(fs::exists(data / "notes.txt"));
    EXPECT_EQ(readFile(data / "graphics" / "logo.bmp"), "logo");
    // The program folder's Backup folder arrives as "backup" in the data folder, with its
    // contents.
    EXPECT_EQ(readFile(data / "backup" / "TallyrateDB.cdb.bak"), "old backup");
    // The copied INI file has BackupPath moved to the data folder's backup folder and DataPath
    // emptied.
    EXPECT_EQ(readFile(data / "tallyrateplus.ini"),
              "[Main]\r\nBackupPath=" + text(data / "backup" / "") + "\r\nDataPath=\r\n");
    EXPECT_EQ(values.backupFolder, data / "backup" / "");
    EXPECT_EQ(user("install_type"), "Win");
    EXPECT_EQ(user("install_date"), "7/14/2010 2:05:00 PM");
}

TEST_F(ConfigRegistryTest, ADataPathWithoutTheLoanFileIsAFirstRun) {
    // The stored data path names a folder holding only the preference file, without the loan file.
    const fs::path elsewhere = dir / "elsewhere" / "";
    fs::create_directories(elsewhere);
    writeFile(elsewhere / "TallyratePrefs.cdb", "prefs only");
    setUser("data_path", text(elsewhere));
    setUser("install_type", "Win");

    configure();

    // The configuration falls back to the documents data folder and stores it as the new data
    // path.
    EXPECT_EQ(env.dataFolder, documentsData());
    EXPECT_EQ(user("data_path"), text(documentsData()));
    ASSERT_FALSE(prompts.messages.empty());
    EXPECT_EQ(prompts.messages[0].title, "Tallyrate Rova - Configuration");
    // The folder that was named is left untouched.
    EXPECT_EQ(readFile(elsewhere / "TallyratePrefs.cdb"), "prefs only");
    EXPECT_EQ(logLines(documentsData()).back(), std::string(33, '-'));
}

TEST_F(ConfigRegistryTest, AnExistingDataFolderIsNotMadePrivate) {
    const fs::path data = documentsData();
    makeDataFolder(data);
    // The existing folder is also readable by its group (mode 0750).
    fs::permissions(data, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    configure();
    EXPECT_EQ(fs::status(data).permissions() & fs::perms::all,
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    EXPECT_TRUE(fs::exists(data / "setuplog.txt"));
}

TEST_F(ConfigRegistryTest, MoreThanFortyDataFilesStopTheConfiguration) {
    // These 40 extra files, added to the two shipped ones, exceed the limit. The upper-case .CDB
    // extension still counts as a data file.
    for (int i = 0; i < 40; ++i)
        writeFile(env.programFolder / ("Extra" + std::to_string(i) + ".CDB"), "x");

    configure();

    const fs::path data = documentsData();
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[1].title, "Error");
    // The second message is the error report, whose text starts with the activity and its
    // ErrorCode.
    EXPECT_EQ(prompts.messages[1].text.rfind(
                  "An error occurred while in config_registry.\r\n\r\nErrorCode = 9 (", 0),
              0u)
        << prompts.messages[1].text;
    EXPECT_FALSE(fs::exists(data / "TallyrateDB.cdb")) << "nothing is copied";
    EXPECT_NE(readFile(data / "errorlog.txt").find("An error occurred while in config_registry."),
              std::string::npos);
    // The log ends with the copy's destination line: nothing after the copy was reached.
    EXPECT_EQ(logLines(data).back(), "     TO: " + text(data)) << "the configuration stopped at the copy";
    EXPECT_EQ(user("install_type"), "");
}

TEST_F(ConfigRegistryTest, DatesDifferingUpdateOnlyTheHandheldTypes) {
    struct Case {
        const char* type;
        bool update;
    };
    // Each install type gets its own home, with a user install date that differs from the
    // machine's.
    for (const Case c : {Case{"Palm", true}, Case{"WM", true}, Case{"BB", true}, Case{"Win", false}}) {
        SCOPED_TRACE(c.type);
        test::TempDir home;
        env.documentsFolder = home / "docs";
        env.userSettingsFile = home / "user.conf";
        env.machineSettingsFile = home / "machine.conf";
        const fs::path data = documentsData();
        makeDataFolder(data);
        setUser("data_path", text(data));
        setUser("install_type", c.type);
        setUser("install_date", "1/1/2009");
        writeFile(env.machineSettingsFile,
                  std::string("[General]\ninstall_type=") + c.type + "\ninstall_date=7/14/2010\n");
        writeFile(dir / "calls.txt", "");
        // The command given to writePalmFiles writes a UserPath line naming the data folder into
        // CASLcopy.log.
        writePalmFiles("printf 'UserPath: %s\\r\\n' '" + text(data) + "' > CASLcopy.log");
        prompts = test::ScriptedPrompts();
        // Answers the "WM" set-up's question with Cancel.
        if (std::string(c.type) == "WM")
            prompts.answer(Answer::Cancel);

        configure();

        const std::vector<std::string> log = logLines(data);
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log[0], "Dates of HKLM & HKCU don't match, set update flag if not Windows only");
        // Every type but "Win" runs the set-up and takes the machine's install date. "Win" logs
        // only the mismatch and keeps the user's date.
        if (c.update) {
            EXPECT_EQ(log[1], "update_install = True");
            EXPECT_NE(std::find(log.begin(), log.end(), std::string("InstallType = ") + c.type), log.end());
            EXPECT_EQ(user("install_date"), "7/14/2010");
            EXPECT_EQ(std::vector<std::string>(log.end() - 5, log.end()), configBlock());
        } else {
            EXPECT_EQ(log.size(), 1u);
            EXPECT_EQ(user("install_date"), "1/1/2009");
        }
        EXPECT_EQ(user("install_type"), c.type);
        EXPECT_EQ(env.dataFolder, data);
        // Only the "Palm" set-up records calls, two of them.
        EXPECT_EQ(calls().size(), std::string(c.type) == "Palm" ? 2u : 0u);
    }
}

class InstallTypeChangeTest : public ConfigRegistryTest {
protected:
    // The user store points at a "Palm" data folder holding the loans, an extra data file, an INI
    // file and an earlier log. The machine store reports a "WM" install with a newer date, so
    // every configure finds a type change to ask about.
    InstallTypeChangeTest() : palmFolder(dir / "Palm" / "JonesA" / "Tallyrate" / "") {
        makeDataFolder(palmFolder);
        writeFile(palmFolder / "TallyrateDB.cdb", "the user's loans");
        writeFile(palmFolder / "Extra.cdb", "extra");
        writeFile(palmFolder / "tallyrateplus.ini", "[Main]\r\nExportFile=loans.csv\r\n");
        writeFile(palmFolder / "setuplog.txt", "earlier set-up\r\n");
        setUser("data_path", text(palmFolder));
        setUser("install_type", "Palm");
        setUser("install_date", "1/1/2009");
        installMachine("WM", "7/14/2010");
    }

    const std::string question = "IMPORTANT:\r\n\r\n"
                                 "A more recent install or update for Tallyrate Rova has been done.\r\n\r\n"
                                 "Do you want to convert from a \r\n\r\n"
                                 "Windows PC and Palm OS handheld\r\n\r\n"
                                 "install, to a \r\n\r\n"
                                 "Windows PC and Windows Mobile handheld\r\n\r\n"
                                 "install?";
    fs::path palmFolder;
};

TEST_F(InstallTypeChangeTest, AnsweredNoKeepsTheTypeAndRecordsTheMachinesDate) {
    // The single question, about converting, is answered No.
    prompts.answer(Answer::No);
    const ConfigValues values = configure();

    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].title, "Tallyrate Updated");
    EXPECT_EQ(prompts.messages[0].text, question);
    EXPECT_EQ(prompts.messages[0].buttons, Buttons::YesNo);
    // The log is appended to the folder's existing log rather than replacing it.
    EXPECT_EQ(
        logLines(palmFolder),
        (std::vector<std::string>{"earlier set-up", "Install Types AND Dates did not match...",
                                  "User did NOT want to convert FROM Windows PC and Palm OS handheld -TO- "
                                  "Windows PC and Windows Mobile handheld"}));
    EXPECT_EQ(user("install_type"), "Palm");
    // Recording the machine's date is what stops the question from being asked again on the next
    // start.
    EXPECT_EQ(user("install_date"), "7/14/2010");
    EXPECT_EQ(values.dataFolder, palmFolder);
    EXPECT_EQ(values.installType, "Palm");

    restart();
    EXPECT_TRUE(prompts.messages.empty()) << "not asked again until the next installation";
}

// The first run of every Palm install left the shipped empty tables in the documents folder: they do
// not count, the handheld folder's data replace them. Where both folders hold records the user is
// asked, the handheld folder's data being the default.
TEST_F(InstallTypeChangeTest, EmptyTablesInTheNewFolderAreReplacedAndRealOnesAskedAbout) {
    const fs::path data = documentsData();
    // makeDataFolder leaves tables that hold no records.
    makeDataFolder(data); // the shipped tables: no records
    writeFile(palmFolder / "TallyratePrefs.cdb", "the handheld's preferences");
    writeFile(data / "Extra.cdb", "extra records of the documents folder");
    for (const Answer keepHandheld : {Answer::Yes, Answer::No}) {
        SCOPED_TRACE(keepHandheld == Answer::Yes ? "keep the handheld's" : "keep the documents folder's");
        // The second pass puts the stores, the documents folder's Extra.cdb and the environment
        // back as they were before the first pass.
        if (keepHandheld == Answer::No) {
            setUser("data_path", text(palmFolder));
            setUser("install_type", "Palm");
            setUser("install_date", "1/1/2009");
            writeFile(data / "Extra.cdb", "extra records of the documents folder");
            env.dataFolder.clear();
            env.installType.clear();
        }
        prompts.messages.clear();
        // The answers are taken in order: convert, which copy of Extra.cdb to keep, then Cancel to
        // the installer warning.
        prompts.answer(Answer::Yes);  // convert
        prompts.answer(keepHandheld); // both folders hold Extra.cdb
        prompts.answer(Answer::Cancel);
        const ConfigValues values = configure();
        EXPECT_EQ(values.dataFolder, data);
        EXPECT_EQ(readFile(data / "TallyrateDB.cdb"), "the user's loans");
        EXPECT_EQ(readFile(data / "TallyratePrefs.cdb"), "the handheld's preferences");
        // Yes keeps the handheld folder's copy of Extra.cdb, and No keeps the documents folder's
        // copy.
        EXPECT_EQ(readFile(data / "Extra.cdb"),
                  keepHandheld == Answer::Yes ? "extra" : "extra records of the documents folder");
        ASSERT_GE(prompts.messages.size(), 2u);
        EXPECT_EQ(prompts.messages[1].title, "Tallyrate - Data in Both Folders");
        EXPECT_NE(prompts.messages[1].text.find("   Extra.cdb"), std::string::npos);
        EXPECT_EQ(prompts.messages[1].text.find("TallyrateDB.cdb"), std::string::npos)
            << "an empty table is not asked about";
    }
}

TEST_F(InstallTypeChangeTest, AnsweredYesMovesTheDataOutOfThePalmFolderAndSetsUpTheNewType) {
    // Yes converts; Cancel answers the warning that follows.
    prompts.answer(Answer::Yes);
    prompts.answer(Answer::Cancel); // the Windows Mobile installer's warning
    const ConfigValues values = configure();

    const fs::path data = documentsData();
    EXPECT_EQ(values.dataFolder, data);
    EXPECT_EQ(values.installType, "WM");
    EXPECT_EQ(user("data_path"), text(data)) << "the next start finds the moved data";
    EXPECT_EQ(user("install_type"), "WM");
    EXPECT_EQ(user("install_date"), "7/14/2010");
    EXPECT_EQ(readFile(data / "TallyrateDB.cdb"), "the user's loans");
    // Every data file and the INI file arrive unchanged in the documents data folder.
    EXPECT_EQ(readFile(data / "Extra.cdb"), "extra");
    EXPECT_EQ(readFile(data / "tallyrateplus.ini"), "[Main]\r\nExportFile=loans.csv\r\n");
    EXPECT_FALSE(fs::exists(data / "errorlog.txt"))
        << "the Palm folder had none; the move goes on without it";
    // The new folder is made private to its owner.
    EXPECT_EQ(fs::status(data).permissions() & fs::perms::all, fs::perms::owner_all);

    // The new folder's log starts with the old folder's earlier lines, then records the move and
    // the "WM" set-up.
    const std::vector<std::string> expected =
        std::vector<std::string>{
            "earlier set-up",
            "Install Types AND Dates did not match...",
            "User wants to convert FROM Windows PC and Palm OS handheld -TO- Windows PC and "
            "Windows Mobile handheld",
            "Data path changed...",
            "   FROM: " + text(palmFolder),
            "     TO: " + text(data),
            "Finished copying CDBs to new (non-Palm) data location",
            "Set Registry: HKCU / data_path = " + text(data),
            "update_install = True",
            "Read Registry: HKLM / install_type = WM",
            "Read Registry: HKLM / install_date = 7/14/2010"} +
        setupBlock("WM") +
        std::vector<std::string>{"Set Registry: HKCU / install_type = WM",
                                 "Set Registry: HKCU / install_date = 7/14/2010"} +
        configBlock();
    EXPECT_EQ(logLines(data), expected);
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[1].title, "Tallyrate - Handheld Software Installer");

    // After the conversion the stores agree with the machine, so the next start asks nothing.
    const ConfigValues again = restart();
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(again.dataFolder, data);
    EXPECT_EQ(again.installType, "WM");
}

} // namespace
