/*
 * Tests the export, import and show commands on a temporary data folder, using the library's own
 * exportFileBytes and recordText on the loaded loan table as the expected output. DataFolder
 * writes fixed loan and preferences files and can reload the loan table through DataService in
 * list order, so a test can compare command output or re-read the records after a command has
 * saved. The run helper passes an optional FileWriter after the empty folder lookup, which lets
 * tests substitute a FailingWriter or a RacingWriter. The tests cover refusals that must leave
 * files byte-identical, conversion between UTF-8 arguments or files and the Windows-1252 loan
 * file, unique names for imported duplicates, and refusal to overwrite a file another program
 * changed after it was read.
 */
#include "cli/exchange_commands.h"
#include "common/temp_dir.h"
#include "exchange/delimited_export.h"
#include "exchange/field_catalogue.h"
#include "exchange/record_text.h"
#include "racing_writer.h"
#include "store/data_service.h"
#include "store/loan_record.h"
#include "store/loan_table.h"
#include "support/text_encoding.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <thread>

namespace {

using rova::test::RacingWriter;
using rova::test::readFile;
using rova::test::TempDir;
using rova::test::writeFile;

// The same loan header as in the list tests: 23 fields and 4 records.
const std::string kLoanHeader = "#CDBID: CASL\r\n#MAJREV: 2\r\n#MINREV: 0\r\n#FLDCNT: 23\r\n#RECCNT: 4\r\n"
                                "#SYNCMODE: MERGE\r\n";

// A loan record line: the catalogue fields from Name on, the rest empty.
std::string loanLine(const std::string& id, const std::string& status, const std::string& key,
                     std::vector<std::string> fields) {
    // Pads or cuts the given fields to 22 so that, with the key, each line has the 23 fields the
    // header counts; fields not given are empty.
    fields.resize(22);
    // The record id and status are written unquoted ahead of the quoted key.
    std::string line = id + "," + status + ",\"" + key + "\"";
    for (const std::string& f : fields)
        line += ",\"" + f + "\"";
    return line + "\r\n";
}

// A single preference, checked later to survive an import untouched.
const std::string kPrefs = "#CDBID: CASL\r\n#MAJREV: 2\r\n#MINREV: 0\r\n#FLDCNT: 7\r\n#RECCNT: 1\r\n"
                           "#SYNCMODE: MERGE\r\n"
                           "0x00B20002,0x0000,\"escrow_tax\",\"2\",\"\",\"\",0,0,0\r\n";

// Smith has a note of two lines (stored with a backslash-n) holding a comma and a quote; Adams is deleted.
const std::string kLoans = kLoanHeader +
                           loanLine("0x00A10002", "0x0000", "smith",
                                    {"Smith",
                                     "250000",
                                     "20",
                                     "%",
                                     "200000",
                                     "6.5",
                                     "30",
                                     "Years",
                                     "1264.14",
                                     "Monthly",
                                     "",
                                     "07/01/2026",
                                     "3000",
                                     "$",
                                     "2400",
                                     "900",
                                     "Pay \"\"early\"\", then\\nrefinance",
                                     "1",
                                     "US",
                                     "0"}) +
                           loanLine("0x00A10001", "0x0000", "jones", {"Jones", "99000", "", "$"}) +
                           loanLine("0x00A10003", "0x0002", "adams", {"Adams", "1"}) +
                           loanLine("0x00000000", "0x0008", "\x80uro deal", {"\x80uro Deal", "5000"});

// The preferences file as another program rewrites it meanwhile.
const std::string kTheirPrefs = kPrefs + "0x00B20009,0x0000,\"amort_col0\",\"Date\",\"\",\"\",0,0,0\r\n";

// Writes kLoans and kPrefs: Smith with every catalogue field set, Jones with a few, Adams deleted
// with status 0x0002, and a new record with id zero whose name holds a non-ASCII Windows-1252
// byte.
struct DataFolder {
    TempDir dir;
    DataFolder() {
        writeFile(loanFile(), kLoans);
        writeFile(dir / "TallyratePrefs.cdb", kPrefs);
    }
    std::string path() const { return dir.path().string(); }
    std::filesystem::path loanFile() const { return dir / "TallyrateDB.cdb"; }

