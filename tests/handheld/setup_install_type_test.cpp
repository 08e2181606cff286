/*
 * Tests setUpInstallType for each install type, and also reinstallHandheldSoftware and
 * findHandheldDataFolder, against the fixture's fake home. Every test starts with the documents
 * data folder holding the shipped databases. setup() stores the type in env and passes in the
 * scripted prompts and a recording watch switch. Results are checked four ways: the ToolCall
 * records of the fake tools, the prompt messages, the watch events, and the CR LF lines of
 * setuplog.txt in whichever folder ends up as the data folder. In the Palm tests, the fake
 * installer writes CASLcopy.log, which decides where the data moves.
 */
#include "handheld/find_data_folder.h"
#include "handheld/setup_install_type.h"
#include "handheld_fixture.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using namespace rova;
using namespace rova::handheld;
using test::readFile;
using test::writeFile;
namespace fs = std::filesystem;

class SetupInstallTypeTest : public test::HandheldTest {
protected:
    // Runs before each test body, so every set-up starts from a documents data folder that already
    // holds the shipped databases.
    SetupInstallTypeTest() {
        env.dataFolder = documentsData();
        makeDataFolder(env.dataFolder);
    }

    // Keeps env.installType in step with the argument. The result is what setUpInstallType
    // returns, which is false after a reported error.
    bool setup(const std::string& type) {
        env.installType = type;
        return setUpInstallType(env, prompts, type, watchSwitch());
    }

    // The log's opening block starts with an empty line, and its Date line comes from the
    // fixture's fixed clock.
    std::vector<std::string> startLines(const std::string& type) const {
        return {"", "Start setup_install_type for Tallyrate", "Version = 5.0.1", "Date = Jul 14, 2010 14:05",
                "InstallType = " + type};
    }
    // Since splitCrLf drops only a final terminator, the trailing "" means the log ends with two
    // CR LF pairs after the Done line.
    static std::vector<std::string> doneLines() {
        return {"", "Done with setup_install_type for Tallyrate", ""};
    }

    // The Palm installer writing its log, as the real one does, into its working folder.
    static std::string writesUserPath(const std::string& folder) {
        // Runs in the tool's working folder after the call is recorded, and writes a CR LF log
        // whose UserPath line names folder. The set-up reads that line to find the user's folder.
        return "printf 'Installing Tallyrate_Installer.prc\\r\\nUserPath: %s\\r\\nDone\\r\\n' '" + folder +
               "' > CASLcopy.log";
    }

    // The shared ending of missing-file messages: two CR LF pairs, then the support line.
    const std::string missingFileTail = "\r\n\r\nPlease install again or contact support.";
};

