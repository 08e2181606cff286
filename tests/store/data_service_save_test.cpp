/*
 * Checks that saving the data folder writes both data files whole, reports any file it could not
 * write, and leaves that file as it was. Each test builds a DataFolder, which copies the
 * synchronised fixtures into a temporary folder, loads both tables through a service and clears
 * their sort. It then saves through a second service built on the same two files and a chosen
 * FileWriter. The tests compare the written bytes with the saved fixtures, check that both filters
 * return to kRecordFilter, and check which files fail. The last test saves into an empty folder to
 * check the header and record written for a new file.
 */
#include "common/temp_dir.h"
#include "store/data_service.h"
#include "store/prefs_table.h"
#include "store_fixtures.h"

#include <gtest/gtest.h>

namespace rova::store {
namespace {

using rova::test::readFile;
using rova::test::TempDir;
using rova::test::writeFile;
using test::catalogue;
using test::fixture;

// The data folder as the synchronisation left it, with both tables loaded from it through the data
// service and filtered as the program shows them.
struct DataFolder {
    // Declared first because members are initialised in declaration order, and the two paths below
    // are built from this folder.
    TempDir dir;
    std::filesystem::path loanFile = dir / kLoanFileName;
    std::filesystem::path prefsFile = dir / kPrefsFileName;
    // The fixture bytes are kept so tests can check that a failed save left the original file
    // unchanged.
    std::string loanBytes = readFile(fixture("loans_synced.cdb"));
    std::string prefsBytes = readFile(fixture("prefs_synced.cdb"));
    // These tables are replaced by the loaded ones in the constructor.
    CdbTable loans = makeLoanTable(catalogue());
    CdbTable prefs = makePrefsTable();
    DataService service{dir.path()};

