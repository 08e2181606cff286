#include "common/temp_dir.h"
#include "support/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using rova::test::readFile;
using rova::test::TempDir;
using rova::test::writeFile;

std::size_t entries(const std::filesystem::path& folder) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

TEST(AtomicFile, ReplacesWholeAndLeavesNoScratch) {
    TempDir dir;
    const auto target = dir / "data.cdb";
    writeFile(target, "old contents that are longer");
    ::chmod(target.c_str(), 0600);
    const std::string bytes("new\r\n\0\xff", 7);
    ASSERT_TRUE(rova::writeFileAtomically(target, bytes));
    EXPECT_EQ(readFile(target), bytes);
    EXPECT_EQ(entries(dir.path()), 1u);
    struct stat st {};
    ::stat(target.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the replaced file keeps its permissions";
}

TEST(AtomicFile, FailureKeepsTheOldFileAndSaysWhy) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    TempDir dir;
    const auto folder = dir / "ro";
    std::filesystem::create_directory(folder);
    const auto target = folder / "data.cdb";
    writeFile(target, "precious");
    ::chmod(folder.c_str(), 0500);
    const rova::WriteResult r = rova::writeFileAtomically(target, "replacement");
    ::chmod(folder.c_str(), 0700);
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find(folder.string()), std::string::npos) << r.error;
    EXPECT_EQ(readFile(target), "precious");
    EXPECT_EQ(entries(folder), 1u);
}

TEST(AtomicFile, TargetThatIsAFolderFailsCleanly) {
    TempDir dir;
    const auto target = dir / "sub";
    std::filesystem::create_directory(target);
    const rova::WriteResult r = rova::writeFileAtomically(target, "x");
    EXPECT_FALSE(r);
    EXPECT_TRUE(std::filesystem::is_directory(target));
    EXPECT_EQ(entries(dir.path()), 1u);
}

} // namespace

namespace {

TEST(AtomicFile, MissingFolderFailsWithItsName) {
    TempDir dir;
    const rova::WriteResult r = rova::writeFileAtomically(dir / "missing" / "data.cdb", "x");
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("missing"), std::string::npos) << r.error;
}

} // namespace
