/*
 * Tests the ini settings. IniDocument parses and edits INI text line by line and keeps lines it
 * does not understand. IniFile reads and writes single keys of tallyrateplus.ini through it,
 * writes through a replaceable file writer and tells the user of failures through the prompts.
 * Reads give defaults when the file or key is missing, and writes return 1 or 0. A file that
 * exists but cannot be read is reported and never overwritten, and each run of failures is
 * reported once until a success.
 */
#include "common/failing_writer.h"
#include "common/scripted_prompts.h"
#include "common/temp_dir.h"
#include "support/ini_document.h"
#include "support/ini_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace rova::support;
using rova::test::readFile;
using rova::test::ScriptedPrompts;
using rova::test::TempDir;
using rova::test::writeFile;

// Sections and keys match in any letter case, with surrounding blanks ignored, even inside
// brackets. Only the first [Main] and the first key of a name count. Lines starting with ";",
// lines without "=" and keys before any section are not found. A value wrapped in a matching pair
// of quotes loses them, while a lone or mismatched quote stays.
TEST(IniDocument, ReadsAsTheProfileFunctionsDo) {
    const IniDocument doc = IniDocument::parse("Orphan=before any section\n"
                                               "[main]\r\n"
                                               "  exportfile  =  C:\\out.csv  \r\n"
                                               ";PrintRange=7\r\n"
                                               "PrintFormat\r\n"
                                               "Quoted=\"  padded \"\r\n"
                                               "Single='x'\r\n"
                                               "Lone=\"\r\n"
                                               "Mixed=\"a'\r\n"
                                               "Empty=\r\n"
                                               "EXPORTFILE=second key of the name\r\n"
                                               "[ Form ]\n"
                                               "Left=1500\n"
                                               "[MAIN]\n"
                                               "ExportRange=from the second section\n");
    struct Case {
        const char* section;
        const char* key;
        std::optional<std::string> value;
    };
    for (const Case& c : {Case{"Main", "ExportFile", "C:\\out.csv"},
                          {"MAIN", "EXPORTFILE", "C:\\out.csv"},
                          {"Main", "PrintRange", std::nullopt},
                          {"Main", "PrintFormat", std::nullopt},
                          {"Main", "Quoted", "  padded "},
                          {"Main", "Single", "x"},
                          {"Main", "Lone", "\""},
                          {"Main", "Mixed", "\"a'"},
                          {"Main", "Empty", ""},
                          {"Form", "Left", "1500"},
                          {"Main", "Left", std::nullopt},
                          {"Main", "ExportRange", std::nullopt},
                          {"Main", "Orphan", std::nullopt},
                          {"Other", "Left", std::nullopt}})
        EXPECT_EQ(doc.get(c.section, c.key), c.value) << c.section << "/" << c.key;
}

// set must store every value so that parsing gives it back unchanged: edge blanks, quotes, "=",
// ";", brackets and bytes above 127. Only the round trip is checked, not the text chosen.
TEST(IniDocument, ValuesReadBackExactlyAsWritten) {
    for (const std::string value : {"plain", " leading", "trailing\t", "\"quoted\"", "'single'", "\"", "''",
                                    "", "a=b=c", "; not a comment", "[Form]", "\xE9\x80\xFF"}) {
        IniDocument doc;
        ASSERT_TRUE(doc.set("Main", "Key", value));
        EXPECT_EQ(IniDocument::parse(doc.text()).get("main", "key"), value) << doc.text();
    }
}

// Each refused set leaves the text as it was. Line breaks or NUL in a value, and in a name "=", a
// leading blank, a leading "[" or ";", "]" in a section or an empty name, would change how the
// file reads back.
TEST(IniDocument, RefusesNamesAndValuesThatWouldBreakTheFile) {
    IniDocument doc = IniDocument::parse("[Main]\r\nExportFile=a\r\n");
    for (const auto& [section, key, value] :
         {std::tuple<std::string, std::string, std::string>{"Main", "ExportFile", "a\r\n[Form]\r\nLeft=0"},
          {"Main", "ExportFile", "a\nb"},
          {"Main", "ExportFile", std::string("a\0b", 3)},
          {"Main", "Export=File", "x"},
          {"Main", "", "x"},
          {"Main", " Key", "x"},
          {"Main", "[Key", "x"},
          {"Main", ";Key", "x"},
          {"Ma]in", "Key", "x"},
          {"", "Key", "x"},
          {"Main\n", "Key", "x"}})
        EXPECT_FALSE(doc.set(section, key, value)) << section << "/" << key;
    EXPECT_EQ(doc.text(), "[Main]\r\nExportFile=a\r\n");
}