// Joins blocks of expected log lines; a is taken by value, so the caller's vector is left
// unchanged.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Matches whole elements only, so a line that merely contains item does not count.
bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Full Palm path: CondReg runs, then CASLCopy writes a log naming an existing folder that already
// holds a prefs file, and then everything in the data folder is moved there.
TEST_F(SetupInstallTypeTest, PalmRegistersTheConduitInstallsAndMovesTheDataToTheHotSyncUser) {
    const fs::path data = documentsData();
    const fs::path hotsync = dir / "Palm" / "Jones A" / "Tallyrate";
    fs::create_directories(hotsync);
    writeFile(hotsync / "TallyratePrefs.cdb", "the handheld's preferences");
    writePalmFiles(writesUserPath(text(hotsync))); // written without a final separator
    // Besides the databases, the data folder gets an ini file, an error log and a subfolder, to
    // show that the move takes every file and not only .cdb files.
    writeFile(data / "TallyrateDB.cdb", "the user's loans");
    writeFile(data / "Extra.cdb", "extra");
    writeFile(data / "tallyrateplus.ini", "[Main]\r\n");
    writeFile(data / "errorlog.txt", "an earlier error\r\n");
    fs::create_directories(data / "graphics");
    writeFile(data / "graphics" / "logo.bmp", "logo");

    ASSERT_TRUE(setup("Palm"));

    const std::string dp = text(data);
    // dpx drops the final separator, so "…/Tallyrate/" becomes "…/Tallyrate". The tools get this
    // form as an argument and as their working folder.
    const std::string dpx = dp.substr(0, dp.size() - 1);
    const std::vector<test::ToolCall> tools = calls();
    ASSERT_EQ(tools.size(), 2u);
    EXPECT_EQ(tools[0].tool, "CondReg.exe");
    EXPECT_EQ(tools[0].args, (std::vector<std::string>{dpx, "-AppName", "Tallyrate", "-CreatorID", "TRZQ",
                                                       "-Directory", "Tallyrate"}));
    // CondReg lists the folder in its first argument, so saw shows what had been copied into the
    // data folder before it ran.
    EXPECT_TRUE(contains(tools[0].saw, "CASLcn20.dll"));
    EXPECT_FALSE(contains(tools[0].saw, "CASLCopy.exe"))
        << "the installer is copied after the conduit has run";
    EXPECT_EQ(tools[1].tool, "CASLCopy.exe");
    // pwd prints no final separator, so cwd is compared with dpx.
    EXPECT_EQ(tools[1].cwd, dpx) << "the Palm installer runs in the data folder";
    // ApplicationPath uses dp with its separator followed by a wildcard, unlike the bare folder
    // given to CondReg.
    EXPECT_EQ(tools[1].args, (std::vector<std::string>{"-Progress", "-ApplicationPath", dp + "*.prc",
                                                       "-RestartHotSync", "-HotSyncDir", "Tallyrate"}));
    for (const char* name : {"HSAPI.dll", "Instaide.dll", "Tallyrate_Installer.prc"})
        EXPECT_TRUE(contains(tools[1].saw, name)) << name;

    // The first prompt asks for the sync user before the conduit is set up; the second asks for
    // two syncs before the log is read.
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[0].title, "Tallyrate - Select Hotsync User");
    EXPECT_EQ(prompts.messages[0].text,
              "The Palm OS hotsync conduit is about to be setup.\r\n\r\n"
              "Please select the hotsync user you would like Tallyrate Rova to sync with.\r\n\r\n"
              "If prompted, click Continue to the warning message.");
    EXPECT_EQ(prompts.messages[1].title, "Tallyrate - Hotsync Now");
    EXPECT_EQ(
        prompts.messages[1].text,
        "Please connect and hotsync your Palm OS handheld now.\r\n\r\n"
        "AFTER the hotsync completes, follow the prompts on the handheld, then hotsync a SECOND time.\r\n\r\n"
        "After BOTH hotsyncs are done, click OK.");
    // The Palm set-up turns the watch off once and back on once.
    EXPECT_EQ(watchEvents, (std::vector<std::string>{"off", "on"}));

    // The data folder is now the HotSync user's, with a final separator, also for the next start.
    const fs::path moved = hotsync / "";
    EXPECT_EQ(env.dataFolder, moved);
    EXPECT_EQ(user("data_path"), text(moved));
    EXPECT_EQ(readFile(moved / "TallyrateDB.cdb"), "the user's loans");
    // A file already in the target keeps its content, and the data folder's copy does not replace
    // it.
    EXPECT_EQ(readFile(moved / "TallyratePrefs.cdb"), "the handheld's preferences") << "not overwritten";
    EXPECT_EQ(readFile(moved / "Extra.cdb"), "extra");
    EXPECT_EQ(readFile(moved / "graphics" / "logo.bmp"), "logo");
    EXPECT_EQ(readFile(moved / "tallyrateplus.ini"), "[Main]\r\n");
    EXPECT_EQ(readFile(moved / "errorlog.txt"), "an earlier error\r\n");
    // The installer log was written in the data folder and moved with everything else, so both
    // copies match.
    EXPECT_EQ(readFile(moved / "CASLcopy.log"), readFile(data / "CASLcopy.log"));

    // The log records each command as one string with quoted paths, while the tool received the
    // same values as separate arguments.
    const std::string condReg = "\"" + dp + "CondReg.exe\" \"" + dpx +
                                "\" -AppName \"Tallyrate\" -CreatorID TRZQ -Directory \"Tallyrate\"";
    const std::string caslCopy = "\"" + dp + "CASLCopy.exe\" -Progress -ApplicationPath \"" + dp +
                                 "*.prc\" -RestartHotSync -HotSyncDir \"Tallyrate\"";
    // The log is read from the moved folder. Its second "Changed Curr Dir" line shows the working
    // folder goes back to the program folder after CASLCopy.
    const std::vector<std::string> expected =
        startLines("Palm") +
        std::vector<std::string>{
            "Copied conduit reg and dll",    "CondReg ready to run: ExeStr = " + condReg,
            "CondReg finished running",      "Ready to copy caslcopy, dlls, prc",
            "Changed Curr Dir to: " + dp,    "CASLCopy ready to run: ExeStr = " + caslCopy,
            "CASLCopy finished running",     "Changed Curr Dir to: " + text(programFolder()),
            "Ready to read caslcopy.log",    "Looking for: " + dp + "CASLcopy.log",
            "Found: " + dp + "CASLcopy.log", "Found: " + dp + "CASLcopy.log",
            "Data path changed...",          "   FROM: " + dp,
            "     TO: " + text(moved),       "Finished copying CDBs to new (Palm) data location",
            "Prompt user to hotsync"} +
        doneLines();
    EXPECT_EQ(logLines(moved), expected);

    // Run again: the folder does not change, so nothing is copied.
    writeFile(data / "Later.cdb", "later");
    // Emptying calls.txt keeps the second run's tool records apart from the first run's.
    writeFile(dir / "calls.txt", "");
    ASSERT_TRUE(setup("Palm"));
    EXPECT_EQ(env.dataFolder, moved);
    EXPECT_FALSE(fs::exists(moved / "Later.cdb"));
    // The second run appends to the same log without the move lines, so it adds four lines fewer
    // than the first run did.
    EXPECT_EQ(logLines(moved).size(), 2 * expected.size() - 4) << "no move the second time";
}

