/*
 * Tests the list and prefs commands on a temporary data folder that holds a loan file and a
 * preferences file in the CDB text format. Each test builds a DataFolder, runs a command through a
 * helper that captures the exit status, standard output and standard error, and then checks the
 * printed text or the bytes left in the files. Status 0 is success, 1 is a failure to find, read
 * or write data, and 2 is a malformed command line. The set tests check three things: both files
 * are rewritten, a failed read or a refused value writes nothing, and a preferences file replaced
 * by a RacingWriter is not overwritten.
 */
#include "cli/data_commands.h"
#include "common/temp_dir.h"
#include "racing_writer.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

using rova::test::RacingWriter;
using rova::test::readFile;
using rova::test::TempDir;
using rova::test::writeFile;

// The header declares 23 fields and 4 records, which matches the four rows DataFolder writes with
// loanLine.
const std::string kLoanHeader = "#CDBID: CASL\r\n#MAJREV: 2\r\n#MINREV: 0\r\n#FLDCNT: 23\r\n#RECCNT: 4\r\n"
                                "#SYNCMODE: MERGE\r\n";

// A loan record line with the given identity and name; the other fields are empty.
std::string loanLine(const std::string& id, const std::string& status, const std::string& key,
                     const std::string& name) {
    // The record id and status stay unquoted, while the key and name are quoted; with the 21 empty
    // fields added below, key and name make up the 23 fields the header counts.
    std::string line = id + "," + status + ",\"" + key + "\",\"" + name + "\"";
    for (int i = 0; i < 21; ++i)
        line += ",\"\"";
    return line + "\r\n";
}

// Three preferences are written out of key order, each with 7 fields after its id and status;
// escrow_pmi carries status 0x0002, which the get test treats as deleted.
const std::string kPrefs = "#CDBID: CASL\r\n#MAJREV: 2\r\n#MINREV: 0\r\n#FLDCNT: 7\r\n#RECCNT: 3\r\n"
                           "#SYNCMODE: MERGE\r\n"
                           "0x00B20002,0x0000,\"escrow_tax\",\"2\",\"\",\"\",0,0,0\r\n"
                           "0x00B20001,0x0000,\"escrow_ins\",\"12\",\"\",\"\",0,0,0\r\n"
                           "0x00B20003,0x0002,\"escrow_pmi\",\"5\",\"\",\"\",0,0,0\r\n";

// The preferences file as another program rewrites it meanwhile.
const std::string kTheirPrefs = kPrefs + "0x00B20009,0x0000,\"amort_col0\",\"Date\",\"\",\"\",0,0,0\r\n";

// Two live loans, one deleted loan with status 0x0002, and one loan with id zero and status 0x0008
// whose key and name hold a non-ASCII Windows-1252 byte, so encoding conversion is exercised.
struct DataFolder {
    TempDir dir;
    DataFolder() {
        writeFile(dir / "TallyrateDB.cdb",
                  kLoanHeader + loanLine("0x00A10002", "0x0000", "smith", "Smith") +
                      loanLine("0x00A10001", "0x0000", "jones", "Jones") +
                      loanLine("0x00A10003", "0x0002", "adams", "Adams") +
                      loanLine("0x00000000", "0x0008", "\x80uro deal", "\x80uro Deal"));
        writeFile(dir / "TallyratePrefs.cdb", kPrefs);
    }
    // The folder as a string, ready to pass after --data.
    std::string path() const { return dir.path().string(); }
};

struct Result {
    int status;
    std::string out, err;
};

// Runs listCommand on string streams; lookup is the fallback that supplies the user's data folder
// when no --data option is given.
Result list(std::vector<std::string> args, rova::cli::DataFolderLookup lookup = {}) {
    std::ostringstream out, err;
    const int status = rova::cli::listCommand(args, out, err, lookup);
    return {status, out.str(), err.str()};
}

Result prefs(std::vector<std::string> args, rova::cli::DataFolderLookup lookup = {}) {
    std::ostringstream out, err;
    const int status = rova::cli::prefsCommand(args, out, err, lookup);
    return {status, out.str(), err.str()};
}