    // The loan table as the program holds it, in the list's order.
    rova::store::CdbTable loans() const {
        // Loads with the catalogue's loan fields and sorts by kListOrder, which gives the table in
        // the order the list command prints it.
        rova::store::DataService data(dir.path());
        auto table = data.loadLoans(rova::exchange::FieldCatalogue().loanFields());
        EXPECT_TRUE(static_cast<bool>(table));
        (void)table->setSort(rova::store::kListOrder);
        return std::move(*table);
    }
    // Reads each row the sorted table visits into a LoanRecord; the import tests show that the
    // deleted Adams is not among them.
    std::vector<rova::store::LoanRecord> records() const {
        auto table = loans();
        std::vector<rova::store::LoanRecord> all;
        for (table.moveFirst(); !table.eof(); table.moveNext())
            all.push_back(rova::store::readLoanRecord(table));
        return all;
    }
};

struct CmdRun {
    int status;
    std::string out, err;
};

// Writer is either an empty pack or one FileWriter, passed to the command after the empty folder
// lookup; showCmd calls its command with four arguments only.
template <typename Command, typename... Writer>
CmdRun run(Command command, std::vector<std::string> args, Writer&... writer) {
    std::ostringstream out, err;
    const int status = command(args, out, err, {}, writer...);
    return {status, out.str(), err.str()};
}

// Export and import use the default file writer unless a test supplies its own writer through run.
CmdRun exportCmd(std::vector<std::string> args) {
    return run(rova::cli::exportCommand, std::move(args), rova::defaultFileWriter());
}
CmdRun importCmd(std::vector<std::string> args) {
    return run(rova::cli::importCommand, std::move(args), rova::defaultFileWriter());
}
CmdRun showCmd(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int status = rova::cli::showCommand(args, out, err, {});
    return {status, out.str(), err.str()};
}

TEST(CliExport, WritesTheEngineBytesToAFileAndToStandardOutput) {
    DataFolder data;
    // Each case pairs command-line options with the ExportRequest they should produce: the field
    // names, the delimiter bytes, and the record keys or nullopt for all records. The cases show
    // that field names are trimmed of spaces, that tab and comma name delimiters, and that record
    // names given in UTF-8 match their keys without regard to case.
    const struct {
        std::vector<std::string> options;
        rova::exchange::ExportRequest request;
    } cases[] = {
        {{"--fields", "Name,Sales Price,Note"}, {{"Name", "Sales Price", "Note"}, ",", std::nullopt}},
        {{"--fields", "Note, Rate (APR) ,US/CAN,Name", "--delimiter", "tab"},
         {{"Note", "Rate (APR)", "US/CAN", "Name"}, "\t", std::nullopt}},
        {{"--fields=Name,Payment", "--delimiter", "comma", "--records",
          "\xE2\x82\xAC"
          "URO deal,smith"},
         {{"Name", "Payment"}, ",", std::vector<std::string>{"\x80uro deal", "smith"}}},
        // A custom delimiter given in UTF-8 is written in Windows-1252; the records option may repeat and
        // takes names as 'list' prints them.
        {{"--fields", "Name,Note", "--delimiter", "\xC2\xA7", "--records", "Jones", "--records=Sm*ith"},
         {{"Name", "Note"}, "\xA7", std::vector<std::string>{"jones", "smith"}}},
    };
    for (const auto& c : cases) {
        // The table is reloaded for each case, so exportFileBytes always starts from a fresh load.
        auto table = data.loans();
        // The library's own export bytes are the expected output for both destinations.
        const auto expected =
            rova::exchange::exportFileBytes(table, rova::exchange::FieldCatalogue(), c.request);
        ASSERT_TRUE(static_cast<bool>(expected));

        std::vector<std::string> toOut = c.options;
        // --out - sends the bytes to standard output instead of a file.
        toOut.insert(toOut.end(), {"--out", "-", "--data", data.path()});
        const CmdRun printed = exportCmd(toOut);
        EXPECT_EQ(printed.status, 0) << printed.err;
        // The second option, usually the field list, labels a failure.
        EXPECT_EQ(printed.out, expected->bytes) << c.options[1];

        std::vector<std::string> toFile = c.options;
        toFile.insert(toFile.end(), {"--out", (data.dir / "out.txt").string(), "--data", data.path()});
        const CmdRun written = exportCmd(toFile);
        EXPECT_EQ(written.status, 0) << written.err;
        EXPECT_EQ(written.out, "");
        // Writing to a file prints nothing and leaves the same bytes that standard output
        // received.
        EXPECT_EQ(readFile(data.dir / "out.txt"), expected->bytes) << c.options[1];
    }
    // The selection in the order given, the deleted record left out of a whole export.
    EXPECT_EQ(exportCmd({"--fields", "Name", "--records",
                         "jones,\xE2\x82\xAC"
                         "uro deal",
                         "--out", "-", "--data", data.path()})
                  .out,
              "Name,\r\nJones,\r\n\x80uro Deal,\r\n");
    // Without --records every live record is exported in list order and Adams is left out; each
    // line ends with the delimiter and then CRLF, so one field gives "Name,\r\n".
    EXPECT_EQ(exportCmd({"--fields", "Name", "--out", "-", "--data", data.path()}).out,
              "Name,\r\nJones,\r\nSmith,\r\n\x80uro Deal,\r\n");
}

TEST(CliExport, NamesWithCommasAreSelectedWithABackslash) {
    DataFolder data;
    // Two names: one holds a comma, and the other holds a backslash followed by a comma.
    writeFile(data.dir / "in.csv", "\"Lee, Ann\",1\r\n\"A\\,B\",2\r\n");
    // Import adds both as records, so export can then select them by name.
    ASSERT_EQ(
        importCmd({(data.dir / "in.csv").string(), "--fields", "Name,Sales Price", "--data", data.path()})
            .status,
        0);
    // In --records a backslash escapes the next character and unescaped commas separate names. So
    // "lee\, ann" names Lee, Ann. The argument made of a, three backslashes, a comma and b names
    // A\,B: an escaped backslash followed by an escaped comma.
    const CmdRun r = exportCmd({"--fields", "Name,Sales Price", "--records", "lee\\, ann,a\\\\\\,b,jones",
                                "--out", "-", "--data", data.path()});
    EXPECT_EQ(r.status, 0) << r.err;
    // Fields holding a comma are quoted on output, and records come in the order they were
    // selected.
    EXPECT_EQ(r.out, "Name,Sales Price,\r\n\"Lee, Ann\",1,\r\n\"A\\,B\",2,\r\nJones,99000,\r\n");
}

// Fails every write with a fixed message and never touches the target file, so the command's
// handling of a writer failure can be checked.
class FailingWriter : public rova::FileWriter {
public:
    rova::WriteResult write(const std::filesystem::path&, std::string_view) override {
        return {false, "The disk is full."};
    }
};

TEST(CliExport, RefusalsAndFailuresWriteNothing) {
    DataFolder data;
    const auto out = (data.dir / "out.txt").string();
    // Earlier contents that every refused or failed export must leave in place.
    writeFile(out, "earlier export");
    // Missing or empty --out, missing or empty --fields, a key no record has, and the key of the
    // deleted Adams each give status 1 with the message shown and nothing on standard output; one
    // unknown key among valid ones refuses the whole export.
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--fields", "Name"}, "tallyrate-cli: Please select a filename\n"},
        {{"--fields", "Name", "--out", ""}, "tallyrate-cli: Please select a filename\n"},
        {{"--out", out}, "tallyrate-cli: Please select a field to export\n"},
        {{"--fields", "", "--out", out}, "tallyrate-cli: Please select a field to export\n"},
        {{"--fields", "Name", "--records", "jones,nobody", "--out", out},
         "tallyrate-cli: No record has the key \"nobody\".\n"},
        {{"--fields", "Name", "--records", "adams", "--out", out},
         "tallyrate-cli: No record has the key \"adams\".\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--data", data.path()});
        const CmdRun r = exportCmd(args);
        EXPECT_EQ(r.status, 1) << c.message;
        EXPECT_EQ(r.err, c.message);
        EXPECT_EQ(r.out, "");
    }

    // A custom delimiter the file cannot hold is refused as given, not written as "?".
    const CmdRun arrow =
        exportCmd({"--fields", "Name", "--delimiter", "\xE2\x86\x92", "--out", out, "--data", data.path()});
    // A delimiter with a character the file cannot hold is a usage error, status 2, and the
    // message quotes the delimiter in UTF-8 as it was given.
    EXPECT_EQ(arrow.status, 2);
    EXPECT_NE(arrow.err.find("the delimiter '\xE2\x86\x92' has a character the file cannot hold"),
              std::string::npos)
        << arrow.err;
    EXPECT_EQ(readFile(out), "earlier export");

    std::ostringstream closed, err;
    // A stream with badbit set stands for a standard output that cannot be written.
    closed.setstate(std::ios::badbit);
    EXPECT_EQ(
        rova::cli::exportCommand({"--fields", "Name", "--out", "-", "--data", data.path()}, closed, err, {}),
        1);
    EXPECT_EQ(err.str(), "tallyrate-cli: cannot write to standard output\n");

    // With the failing writer, the message joins the output path and the writer's own text.
    FailingWriter failing;
    const CmdRun full =
        run(rova::cli::exportCommand,
            std::vector<std::string>{"--fields", "Name", "--out", out, "--data", data.path()}, failing);
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err, "tallyrate-cli: cannot write " + out + ": The disk is full.\n");
    EXPECT_EQ(readFile(out), "earlier export") << "the file is written only through the writer";

    // A directory at the loan file's path makes the load fail before anything is written.
    std::filesystem::remove(data.loanFile());
    std::filesystem::create_directory(data.loanFile());
    const CmdRun unreadable = exportCmd({"--fields", "Name", "--out", out, "--data", data.path()});
    EXPECT_EQ(unreadable.status, 1);
    EXPECT_NE(unreadable.err.find("cannot read"), std::string::npos);
    EXPECT_EQ(readFile(out), "earlier export");
}

