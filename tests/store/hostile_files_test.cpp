// Data files and values another program (or a mistake) put in the program's way: names that are no
// regular file, files rewritten with the same bytes, values longer than their field or holding the
// reader's separator. Nothing is lost or garbled, and what cannot be done is said.
#include "common/temp_dir.h"
#include "store/data_service.h"
#include "store/loan_record.h"
#include "store/prefs_table.h"
#include "store/record_rules.h"
#include "store_fixtures.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace rova::store {
namespace {

namespace fs = std::filesystem;
using rova::test::readFile;
using rova::test::TempDir;
using rova::test::writeFile;
using test::catalogue;
using test::fixture;

ChangedFile overwrite(const fs::path&) {
    return ChangedFile::Overwrite;
}

// Each of these in place of the loan file is refused with its reason, at once (a pipe is never opened
// for reading, so nothing waits for a writer), and a save leaves it as it is.
TEST(HostileFiles, ANameThatIsNoRegularFileIsRefusedAndKept) {
    const struct {
        const char* name;
        void (*make)(const fs::path&);
        const char* reason;
    } cases[] = {
        {"pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "not a regular file"},
        {"device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "not a regular file"},
        {"dangling link", [](const fs::path& p) { fs::create_symlink(p.parent_path() / "gone.cdb", p); },
         "a symbolic link to a file that does not exist"},
        {"folder", [](const fs::path& p) { fs::create_directory(p); }, "Is a directory"},
        {"a file too large to read", // sparse: it takes no room on the disk
         [](const fs::path& p) {
             writeFile(p, "");
             fs::resize_file(p, kMaxDataFileSize + 1);
         },
         "the file is too large to be a data file (more than 512 MB)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path loanFile = dir / kLoanFileName;
        c.make(loanFile);
        DataService service(dir.path());
        auto loaded = service.loadLoans(catalogue());
        ASSERT_FALSE(loaded);
        EXPECT_EQ(loaded.error().file, loanFile);
        EXPECT_NE(loaded.error().error.message().find(c.reason), std::string::npos)
            << loaded.error().error.message();

        CdbTable loans = makeLoanTable(catalogue());
        CdbTable prefs = makePrefsTable();
        test::addLoan(loans, "Smith");
        const SaveReport saved = service.save(loans, prefs, overwrite);
        ASSERT_EQ(saved.failures.size(), 1u);
        EXPECT_EQ(saved.failures[0].file, loanFile);
        EXPECT_FALSE(fs::exists(dir / "gone.cdb")) << "a dangling link is not followed to a new file";
        EXPECT_TRUE(!fs::is_regular_file(fs::symlink_status(loanFile)) ||
                    fs::file_size(loanFile) == kMaxDataFileSize + 1)
            << "left as it was";
    }
}

TEST(HostileFiles, AFileRewrittenWithTheSameBytesIsNotChangedByAnotherProgram) {
    TempDir dir;
    const std::string bytes = readFile(fixture("prefs_synced.cdb"));
    writeFile(dir / kPrefsFileName, bytes);
    DataService service(dir.path());
    ASSERT_TRUE(service.loadPrefs(PrefsCleaning::InMemory));
    const auto later = fs::last_write_time(dir / kPrefsFileName) + std::chrono::seconds(5);

    writeFile(dir / kPrefsFileName, bytes); // a synchronisation that found nothing to change
    fs::last_write_time(dir / kPrefsFileName, later);
    EXPECT_FALSE(service.prefsFileChanged());

    std::string other = bytes;
    other[other.rfind("spare")] = 'S'; // one byte, same size, same time
    writeFile(dir / kPrefsFileName, other);
    fs::last_write_time(dir / kPrefsFileName, later);
    EXPECT_TRUE(service.prefsFileChanged());
}

// A file of many tiny record lines would cost far more memory as records than it takes on the disk:
// beyond the most records a data file can hold it is refused, before a record is made. Comments and
// short lines do not count; a file at the limit loads.
TEST(HostileFiles, AFileOfMoreRecordsThanADataFileHoldsIsRefused) {
    const auto lines = [](std::size_t records) {
        std::string bytes = "#CDBID: CASL\r\n";
        for (std::size_t i = 0; i < records; ++i)
            bytes += "abcd\r\n#\r\nab\r\n";
        return bytes;
    };
    EXPECT_EQ(recordLineCount(lines(3)), 3u);
    EXPECT_EQ(recordLineCount("abcd\rabcd\nabcd\r\n"), 2u) << "a lone LF ends no line";
    EXPECT_EQ(recordLineCount(lines(kMaxRecordLines + 500)), kMaxRecordLines + 1) << "counting stops there";

    TempDir dir;
    writeFile(dir / kLoanFileName, lines(kMaxRecordLines));
    DataService service(dir.path());
    auto atLimit = service.loadLoans(catalogue());
    ASSERT_TRUE(atLimit);
    EXPECT_EQ(atLimit->storedRecordCount(), kMaxRecordLines);

    std::string manyTiny; // 1.7 million four-byte lines, 10 MB
    for (int i = 0; i < 1'700'000; ++i)
        manyTiny += "abcd\r\n";
    for (const bool loanFile : {true, false}) {
        SCOPED_TRACE(loanFile ? "loan file" : "preferences file");
        TempDir other;
        const fs::path file = other / (loanFile ? kLoanFileName : kPrefsFileName);
        writeFile(file, manyTiny);
        DataService fresh(other.path());
        const auto failure = [&]() -> std::optional<LoadFailure> {
            if (loanFile) {
                auto loaded = fresh.loadLoans(catalogue());
                return loaded ? std::nullopt : std::optional(loaded.error());
            }
            auto loaded = fresh.loadPrefs(PrefsCleaning::RewriteFile);
            return loaded ? std::nullopt : std::optional(loaded.error());
        }();
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->file, file);
        EXPECT_EQ(failure->error.message(),
                  "the file holds more records than a data file can (more than 64000)");
        EXPECT_EQ(readFile(file), manyTiny) << "left as it was";
    }
}

const std::string kPrefsHeader = "#CDBID: CASL\r\n#MAJREV: 2\r\n#MINREV: 0\r\n#FLDCNT: 7\r\n#RECCNT: 2\r\n"
                                 "#SYNCMODE: MERGE\r\n";

// A value another program wrote longer than its field is kept as read: setting another key, or
// editing another field of the record, writes it back unchanged. What the user types is still held
// to the width.
TEST(HostileFiles, ValuesLongerThanTheirFieldAreKeptAsRead) {
    TempDir dir;
    const std::string longPref(201, 'p');
    writeFile(dir / kPrefsFileName,
              kPrefsHeader + "0x00B20001,0x0000,\"escrow_tax\",\"2\",\"\",\"\",0,0,0\r\n" +
                  "0x00B20002,0x0000,\"their_key\",\"" + longPref + "\",\"\",\"\",0,0,0\r\n");
    const std::string longName(51, 'N');
    std::string emptyFields; // Price to Other3
    for (int i = 0; i < 21; ++i)
        emptyFields += ",\"\"";
    writeFile(dir / kLoanFileName, freshCdbHeader(1, 23, 'S') + "\r\n0x00A10001,0x0000,\"" +
                                       makeKey(longName) + "\",\"" + longName + "\"" + emptyFields + "\r\n");

    DataService service(dir.path());
    auto tables = service.loadTables(catalogue(), PrefsCleaning::InMemory);
    ASSERT_TRUE(tables);
    EXPECT_EQ(getPref(tables->prefs, "their_key"), longPref);
    ASSERT_TRUE(putPref(tables->prefs, "escrow_tax", "2", "3"));

    tables->loans.moveFirst();
    RecordEdit edit{readLoanRecord(tables->loans), EditMode::Editing, longName};
    EXPECT_EQ(edit.record.name, longName);
    edit.record.price = "250000";
    const auto savedEdit = saveRecordEdit(tables->loans, edit);
    ASSERT_TRUE(savedEdit) << savedEdit.error().message;
    ASSERT_TRUE(service.save(tables->loans, tables->prefs, overwrite).ok());

    DataService again(dir.path());
    auto reread = again.loadTables(catalogue(), PrefsCleaning::InMemory);
    ASSERT_TRUE(reread);
    EXPECT_EQ(getPref(reread->prefs, "their_key"), longPref);
    EXPECT_EQ(getPref(reread->prefs, "escrow_tax"), "3");
    reread->loans.moveFirst();
    EXPECT_EQ(reread->loans.value("Name"), longName);
    EXPECT_EQ(reread->loans.value("Price"), "250000");

    RecordEdit typed{readLoanRecord(reread->loans), EditMode::Editing, longName};
    typed.record.name = std::string(51, 'T');
    const auto refused = saveRecordEdit(reread->loans, typed);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message, "The Name holds at most 50 characters; this one has 51.");
}

// The reader cuts a record line at "," and at a final ",: a value holding them would come back cut,
// the fields after it shifted. It is refused; a quote and a comma elsewhere go through whole.
TEST(HostileFiles, AValueTheReaderWouldCutIsRefusedAndOthersRoundTrip) {
    CdbTable prefs = makePrefsTable();
    for (const std::string bad : {"a\",\"b", "ab\",", "\",\""}) {
        const Status put = putPref(prefs, "password", "", bad);
        ASSERT_FALSE(put) << bad;
        EXPECT_EQ(put.error(), "The value of the field PrefsStr1 cannot contain \",\" or end with \",: the "
                               "data file could not give it back.");
        EXPECT_FALSE(getPref(prefs, "password"));
    }
    const std::vector<std::string> good = {"say \"hi\", then", "\"quoted\"", "a,\"b", "\",x", "x\""};
    TempDir dir;
    for (std::size_t i = 0; i < good.size(); ++i)
        ASSERT_TRUE(putPref(prefs, "k" + std::to_string(i), "", good[i])) << good[i];
    CdbTable loans = makeLoanTable(catalogue());
    ASSERT_TRUE(DataService(dir.path()).save(loans, prefs, overwrite).ok());
    auto reread = DataService(dir.path()).loadPrefs(PrefsCleaning::InMemory);
    ASSERT_TRUE(reread);
    for (std::size_t i = 0; i < good.size(); ++i)
        EXPECT_EQ(getPref(*reread, "k" + std::to_string(i)), good[i]);
}

} // namespace
} // namespace rova::store
