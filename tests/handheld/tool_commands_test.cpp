/*
 * Checks the helpers the handheld commands are built on. These are the command lines for the
 * external tools, made from the data and program folders, and the argument quoting, checked by
 * splitting it back with the platform's Windows-style splitter. They also cover the install-type
 * descriptions, reading the user path out of a tool's log, and finding the folder of shipped
 * files. Most tests call a helper directly on fixed text. The program-folder tests build folders
 * in a temporary directory, and the data-file test compares the store's output with the files
 * shipped with the build.
 */
#include "common/temp_dir.h"
#include "exchange/field_catalogue.h"
#include "handheld/find_data_folder.h"
#include "handheld/install_types.h"
#include "handheld/program_folder.h"
#include "handheld/tool_commands.h"
#include "platform/shell_helpers.h"
#include "store/loan_table.h"
#include "store/prefs_table.h"

#include <gtest/gtest.h>

namespace {

using namespace rova::handheld;
using rova::test::readFile;
using rova::test::TempDir;
using rova::test::writeFile;
namespace fs = std::filesystem;

// The expected strings show the rules. Every data-folder argument is quoted and loses its trailing
// separator, and tool paths inside the data folder are quoted. A tool in the program folder stays
// unquoted only while the folder has no blank in it.
TEST(ToolCommands, CommandLinesOfTheFiveTools) {
    const fs::path data = "/home/ann/My Documents/Tallyrate/";
    const fs::path program = "/opt/tallyrate/";
    EXPECT_EQ(conduitRegistrationCommand(data),
              "\"/home/ann/My Documents/Tallyrate/CondReg.exe\" \"/home/ann/My Documents/Tallyrate\" "
              "-AppName \"Tallyrate\" -CreatorID TRZQ -Directory \"Tallyrate\"");
    EXPECT_EQ(palmInstallerCommand(data), "\"/home/ann/My Documents/Tallyrate/CASLCopy.exe\" -Progress "
                                          "-ApplicationPath \"/home/ann/My Documents/Tallyrate/*.prc\" "
                                          "-RestartHotSync -HotSyncDir \"Tallyrate\"");
    EXPECT_EQ(winMobileInstallerCommand(data), "\"/home/ann/My Documents/Tallyrate/Setup.exe\" "
                                               "-SyncDataPath \"/home/ann/My Documents/Tallyrate\"");
    EXPECT_EQ(retrieveCommand(program, data),
              "/opt/tallyrate/CASLppc2cdb.exe -DestinationFolder "
              "\"/home/ann/My Documents/Tallyrate\" -CreatorId TRZQ -TransferAll");
    EXPECT_EQ(
        transferCommand(program, data),
        "/opt/tallyrate/CASLcdi2ppc.exe -DbFile \"/home/ann/My Documents/Tallyrate/*.cdb\" -CreatorID TRZQ");

    // A data folder given without its final separator reads the same; a program folder with a blank
    // would cut the unquoted program's name, so it is quoted.
    EXPECT_EQ(winMobileInstallerCommand("/data/Tallyrate"),
              "\"/data/Tallyrate/Setup.exe\" -SyncDataPath \"/data/Tallyrate\"");
    EXPECT_EQ(retrieveCommand("/opt/Corvane Tallyrate", "/data/"),
              "\"/opt/Corvane Tallyrate/CASLppc2cdb.exe\" -DestinationFolder \"/data\" -CreatorId TRZQ "
              "-TransferAll");
    EXPECT_EQ(transferCommand("/opt/Corvane Tallyrate/", "/data/"),
              "\"/opt/Corvane Tallyrate/CASLcdi2ppc.exe\" -DbFile \"/data/*.cdb\" -CreatorID TRZQ");
}

// Every argument the program quotes comes back whole through the Windows splitting: quotes,
// backslashes before a quote or at the end, blanks, a drive root.
TEST(ToolCommands, QuotedArgumentsSplitBackWhole) {
    // The cases cover what breaks naive quoting: embedded quotes, backslashes that end the
    // argument or come before a quote (the splitter reads those as escapes), the empty string,
    // leading and trailing blanks, a tab and bytes above 0x7F.
    const std::string cases[] = {
        "My \"Q\" Docs", "C:\\", "C:\\My Docs\\", "\\\\server\\share\\", "a\\\"b",         "trailing\\\\", "",
        "  blank  ",     "\"",   "\\\"",          "tab\there",           "\xc9t\xe9 \"x\""};
    for (const std::string& text : cases) {
        // Putting each quoted case between a tool name and a following switch checks two things:
        // the argument splits back as exactly one word, and it does not swallow the next one.
        const auto words = rova::platform::splitCommandLine("tool.exe " + quoteArgument(text) + " -Next");
        ASSERT_EQ(words.size(), 3u) << text;
        EXPECT_EQ(words[1], text);
        EXPECT_EQ(words[2], "-Next");
    }
    EXPECT_EQ(quoteArgument("C:\\"), "\"C:\\\\\"");
    // Each inner quote is preceded by a single backslash inside the surrounding quotes.
    EXPECT_EQ(quoteArgument("My \"Q\" Docs"), "\"My \\\"Q\\\" Docs\"");

    // A data folder with a quote in its name reaches the tool whole.
    const auto words =
        rova::platform::splitCommandLine(retrieveCommand("/opt/tallyrate/", "/data/My \"Q\" Docs\\"));
    // The words are the tool, -DestinationFolder, the folder, -CreatorId, its value and
    // -TransferAll. The folder comes back as word 2 with its quotes and its final backslash
    // intact.
    ASSERT_EQ(words.size(), 6u);
    EXPECT_EQ(words[2], "/data/My \"Q\" Docs\\");
}

// Only the exact strings "Palm", "WM" and "BB" are handheld types, and matching is case-sensitive.
// Anything else, the empty string included, gets the PC-only description and is not a handheld
// type.
TEST(ToolCommands, InstallTypeDescriptions) {
    EXPECT_EQ(installTypeDescription("Palm"), "Windows PC and Palm OS handheld");
    EXPECT_EQ(installTypeDescription("WM"), "Windows PC and Windows Mobile handheld");
    EXPECT_EQ(installTypeDescription("BB"), "Windows PC and Blackberry handheld");
    for (const char* other : {"Win", "", "palm", "PPC"}) {
        EXPECT_EQ(installTypeDescription(other), "Windows PC Only") << other;
        EXPECT_FALSE(isHandheldType(other)) << other;
    }
}

TEST(FindHandheldDataFolder, UserPathLine) {
    struct Case {
        std::string log;
        std::string folder;
    };
    // Lines may end in CR LF, LF or a lone CR. The first line that starts exactly with "UserPath:
    // " wins, and the rest of that line, blanks included, is the folder. When no line qualifies,
    // the result is empty.
    const Case cases[] = {
        {"Progress 100%\r\nUserPath: C:\\Palm\\JonesA\\Tallyrate\\\r\nDone\r\n",
         "C:\\Palm\\JonesA\\Tallyrate\\"},
        {"UserPath: /palm/Jones A", "/palm/Jones A"},             // last line without its end
        {"a\nUserPath: /lf\nUserPath: /second\n", "/lf"},         // LF ends, the first line counts
        {"a\rUserPath:  two blanks \r", " two blanks "},          // taken exactly as written
        {"userpath: /x\r\nUserPath:/y\r\n UserPath: /z\r\n", ""}, // no line begins "UserPath: "
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(userPathFromLog(c.log), c.folder) << c.log;
}

// Folder lookup is checked in three stages on one growing tree. With nothing present, the result
// is the program's own folder. Once a package folder exists under usr/share, that folder wins.
// Once a shipped data file sits beside the program, the program folder wins again. Each expected
// path carries a trailing separator, hence the / "" on each.
TEST(ProgramFolder, ShippedFilesBesideTheProgramOrInThePackageDataFolder) {
    TempDir dir;
    rova::Environment env;
    env.programFolder = dir / "usr" / "bin";
    fs::create_directories(env.programFolder);
    EXPECT_EQ(applicationFolder(env), env.programFolder / "") << "nothing anywhere: the program's own folder";

    fs::create_directories(dir / "usr" / "share" / "tallyrate");
    EXPECT_EQ(applicationFolder(env), dir / "usr" / "share" / "tallyrate" / "") << "an installed program";

    writeFile(env.programFolder / "TallyrateDB.cdb", "");
    EXPECT_EQ(applicationFolder(env), env.programFolder / "") << "a program with its files beside it";
}

// The data files shipped with the build must equal, byte for byte, what the store writes for a new
// empty loan table and a new empty prefs table. The macro names the folder that holds those
// shipped files.
TEST(ProgramFolder, ShippedDataFilesAreWhatTheStoreWritesForNewEmptyFiles) {
    const rova::exchange::FieldCatalogue catalogue;
    rova::store::CdbTable loans = rova::store::makeLoanTable(catalogue.loanFields());
    rova::store::CdbTable prefs = rova::store::makePrefsTable();
    const fs::path shipped = TALLYRATE_SHIPPED_DATA_DIR;
    EXPECT_EQ(readFile(shipped / "TallyrateDB.cdb"), rova::store::loanFileBytes(loans, std::nullopt));
    EXPECT_EQ(readFile(shipped / "TallyratePrefs.cdb"), rova::store::prefsFileBytes(prefs, std::nullopt));
}

} // namespace