TEST(CliImport, AddsTheRecordsSavesThemAndPrintsTheCount) {
    DataFolder data;
    // UTF-8 with a byte-order mark, a header line, a quoted name with a comma and doubled quotes, a blank
    // line, a name in use, a name too long for its field, an ignored column and a missing last field.
    const std::string name51(51, 'n');
    // The lines in order: a byte-order mark and header, Jörg in UTF-8, and a quoted name with a
    // comma and doubled quotes and an empty last field. Then come a blank line, a name already in
    // use that ends with LF only and lacks its Note, and the long name.
    writeFile(data.dir / "in.csv", "\xEF\xBB\xBFName,Skip,Sales Price,Note\r\n"
                                   "J\xC3\xB6rg,x,120000,first\r\n"
                                   "\"Lee, \"\"Ann\"\"\",x,5,\r\n"
                                   "\r\n"
                                   "smith,x,7\n" +
                                       name51 + ",x,8,\r\n");
    const CmdRun r =
        importCmd({(data.dir / "in.csv").string(), "--fields", "Name,IGNORE this field,Sales Price,Note",
                   "--header", "--data", data.path()});
    EXPECT_EQ(r.status, 0) << r.err;
    // Four records are counted; the blank line is not one of them.
    EXPECT_EQ(r.out, "4 records imported\n");
    EXPECT_EQ(r.err, "");

    // The file re-read: the old records kept, the new ones created on the PC under unique names.
    std::vector<std::string> names;
    for (const auto& record : data.records()) {
        names.push_back(record.name);
        // The UTF-8 name arrives as Windows-1252; a new record gets id zero, status 0x0008 and its
        // lowercased name as key.
        if (record.name == "J\xF6rg") {
            EXPECT_EQ(record.recId, "0x00000000");
            EXPECT_EQ(record.status.text(), "0x0008");
            EXPECT_EQ(record.key, "j\xF6rg");
            EXPECT_EQ(record.price, "120000");
            EXPECT_EQ(record.note, "first");
        }
    }
    // Both lists are sorted, so the order records() visits does not matter; the duplicate smith
    // became "smith #2", and the long name is cut to 50 characters.
    std::vector<std::string> expected = {"Jones",        "Smith",    "\x80uro Deal",      "J\xF6rg",
                                         "Lee, \"Ann\"", "smith #2", std::string(50, 'n')};
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    // The preferences file still holds its row after the loan file was saved.
    EXPECT_NE(readFile(data.dir / "TallyratePrefs.cdb").find("\"escrow_tax\",\"2\""), std::string::npos);

    // Characters the loan file cannot hold are imported as "?", and the user is told how many.
    writeFile(data.dir / "pl.csv", "\xC5\x81\xC3\xB3"
                                   "d\xC5\xBA,1\r\n\xF0\x9F\x98\x80,2\r\n");
    // Both records are imported; the message counts the characters in them that the Windows-1252
    // loan file cannot hold, three in this file, and each of those is stored as "?".
    const CmdRun replaced =
        importCmd({(data.dir / "pl.csv").string(), "--fields", "Name,Sales Price", "--data", data.path()});
    EXPECT_EQ(replaced.status, 0) << replaced.err;
    EXPECT_EQ(replaced.out, "2 records imported\n");
    EXPECT_EQ(replaced.err,
              "tallyrate-cli: 3 characters of the file cannot be kept in the loan file, which holds "
              "Windows-1252 text for the handheld: they were imported as \"?\".\n");

    // Tab-delimited, quotes ordinary, one record.
    writeFile(data.dir / "in.tsv", "\"Q\"\t9\r\n");
    // With a tab delimiter, double quotes are ordinary characters, so the name is stored with its
    // quotes.
    const CmdRun tab = importCmd({(data.dir / "in.tsv").string(), "--fields", "Name,Sales Price",
                                  "--delimiter", "tab", "--data", data.path()});
    EXPECT_EQ(tab.out, "1 record imported\n");
    // show finds the quoted name without regard to case; the first 14 characters are "Tallyrate: "
    // (11) plus Q with its two quotes (3).
    EXPECT_EQ(showCmd({"\"q\"", "--data", data.path()}).out.substr(0, 14), "Tallyrate: \"Q\"");
}