// With no log in the data folder, the set-up looks in the system root, copies the log from there
// into the data folder, and then reads it.
TEST_F(SetupInstallTypeTest, PalmLogAtTheSystemRootIsCopiedIn) {
    const fs::path hotsync = dir / "HotSync" / "";
    fs::create_directories(hotsync); // the HotSync user's folder the log names exists
    writePalmFiles();
    writeFile(env.systemRoot / "CASLcopy.log", "UserPath: " + text(hotsync) + "\r\n");

    ASSERT_TRUE(setup("Palm"));

    const std::string dp = text(documentsData());
    const std::vector<std::string> log = logLines(hotsync);
    const auto looking = std::find(log.begin(), log.end(), "Looking for: " + dp + "CASLcopy.log");
    // If "Looking for" is absent, find returns end; this ASSERT stops the test before the
    // five-line slice below.
    ASSERT_LE(looking + 5, log.end());
    const std::vector<std::string> search(looking, looking + 5);
    EXPECT_EQ(search, (std::vector<std::string>{"Looking for: " + dp + "CASLcopy.log",
                                                "Try to copy caslcopy.log from " + text(env.systemRoot / "") +
                                                    " to data path",
                                                "Found: " + text(env.systemRoot / "CASLcopy.log"),
                                                "Found: " + dp + "CASLcopy.log", "Data path changed..."}));
    // The log named the folder with its final separator, so the data folder equals it exactly as
    // given.
    EXPECT_EQ(env.dataFolder, hotsync);
}

// With no CASLcopy.log anywhere, the data folder stays put and no data_path value is written.
TEST_F(SetupInstallTypeTest, PalmWithoutAnInstallerLogKeepsTheDataFolder) {
    writePalmFiles(); // the installer leaves no log
    ASSERT_TRUE(setup("Palm"));

    const fs::path data = documentsData();
    EXPECT_EQ(env.dataFolder, data);
    EXPECT_EQ(user("data_path"), "<none>");
    const std::vector<std::string> log = logLines(data);
    EXPECT_TRUE(contains(log, "Unable to locate caslcopy.log"));
    EXPECT_FALSE(contains(log, "Data path changed..."));
    EXPECT_EQ(prompts.messages.size(), 2u) << "the data folder is known: no initialisation error";
}

