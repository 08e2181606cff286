// The data files as the main window holds them: loading, and saving that never overwrites a file
// another program changed without asking and never leaves a file half-written.
#include "app/data_files.h"
#include "common/failing_writer.h"
#include "common/temp_dir.h"
#include "exchange/field_catalogue.h"
#include "store/prefs_table.h"

#include <gtest/gtest.h>

namespace rova::test {
namespace {

using app::ChangedFile;
using app::DataFiles;

// A temporary folder, a writer that can be made to fail, and the two tables that load() fills and
// save() writes.
class DataFilesTest : public ::testing::Test {
protected:
    std::filesystem::path loans() const { return dir / store::kLoanFileName; }
    std::filesystem::path prefs() const { return dir / store::kPrefsFileName; }

    // Loads both tables and returns the files object holding their fingerprints.
    std::unique_ptr<DataFiles> load() {
        // Both loads must succeed. For a file not yet on disk that yields an empty table, as the
        // first test relies on.
        auto files = std::make_unique<DataFiles>(loans(), prefs(), writer);
        auto l = files->loadLoans(catalogue.loanFields());
        auto p = files->loadPrefs();
        EXPECT_TRUE(l.ok());
        EXPECT_TRUE(p.ok());
        loanTable = std::move(l.table);
        prefsTable = std::move(p.table);
        return files;
    }
    // Each question the save puts is recorded in asked, in order, and answered with the same fixed
    // choice. asked is emptied first so it holds only this save's questions.
    app::SaveReport save(DataFiles& files, ChangedFile choice) {
        asked.clear();
        return files.save(loanTable, prefsTable, [this, choice](const std::filesystem::path& f) {
            asked.push_back(f);
            return choice;
        });
    }

    TempDir dir;
    test::FailingWriter writer; // writes through to the disk until told to fail
    exchange::FieldCatalogue catalogue;
    store::CdbTable loanTable = store::makeLoanTable(catalogue.loanFields());
    store::CdbTable prefsTable = store::makePrefsTable();
    std::vector<std::filesystem::path> asked;
};

TEST_F(DataFilesTest, MissingFilesAreEmptyTablesWrittenAtTheNextSave) {
    auto files = load();
    EXPECT_EQ(loanTable.recordCount(), 0u);
    // With no file on disk there is nothing changed to ask about, so the GoBack answer is never
    // used and both files are written.
    const app::SaveReport report = save(*files, ChangedFile::GoBack);
    EXPECT_TRUE(report.ok());
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(std::filesystem::exists(loans()));
    EXPECT_TRUE(std::filesystem::exists(prefs()));
}

TEST_F(DataFilesTest, AFileThatCannotBeReadIsALoadFailure) {
    // A folder at the loan file's path makes the read fail. The failure names the activity and
    // carries the file name in its extra text.
    std::filesystem::create_directories(loans());
    DataFiles files(loans(), prefs(), writer);
    const store::LoadedTable loaded = files.loadLoans(catalogue.loanFields());
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.failure->activity, "loading data source 1");
    EXPECT_NE(loaded.failure->extraText.find("Filename = "), std::string::npos);
}

TEST_F(DataFilesTest, AFileChangedSinceLoadingIsPutToTheUser) {
    auto files = load();
    loanTable.addNew();
    (void)loanTable.setValue("Name", "Smith");
    (void)loanTable.update();
    ASSERT_TRUE(save(*files, ChangedFile::GoBack).ok()); // both files now exist and are ours
    const std::string ours = readFile(loans());
    std::string theirs = ours;
    theirs.replace(theirs.find("Smith"), 5, "Smitx"); // the same size, other bytes
    writeFile(loans(), theirs);
    EXPECT_TRUE(files->loanFileChanged());
    EXPECT_FALSE(files->prefsFileChanged());

    // GoBack writes nothing and asks only about the changed loan file, never about the unchanged
    // preferences file.
    app::SaveReport report = save(*files, ChangedFile::GoBack);
    EXPECT_TRUE(report.wentBack);
    EXPECT_EQ(asked, std::vector<std::filesystem::path>{loans()});
    EXPECT_EQ(readFile(loans()), theirs);

    // KeepTheirs leaves their bytes but does not take their file as the loaded one, so the next
    // save asks again.
    report = save(*files, ChangedFile::KeepTheirs);
    EXPECT_EQ(report.kept, std::vector<std::filesystem::path>{loans()});
    EXPECT_EQ(readFile(loans()), theirs);
    EXPECT_TRUE(files->loanFileChanged()); // asked again next time

    // Overwrite writes our table back and takes the new file as the loaded one, so the change flag
    // clears.
    report = save(*files, ChangedFile::Overwrite);
    EXPECT_TRUE(report.ok());
    EXPECT_EQ(readFile(loans()), ours);
    EXPECT_FALSE(files->loanFileChanged());
}

TEST_F(DataFilesTest, AFailedWriteNamesTheFileAndLeavesItWhole) {
    auto files = load();
    ASSERT_TRUE(save(*files, ChangedFile::GoBack).ok());
    const std::string before = readFile(loans());
    loanTable.addNew();
    (void)loanTable.setValue("Name", "Smith");
    (void)loanTable.update();
    // Every write now fails, so both files fail in the same save, each failure carrying its file
    // and the writer's error text.
    writer.failAt = test::FailingWriter::FailAt::Write;
    const app::SaveReport report = save(*files, ChangedFile::GoBack);
    ASSERT_EQ(report.failures.size(), 2u); // the preferences file is still tried
    EXPECT_EQ(report.failures[0].file, loans());
    EXPECT_EQ(report.failures[0].error, "Cannot write " + loans().string() + ": No space left on device");
    EXPECT_EQ(readFile(loans()), before);
    writer.failAt = test::FailingWriter::FailAt::Nothing;
    EXPECT_TRUE(save(*files, ChangedFile::GoBack).ok()); // the file is still the one loaded: no question
    EXPECT_TRUE(asked.empty());
    // The retried save did write the added record.
    EXPECT_NE(readFile(loans()), before);
}

} // namespace
} // namespace rova::test