TEST(CliImport, ExportedRecordsComeBackUnderUniqueNames) {
    DataFolder data;
    const auto file = (data.dir / "all.csv").string();
    const std::string fields = "Name,Sales Price,Down Pmt,Note,Start Date";
    // Exports the three live records after a header line of field names.
    ASSERT_EQ(exportCmd({"--fields", fields, "--out", file, "--data", data.path()}).status, 0);
    // --header skips that line, so the three records come back as new ones.
    const CmdRun r = importCmd({file, "--fields", fields, "--header", "--data", data.path()});
    EXPECT_EQ(r.out, "3 records imported\n") << r.err;
    const auto records = data.records();
    // Three originals plus three copies; the deleted Adams is not counted.
    ASSERT_EQ(records.size(), 6u);
    for (const char* original : {"smith", "jones", "\x80uro deal"}) {
        const auto find = [&](const std::string& key) {
            return *std::find_if(records.begin(), records.end(),
                                 [&](const auto& rec) { return rec.key == key; });
        };
        // Each copy's name and key carry " #2" because the originals are still present.
        const auto before = find(original), after = find(std::string(original) + " #2");
        EXPECT_EQ(after.name, before.name + " #2");
        EXPECT_EQ(after.price, before.price);
        EXPECT_EQ(after.date, before.date);
        // The note loses its line break, which the export removes.
        std::string note = before.note;
        // The stored note holds a line break that the exported copy has lost, so CR and LF are
        // dropped before comparing.
        std::erase(note, '\r');
        std::erase(note, '\n');
        EXPECT_EQ(after.note, note);
    }
}

