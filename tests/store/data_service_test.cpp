// The data service: loading, and saving that never overwrites a file another program changed without
// asking and never leaves a file half-written.
#include "common/temp_dir.h"
#include "exchange/field_catalogue.h"
#include "store/data_service.h"
#include "store/prefs_table.h"

#include <gtest/gtest.h>

namespace rova::test {
namespace {

using store::ChangedFile;
using store::DataService;

// Writes through to the disk until told to fail.
class FailingWriter : public FileWriter {
public:
    // Every call is counted, failing ones too. While fail is set the call returns the error
    // without touching the disk; otherwise it writes through AtomicFileWriter.
    WriteResult write(const std::filesystem::path& target, std::string_view bytes) override {
        ++attempts;
        if (fail)
            return {false, "The disk is full."};
        return AtomicFileWriter().write(target, bytes);
    }
    // Tests set this to make every following write fail, and clear it to let writes through again.
    bool fail = false;
    // Lets a test check that a clean preferences file caused no write, or that a cleaning was
    // tried exactly once.
    int attempts = 0;
};

// The services here write through `writer`, so a test can make writes fail. load and save keep the
// tables in members so later steps can edit them and save them again.
class DataServiceTest : public ::testing::Test {
protected:
    std::filesystem::path loans() const { return dir / store::kLoanFileName; }
    std::filesystem::path prefs() const { return dir / store::kPrefsFileName; }

    // Loads both tables and returns the files object holding their fingerprints.
    std::unique_ptr<DataService> load() {
        // The service is built on both file paths and the test's writer, and it keeps the
        // fingerprints of the loaded files.
        auto files = std::make_unique<DataService>(loans(), prefs(), writer);
        auto tables = files->loadTables(catalogue.loanFields(), store::PrefsCleaning::RewriteFile);
        // EXPECT is used rather than ASSERT because a fatal assertion needs a function that
        // returns void. On failure the default tables stay in place.
        EXPECT_TRUE(tables.ok());
        if (tables) {
            loanTable = std::move(tables->loans);
            prefsTable = std::move(tables->prefs);
        }
        return files;
    }
    // `asked` is cleared first so it lists only the files this save asked about. Every question
    // gets the same answer, `choice`.
    store::SaveReport save(DataService& files, ChangedFile choice) {
        asked.clear();
        return files.save(loanTable, prefsTable, [this, choice](const std::filesystem::path& f) {
            asked.push_back(f);
            return choice;
        });
    }