// Each test starts with no ini file in a fresh folder; ini uses the default writer and the shared
// prompts.
class IniFileTest : public ::testing::Test {
protected:
    std::filesystem::path file() const { return iniFilePath(dir.path()); }

    TempDir dir;
    ScriptedPrompts prompts;
    IniFile ini{iniFilePath(dir.path()), prompts};
};

// While the file is missing, defaults come from the setting and reading never creates it. The
// first writes create [Main] and then [Form] in the order written, with CR LF line ends. The
// backup default is the folder's Backup subfolder with a trailing separator.
TEST_F(IniFileTest, MissingFileGivesDefaultsAndTheFirstWriteCreatesIt) {
    EXPECT_EQ(file().filename(), "tallyrateplus.ini");
    EXPECT_EQ(ini.readIni(ini::kPrintFormat), "1");
    EXPECT_EQ(ini.readIni(ini::kExportFile), "");
    EXPECT_EQ(ini.readIni("Main", "BackupPath", ini::defaultBackupPath(dir.path())),
              (dir.path() / "Backup" / "").string());
    EXPECT_EQ(ini.readIni("Main", "Anything", "default  "), "default") << "trailing blanks of a default go";
    EXPECT_FALSE(std::filesystem::exists(file()));

    EXPECT_EQ(ini.writeIni(ini::kExportDelim, "2"), 1);
    EXPECT_EQ(ini.writeIni(ini::kLeft, "1500"), 1);
    EXPECT_EQ(readFile(file()), "[Main]\r\nExportDelim=2\r\n[Form]\r\nLeft=1500\r\n");
    EXPECT_EQ(ini.readIni(ini::kExportDelim), "2");
    EXPECT_TRUE(prompts.messages.empty());
}

// A write changes the first matching key in its first section and keeps that key's spelling. A
// missing key is added after the section's last non-blank line, and a missing section at the end.
// Comments, junk and blank lines stay, and every line end becomes CR LF.
TEST_F(IniFileTest, WritingKeepsEverythingElse) {
    writeFile(file(), "; written by hand\n"
                      "[Main]\n"
                      "backuppath=/media/usb/Backup/\n"
                      "junk line without equals\n"
                      "PrintRange=1\n"
                      "\n"
                      "[Form]\n"
                      "Left=1500\n"
                      "[Main]\n"
                      "PrintFields=second section\n");
    EXPECT_EQ(ini.writeIni("Main", "BackupPath", "/home/ann/Backup/"), 1);
    EXPECT_EQ(ini.writeIni(ini::kPrintFields, "Name,Price"), 1);
    EXPECT_EQ(ini.writeIni(ini::kTop, "900"), 1);
    EXPECT_EQ(ini.writeIni("Extra", "Key", "v"), 1);
    EXPECT_EQ(readFile(file()), "; written by hand\r\n"
                                "[Main]\r\n"
                                "backuppath=/home/ann/Backup/\r\n"
                                "junk line without equals\r\n"
                                "PrintRange=1\r\n"
                                "PrintFields=Name,Price\r\n"
                                "\r\n"
                                "[Form]\r\n"
                                "Left=1500\r\n"
                                "Top=900\r\n"
                                "[Main]\r\n"
                                "PrintFields=second section\r\n"
                                "[Extra]\r\n"
                                "Key=v\r\n");
}

// More than 254 characters can be written, but each read, whether from the file or from a default,
// gives only the first 254.
TEST_F(IniFileTest, LongValuesReadBackCutTo254Characters) {
    std::string fields;
    while (fields.size() < 300)
        fields += "Price,";
    ASSERT_EQ(ini.writeIni(ini::kExportFields, fields), 1);
    EXPECT_EQ(ini.readIni(ini::kExportFields), fields.substr(0, 254));
    EXPECT_EQ(ini.readIni("Main", "Missing", fields), fields.substr(0, 254));
    EXPECT_EQ(ini.readIni("Main", "Missing", fields.substr(0, 254)).size(), 254u);
}