TEST(CliImport, RefusalsAndUnreadableLinesSaveNothing) {
    DataFolder data;
    writeFile(data.dir / "in.csv", "Ann,1\r\n");
    // The field that opens the second line with a double quote is never closed.
    writeFile(data.dir / "open.csv", "Ann,1\r\n\"Bob,2\r\n");
    const auto in = (data.dir / "in.csv").string();
    // The refusals are a missing file, a directory given as the file, no field list or an empty
    // one, a list without Name, and an unclosed quote. The unclosed quote is reported with its
    // line, column and error number.
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{(data.dir / "none.csv").string(), "--fields", "Name"},
         "tallyrate-cli: A valid file has not been selected\n"},
        {{data.path(), "--fields", "Name"}, "tallyrate-cli: A valid file has not been selected\n"},
        {{in}, "tallyrate-cli: A list of fields has not been selected\n"},
        {{in, "--fields", ""}, "tallyrate-cli: A list of fields has not been selected\n"},
        {{in, "--fields", "Sales Price,IGNORE this field"},
         "tallyrate-cli: The Name field must be one of the fields imported.  Please check the fields to be "
         "imported and try again.\n"},
        {{(data.dir / "open.csv").string(), "--fields", "Name,Sales Price"},
         "tallyrate-cli: cannot import " + (data.dir / "open.csv").string() +
             ": Line 2: the field that opens with a double quote in column 1 is not closed by a double "
             "quote followed by a comma. (error 5); nothing was imported\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--data", data.path()});
        const CmdRun r = importCmd(args);
        EXPECT_EQ(r.status, 1) << c.message;
        EXPECT_EQ(r.err, c.message);
        EXPECT_EQ(r.out, "");
        // The loan file is byte-identical to kLoans after each case, even though the first line of
        // open.csv is valid.
        EXPECT_EQ(readFile(data.loanFile()), kLoans);
    }
}