    TempDir dir;
    FailingWriter writer;
    exchange::FieldCatalogue catalogue;
    store::CdbTable loanTable = store::makeLoanTable(catalogue.loanFields());
    store::CdbTable prefsTable = store::makePrefsTable();
    std::vector<std::filesystem::path> asked;
};

// Missing files load as empty tables. The first save writes both files and asks no question, even
// though the answer would be GoBack.
TEST_F(DataServiceTest, MissingFilesAreEmptyTablesWrittenAtTheNextSave) {
    auto files = load();
    EXPECT_EQ(loanTable.recordCount(), 0u);
    const store::SaveReport report = save(*files, ChangedFile::GoBack);
    EXPECT_TRUE(report.ok());
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(std::filesystem::exists(loans()));
    EXPECT_TRUE(std::filesystem::exists(prefs()));
}

TEST_F(DataServiceTest, AFileThatCannotBeReadIsALoadFailure) {
    // A folder where the loan file should be cannot be read as a file.
    std::filesystem::create_directories(loans());
    DataService files(dir.path(), writer);
    const auto loaded = files.loadTables(catalogue.loanFields(), store::PrefsCleaning::InMemory);
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error().activity, "loading data source 1");
    EXPECT_EQ(loaded.error().file, loans());
    // The extra text ends with a blank line (\r\n\r\n) followed by the file name.
    EXPECT_EQ(loaded.error().extraText,
              "If this is a new install, try synchronizing your handheld again. Also, you may need the MDAC "
              "update from our support page.\r\n\r\nFilename = " +
                  loans().string());
}

TEST_F(DataServiceTest, AFileChangedSinceLoadingIsPutToTheUser) {
    auto files = load();
    loanTable.addNew();
    (void)loanTable.setValue("Name", "Smith");
    (void)loanTable.update();
    // The first save writes both files, so the service now knows them as it wrote them.
    ASSERT_TRUE(save(*files, ChangedFile::GoBack).ok()); // both files now exist and are ours
    const std::string ours = readFile(loans());
    std::string theirs = ours;
    // The size stays the same and only the bytes differ, so the change can be found only from the
    // contents.
    theirs.replace(theirs.find("Smith"), 5, "Smitx"); // the same size, other bytes
    writeFile(loans(), theirs);
    EXPECT_TRUE(files->loanFileChanged());
    EXPECT_FALSE(files->prefsFileChanged());

    // With GoBack the save stops at the changed file, names it in the report, and leaves the other
    // program's bytes in place.
    store::SaveReport report = save(*files, ChangedFile::GoBack);
    EXPECT_TRUE(report.wentBack);
    EXPECT_EQ(report.changed, loans());
    EXPECT_EQ(asked, std::vector<std::filesystem::path>{loans()});
    EXPECT_EQ(readFile(loans()), theirs);

    // With KeepTheirs the file is left alone and listed in kept. The service still counts it as
    // changed, so the question comes again.
    report = save(*files, ChangedFile::KeepTheirs);
    EXPECT_EQ(report.kept, std::vector<std::filesystem::path>{loans()});
    EXPECT_EQ(readFile(loans()), theirs);
    EXPECT_TRUE(files->loanFileChanged()); // asked again next time

    // With Overwrite our bytes replace theirs, and the service takes the new file as the one it
    // knows.
    report = save(*files, ChangedFile::Overwrite);
    EXPECT_TRUE(report.ok());
    EXPECT_EQ(readFile(loans()), ours);
    EXPECT_FALSE(files->loanFileChanged());
}

TEST_F(DataServiceTest, AFailedWriteNamesTheFileAndLeavesItWhole) {
    auto files = load();
    ASSERT_TRUE(save(*files, ChangedFile::GoBack).ok());
    const std::string before = readFile(loans());
    loanTable.addNew();
    (void)loanTable.setValue("Name", "Smith");
    (void)loanTable.update();
    // From here on every write fails, without touching the disk.
    writer.fail = true;
    const store::SaveReport report = save(*files, ChangedFile::GoBack);
    ASSERT_EQ(report.failures.size(), 2u); // the preferences file is still tried
    EXPECT_EQ(report.failures[0].file, loans());
    EXPECT_EQ(report.failures[0].error, "The disk is full.");
    EXPECT_EQ(readFile(loans()), before);
    writer.fail = false;
    // The failed write left the loaded file in place, so the service still counts it as unchanged
    // and asks nothing.
    EXPECT_TRUE(save(*files, ChangedFile::GoBack).ok()); // the file is still the one loaded: no question
    EXPECT_TRUE(asked.empty());
    EXPECT_NE(readFile(loans()), before);
}

TEST_F(DataServiceTest, RepeatedPreferenceKeysAreCleanedTheSameWayInMemoryOrOnDisk) {
    // RECCNT is 3. The second record repeats the key escrow_tax and has flags 0x0004.
    const std::string header = "#CDBID: CASL\r\n#FLDCNT: 7\r\n#RECCNT: 3\r\n";
    const std::string file = header + "0x00B20001,0x0000,\"escrow_tax\",\"2\",\"\",\"\",0,0,0\r\n"
                                      "0x00B20002,0x0004,\"escrow_tax\",\"9\",\"\",\"\",0,0,0\r\n"
                                      "0x00B20003,0x0000,\"escrow_ins\",\"12\",\"\",\"\",0,0,0\r\n";
    // Cleaning changes only the repeated record's flags, from 0x0004 to 0x0002. The first
    // escrow_tax record, with value "2", stays the visible one.
    const std::string cleaned = header + "0x00B20001,0x0000,\"escrow_tax\",\"2\",\"\",\"\",0,0,0\r\n"
                                         "0x00B20002,0x0002,\"escrow_tax\",\"9\",\"\",\"\",0,0,0\r\n"
                                         "0x00B20003,0x0000,\"escrow_ins\",\"12\",\"\",\"\",0,0,0\r\n";
    for (const auto cleaning : {store::PrefsCleaning::InMemory, store::PrefsCleaning::RewriteFile}) {
        // The file is written again on each pass, because RewriteFile changes it.
        writeFile(prefs(), file);
        DataService files(dir.path(), writer);
        auto table = files.loadPrefs(cleaning);
        ASSERT_TRUE(table);
        EXPECT_EQ(table->filter(), store::kRecordFilter);
        EXPECT_EQ(table->sort(), store::kPrefsSort);
        EXPECT_EQ(table->recordCount(), 2u) << "the repeated key is marked deleted";
        EXPECT_EQ(store::getPref(*table, "escrow_tax"), "2");
        // RewriteFile puts the cleaned bytes on disk, while InMemory leaves the file as written.
        EXPECT_EQ(readFile(prefs()), cleaning == store::PrefsCleaning::RewriteFile ? cleaned : file);
        // Even after a rewrite, the service counts the file it wrote as the one it knows.
        EXPECT_FALSE(files.prefsFileChanged()) << "the file on disk is the one the service knows";
    }
}

TEST_F(DataServiceTest, TheLoanTableIsShownByKeyWithoutDeletedRecords) {
    // The record with flags 0x0002 (adams) is expected to be filtered out, leaving jones and
    // smith.
    writeFile(loans(), "#CDBID: CASL\r\n"
                       "0x00A10001,0x0000,\"smith\",\"Smith\"\r\n"
                       "0x00A10002,0x0002,\"adams\",\"Adams\"\r\n"
                       "0x00A10003,0x0004,\"jones\",\"Jones\"\r\n");
    DataService files(dir.path(), writer);
    auto table = files.loadLoans(catalogue.loanFields());
    ASSERT_TRUE(table);
    EXPECT_EQ(table->filter(), store::kRecordFilter);
    EXPECT_EQ(table->sort(), store::kKeyOrder);
    std::string keys;
    for (table->moveFirst(); !table->eof(); table->moveNext())
        keys += table->value("Key") + " ";
    // Key order puts jones before smith.
    EXPECT_EQ(keys, "jones smith ");
    // The filtered-out record is still stored, so three records are stored while two are visible.
    EXPECT_EQ(table->storedRecordCount(), 3u);
}

TEST_F(DataServiceTest, APreferencesFileThatCannotBeReadIsALoadFailure) {
    // A folder in place of the preferences file makes that load fail, naming the preferences file
    // and carrying a set error.
    std::filesystem::create_directories(prefs());
    DataService files(dir.path(), writer);
    const auto loaded = files.loadTables(catalogue.loanFields(), store::PrefsCleaning::InMemory);
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error().activity, "loading data source prefs");
    EXPECT_EQ(loaded.error().file, prefs());
    EXPECT_TRUE(loaded.error().error);
}

