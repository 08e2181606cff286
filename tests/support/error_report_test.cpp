/*
 * Tests error reporting. reportError shows one message built from the action, an optional extra
 * text and a Failure's code and description. It also appends an entry without the extra text to
 * errorlog.txt in the data folder, and appendSetupLog adds lines to setuplog.txt. The fixture
 * gives an Environment with fixed folders, install type and clock, and ScriptedPrompts records
 * messages instead of showing them. Log writes go through a writer that can be swapped for a
 * FailingWriter, and a log that cannot be written never stops the message.
 */
#include "common/failing_writer.h"
#include "common/scripted_prompts.h"
#include "common/temp_dir.h"
#include "support/error_report.h"

#include <gtest/gtest.h>
#include <new>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace rova::support;
using rova::test::readFile;
using rova::test::ScriptedPrompts;
using rova::test::TempDir;
using rova::test::writeFile;
namespace chr = std::chrono;

// A wall-clock time with no time zone, so the formatted dates do not depend on the machine's zone.
chr::local_seconds at(int y, unsigned m, unsigned d, int hh, int mm) {
    return chr::local_days{chr::year{y} / m / d} + chr::hours{hh} + chr::minutes{mm};
}

// The fixed ending of every message, after the failure line and any extra text.
const std::string kSupportLines = "If you continue to get this error,\r\n"
                                  "check https://www.corvane.com for support on this product.\r\n\r\n"
                                  "If a solution cannot be found online,\r\n"
                                  "then e-mail tech support at support@corvane.com.";

class ErrorReportTest : public ::testing::Test {
protected:
    // The program folder ends with an empty element, giving it a trailing separator, yet
    // expectedEntry shows its Program Path printed without one. The data folder has none, yet its
    // Data Path is printed with one.
    ErrorReportTest() {
        env.dataFolder = dir / "data";
        env.programFolder = dir / "program" / "";
        env.installType = "Palm";
        // A fixed clock, so each entry's date is known: 14:05 on 14 July 2010.
        env.now = [] { return at(2010, 7, 14, 14, 5); };
        std::filesystem::create_directory(env.dataFolder);
    }

    // One log entry as it must be written: application, version, platform (the install type), the
    // two folders, then the date, the report and 35 dashes, with every line ending in CR LF.
    std::string expectedEntry(const std::string& report, const std::string& date) const {
        return "Application: Tallyrate Rova\r\nVersion: 5.0.1\r\nPlatform: Palm\r\n"
               "Data Path: " +
               (dir / "data" / "").string() +
               "\r\n"
               "Program Path: " +
               (dir / "program").string() +
               "\r\n\r\n"
               "Error Date: " +
               date + "\r\nError Information:\r\n" + report + "\r\n" + std::string(35, '-') + "\r\n";
    }

    TempDir dir;
    rova::Environment env;
    ScriptedPrompts prompts;
};

// Without extra text, the failure line runs straight into the support lines; with it, the extra
// text sits between them, followed by a blank line.
TEST_F(ErrorReportTest, MessageTextWithAndWithoutExtra) {
    struct Case {
        std::string extra;
        std::string middle;
    };
    for (const Case& c :
         {Case{"", ""},
          {"The file TallyrateDB.cdb is damaged.", "The file TallyrateDB.cdb is damaged.\r\n\r\n"}}) {
        ScriptedPrompts shown;
        reportError(env, shown, "loading data source 1", c.extra, Failure{53, "File not found"});
        ASSERT_EQ(shown.messages.size(), 1u);
        const rova::Message& m = shown.messages[0];
        EXPECT_EQ(m.title, "Error");
        EXPECT_EQ(m.buttons, rova::Buttons::Ok);
        EXPECT_EQ(m.icon, rova::Icon::None);
        EXPECT_EQ(m.text, "An error occurred while loading data source 1.\r\n\r\n"
                          "ErrorCode = 53 (File not found)\r\n\r\n" +
                              c.middle + kSupportLines);
    }
}

// An existing log is added to, not replaced. The extra text reaches the message only. The second
// entry takes the date the clock gives at its own call, and the negative code is written as it is.
TEST_F(ErrorReportTest, TwoReportsAppendTwoEntriesWithoutTheExtraText) {
    writeFile(env.dataFolder / "errorlog.txt", "earlier entry\r\n");
    reportError(env, prompts, "loading", "", Failure{-2147217900, "Syntax error"});
    env.now = [] { return at(2026, 1, 2, 9, 7); };
    reportError(env, prompts, "loading data source prefs", "do not log me", Failure{7, "Out of memory"});

    EXPECT_EQ(
        readFile(env.dataFolder / "errorlog.txt"),
        "earlier entry\r\n" +
            expectedEntry("An error occurred while loading.\r\n\r\nErrorCode = -2147217900 (Syntax error)",
                          "Jul-14-2010  14:05") +
            expectedEntry("An error occurred while loading data source prefs.\r\n\r\n"
                          "ErrorCode = 7 (Out of memory)",
                          "Jan-02-2026  09:07"));
    EXPECT_EQ(prompts.messages.size(), 2u);
}

