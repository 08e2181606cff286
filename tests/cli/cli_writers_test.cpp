// tallyrate-cli as separate processes writing one data folder at the same time, and a writer that
// finds the folder held by another.
#include "cli/data_commands.h"
#include "common/temp_dir.h"
#include "store/folder_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>

// posix_spawn needs this environment array to pass on to each child.
extern char** environ;

namespace {

using rova::test::readFile;
using rova::test::TempDir;
using rova::test::writeFile;

const std::string kPrefs = "#CDBID: CASL\r\n#MAJREV: 2\r\n#MINREV: 0\r\n#FLDCNT: 7\r\n#RECCNT: 1\r\n"
                           "#SYNCMODE: MERGE\r\n"
                           "0x00B20002,0x0000,\"escrow_tax\",\"2\",\"\",\"\",0,0,0\r\n";

// Starts tallyrate-cli with args; its process id.
pid_t startCli(std::vector<std::string> args) {
    // The program path is both the file spawned and argv[0]; TALLYRATE_CLI comes from the build.
    args.insert(args.begin(), TALLYRATE_CLI);
    std::vector<char*> argv;
    // The pointers point into args, which stays alive until posix_spawn has returned.
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard error goes to /dev/null, so messages from the many spawned runs do not
    // fill the test output.
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, TALLYRATE_CLI, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int exitStatus(pid_t pid) {
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
    // A child ended by a signal gives -1, which fails any comparison with 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string get(const TempDir& dir, const std::string& key) {
    std::ostringstream out, err;
    // Reads the value back in process, with an empty date argument.
    EXPECT_EQ(rova::cli::prefsCommand({"get", key, "--data", dir.path().string()}, out, err, {}), 0)
        << err.str();
    return out.str();
}

TEST(CliWriters, TwoSetsStartedTogetherBothLand) {
    TempDir dir;
    writeFile(dir / "TallyratePrefs.cdb", kPrefs);
    // Twenty rounds, each starting two processes at once that set different keys; if either save
    // wrote over the other from a stale copy, one of the two values would be lost.
    for (int round = 0; round < 20; ++round) {
        const std::string tax = "t" + std::to_string(round), ins = "i" + std::to_string(round);
        const pid_t a = startCli({"prefs", "set", "escrow_tax", tax, "--data", dir.path().string()});
        const pid_t b = startCli({"prefs", "set", "escrow_ins", ins, "--data", dir.path().string()});
        EXPECT_EQ(exitStatus(a), 0);
        EXPECT_EQ(exitStatus(b), 0);
        EXPECT_EQ(get(dir, "escrow_tax"), tax + "\n") << "round " << round;
        EXPECT_EQ(get(dir, "escrow_ins"), ins + "\n") << "round " << round;
    }
    // After all rounds exactly two entries remain, so no scratch file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2) << "no scratch files";
}

TEST(CliWriters, AWriterThatCannotGetTheFolderSaysSoAndChangesNothing) {
    TempDir dir;
    writeFile(dir / "TallyratePrefs.cdb", kPrefs);
    // Takes the folder's lock in this process with no wait, so the command below cannot get it.
    auto held = rova::store::FolderLock::acquire(dir.path(), std::chrono::milliseconds(0));
    ASSERT_TRUE(held);
    std::ostringstream out, err;
    // prefsCommand waits before giving up, as its message says, so this test takes about five
    // seconds.
    const int status =
        rova::cli::prefsCommand({"set", "escrow_tax", "9", "--data", dir.path().string()}, out, err, {});
    EXPECT_EQ(status, 1);
    EXPECT_EQ(err.str(), "tallyrate-cli: Another program is writing the data files in " +
                             dir.path().string() + " (waited 5 seconds); nothing was changed. Try again.\n");
    EXPECT_EQ(readFile(dir / "TallyratePrefs.cdb"), kPrefs);
    // No loan file appears either: the refused set creates no file.
    EXPECT_FALSE(std::filesystem::exists(dir / "TallyrateDB.cdb"));
}

} // namespace