TEST(CliList, NamesVisibleRecordsInListOrderAsUtf8) {
    DataFolder data;
    const Result r = list({"--data", data.path()});
    EXPECT_EQ(r.status, 0) << r.err;
    // Adams is left out as deleted, the rest come in list order, and the non-ASCII Windows-1252
    // byte of the last name is printed in its UTF-8 form.
    EXPECT_EQ(r.out, "Jones\nSmith\n\xE2\x82\xACuro Deal\n");
    // The user's data folder stands in when --data is not given.
    EXPECT_EQ(list({}, [&] { return std::optional(data.dir.path()); }).out, r.out);
}

TEST(CliList, MissingFilesAndFoldersAndBadLines) {
    TempDir empty;
    // A folder with no loan file yet is not an error: nothing is printed.
    EXPECT_EQ(list({"--data=" + empty.path().string()}).out, "") << "no loan file yet: no records";
    // With neither --data nor a folder from the lookup, the command fails and its message names
    // the --data option.
    const Result none = list({}, [] { return std::optional<std::filesystem::path>(); });
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.err.find("--data"), std::string::npos);
    // A directory at the loan file's path makes the file present but unreadable.
    std::filesystem::create_directory(empty / "TallyrateDB.cdb");
    EXPECT_EQ(list({"--data", empty.path().string()}).status, 1) << "an unreadable loan file";
    // An option without its value, an unknown option and a stray positional argument are all usage
    // errors.
    EXPECT_EQ(list({"--data"}).status, 2);
    EXPECT_EQ(list({"--bogus"}).status, 2);
    EXPECT_EQ(list({"extra"}).status, 2);
}

TEST(CliPrefs, GetReadsTheFirstTextValue) {
    DataFolder data;
    EXPECT_EQ(prefs({"get", "escrow_ins", "--data", data.path()}).out, "12\n");
    // Keys match without regard to case, so ESCROW_TAX finds escrow_tax.
    EXPECT_EQ(prefs({"get", "ESCROW_TAX", "--data", data.path()}).out, "2\n");
    const Result deleted = prefs({"get", "escrow_pmi", "--data", data.path()});
    EXPECT_EQ(deleted.status, 1) << "a deleted preference is not found";
    EXPECT_EQ(deleted.out, "");
    // A missing key and an unknown subcommand are usage errors.
    EXPECT_EQ(prefs({"get", "--data", data.path()}).status, 2);
    EXPECT_EQ(prefs({"fetch", "x", "--data", data.path()}).status, 2);
}

TEST(CliPrefs, SetWritesBothFilesAsSaveAllDoes) {
    DataFolder data;
    const std::string loansBefore = readFile(data.dir / "TallyrateDB.cdb");
    // The first set changes an existing row; the second adds a key not yet in the file.
    ASSERT_EQ(prefs({"set", "escrow_tax", "3", "--data", data.path()}).status, 0);
    ASSERT_EQ(prefs({"set", "amort_col3", "End Bal", "--data", data.path()}).status, 0);

    // Preferences in key order, the changed row marked changed, the new row created on the PC, the
    // deleted row kept for the synchronisation.
    EXPECT_EQ(readFile(data.dir / "TallyratePrefs.cdb"),
              "#CDBID: CASL\r\n#MAJREV: 2\r\n#MINREV: 0\r\n#FLDCNT: 7\r\n#RECCNT: 4\r\n#SYNCMODE: MERGE\r\n"
              "#FLDNUM:1 TYPE:N SIZE:0\r\n#FLDNUM:2 TYPE:N SIZE:0\r\n#FLDNUM:3 TYPE:N SIZE:0\r\n"
              "#FLDNUM:4 TYPE:N SIZE:0\r\n#FLDNUM:5 TYPE:N SIZE:0\r\n#FLDNUM:6 TYPE:N SIZE:0\r\n"
              "#FLDNUM:7 TYPE:N SIZE:0\r\n"
              "0x00000000,0x0008,\"amort_col3\",\"End Bal\",\"\",\"\",0,0,0\r\n"
              "0x00B20001,0x0000,\"escrow_ins\",\"12\",\"\",\"\",0,0,0\r\n"
              "0x00B20003,0x0002,\"escrow_pmi\",\"5\",\"\",\"\",0,0,0\r\n"
              "0x00B20002,0x0004,\"escrow_tax\",\"3\",\"\",\"\",0,0,0\r\n");
    // get reads the new value back from the rewritten file.
    EXPECT_EQ(prefs({"get", "escrow_tax", "--data", data.path()}).out, "3\n");

    // The loan file in the list's order, the deleted record written too.
    const std::string loans = readFile(data.dir / "TallyrateDB.cdb");
    // Matches only the key field, which is quoted with a comma on each side; names differ from
    // keys in case, so they cannot match.
    const auto at = [&](const char* key) { return loans.find(std::string(",\"") + key + "\","); };
    // Adams, though deleted, is still written, and it sorts first.
    EXPECT_LT(at("adams"), at("jones"));
    EXPECT_LT(at("jones"), at("smith"));
    EXPECT_LT(at("smith"), at("\x80uro deal"));
    // The record count still includes the deleted record.
    EXPECT_NE(loans.find("#RECCNT: 4\r\n"), std::string::npos);
}

