// Hostile values and files given to tallyrate-cli: each gets a clear message and a non-zero exit
// status, and the data files stay as they were.
#include "cli/cli.h"
#include "common/temp_dir.h"

#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using rova::test::readFile;
using rova::test::TempDir;
using rova::test::writeFile;

const std::string kLoans = "#CDBID: CASL\r\n#MAJREV: 2\r\n#MINREV: 0\r\n#FLDCNT: 2\r\n#RECCNT: 1\r\n"
                           "#SYNCMODE: MERGE\r\n"
                           "0x00A10001,0x0000,\"jones\",\"Jones\"\r\n";
// Preferences holding escrow_tax; every case that tries to set it must leave this text unchanged
// byte for byte.
const std::string kPrefs = "#CDBID: CASL\r\n#MAJREV: 2\r\n#MINREV: 0\r\n#FLDCNT: 7\r\n#RECCNT: 1\r\n"
                           "#SYNCMODE: MERGE\r\n"
                           "0x00B20002,0x0000,\"escrow_tax\",\"2\",\"\",\"\",0,0,0\r\n";

struct Case {
    const char* name;
    std::vector<std::string> args; // "@" stands for the data folder
    // Runs on the fresh data folder before the command, to swap a data file for a pipe, a link or
    // a read-only copy.
    std::function<void(const fs::path&)> prepare;
    // Expected exit status: 2 for a malformed command line, 1 for a refused value, an unusable
    // folder or an unsolvable loan.
    int status;
    std::string message; // a part of what goes to standard error
};

// Removes every write bit and keeps the read bits, so a save fails on permissions while the file
// stays regular and its bytes can still be compared.
void readOnly(const fs::path& file) {
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

TEST(CliHostile, RefusedWithAMessageAndTheFilesKept) {
    const auto none = [](const fs::path&) {};
    // The two empty --data cases differ: prefs and list reject the option as a usage error with 2,
    // while show gets past parsing and reports "no data folder" with 1.
    const std::vector<Case> cases = {
        {"a value the reader would cut",
         {"prefs", "set", "password", "a\",\"b", "--data", "@"},
         none,
         1,
         "cannot contain \",\" or end with \","},
        {"a value ending in quote-comma",
         {"prefs", "set", "password", "ab\",", "--data", "@"},
         none,
         1,
         "cannot contain \",\""},
        {"a character outside Windows-1252",
         {"prefs", "set", "note", "\xD0\x94\xD0\xBE\xD0\xBC", "--data", "@"},
         none,
         1,
         "the value holds a character the data files cannot hold"},
        {"--data= without a folder",
         {"prefs", "set", "escrow_tax", "3", "--data="},
         none,
         2,
         "option '--data' needs a folder"},
        {"an empty --data", {"list", "--data", ""}, none, 2, "option '--data' needs a folder"},
        {"a show's empty --data", {"show", "Jones", "--data="}, none, 1, "no data folder"},
        {"a data folder that does not exist", {"list", "--data", "@/no/such/dir"}, none, 1, "does not exist"},
        {"a data folder that is a file",
         {"list", "--data", "@/TallyrateDB.cdb"},
         none,
         1,
         "TallyrateDB.cdb is not a folder"},
        {"a pipe in place of the loan file",
         {"list", "--data", "@"},
         [](const fs::path& d) {
             // The file is removed first because mkfifo fails on a path that exists; the FIFO is a
             // path that exists but is not a regular file.
             fs::remove(d / "TallyrateDB.cdb");
             ASSERT_EQ(::mkfifo((d / "TallyrateDB.cdb").c_str(), 0600), 0);
         },
         1,
         "TallyrateDB.cdb: not a regular file"},
        {"a device in place of the preferences",
         {"prefs", "get", "escrow_tax", "--data", "@"},
         [](const fs::path& d) {
             fs::remove(d / "TallyratePrefs.cdb");
             // A link to a device, so the command must check the type of the link's target and not
             // only that the path exists.
             fs::create_symlink("/dev/zero", d / "TallyratePrefs.cdb");
         },
         1,
         "TallyratePrefs.cdb: not a regular file"},
        {"a dangling link in place of the loan file",
         {"prefs", "set", "escrow_tax", "3", "--data", "@"},
         [](const fs::path& d) {
             fs::remove(d / "TallyrateDB.cdb");
             // The target name is never created, so the path exists as a link but not as a file.
             fs::create_symlink(d / "moved.cdb", d / "TallyrateDB.cdb");
         },
         1,
         "a symbolic link to a file that does not exist"},
        {"read-only data files",
         {"prefs", "set", "escrow_tax", "3", "--data", "@"},
         [](const fs::path& d) {
             readOnly(d / "TallyrateDB.cdb");
             readOnly(d / "TallyratePrefs.cdb");
         },
         1,
         "TallyratePrefs.cdb was not written: Cannot write "},
        {"a payment so large the length rounds to nothing",
         {"solve", "length", "--price", "100000", "--rate", "5", "--payment", "1e20"},
         none,
         1,
         "The result cannot be calculated from these values."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so one case's replaced or read-only files cannot reach the
        // next case.
        TempDir dir;
        writeFile(dir / "TallyrateDB.cdb", kLoans);
        writeFile(dir / "TallyratePrefs.cdb", kPrefs);
        c.prepare(dir.path());
        std::vector<std::string> args;
        for (const std::string& a : c.args)
            args.push_back(a.starts_with("@") ? dir.path().string() + a.substr(1) : a);
        std::ostringstream out, err;
        EXPECT_EQ(rova::cli::run(args, out, err), c.status) << err.str();
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        // A refused command prints nothing on standard output, not even partial results.
        EXPECT_EQ(out.str(), "");
        for (const auto& [file, bytes] :
             {std::pair{"TallyrateDB.cdb", kLoans}, {"TallyratePrefs.cdb", kPrefs}}) {
            // symlink_status does not follow links, so a file replaced by a pipe or link is
            // skipped, while a read-only file is still regular and is compared.
            if (fs::is_regular_file(fs::symlink_status(dir / file))) {
                EXPECT_EQ(readFile(dir / file), bytes) << file;
            }
        }
        // Exactly the two data files remain, so a failed save must leave no temporary or lock file
        // behind.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 2) << "no file added";
    }
}

// Each file a save could not write is named once with its reason.
TEST(CliHostile, EachFileNotWrittenIsNamed) {
    TempDir dir;
    writeFile(dir / "TallyrateDB.cdb", kLoans);
    writeFile(dir / "TallyratePrefs.cdb", kPrefs);
    // Both files are read-only, so the save fails on each of them.
    readOnly(dir / "TallyrateDB.cdb");
    readOnly(dir / "TallyratePrefs.cdb");
    std::ostringstream out, err;
    EXPECT_EQ(rova::cli::run({"prefs", "set", "escrow_tax", "3", "--data", dir.path().string()}, out, err),
              1);
    const std::string loans = (dir / "TallyrateDB.cdb").string(),
                      prefs = (dir / "TallyratePrefs.cdb").string();
    // The whole text is compared: the loan file's line comes first although only a preference was
    // set, which shows a save writes both files.
    EXPECT_EQ(err.str(), "tallyrate-cli: " + loans + " was not written: Cannot write " + loans +
                             ": the file is read-only\n" + "tallyrate-cli: " + prefs +
                             " was not written: Cannot write " + prefs + ": the file is read-only\n");
}

} // namespace