// Another program (a synchronisation) writes the preferences file while the import writes the loan
// file: the import is saved, and their preferences file is left as they wrote it.
TEST(CliImport, KeepsAPreferencesFileAnotherProgramChanged) {
    DataFolder data;
    writeFile(data.dir / "in.csv", "Ann,1\r\n");
    // The racing writer rewrites the preferences file as another program would.
    RacingWriter racing(data.dir / "TallyratePrefs.cdb", kTheirPrefs);
    const CmdRun raced = run(
        rova::cli::importCommand,
        std::vector<std::string>{(data.dir / "in.csv").string(), "--fields", "Name", "--data", data.path()},
        racing);
    // The import still succeeds and saves the loan file.
    EXPECT_EQ(raced.status, 0) << raced.err;
    EXPECT_EQ(raced.out, "1 record imported\n");
    // Only the loan file went through the writer, so the preferences file keeps their bytes.
    EXPECT_EQ(racing.written, std::vector<std::string>{"TallyrateDB.cdb"});
    EXPECT_EQ(readFile(data.dir / "TallyratePrefs.cdb"), racing.theirBytes);
    EXPECT_NE(readFile(data.loanFile()).find("\"Ann\""), std::string::npos);
}

// The import file is a pipe: the command has read the data files when it opens it, and another program
// writes the loan file before the pipe delivers the lines.
TEST(CliImport, RefusesToOverwriteALoanFileAnotherProgramChanged) {
    DataFolder data;
    const auto pipe = data.dir / "in.csv";
    // A named pipe: the thread's open for writing waits until the command opens the pipe for
    // reading.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string theirs = kLoans + loanLine("0x00A10009", "0x0000", "theirs", {"Theirs"});
    // Once the command has opened the pipe, the thread rewrites the loan file with an extra record
    // and only then sends the line to import.
    std::thread other([&] {
        std::ofstream lines(pipe, std::ios::binary); // opens once the command opens the pipe
        writeFile(data.loanFile(), theirs);
        lines << "Ann,1\r\n";
    });
    const CmdRun r = importCmd({pipe.string(), "--fields", "Name", "--data", data.path()});
    // Joined after the command returns, so the thread has finished before the checks.
    other.join();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    // The refusal names the loan file and says that nothing was imported.
    EXPECT_EQ(r.err,
              "tallyrate-cli: another program changed " + data.loanFile().string() +
                  " after it was read; it was not overwritten, and nothing was imported. Try again.\n");
    // Their loan file, with the extra record, stays as they wrote it, and the preferences file is
    // not touched.
    EXPECT_EQ(readFile(data.loanFile()), theirs);
    EXPECT_EQ(readFile(data.dir / "TallyratePrefs.cdb"), kPrefs);
}

TEST(CliShow, PrintsTheRecordTextInUtf8) {
    DataFolder data;
    // Names match without regard to case.
    const CmdRun smith = showCmd({"SMITH", "--data", data.path()});
    EXPECT_EQ(smith.status, 0) << smith.err;
    auto table = data.loans();
    // Positions the table on Smith's row, so recordText renders the same record the command
    // printed.
    ASSERT_TRUE(table.findValue("Key", "smith"));
    EXPECT_EQ(smith.out, *rova::exchange::recordText(table));
    // The doubled quotes of the stored note are undone, and its backslash-n becomes CRLF.
    EXPECT_NE(smith.out.find("Pay \"early\", then\r\nrefinance"), std::string::npos) << smith.out;

    const CmdRun euro = showCmd({"\xE2\x82\xAC"
                                 "uro Deal",
                                 "--data", data.path()});
    EXPECT_EQ(euro.status, 0) << euro.err;
    // Each label is followed by the field's text, empty here except the sales price; lines end in
    // CRLF, with a blank line after the title and at the end.
    EXPECT_EQ(euro.out, "Tallyrate: \xE2\x82\xAC"
                        "uro Deal\r\n\r\n"
                        "Sales Price: 5000\r\n"
                        "Amount Down : \r\n"
                        "Loan Amount: \r\n"
                        "Int Rate (APR) %: ()\r\n"
                        "Length : \r\n"
                        "Payment - PITI : \r\n"
                        "Balloon: \r\n"
                        "Start Date: \r\n"
                        "Closing Fees : \r\n"
                        "Tax/yr: \r\n"
                        "Ins/yr: \r\n\r\n");

    // The deleted Adams is reported the same way as a name no record has.
    for (const char* missing : {"adams", "nobody"}) {
        const CmdRun r = showCmd({missing, "--data", data.path()});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, std::string("tallyrate-cli: no record is named '") + missing + "'\n");
    }
}

} // namespace