TEST(CliPrefs, NothingIsWrittenWhenATableCannotBeRead) {
    DataFolder data;
    // Replacing the loan file with a directory makes it unreadable while the preferences file
    // stays readable.
    std::filesystem::remove(data.dir / "TallyrateDB.cdb");
    std::filesystem::create_directory(data.dir / "TallyrateDB.cdb");
    const Result r = prefs({"set", "escrow_tax", "3", "--data", data.path()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("TallyrateDB.cdb"), std::string::npos);
    // The preferences file is byte-for-byte as it was: set writes nothing unless both tables can
    // be read.
    EXPECT_EQ(readFile(data.dir / "TallyratePrefs.cdb"), kPrefs);
}

TEST(CliPrefs, ValueTooLongForItsFieldChangesNothing) {
    DataFolder data;
    // A 201-character value is refused before either file is written.
    const Result r = prefs({"set", "escrow_tax", std::string(201, 'x'), "--data", data.path()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(readFile(data.dir / "TallyratePrefs.cdb"), kPrefs);
}

// Another program (a synchronisation) writes the preferences file while the command writes the loan
// file: the command must not write over it.
TEST(CliPrefs, SetRefusesToOverwriteAFileAnotherProgramChangedAfterItWasRead) {
    DataFolder data;
    // The writer plays another program: it replaces the preferences file with kTheirPrefs and
    // records the name of each file written through it.
    RacingWriter writer(data.dir / "TallyratePrefs.cdb", kTheirPrefs);
    std::ostringstream out, err;
    const int status =
        rova::cli::prefsCommand({"set", "escrow_tax", "3", "--data", data.path()}, out, err, {}, writer);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(err.str(),
              "tallyrate-cli: another program changed " + (data.dir / "TallyratePrefs.cdb").string() +
                  " after it was read; it was not overwritten, and 'escrow_tax' was not set. Try again.\n");
    // Only the loan file was written; the write of the preferences file was abandoned.
    EXPECT_EQ(writer.written, std::vector<std::string>{"TallyrateDB.cdb"});
    EXPECT_EQ(readFile(data.dir / "TallyratePrefs.cdb"), writer.theirBytes) << "their file stays whole";

    // Run again, the command reads their file and sets the preference over it.
    const Result again = prefs({"set", "escrow_tax", "3", "--data", data.path()});
    EXPECT_EQ(again.status, 0) << again.err;
    const std::string now = readFile(data.dir / "TallyratePrefs.cdb");
    EXPECT_NE(now.find("\"amort_col0\",\"Date\""), std::string::npos);
    EXPECT_NE(now.find("0x0004,\"escrow_tax\",\"3\""), std::string::npos);
}

} // namespace