// None of these random bytes is read as the key, so the default is given. A write appends the
// section and key as two new lines and keeps the rest, so the parsed line count grows by exactly
// two.
TEST_F(IniFileTest, GarbageFileReadsDefaultsAndIsKeptOnWrite) {
    std::string garbage("\x00\xFF[\x01]=\n\r\r=\xEF\xBB\xBF[Main\n]]\n", 21);
    for (int i = 0; i < 200; ++i)
        garbage += static_cast<char>((i * 37) % 256);
    writeFile(file(), garbage);
    EXPECT_EQ(ini.readIni(ini::kPrintFormat), "1");
    EXPECT_EQ(ini.writeIni(ini::kPrintFormat, "0"), 1);
    EXPECT_EQ(ini.readIni(ini::kPrintFormat), "0");
    const std::string written = readFile(file());
    EXPECT_TRUE(written.ends_with("[Main]\r\nPrintFormat=0\r\n"));
    EXPECT_EQ(IniDocument::parse(written).lines().size(), IniDocument::parse(garbage).lines().size() + 2);
}

// Taken as it is, the value would add a [Form] section. The write returns 0, shows its message
// under the program's title with no icon, and the file keeps its old text.
TEST_F(IniFileTest, ValueWithALineBreakIsRefusedAndTheFileKept) {
    ASSERT_EQ(ini.writeIni(ini::kExportFile, "/home/ann/a.csv"), 1);
    EXPECT_EQ(ini.writeIni(ini::kExportFile, "/tmp/x\n[Form]\nLeft=abc"), 0);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, "An error occurred while writing to the ini file.");
    EXPECT_EQ(prompts.messages[0].title, "Tallyrate Rova");
    EXPECT_EQ(prompts.messages[0].icon, rova::Icon::None);
    EXPECT_EQ(readFile(file()), "[Main]\r\nExportFile=/home/ann/a.csv\r\n");
}

// Both writes give 0 and the same message. A path that runs through a regular file reads as a
// missing file, so the read gives the default.
TEST_F(IniFileTest, FailedWritesSayWhichAndKeepTheOldFile) {
    // A disk that is full; and a folder that cannot exist (its path runs through a regular file).
    rova::test::FailingWriter fullDisk(rova::test::FailingWriter::FailAt::Write);
    writeFile(file(), "[Main]\r\nPrintRange=1\r\n");
    IniFile failing(file(), prompts, fullDisk);
    EXPECT_EQ(failing.writeIni(ini::kPrintRange, "0"), 0);
    EXPECT_EQ(readFile(file()), "[Main]\r\nPrintRange=1\r\n");

    writeFile(dir / "file", "x");
    IniFile unreachable(iniFilePath(dir / "file"), prompts);
    EXPECT_EQ(unreachable.readIni(ini::kPrintFormat), "1");
    EXPECT_EQ(unreachable.writeIni(ini::kPrintFormat, "0"), 0);

    ASSERT_EQ(prompts.messages.size(), 2u);
    for (const auto& m : prompts.messages) {
        EXPECT_EQ(m.text, "An error occurred while writing to the ini file.");
        EXPECT_EQ(m.title, "Tallyrate Rova");
    }
}

// A full disk fails every key of a group of writes, an unreadable file every read of a start: the
// user is told once for each run of failures, and again only after a success in between.
TEST_F(IniFileTest, ARunOfFailuresIsReportedOnce) {
    writeFile(file(), "[Main]\r\nPrintRange=1\r\n");
    rova::test::FailingWriter fullDisk(rova::test::FailingWriter::FailAt::Write);
    IniFile failing(file(), prompts, fullDisk);
    // Four failing writes in a row show a single message.
    for (const IniSetting& setting : {ini::kLeft, ini::kTop, ini::kWidth, ini::kHeight})
        EXPECT_EQ(failing.writeIni(setting, "100"), 0);
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{"An error occurred while writing to the ini file."});
    EXPECT_EQ(failing.writeIni(ini::kPrintRange, "1"), 1) << "unchanged: nothing to write";
    // The write of the value already held returns 1 without writing and counts as the success that
    // ends the run. The next failure is therefore told again.
    EXPECT_EQ(failing.writeIni(ini::kPrintRange, "2"), 0);
    EXPECT_EQ(prompts.texts().size(), 2u) << "a new run after a success";

    prompts.messages.clear();
    // A folder at the file's path cannot be read, so reads give "" rather than the default,
    // reported once for the run. Removing the folder lets a read succeed, which ends the run, so
    // the folder's return is reported again.
    std::filesystem::remove(file());
    std::filesystem::create_directory(file());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ini.readIni(ini::kPrintFormat), "");
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{"An error occurred while reading the INI file."});
    std::filesystem::remove(file());
    EXPECT_EQ(ini.readIni(ini::kPrintFormat), "1");
    std::filesystem::create_directory(file());
    EXPECT_EQ(ini.readIni(ini::kPrintFormat), "");
    EXPECT_EQ(prompts.texts().size(), 2u);
}