TEST_F(DataServiceTest, ACleaningThatCannotBeWrittenLeavesTheFileAsItWas) {
    const std::string header = "#CDBID: CASL\r\n";
    const std::string clean = header + "0x1,0x0000,\"a\",\"1\",\"\",\"\",0,0,0\r\n";
    writeFile(prefs(), clean);
    writer.fail = true;
    DataService files(dir.path(), writer);
    // A file with no repeated key is not rewritten, so the writer is not called.
    ASSERT_TRUE(files.loadPrefs(store::PrefsCleaning::RewriteFile));
    EXPECT_EQ(writer.attempts, 0) << "a clean file is not rewritten";

    // The key "a" now appears twice, so a cleaning is needed, and with fail set its write fails.
    const std::string repeated = clean + "0x2,0x0000,\"a\",\"2\",\"\",\"\",0,0,0\r\n";
    writeFile(prefs(), repeated);
    auto table = files.loadPrefs(store::PrefsCleaning::RewriteFile);
    ASSERT_TRUE(table);
    EXPECT_EQ(writer.attempts, 1);
    // The failed rewrite leaves the repeated file on disk as it was read.
    EXPECT_EQ(readFile(prefs()), repeated);
    EXPECT_FALSE(files.prefsFileChanged()) << "the file is still the one read";
    EXPECT_EQ(table->recordCount(), 1u) << "the table is cleaned all the same";
}

} // namespace
} // namespace rova::test