    // The fixtures must be on disk before loadTables runs, because the service reads them from the
    // folder.
    DataFolder() {
        writeFile(loanFile, loanBytes);
        writeFile(prefsFile, prefsBytes);
        auto tables = service.loadTables(catalogue(), PrefsCleaning::InMemory);
        EXPECT_TRUE(tables);
        loans = std::move(tables->loans);
        prefs = std::move(tables->prefs);
        (void)loans.setSort("");
        (void)prefs.setSort("");
    }
    // Saves both tables through writer with the files loaded known to the service.
    SaveReport save(FileWriter& writer = defaultFileWriter()) {
        // Loading first gives this service the files as they are now, so the save finds them
        // unchanged and writes through the writer under test.
        DataService through(loanFile, prefsFile, writer);
        (void)through.loadTables(catalogue(), PrefsCleaning::InMemory);
        return through.save(loans, prefs, overwrite);
    }
    // It is static so that a test without a DataFolder, such as the last one, can pass it too. It
    // answers every changed-file question with Overwrite.
    static ChangedFile overwrite(const std::filesystem::path&) { return ChangedFile::Overwrite; }
};

// A successful save must match the saved fixtures byte for byte, give both tables back their
// record filter, and leave three loans visible.
TEST(DataServiceSave, WritesBothFilesWholeAndPutsTheFiltersBack) {
    DataFolder data;
    const SaveReport r = data.save();
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(readFile(data.loanFile), readFile(fixture("loans_synced_saved.cdb")));
    EXPECT_EQ(readFile(data.prefsFile), readFile(fixture("prefs_synced_saved.cdb")));
    EXPECT_EQ(data.loans.filter(), kRecordFilter);
    EXPECT_EQ(data.prefs.filter(), kRecordFilter);
    EXPECT_EQ(data.loans.recordCount(), 3u);
    // Only the loan file and the preferences file may remain, so any scratch file used while
    // writing must be gone.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data.dir.path()), {}), 2)
        << "no scratch files are left behind";
}

TEST(DataServiceSave, AFileThatDoesNotFitKeepsItsOldContentsAndIsReported) {
    DataFolder data;
    // Room for the preferences file but not for the loan file.
    const std::size_t loanSize = readFile(fixture("loans_synced_saved.cdb")).size();
    // The limit is one byte below the size of the saved loan file, so writing that file must fail.
    auto disk = test::fullDisk(loanSize - 1);
    const SaveReport r = data.save(disk);
    ASSERT_EQ(r.failures.size(), 1u);
    EXPECT_EQ(r.failures[0].file, data.loanFile);
    EXPECT_NE(r.failures[0].error.find("No space left on device"), std::string::npos) << r.failures[0].error;
    EXPECT_EQ(readFile(data.loanFile), data.loanBytes) << "the old loan file is whole";
    EXPECT_EQ(readFile(data.prefsFile), readFile(fixture("prefs_synced_saved.cdb")))
        << "the preferences file is still written";
    // The writer records each target in order. The loan file is tried first and the preferences
    // file after it, so one failure does not stop the other file.
    EXPECT_EQ(disk.attempts, (std::vector<std::filesystem::path>{data.loanFile, data.prefsFile}));

    // Ten bytes fit neither file, so both fail and the second failure names the preferences file.
    auto full = test::fullDisk(10);
    const SaveReport both = data.save(full);
    ASSERT_EQ(both.failures.size(), 2u);
    EXPECT_EQ(both.failures[1].file, data.prefsFile);
    EXPECT_EQ(data.loans.filter(), kRecordFilter) << "the filter is put back after a failure too";
}

// A folder in place of the loan file cannot be replaced by a file. The save must report it, keep
// the file inside it, and still write the preferences file.
TEST(DataServiceSave, ATargetThatCannotBeReplacedIsReportedAndTheOtherFileSaved) {
    DataFolder data;
    std::filesystem::remove(data.loanFile);
    std::filesystem::create_directory(data.loanFile);
    writeFile(data.loanFile / "inside.txt", "kept");
    const SaveReport r = data.save();
    ASSERT_EQ(r.failures.size(), 1u);
    EXPECT_EQ(r.failures[0].file, data.loanFile);
    EXPECT_FALSE(r.failures[0].error.empty());
    EXPECT_EQ(readFile(data.loanFile / "inside.txt"), "kept");
    EXPECT_EQ(readFile(data.prefsFile), readFile(fixture("prefs_synced_saved.cdb")));
}

TEST(DataServiceSave, AReadOnlyFolderKeepsBothFiles) {
    DataFolder data;
    // Failing when the file is created stands for a folder where nothing can be written. Both
    // files are reported, and both keep their synchronised bytes.
    rova::test::FailingWriter readOnlyFolder(rova::test::FailingWriter::FailAt::Create);
    const SaveReport r = data.save(readOnlyFolder);
    EXPECT_EQ(r.failures.size(), 2u);
    EXPECT_EQ(readFile(data.loanFile), data.loanBytes);
    EXPECT_EQ(readFile(data.prefsFile), data.prefsBytes);
}

// With no data files in the folder, the save creates both with a fresh header.
TEST(DataServiceSave, MissingFilesAreCreatedWithAWholeHeader) {
    TempDir dir;
    CdbTable loans = makeLoanTable(catalogue());
    CdbTable prefs = makePrefsTable();
    test::addLoan(loans, "Smith");
    ASSERT_TRUE(putPref(prefs, "escrow_tax", "2", "3"));
    DataService service(dir.path());
    ASSERT_TRUE(service.save(loans, prefs, DataFolder::overwrite).ok());
    // Key and Name plus 21 empty fields make 23 fields, the count passed to freshCdbHeader.
    std::string emptyFields; // Price to Other3
    for (int i = 0; i < 21; ++i)
        emptyFields += ",\"\"";
    // The key is the name in lower case: "Smith" becomes "smith".
    EXPECT_EQ(readFile(dir / kLoanFileName), freshCdbHeader(1, 23, 'S') +
                                                 "\r\n0x00000000,0x0008,\"smith\",\"Smith\"" + emptyFields +
                                                 "\r\n");
    // The 7 fields are key, value, two empty strings and three zeros, matching the 7 in the
    // header. The stored value is "3", the last argument given to putPref.
    EXPECT_EQ(readFile(dir / kPrefsFileName),
              freshCdbHeader(1, 7, 'N') + "\r\n0x00000000,0x0008,\"escrow_tax\",\"3\",\"\",\"\",0,0,0\r\n");
}

} // namespace
} // namespace rova::store