// A log naming the current data folder changes nothing: neither the folder nor the stored value
// moves.
TEST_F(SetupInstallTypeTest, PalmLogNamingTheDataFolderChangesNothing) {
    writePalmFiles(writesUserPath(text(documentsData())));
    ASSERT_TRUE(setup("Palm"));
    EXPECT_EQ(env.dataFolder, documentsData());
    EXPECT_EQ(user("data_path"), "<none>") << "no registry value is written";
}

// A user folder the log names that is relative (it would be taken from whatever the current folder
// is) or that does not exist is no data folder: the data stays where it is, and the log says why.
TEST_F(SetupInstallTypeTest, PalmLogNamingARelativeOrMissingFolderIsNotTaken) {
    // One relative path and one absolute path that was never created; both must be refused with
    // the same log line.
    for (const std::string& named :
         {std::string("Palm/Jones/Tallyrate"), text(dir / "no" / "such" / "folder")}) {
        SCOPED_TRACE(named);
        writePalmFiles(writesUserPath(named));
        ASSERT_TRUE(setup("Palm"));
        EXPECT_EQ(env.dataFolder, documentsData());
        EXPECT_EQ(user("data_path"), "<none>");
        EXPECT_TRUE(contains(logLines(documentsData()), "UserPath is not an existing folder: " + named));
        // Each pass starts with no installer log left in the data folder.
        fs::remove(documentsData() / "CASLcopy.log");
    }
}

// A move into the HotSync user's folder that fails part-way leaves the data folder where the data is:
// data_path is not switched, and the report says where the data stays.
TEST_F(SetupInstallTypeTest, PalmMoveThatFailsKeepsTheOldDataFolder) {
    const fs::path data = documentsData();
    const fs::path hotsync = dir / "Palm" / "Jones A" / "Tallyrate";
    fs::create_directories(hotsync);
    // A plain file named graphics in the target stands where the subfolder must go, so the move
    // fails part-way.
    writeFile(hotsync / "graphics", "a file where the move needs a folder");
    fs::create_directories(data / "graphics");
    writeFile(data / "graphics" / "logo.bmp", "logo");
    writeFile(data / "TallyrateDB.cdb", "the user's loans");
    writePalmFiles(writesUserPath(text(hotsync)));

    EXPECT_FALSE(setup("Palm"));
    EXPECT_EQ(env.dataFolder, data);
    EXPECT_EQ(user("data_path"), "<none>");
    ASSERT_FALSE(prompts.messages.empty());
    // The last message must name the old folder as the place the data stays.
    EXPECT_NE(prompts.messages.back().text.find("The data stays in " + text(data)), std::string::npos)
        << prompts.messages.back().text;
    EXPECT_EQ(readFile(data / "TallyrateDB.cdb"), "the user's loans");
}

TEST_F(SetupInstallTypeTest, AMissingSourceFileEndsTheSetUpWithItsReport) {
    writePalmFiles();
    // Only HSAPI.dll is removed, so CondReg still runs but copying the installer's files fails.
    fs::remove(env.programFolder / "HSAPI.dll");

    EXPECT_FALSE(setup("Palm"));

    ASSERT_EQ(prompts.messages.size(), 2u);
    const Message& report = prompts.messages[1];
    EXPECT_EQ(report.title, "Error");
    EXPECT_EQ(
        report.text.rfind("An error occurred while setting up the install type.\r\n\r\nErrorCode = 2 (", 0),
        0u)
        << report.text;
    EXPECT_NE(report.text.find("HSAPI.dll"), std::string::npos) << "the missing file is named";
    // Even after a failure, the watch is turned back on.
    EXPECT_EQ(watchEvents, (std::vector<std::string>{"off", "on"})) << "the watch runs again after a failure";
    const std::vector<std::string> log = logLines(documentsData());
    // Logging stops at the copy step, before CASLCopy would run.
    EXPECT_EQ(log.back(), "Ready to copy caslcopy, dlls, prc");
    EXPECT_EQ(calls().size(), 1u) << "the installer did not run";
    // The error is also appended to errorlog.txt in the data folder.
    EXPECT_NE(readFile(documentsData() / "errorlog.txt").find("setting up the install type"),
              std::string::npos);
}

