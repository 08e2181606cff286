#include "common/failing_writer.h"
#include "common/temp_dir.h"
#include "support/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using rova::test::FailingWriter;
using rova::test::readFile;
using rova::test::TempDir;
using rova::test::writeFile;
namespace fs = std::filesystem;

std::size_t entries(const fs::path& folder) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {}));
}

TEST(AtomicFile, ReplacesWholeAndLeavesNoScratch) {
    TempDir dir;
    const auto target = dir / "data.cdb";
    writeFile(target, "old contents that are longer");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    const std::string bytes("new\r\n\0\xff", 7);
    ASSERT_TRUE(rova::writeFileAtomically(target, bytes));
    EXPECT_EQ(readFile(target), bytes);
    EXPECT_EQ(entries(dir.path()), 1u);
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write)
        << "the replaced file keeps its permissions";
}

// The files hold a password and the user's finances: a new one is the owner's only, whatever the
// umask lets through; an existing one keeps the permissions its owner gave it.
TEST(AtomicFile, NewFilesAreTheOwnersOnlyAndExistingOnesKeepTheirMode) {
    TempDir dir;
    const mode_t before = ::umask(0);
    const bool created = static_cast<bool>(rova::writeFileAtomically(dir / "new.cdb", "x"));
    writeFile(dir / "shared.ini", "old");
    fs::permissions(dir / "shared.ini",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const bool replaced = static_cast<bool>(rova::writeFileAtomically(dir / "shared.ini", "new"));
    ::umask(before);
    ASSERT_TRUE(created);
    ASSERT_TRUE(replaced);
    EXPECT_EQ(fs::status(dir / "new.cdb").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(dir / "shared.ini").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// A file its owner made read-only is not replaced, though the folder would allow the rename; the
// reason says so. The same through a prepared file put in its place.
TEST(AtomicFile, AReadOnlyFileIsNotReplaced) {
    TempDir dir;
    const auto target = dir / "data.cdb";
    writeFile(target, "kept");
    fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const rova::WriteResult written = rova::writeFileAtomically(target, "lost");
    EXPECT_FALSE(written);
    EXPECT_EQ(written.error, "Cannot write " + target.string() + ": the file is read-only");
    writeFile(dir / "prepared", "lost");
    EXPECT_FALSE(rova::defaultFileWriter().replace(dir / "prepared", target));
    EXPECT_EQ(readFile(target), "kept");
    EXPECT_EQ(entries(dir.path()), 1u) << "no scratch or prepared file stays";
}

// Each step of the write failing as the system would fail it: the old file stays whole, nothing is
// left beside it, and the reason names the file (or, for the scratch file, its folder).
TEST(AtomicFile, FailureAtAnyStepKeepsTheOldFileAndSaysWhy) {
    struct Case {
        FailingWriter::FailAt at;
        std::size_t room;
        std::string reason;
        bool namesFolder;
        rova::WriteStep step;
    };
    using rova::WriteStep;
    for (const Case& c :
         {Case{FailingWriter::FailAt::Create, 0, "Cannot create a file in ", true, WriteStep::Create},
          {FailingWriter::FailAt::Write, 0, "Cannot write ", false, WriteStep::Write},
          {FailingWriter::FailAt::Write, 5, "Cannot write ", false, WriteStep::Write},
          {FailingWriter::FailAt::Replace, 0, "Cannot replace ", false, WriteStep::Replace}}) {
        SCOPED_TRACE(c.reason + std::to_string(c.room));
        TempDir dir;
        const auto folder = dir / "data";
        fs::create_directory(folder);
        const auto target = folder / "data.cdb";
        writeFile(target, "precious");
        FailingWriter writer(c.at, c.room);
        const rova::WriteResult r = writer.write(target, "replacement");
        EXPECT_FALSE(r);
        EXPECT_EQ(r.error.rfind(c.reason + (c.namesFolder ? folder : target).string() + ": ", 0), 0u)
            << r.error;
        EXPECT_EQ(r.failedStep, c.step);
        EXPECT_EQ(readFile(target), "precious");
        EXPECT_EQ(entries(folder), 1u);
    }
}

TEST(AtomicFile, AFileThatFitsTheRoomLeftIsWrittenWhole) {
    TempDir dir;
    FailingWriter writer(FailingWriter::FailAt::Write, 4);
    EXPECT_TRUE(writer.write(dir / "a", "1234"));
    EXPECT_FALSE(writer.write(dir / "b", "12345"));
    EXPECT_EQ(readFile(dir / "a"), "1234");
    EXPECT_FALSE(fs::exists(dir / "b"));
    EXPECT_EQ(writer.attempts, (std::vector<fs::path>{dir / "a", dir / "b"}));
}

TEST(AtomicFile, TargetThatIsAFolderFailsCleanly) {
    TempDir dir;
    const auto target = dir / "sub";
    fs::create_directory(target);
    const rova::WriteResult r = rova::writeFileAtomically(target, "x");
    EXPECT_FALSE(r);
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_EQ(entries(dir.path()), 1u);
}

TEST(AtomicFile, MissingFolderFailsWithItsName) {
    TempDir dir;
    const rova::WriteResult r = rova::writeFileAtomically(dir / "missing" / "data.cdb", "x");
    EXPECT_FALSE(r);
    EXPECT_EQ(r.failedStep, rova::WriteStep::Create);
    EXPECT_NE(r.error.find("missing"), std::string::npos) << r.error;
}

// A data file kept elsewhere behind a symbolic link (relative or absolute, or a chain of links): the
// file it leads to gets the new bytes, the scratch file is made beside that file, and every link
// stays a link.
TEST(AtomicFile, ASymbolicLinkIsWrittenThroughAndStaysALink) {
    TempDir dir;
    fs::create_directories(dir / "real");
    fs::create_directories(dir / "data");
    const auto real = dir / "real" / "TallyrateDB.cdb";
    writeFile(real, "old");
    fs::create_symlink("../real/TallyrateDB.cdb", dir / "data" / "relative.cdb");
    fs::create_symlink(real, dir / "data" / "absolute.cdb");
    fs::create_symlink("relative.cdb", dir / "data" / "chain.cdb");
    for (const char* link : {"relative.cdb", "absolute.cdb", "chain.cdb"}) {
        SCOPED_TRACE(link);
        const std::string bytes = std::string("new through ") + link;
        ASSERT_TRUE(rova::writeFileAtomically(dir / "data" / link, bytes));
        EXPECT_TRUE(fs::is_symlink(dir / "data" / link));
        EXPECT_EQ(readFile(real), bytes);
        EXPECT_EQ(entries(dir / "real"), 1u);
        EXPECT_EQ(entries(dir / "data"), 3u);
    }
    EXPECT_TRUE(fs::is_symlink(dir / "data" / "relative.cdb")) << "the chain's inner link too";

    // A link to a file not yet there: the file is created where the link leads.
    fs::create_symlink("../real/TallyratePrefs.cdb", dir / "data" / "prefs.cdb");
    ASSERT_TRUE(rova::writeFileAtomically(dir / "data" / "prefs.cdb", "prefs"));
    EXPECT_TRUE(fs::is_symlink(dir / "data" / "prefs.cdb"));
    EXPECT_EQ(readFile(dir / "real" / "TallyratePrefs.cdb"), "prefs");
}

TEST(AtomicFile, ALinkLoopFailsWithoutTouchingTheLinks) {
    TempDir dir;
    fs::create_symlink("b", dir / "a");
    fs::create_symlink("a", dir / "b");
    EXPECT_FALSE(rova::writeFileAtomically(dir / "a", "x"));
    EXPECT_TRUE(fs::is_symlink(dir / "a"));
    EXPECT_TRUE(fs::is_symlink(dir / "b"));
    EXPECT_EQ(entries(dir.path()), 2u);
}

// A caller that prepares several files replaces each through the writer: links are kept, and the
// rename can fail as the writer's own does.
TEST(AtomicFile, ReplaceMovesAPreparedFileThroughTheLink) {
    TempDir dir;
    writeFile(dir / "real.cdb", "old");
    fs::create_symlink("real.cdb", dir / "link.cdb");
    writeFile(dir / "link.cdb.tmp", "new");
    ASSERT_TRUE(rova::defaultFileWriter().replace(dir / "link.cdb.tmp", dir / "link.cdb"));
    EXPECT_TRUE(fs::is_symlink(dir / "link.cdb"));
    EXPECT_EQ(readFile(dir / "real.cdb"), "new");
    EXPECT_FALSE(fs::exists(dir / "link.cdb.tmp"));

    writeFile(dir / "link.cdb.tmp", "newer");
    FailingWriter refusing(FailingWriter::FailAt::Replace);
    const rova::WriteResult r = refusing.replace(dir / "link.cdb.tmp", dir / "link.cdb");
    EXPECT_FALSE(r);
    EXPECT_EQ(r.error, "Cannot replace " + (dir / "link.cdb").string() + ": Permission denied");
    EXPECT_EQ(readFile(dir / "real.cdb"), "new");
    EXPECT_FALSE(fs::exists(dir / "link.cdb.tmp")) << "the prepared file is removed";
}

// A link that leads to another file system: the prepared file cannot be renamed there, so its bytes
// are written beside the real file instead.
TEST(AtomicFile, ReplaceThroughALinkToAnotherFileSystem) {
    TempDir dir;
    const fs::path shm = "/dev/shm";
    struct stat here {};
    struct stat there {};
    if (::stat(dir.path().c_str(), &here) != 0 || ::stat(shm.c_str(), &there) != 0 ||
        here.st_dev == there.st_dev)
        GTEST_SKIP() << "no second file system at /dev/shm";
    const fs::path real = shm / ("tallyrate-test-" + dir.path().filename().string() + ".cdb");
    writeFile(real, "old");
    fs::create_symlink(real, dir / "TallyrateDB.cdb");
    writeFile(dir / "TallyrateDB.cdb.tmp", "restored");
    const rova::WriteResult r =
        rova::defaultFileWriter().replace(dir / "TallyrateDB.cdb.tmp", dir / "TallyrateDB.cdb");
    const std::string after = readFile(real);
    fs::remove(real);
    EXPECT_TRUE(r) << r.error;
    EXPECT_EQ(after, "restored");
    EXPECT_TRUE(fs::is_symlink(dir / "TallyrateDB.cdb"));
    EXPECT_EQ(entries(dir.path()), 1u) << "the prepared file is gone";
}

} // namespace