// The UTF-8 e-acute of the folder name reaches the log as the single byte 0xE9. The description,
// already in that code page, is kept byte for byte in both the log and the message.
TEST_F(ErrorReportTest, LogIsWindows1252) {
    env.dataFolder = dir / "donn\u00E9es";
    std::filesystem::create_directory(env.dataFolder);
    reportError(env, prompts, "saving a record", "", Failure{75, "Acc\xE8s refus\xE9"});
    const std::string log = readFile(env.dataFolder / "errorlog.txt");
    EXPECT_NE(log.find("Data Path: " + (dir.path()).string() +
                       "/donn\xE9"
                       "es/\r\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("(Acc\xE8s refus\xE9)\r\n"), std::string::npos);
    EXPECT_NE(prompts.messages.at(0).text.find("ErrorCode = 75 (Acc\xE8s refus\xE9)"), std::string::npos);
}

TEST_F(ErrorReportTest, UnwritableLogStillShowsTheMessage) {
    // A data folder whose path runs through a regular file cannot hold a log, even for root.
    writeFile(dir / "file", "x");
    env.dataFolder = dir / "file" / "data";
    // appendErrorLog signals the failure by returning false, and reportError still shows its
    // message.
    EXPECT_FALSE(appendErrorLog(env, "text"));
    reportError(env, prompts, "printing", "", Failure{5, "Invalid procedure call or argument"});
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text.substr(0, 33), "An error occurred while printing.");

    env.dataFolder.clear(); // before the first-run configuration: nothing is written anywhere
    EXPECT_FALSE(appendErrorLog(env, "text"));
    EXPECT_FALSE(appendSetupLog(env, "text"));
    reportError(env, prompts, "loading", "", Failure{5, "x"});
    EXPECT_EQ(prompts.messages.size(), 2u);
}

// The writer refuses to create the log. Exactly one attempt is made at errorlog.txt, no file is
// left, and the message still shows.
TEST_F(ErrorReportTest, ReadOnlyDataFolderStillShowsTheMessage) {
    rova::test::FailingWriter readOnlyFolder(rova::test::FailingWriter::FailAt::Create);
    reportError(env, prompts, "printing", "", Failure{70, "Permission denied"}, readOnlyFolder);
    EXPECT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(readOnlyFolder.attempts, std::vector<std::filesystem::path>{env.dataFolder / "errorlog.txt"});
    EXPECT_FALSE(std::filesystem::exists(env.dataFolder / "errorlog.txt"));
}

// The logs are written whole through the writer: a disk that fills part-way keeps the earlier
// entries as they were, and the next entry after the failure follows them.
TEST_F(ErrorReportTest, ALogThatCannotGrowKeepsItsEarlierEntries) {
    // The whole log is rewritten on each append. With room for 9 bytes, the old "first" line plus
    // the longer second text cannot fit, so that write fails and the file keeps "first" and its CR
    // LF. The next append through the default writer follows it.
    ASSERT_TRUE(appendSetupLog(env, "first"));
    rova::test::FailingWriter fullDisk(rova::test::FailingWriter::FailAt::Write, 9);
    EXPECT_FALSE(appendSetupLog(env, "second, longer than the room left", fullDisk));
    EXPECT_EQ(readFile(env.dataFolder / "setuplog.txt"), "first\r\n");
    ASSERT_TRUE(appendSetupLog(env, "third"));
    EXPECT_EQ(readFile(env.dataFolder / "setuplog.txt"), "first\r\nthird\r\n");
}

// Each text gets CR LF added, even one that holds CR LF inside; an empty text adds a blank line.
TEST_F(ErrorReportTest, SetupLogAppendsEachTextWithCrLf) {
    ASSERT_TRUE(appendSetupLog(env, "Data path was blank, must be first run of Tallyrate"));
    ASSERT_TRUE(appendSetupLog(env, "About to copy CDBs...\r\n   FROM: a\r\n     TO: b"));
    ASSERT_TRUE(appendSetupLog(env, ""));
    EXPECT_EQ(readFile(env.dataFolder / "setuplog.txt"),
              "Data path was blank, must be first run of Tallyrate\r\n"
              "About to copy CDBs...\r\n   FROM: a\r\n     TO: b\r\n\r\n");
}

// An error date is a three-letter English month, a two-digit day, a four-digit year, two spaces
// and 24-hour time. Seconds are dropped, not rounded, so 23:59:59 stays 23:59. A setup date gives
// the day unpadded, followed by a comma.
TEST(ErrorDates, EnglishMonthsAndFixedWidths) {
    EXPECT_EQ(formatErrorDate(at(2010, 7, 14, 14, 5)), "Jul-14-2010  14:05");
    EXPECT_EQ(formatErrorDate(at(2009, 12, 3, 0, 0)), "Dec-03-2009  00:00");
    EXPECT_EQ(formatErrorDate(at(2011, 1, 31, 23, 59) + chr::seconds{59}), "Jan-31-2011  23:59");
    EXPECT_EQ(formatSetupLogDate(at(2010, 7, 4, 9, 5)), "Jul 4, 2010 09:05");
    EXPECT_EQ(formatSetupLogDate(at(2010, 5, 14, 17, 30)), "May 14, 2010 17:30");
}

// failureFrom keeps an error code's errno value and system text, and a system_error's description
// keeps its what() text, which names the file. bad_alloc gives code 7. Any other exception gives
// kUnexpectedFailure, with its UTF-8 message turned into Windows-1252.
TEST(Failures, TakenFromErrorsAndExceptions) {
    const Failure fromCode = failureFrom(std::make_error_code(std::errc::no_such_file_or_directory));
    EXPECT_EQ(fromCode.code, ENOENT);
    EXPECT_EQ(fromCode.description, "No such file or directory");
    const Failure fromSystem =
        failureFrom(std::system_error(std::make_error_code(std::errc::permission_denied), "TallyrateDB.cdb"));
    EXPECT_EQ(fromSystem.code, EACCES);
    EXPECT_NE(fromSystem.description.find("TallyrateDB.cdb"), std::string::npos);
    EXPECT_EQ(failureFrom(std::bad_alloc()).code, 7);
    const Failure other = failureFrom(std::runtime_error("caf\u00E9"));
    EXPECT_EQ(other.code, kUnexpectedFailure);
    EXPECT_EQ(other.description, "caf\xE9");
}

} // namespace