// The writer refuses to create its scratch file. The write fails, and a read through the default
// writer still finds the old value.
TEST_F(IniFileTest, ReadOnlyFolderFailsTheWrite) {
    writeFile(file(), "[Main]\r\nPrintRange=1\r\n");
    rova::test::FailingWriter readOnlyFolder(rova::test::FailingWriter::FailAt::Create);
    IniFile locked(file(), prompts, readOnlyFolder);
    EXPECT_EQ(locked.writeIni(ini::kPrintRange, "0"), 0);
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{"An error occurred while writing to the ini file."});
    EXPECT_EQ(ini.readIni(ini::kPrintRange), "1");
}

TEST_F(IniFileTest, UnreadableFileIsReportedAndNeverOverwritten) {
    std::filesystem::create_directory(file()); // something that exists but cannot be read as a file
    EXPECT_EQ(ini.readIni(ini::kPrintFormat), "");
    // After a failed read, the write is refused rather than replacing what could not be read, so
    // the folder stays.
    EXPECT_EQ(ini.writeIni(ini::kPrintFormat, "0"), 0);
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[0].text, "An error occurred while reading the INI file.");
    // These come with the title Error and an exclamation icon, and spell INI in capitals, unlike
    // the write failures above, which carry the program's title and no icon.
    EXPECT_EQ(prompts.messages[1].text, "An error occurred while writing to the INI file.");
    for (const auto& m : prompts.messages) {
        EXPECT_EQ(m.title, "Error");
        EXPECT_EQ(m.icon, rova::Icon::Exclamation);
        EXPECT_EQ(m.buttons, rova::Buttons::Ok);
    }
    EXPECT_TRUE(std::filesystem::is_directory(file()));
}

// A file that is there but cannot be opened: a link that loops, and (where permissions bind, that is
// not for root) a file without read permission. Both questions fail and the file is left alone.
TEST_F(IniFileTest, AFileThatCannotBeOpenedIsReportedAndNeverOverwritten) {
    std::vector<std::string> cases{"loop"};
    // Permission bits do not stop root from reading, so the unreadable-file case runs only for
    // other users.
    if (::geteuid() != 0)
        cases.push_back("no read permission");
    for (const std::string& c : cases) {
        SCOPED_TRACE(c);
        prompts = rova::test::ScriptedPrompts();
        std::filesystem::remove(file());
        if (c == "loop") {
            // A relative link named after itself resolves to itself, forming a loop.
            std::filesystem::create_symlink(file().filename(), file()); // the link leads to itself
        } else {
            writeFile(file(), "[Main]\r\nPrintRange=1\r\n");
            ::chmod(file().c_str(), 0200);
        }
        IniFile fresh(file(), prompts); // each case its own run of failures
        EXPECT_EQ(fresh.readIni(ini::kPrintRange), "");
        EXPECT_EQ(fresh.writeIni(ini::kPrintRange, "0"), 0);
        EXPECT_EQ(prompts.texts(),
                  (std::vector<std::string>{"An error occurred while reading the INI file.",
                                            "An error occurred while writing to the INI file."}));
        // The loop stays a link, and the unreadable file keeps its bytes, which are read once its
        // permission is given back.
        if (c == "loop") {
            EXPECT_TRUE(std::filesystem::is_symlink(file()));
        } else {
            ::chmod(file().c_str(), 0600);
            EXPECT_EQ(readFile(file()), "[Main]\r\nPrintRange=1\r\n");
        }
    }
}

} // namespace
