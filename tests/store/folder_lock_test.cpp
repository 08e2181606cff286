/*
 * Tests the folder lock and how the data service uses it. FolderLock::acquire takes a folder and a
 * wait, and returns either a lock or an error message. The lock is held by the returned object,
 * moves with it, is released when its holder is destroyed, and adds no file to the folder. A
 * DataService takes the lock for a save within the wait set by setLockWait; without it, the save
 * writes nothing and asks nothing. lockFolder also removes temporary files left by a writer that
 * was killed.
 */
#include "common/temp_dir.h"
#include "store/data_service.h"
#include "store/folder_lock.h"
#include "store/prefs_table.h"
#include "store_fixtures.h"

#include <gtest/gtest.h>
#include <optional>

namespace rova::store {
namespace {

using namespace std::chrono_literals;
using rova::test::readFile;
using rova::test::TempDir;
using rova::test::writeFile;
using test::catalogue;
using test::fixture;

TEST(FolderLock, OneHolderAtATimeAndReleasedWithItsOwner) {
    TempDir dir;
    {
        auto first = FolderLock::acquire(dir.path(), 0ms);
        ASSERT_TRUE(first) << first.error();
        // A second acquire while the first lock is held fails with a message that names the
        // folder.
        const auto second = FolderLock::acquire(dir.path(), 100ms);
        ASSERT_FALSE(second);
        EXPECT_EQ(second.error(), "Another program is writing the data files in " + dir.path().string() +
                                      " (waited 1 seconds); nothing was changed. Try again.");
        FolderLock moved = std::move(*first); // moving keeps the lock
        // The moved-to object still holds the lock, so a new acquire fails at once.
        EXPECT_FALSE(FolderLock::acquire(dir.path(), 0ms));
    }
    // Leaving the scope destroyed both holders, so the lock can be taken again.
    EXPECT_TRUE(FolderLock::acquire(dir.path(), 0ms)) << "released with its owner";
    // Zero entries: taking and releasing the lock leaves nothing in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 0) << "nothing added";

    // A folder that does not exist cannot be locked.
    const auto missing = FolderLock::acquire(dir / "no-such-folder", 0ms);
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("Cannot lock the data folder"), std::string::npos);
}

// Puts the synchronised fixtures in a fresh folder and keeps their bytes, so a test can prove a
// save changed nothing.
struct LockedFolder {
    TempDir dir;
    std::string loanBytes = readFile(fixture("loans_synced.cdb"));
    std::string prefsBytes = readFile(fixture("prefs_synced.cdb"));
    LockedFolder() {
        writeFile(dir / kLoanFileName, loanBytes);
        writeFile(dir / kPrefsFileName, prefsBytes);
    }
};

TEST(FolderLock, ASaveWaitsForTheLockAndWritesNothingWithoutIt) {
    LockedFolder data;
    DataService service(data.dir.path());
    // A 50 ms wait makes the blocked save give up quickly.
    service.setLockWait(50ms);
    auto tables = service.loadTables(catalogue(), PrefsCleaning::InMemory);
    ASSERT_TRUE(tables);
    // Changing a preference makes the later save produce different bytes, so its write can be
    // seen.
    ASSERT_TRUE(putPref(tables->prefs, "escrow_tax", "", "7"));
    auto taken = FolderLock::acquire(data.dir.path(), 0ms);
    ASSERT_TRUE(taken);
    // The lock is held in an optional so that reset can release it partway through the test.
    std::optional<FolderLock> other(std::move(*taken));

    // The save cannot get the lock, so it must fail before asking about any file.
    const SaveReport held = service.save(tables->loans, tables->prefs, [](const auto&) {
        ADD_FAILURE() << "nothing is asked without the lock";
        return ChangedFile::GoBack;
    });
    EXPECT_FALSE(held.ok());
    // Both files are reported, each with the lock error.
    ASSERT_EQ(held.failures.size(), 2u);
    EXPECT_NE(held.failures[0].error.find("Another program is writing"), std::string::npos);
    EXPECT_EQ(readFile(data.dir / kLoanFileName), data.loanBytes);
    EXPECT_EQ(readFile(data.dir / kPrefsFileName), data.prefsBytes);

    other.reset(); // the other writer is done
    const SaveReport freed =
        service.save(tables->loans, tables->prefs, [](const auto&) { return ChangedFile::GoBack; });
    EXPECT_TRUE(freed.ok());
    EXPECT_NE(readFile(data.dir / kPrefsFileName), data.prefsBytes);
    // The save takes the lock only for its own duration, and releases it afterwards.
    EXPECT_FALSE(service.folderLocked()) << "a save lets go of the lock it took";
    EXPECT_TRUE(FolderLock::acquire(data.dir.path(), 0ms));
}

TEST(FolderLock, AKilledWritersTemporaryFilesAreRemovedUnderTheLock) {
    LockedFolder data;
    // The test expects these two names, a dot, a data file name, a dot and six letters or digits,
    // to be removed.
    const std::vector<std::string> leftovers = {".TallyrateDB.cdb.Ab12Z9", ".TallyratePrefs.cdb.000000"};
    // Each of these differs in one way: another suffix, no leading dot, an empty suffix, or
    // another base name. The test expects all of them to stay.
    const std::vector<std::string> others = {".TallyrateDB.cdb.bak-1", "TallyrateDB.cdb.Ab12Z9",
                                             ".TallyrateDB.cdb.", ".Notes.cdb.Ab12Z9", "notes.txt"};
    for (const auto& name : leftovers)
        writeFile(data.dir / name, "half a file");
    for (const auto& name : others)
        writeFile(data.dir / name, "someone else's");

    DataService service(data.dir.path());
    // lockFolder removes the leftovers and then keeps the lock until unlockFolder is called.
    ASSERT_TRUE(service.lockFolder());
    for (const auto& name : leftovers)
        EXPECT_FALSE(std::filesystem::exists(data.dir / name)) << name;
    for (const auto& name : others)
        EXPECT_TRUE(std::filesystem::exists(data.dir / name)) << name;
    EXPECT_FALSE(FolderLock::acquire(data.dir.path(), 0ms)) << "held until unlocked";
    service.unlockFolder();
    EXPECT_TRUE(FolderLock::acquire(data.dir.path(), 0ms));
}

} // namespace
} // namespace rova::store