TEST_F(SetupInstallTypeTest, WindowsMobileCopiesAndRunsTheDeviceInstaller) {
    writeWinMobileFiles();
    // The scripted OK answer lets the set-up go on to copy Setup.exe and run it.
    prompts.answer(Answer::Ok);
    ASSERT_TRUE(setup("WM"));

    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].title, "Tallyrate - Handheld Software Installer");
    EXPECT_EQ(prompts.messages[0].buttons, Buttons::OkCancel);
    EXPECT_EQ(
        prompts.messages[0].text,
        "PLEASE READ ALL OF THIS CAREFULLY\r\n\r\n"
        "The Windows Mobile handheld software is about to be installed.\r\n\r\n"
        "WARNING: If you have Tallyrate data on the device and not on the computer, CANCEL this message box "
        "and use File / Retrieve Data from the Tallyrate menu to copy your data to the computer first. Then "
        "use the File / Reinstall Handheld Software to run the handheld installer again.\r\n\r\n"
        "IMPORTANT: Please make sure that Tallyrate is closed (not running) on the device.\r\n\r\n"
        "Please connect your handheld, let it synchronize, then click OK.");

    const std::string dp = text(documentsData());
    const std::string dpx = dp.substr(0, dp.size() - 1);
    const std::vector<test::ToolCall> tools = calls();
    ASSERT_EQ(tools.size(), 1u);
    EXPECT_EQ(tools[0].tool, "Setup.exe");
    // Setup.exe runs in the data folder and receives that same folder, without a separator, as
    // -SyncDataPath.
    EXPECT_EQ(tools[0].cwd, dpx);
    EXPECT_EQ(tools[0].args, (std::vector<std::string>{"-SyncDataPath", dpx}));
    // A sample of the package files must already be in the data folder when Setup.exe lists it.
    for (const char* name :
         {"InstallScript.ini", "Tallyrate.ini", "Tallyrate_icon.exe", "Tallyrate.PPC3_ARM.CAB",
          "Tallyrate.PPC3_SH3.DAT", "CASLSync.dll", "CASLregSH3.exe"})
        EXPECT_TRUE(contains(tools[0].saw, name)) << name;

    EXPECT_EQ(logLines(documentsData()),
              (startLines("WM") +
               std::vector<std::string>{"Ready to copy setup, cabs, prc",
                                        "Setup ready to run: ExeStr = \"" + dp +
                                            "Setup.exe\" -SyncDataPath \"" + dpx + "\"",
                                        "Setup finished running", "WinMob installer finished"} +
               doneLines()));
    // This install type never touches the watch.
    EXPECT_TRUE(watchEvents.empty());
}

TEST_F(SetupInstallTypeTest, WindowsMobileCancelledOrWithoutItsInstaller) {
    writeWinMobileFiles();
    prompts.answer(Answer::Cancel);
    // Cancel stops before any copy, so the log holds only the start and done blocks.
    ASSERT_TRUE(setup("WM"));
    EXPECT_TRUE(calls().empty());
    EXPECT_FALSE(fs::exists(documentsData() / "Setup.exe")) << "cancelled: nothing copied";
    EXPECT_EQ(logLines(documentsData()), (startLines("WM") + doneLines()));

    fs::remove(documentsData() / "setuplog.txt");
    fs::remove(env.programFolder / "Setup.exe");
    prompts.answer(Answer::Ok);
    // With Setup.exe removed, OK leads to a Missing File message, yet the set-up still returns
    // true.
    ASSERT_TRUE(setup("WM")) << "a missing tool is a message, and the set-up goes on";
    // The three messages are the cancelled prompt, the accepted prompt and the missing-file
    // notice.
    ASSERT_EQ(prompts.messages.size(), 3u);
    EXPECT_EQ(prompts.messages[2].title, "Tallyrate - Missing File");
    EXPECT_EQ(prompts.messages[2].text, "The Windows Mobile installer was not found." + missingFileTail);
    // The not-found line names the path under the program folder that the set-up checked.
    EXPECT_EQ(logLines(documentsData()),
              (startLines("WM") +
               std::vector<std::string>{"WinMob installer not found at: " + text(programFolder()) +
                                        "winmobile_desktop.exe"} +
               doneLines()));
    EXPECT_TRUE(calls().empty());
}

