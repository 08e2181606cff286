/*
 * Checks SingleInstance, which lets one copy of the program run per user and per folder. OtherCopy
 * forks a child that takes the lock and reports over a pipe whether it got it. It then waits until
 * it is killed, which leaves its lock file behind like a crash. The tests cover refusal while a
 * copy runs, taking over a stale lock and a folder that cannot hold the lock. They also check that
 * each user gets their own lock file.
 */
#include "common/temp_dir.h"
#include "platform/single_instance.h"

#include <QByteArray>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Outcome = rova::platform::SingleInstance::Outcome;
using rova::platform::SingleInstance;

// Another copy of the program: a child process that takes the lock and waits to be killed.
class OtherCopy {
public:
    // If the pipe cannot be made, no child is started and held() stays false.
    explicit OtherCopy(const std::filesystem::path& folder) {
        int ready[2];
        if (pipe(ready) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            // The child closes the read end it does not use. Its answer is 'y' only if it got the
            // lock, and it then sleeps until killed, never returning into the test.
            close(ready[0]);
            SingleInstance lock(folder);
            const char answer = lock.acquire() == Outcome::Acquired ? 'y' : 'n';
            (void)!write(ready[1], &answer, 1);
            for (;;)
                pause();
        }
        close(ready[1]);
        char answer = 0;
        // Blocks until the child answers. If the fork failed, the parent holds the only write end
        // and has just closed it, so the read ends with nothing and held() is false.
        held_ = read(ready[0], &answer, 1) == 1 && answer == 'y';
        close(ready[0]);
    }
    ~OtherCopy() { kill(); }
    // Ends the copy the hard way, as a crash does: the lock file stays behind.
    void kill() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            // Reaps the child so that it is fully gone before the next lock attempt.
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }
    bool held() const { return held_; }

private:
    pid_t pid_ = -1;
    bool held_ = false;
};

TEST(SingleInstance, ASecondCopyIsRefusedUntilTheFirstEnds) {
    rova::test::TempDir dir;
    {
        SingleInstance first(dir.path());
        ASSERT_EQ(first.acquire(), Outcome::Acquired);
        EXPECT_TRUE(std::filesystem::exists(first.lockFile()));
        SingleInstance second(dir.path());
        EXPECT_EQ(second.acquire(), Outcome::AlreadyRunning);
        EXPECT_FALSE(second.acquired());
    }
    SingleInstance later(dir.path());
    EXPECT_EQ(later.acquire(), Outcome::Acquired);
}

TEST(SingleInstance, AnotherProcessHoldsTheLockAndItsStaleLockIsTakenOver) {
    rova::test::TempDir dir;
    OtherCopy other(dir.path() / "runtime");
    ASSERT_TRUE(other.held());
    SingleInstance mine(dir.path() / "runtime");
    EXPECT_EQ(mine.acquire(), Outcome::AlreadyRunning);

    other.kill();
    // The lock file is still there, yet the next acquire succeeds, so the lock is held by a live
    // process and not by the file's mere existence.
    ASSERT_TRUE(std::filesystem::exists(mine.lockFile())) << "a killed copy leaves its lock file";
    EXPECT_EQ(mine.acquire(), Outcome::Acquired);
}

TEST(SingleInstance, AFolderThatCannotHoldTheLockDoesNotStopTheProgram) {
    rova::test::TempDir dir;
    rova::test::writeFile(dir / "file", "not a folder");
    // The lock folder would run through a regular file, so the lock reports Unavailable with an
    // error instead of stopping the program.
    SingleInstance lock(dir / "file" / "runtime");
    EXPECT_EQ(lock.acquire(), Outcome::Unavailable);
    EXPECT_FALSE(lock.error().isEmpty());
}

TEST(SingleInstance, UsersSharingTheTemporaryFolderDoNotBlockEachOther) {
    rova::test::TempDir dir;
    const QByteArray user = qgetenv("USER");
    // USER is read when each lock is built, since it is changed back before either acquire.
    qputenv("USER", "alice");
    SingleInstance alice(dir.path());
    qputenv("USER", "bob/../x");
    SingleInstance bob(dir.path());
    qputenv("USER", user);
    EXPECT_EQ(alice.acquire(), Outcome::Acquired);
    EXPECT_EQ(bob.acquire(), Outcome::Acquired);
    EXPECT_NE(alice.lockFile(), bob.lockFile());
    // Even "bob/../x" leads to a lock file directly in the given folder.
    EXPECT_EQ(bob.lockFile().parent_path(), dir.path()) << "a user name never leads out of the folder";
}

} // namespace