// Unlike a missing Setup.exe, a missing package file is an error: false is returned, an Error
// message is shown and no tool runs.
TEST_F(SetupInstallTypeTest, WindowsMobileWithAPackageFileMissingIsReported) {
    writeWinMobileFiles();
    fs::remove(env.programFolder / "Tallyrate.PPC3_MIPS.DAT");
    prompts.answer(Answer::Ok);
    EXPECT_FALSE(setup("WM"));
    EXPECT_EQ(prompts.messages.back().title, "Error");
    EXPECT_TRUE(calls().empty());
}

// BB shows one instruction message that names Tallyrate.alx in the program folder.
TEST_F(SetupInstallTypeTest, BlackBerryShowsTheInstructionsAndOtherTypesOnlyLog) {
    ASSERT_TRUE(setup("BB"));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].title, "Tallyrate - Blackberry Installation Instructions");
    EXPECT_EQ(prompts.messages[0].text,
              "To install the device software, connect your BlackBerry to your desktop, then:\r\n\r\n"
              "1. Launch the BlackBerry Desktop Manager\r\n"
              "2. BACKUP your device using the Backup / Restore feature\r\n"
              "3. Double-click the Application Loader icon\r\n"
              "4. Click Next in the Application Loader Wizard\r\n"
              "5. Click the Add button and browse to select / open this file:\r\n"
              "    " +
                  text(programFolder()) +
                  "Tallyrate.alx\r\n"
                  "6. Click Next and Tallyrate will be installed on the device\r\n\r\n"
                  "To setup synchronization for the Blackberry:\r\n\r\n"
                  "1. Start the Blackberry Desktop Manager\r\n"
                  "2. Double-click the Synchronization icon\r\n"
                  "3. Make sure the 'Execute Add-in actions' box is checked\r\n"
                  "4. Click the Configuration tab\r\n"
                  "5. Click the Configure Add-ins button\r\n"
                  "6. Make sure the Corvane Tallyrate item is checked");
    EXPECT_EQ(logLines(documentsData()),
              (startLines("BB") + std::vector<std::string>{"Prompt user to do install for Blackberry"} +
               doneLines()));

    fs::remove(documentsData() / "setuplog.txt");
    ASSERT_TRUE(setup("Win"));
    // The count stays at one, so the Win pass showed no message and logged only the start and done
    // blocks.
    EXPECT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(logLines(documentsData()), (startLines("Win") + doneLines()));
}

TEST_F(SetupInstallTypeTest, ReinstallHandheldSoftwareTurnsTheWatchOffAroundTheSetUp) {
    writePalmFiles();
    env.installType = "Palm";
    // The reinstall wraps the set-up in its own off and on, so together with the set-up's own pair
    // the events nest as off, off, on, on.
    const ConfigValues values = reinstallHandheldSoftware(env, prompts, watchSwitch());
    EXPECT_EQ(watchEvents, (std::vector<std::string>{"off", "off", "on", "on"}));
    EXPECT_EQ(calls().size(), 2u);
    // No installer log was written, so the returned values still point at the documents folder.
    EXPECT_EQ(values.dataFolder, documentsData());
    EXPECT_EQ(values.installType, "Palm");
    EXPECT_EQ(values.loanFile, documentsData() / "TallyrateDB.cdb");
}

TEST_F(SetupInstallTypeTest, UnknownDataFolderIsAnInitialisationError) {
    env.dataFolder.clear();
    env.installType = "WM";
    // With no data folder and type WM, the finder still returns ok but shows the initialisation
    // error once.
    EXPECT_TRUE(findHandheldDataFolder(env, prompts).ok());
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].title, "Initialization Error");
    EXPECT_EQ(prompts.messages[0].text, "Unable to locate handheld database directory.\r\n\r\n"
                                        "Run the full installer again.\r\n\r\n"
                                        "Contact technical support if the problem persists.");
}

} // namespace
