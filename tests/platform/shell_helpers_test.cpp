/*
 * Covers the Windows-style process and shell helpers on this platform. splitCommandLine is driven
 * through a table of command lines, and runAndWait through small shell scripts that record their
 * folder and arguments. fileExists is checked against real files and bad paths. osNameOf is
 * checked against a table of versions, and osName against the running system's os-release file.
 * Opening web pages and the help manual goes through a fake opener and scripted prompts, so every
 * address and message can be inspected. desktopOpenUrl is run with the browser search cut off.
 */
#include "common/scripted_prompts.h"
#include "common/temp_dir.h"
#include "platform/shell_helpers.h"

#include <QUrl>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace rova::platform;
using namespace rova::support;
using rova::test::readFile;
using rova::test::ScriptedPrompts;
using rova::test::TempDir;
using rova::test::writeFile;
namespace fs = std::filesystem;
using Words = std::vector<std::string>;

// ---- Command-line splitting ----------------------------------------------------------------------

struct SplitCase {
    // The command line as it would be typed.
    const char* line;
    // The words the split must produce, in order.
    Words words;
};

TEST(SplitCommandLine, FollowsTheWindowsRules) {
    // Example of backslashes before a quote: in `p a\\"b c"` the two backslashes become one and
    // the quote opens a quoted part, giving `a\b c`. In `p "C:\dir\" x` the single backslash
    // escapes the quote, so the quoted part runs on to the end.
    const SplitCase cases[] = {
        {"", {}},
        {"  \t ", {}},
        {"prog", {"prog"}},
        {"  prog  a\t\tb  ", {"prog", "a", "b"}},
        // The program word: quotes group, backslashes are plain, the word ends at its closing quote.
        {R"("C:\Program Files\a.exe" x)", {R"(C:\Program Files\a.exe)", "x"}},
        {R"("C:\dir\" x)", {R"(C:\dir\)", "x"}},
        {R"("prog"x y)", {"prog", "x", "y"}},
        {R"(C:\a\b.exe x)", {R"(C:\a\b.exe)", "x"}},
        // Quotes group arguments and are dropped, also in the middle of a word.
        {R"(p "a b" c)", {"p", "a b", "c"}},
        {R"(p "a b"c d)", {"p", "a bc", "d"}},
        {R"(p a" b "c)", {"p", "a b c"}},
        {R"(p "" x)", {"p", "", "x"}},
        {R"(p "unclosed to the end)", {"p", "unclosed to the end"}},
        // Backslashes count only before a quote.
        {R"(p a\\b c\d\)", {"p", R"(a\\b)", R"(c\d\)"}},
        {R"(p a\"b)", {"p", R"(a"b)"}},
        {R"(p a\\"b c")", {"p", R"(a\b c)"}},
        {R"(p a\\\"b)", {"p", R"(a\"b)"}},
        {R"(p "C:\dir\" x)", {"p", R"(C:\dir" x)"}}, // why the tools get the data folder without its "\"
        {R"(p "C:\dir\\" x)", {"p", R"(C:\dir\)", "x"}},
        // Two quotes inside a quoted part: a literal quote that ends the quoted part.
        {R"(p "a""b" c)", {"p", R"(a"b c)"}},
        {R"(p "a""b c)", {"p", R"(a"b)", "c"}},
        {R"(p """a""")", {"p", R"("a")"}},
        // The tools' own command lines.
        {R"("/d/Tallyrate/CondReg.exe" "/d/Tallyrate" -AppName "Tallyrate" -CreatorID TRZQ -Directory "Tallyrate")",
         {"/d/Tallyrate/CondReg.exe", "/d/Tallyrate", "-AppName", "Tallyrate", "-CreatorID", "TRZQ",
          "-Directory", "Tallyrate"}},
        {R"(/opt/tr/CASLcdi2ppc.exe -DbFile "/d/My Data/*.cdb" -CreatorID TRZQ)",
         {"/opt/tr/CASLcdi2ppc.exe", "-DbFile", "/d/My Data/*.cdb", "-CreatorID", "TRZQ"}},
    };
    // The line is streamed with each failure so that the failing row can be found.
    for (const SplitCase& c : cases)
        EXPECT_EQ(splitCommandLine(c.line), c.words) << "command line: " << c.line;
}

// ---- Running a program ---------------------------------------------------------------------------

class RunAndWaitTest : public ::testing::Test {
protected:
    // An executable shell script in the temporary folder.
    fs::path script(const std::string& name, const std::string& body) {
        const fs::path file = dir / name;
        // The shebang lets the system run the file as a shell script whatever its ".exe" name.
        writeFile(file, "#!/bin/sh\n" + body);
        // Sets the permissions to exactly owner read, write and execute; without the execute bit
        // the run is NotStarted.
        fs::permissions(file, fs::perms::owner_all);
        return file;
    }

    // A tool that records its working folder and then each argument in brackets, one a line.
    fs::path recorder(const std::string& name) {
        // The record is built in a ".part" file and then renamed, so a reader never sees half a
        // record. The delay before it means a caller that returned early would find no record.
        return script(name, "out='" + (dir / "record.txt").string() +
                                "'\n"
                                "sleep 0.2\n" // the caller must still be waiting when the record appears
                                "pwd -P > \"$out.part\"\n"
                                "for a in \"$@\"; do printf '[%s]\\n' \"$a\" >> \"$out.part\"; done\n"
                                "mv \"$out.part\" \"$out\"\n");
    }

    TempDir dir;
};

TEST_F(RunAndWaitTest, ArgumentsArriveIntactInTheGivenFolderAndTheCallWaits) {
    const fs::path tool = recorder("my tool.exe");
    const fs::path work = dir / "work folder";
    fs::create_directory(work);
    const fs::path ownFolder = fs::current_path();

    // Worked split: the quoted tool path keeps its blank, `"say \"hi\""` gives `say "hi"`, and
    // `""` gives an empty argument. `"C:\dir\\"` gives `C:\dir\`, and the unquoted `tail\` keeps
    // its backslash.
    const std::string line = "\"" + tool.string() + R"(" "a b" "say \"hi\"" plain "" "C:\dir\\" tail\)";
    const RunResult result = runAndWait(line, WindowStyle::Normal, kWaitInfinite, work);

    EXPECT_EQ(result.outcome, RunOutcome::Ended);
    EXPECT_TRUE(result.started());
    // "pwd -P" prints the folder with symbolic links resolved, hence the canonical path on this
    // side.
    EXPECT_EQ(readFile(dir / "record.txt"), fs::canonical(work).string() +
                                                "\n[a b]\n[say \"hi\"]\n[plain]\n[]\n"
                                                "[C:\\dir\\]\n[tail\\]\n");
    // The tool runs in the given folder without runAndWait changing the test process's own current
    // folder.
    EXPECT_EQ(fs::current_path(), ownFolder) << "the caller's own folder is not changed";
}

TEST_F(RunAndWaitTest, WithoutAFolderTheToolRunsInTheCallersFolder) {
    const fs::path tool = recorder("tool.exe");
    EXPECT_EQ(runAndWait("\"" + tool.string() + "\" x", WindowStyle::Hidden).outcome, RunOutcome::Ended);
    // With no folder given, the tool starts in the caller's current folder.
    EXPECT_EQ(readFile(dir / "record.txt"), fs::canonical(fs::current_path()).string() + "\n[x]\n");
}

TEST_F(RunAndWaitTest, AnUnquotedProgramPathWithBlanksIsFoundAsWindowsFindsIt) {
    fs::create_directories(dir / "my tools" / "more");
    const fs::path tool = recorder("my tools/more/run.exe");
    // The program path is unquoted and holds a blank. It is still found as the whole path up to
    // run.exe, and only the words after it become arguments.
    const std::string line = tool.string() + R"( -DbFile "/d/My Data/*.cdb" -CreatorID TRZQ)";
    EXPECT_EQ(runAndWait(line).outcome, RunOutcome::Ended);
    EXPECT_EQ(readFile(dir / "record.txt"), fs::canonical(fs::current_path()).string() +
                                                "\n[-DbFile]\n[/d/My Data/*.cdb]\n[-CreatorID]\n[TRZQ]\n");
    // The same kind of unquoted path leading to no file is not started.
    EXPECT_EQ(runAndWait((dir / "my tools" / "nothing.exe").string() + " -x").outcome,
              RunOutcome::NotStarted);
}

TEST_F(RunAndWaitTest, ABoundedWaitReturnsWhenTheTimeIsUpAndLeavesTheProgramRunning) {
    const fs::path pidFile = dir / "pid";
    // "exec" makes the sleep replace the shell, so the pid written is the process that keeps
    // running after the wait.
    const fs::path tool = script("slow.exe", "echo $$ > '" + pidFile.string() + "'\nexec sleep 60\n");

    const RunResult result =
        runAndWait("\"" + tool.string() + "\"", WindowStyle::Normal, std::chrono::milliseconds(300));

    EXPECT_EQ(result.outcome, RunOutcome::TimedOut);
    // Waits at most 1000 × 10 ms = 10 s for the pid to be written.
    for (int i = 0; i < 1000 && readFile(pidFile).empty(); ++i) // the script may not have written it yet
        usleep(10'000);
    const pid_t pid = static_cast<pid_t>(std::stol(readFile(pidFile)));
    ASSERT_GT(pid, 0);
    // Signal 0 only checks that the process exists; the SIGKILL after it cleans up the still
    // running sleep.
    EXPECT_EQ(kill(pid, 0), 0) << "the program goes on after the wait";
    kill(pid, SIGKILL);
}

TEST_F(RunAndWaitTest, AProgramThatEndsWithinABoundedWaitHasEnded) {
    const fs::path tool = recorder("quick.exe");
    EXPECT_EQ(runAndWait(tool.string() + " 1", WindowStyle::Normal, std::chrono::minutes(5)).outcome,
              RunOutcome::Ended);
    EXPECT_EQ(readFile(dir / "record.txt"), fs::canonical(fs::current_path()).string() + "\n[1]\n");
}

TEST_F(RunAndWaitTest, AProgramThatCannotStartIsNotStartedAndNothingIsShown) {
    const fs::path notExecutable = dir / "plain.exe";
    // The test never gives this script execute permission; the "ran" file would show that it ran
    // anyway.
    writeFile(notExecutable, "#!/bin/sh\ntouch '" + (dir / "ran").string() + "'\n");
    const fs::path tool = recorder("tool.exe");
    // Empty, blank-only, missing and non-executable programs must each give NotStarted with a
    // description.
    const std::string lines[] = {
        "",
        "   ",
        "\"" + (dir / "missing.exe").string() + "\" -x",
        "\"" + notExecutable.string() + "\"",
    };
    for (const std::string& line : lines) {
        const RunResult result = runAndWait(line);
        EXPECT_EQ(result.outcome, RunOutcome::NotStarted) << line;
        EXPECT_FALSE(result.started());
        ASSERT_TRUE(result.failure) << line;
        EXPECT_FALSE(result.failure->description.empty()) << line;
    }
    // A working folder that does not exist stops the start, and the absent record below shows the
    // tool never ran.
    EXPECT_EQ(runAndWait(tool.string(), WindowStyle::Normal, kWaitInfinite, dir / "no such folder").outcome,
              RunOutcome::NotStarted);
    EXPECT_FALSE(fs::exists(dir / "ran"));
    EXPECT_FALSE(fs::exists(dir / "record.txt"));
}

// ---- Files ---------------------------------------------------------------------------------------

TEST(fileExists, FilesAndFoldersYesBadPathsNo) {
    TempDir dir;
    writeFile(dir / "a.txt", "x");
    writeFile(dir / "star*name", "x"); // a legal name here, a wildcard to the Windows directory search
    fs::create_directory(dir / "what?");
#ifdef _WIN32
    const bool wildcardNames = false;
#else
    // Outside Windows, "*" and "?" are ordinary characters in names, so such names must be found.
    // Patterns such as "*.txt" that match no name literally are still false.
    const bool wildcardNames = true;
#endif
    fs::create_directory(dir / "sub");
    // 300 characters is longer than a single name may be on common filesystems.
    const std::string longName(300, 'n');
    // An embedded zero byte must make the path fail rather than cut it short at "a".
    const std::string nul("a\0b", 3);

    struct Case {
        fs::path path;
        bool exists;
    };
    // Paths through a regular file, an empty path and an overlong path are all reported as absent
    // rather than raising errors.
    const Case cases[] = {
        {dir / "a.txt", true},
        {dir / "sub", true},
        {dir / "sub" / "", true},
        {dir.path(), true},
        {dir / "b.txt", false},
        {dir / "missing" / "a.txt", false},
        {dir / "a.txt" / "inside", false},
        {"", false},
        {dir / nul, false},
        {dir / "*", false},
        {dir / "*.txt", false},
        {dir / "a.tx?", false},
        {dir / "star*name", wildcardNames},
        {dir / "what?" / "", wildcardNames},
        {dir / longName, false},
        {fs::path(std::string(5000, 'a')), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fileExists(c.path), c.exists) << c.path;
}

// ---- The system's name ---------------------------------------------------------------------------

TEST(osName, NamesEveryVersionOfTheTableAndTheLaterOnes) {
    struct Case {
        OsVersion version;
        const char* name;
    };
    // An NT version with an optional build number and product name.
    const auto nt = [](int major, int minor, int build = 0, std::string product = "") {
        return OsVersion{OsPlatform::WindowsNT, major, minor, build, std::move(product)};
    };
    // The 9x versions all have major 4; only the minor number tells them apart.
    const auto w9x = [](int minor) { return OsVersion{OsPlatform::Windows9x, 4, minor, 0, ""}; };
    // Unknown 9x versions give "Unknown 1" and unknown NT versions "Unknown 2". 10.0 is named by
    // build: 10240 and 19045 give Windows 10, 22000 and 26100 give Windows 11, and a product text
    // does not change that. Other platforms give their product text, or "Failed" when it is empty,
    // as does Win32s.
    const Case cases[] = {
        {w9x(0), "Windows 95"},
        {w9x(10), "Windows 98"},
        {w9x(90), "Windows Millennium"},
        {w9x(5), "Unknown 1"},
        {nt(3, 51), "Windows NT 3.51"},
        {nt(4, 0), "Windows NT 4.0"},
        {nt(5, 0), "Windows 2000"},
        {nt(5, 1), "Windows XP"},
        {nt(5, 2), "Windows XP"},
        {nt(6, 0), "Windows Vista"},
        {nt(6, 1), "Windows 7"},
        {nt(6, 2), "Windows 8"},
        {nt(6, 3), "Windows 8.1"},
        {nt(10, 0, 10240), "Windows 10"},
        {nt(10, 0, 19045, "Windows 10 Version 22H2"), "Windows 10"},
        {nt(10, 0, 22000), "Windows 11"},
        {nt(10, 0, 26100), "Windows 11"},
        {nt(12, 0, 30000, "Windows 12"), "Windows 12"},
        {nt(12, 0), "Unknown 2"},
        {nt(2, 0), "Unknown 2"},
        {OsVersion{OsPlatform::Other, 6, 1, 0, "Debian GNU/Linux 12 (bookworm)"},
         "Debian GNU/Linux 12 (bookworm)"},
        {OsVersion{OsPlatform::Other, 0, 0, 0, ""}, "Failed"},
        {OsVersion{OsPlatform::Win32s, 3, 10, 0, ""}, "Failed"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(osNameOf(c.version), c.name)
            << c.version.major << "." << c.version.minor << " build " << c.version.build << " platform "
            << static_cast<int>(c.version.platform);
}

TEST(osName, NamesTheRunningDistribution) {
    std::ifstream release("/etc/os-release");
    std::string line, pretty;
    // Takes the last PRETTY_NAME line; the 12 characters skipped are the "PRETTY_NAME=" prefix.
    while (std::getline(release, line))
        if (line.rfind("PRETTY_NAME=", 0) == 0)
            pretty = line.substr(12);
    // A value in double quotes is compared without them.
    if (pretty.size() >= 2 && pretty.front() == '"' && pretty.back() == '"')
        pretty = pretty.substr(1, pretty.size() - 2);
    if (pretty.empty())
        GTEST_SKIP() << "this system has no /etc/os-release with a pretty name";
    EXPECT_EQ(osName(), pretty);
}

// ---- Web pages and the help manual ---------------------------------------------------------------

class OpenWebPageTest : public ::testing::Test {
protected:
    OpenWebPageTest() {
        // Appending "" gives each folder a trailing separator.
        env.dataFolder = dir / "data" / "";
        env.programFolder = dir / "program" / "";
        env.documentsFolder = dir / "documents" / "";
        for (const fs::path& folder : {env.dataFolder, env.programFolder, env.documentsFolder})
            fs::create_directories(folder);
    }

    // A fake desktop: records every address and answers with the outcome set.
    UrlOpener opener() {
        // Records every address and answers with the fixture's outcome at call time, so changing
        // `outcome` between calls changes later answers.
        return [this](const QUrl& url) {
            opened.push_back(url);
            return outcome;
        };
    }

    // Every file under the temporary folder.
    std::vector<fs::path> files() const {
        // Only regular files and other non-folders are listed; the fixture's own empty folders do
        // not count.
        std::vector<fs::path> found;
        for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
            if (!entry.is_directory())
                found.push_back(entry.path());
        return found;
    }

    static rova::Message plain(const std::string& text) {
        // The plain informational box: the application title, an OK button and no icon.
        return rova::Message{rova::kAppTitle, text, rova::Buttons::Ok, rova::Icon::None};
    }

    TempDir dir;
    rova::Environment env;
    ScriptedPrompts prompts;
    OpenOutcome outcome = OpenOutcome::Opened;
    std::vector<QUrl> opened;
};

void expectMessages(const std::vector<rova::Message>& shown, const std::vector<rova::Message>& expected) {
    // A count mismatch stops the comparison, so the indexing below stays in range.
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].title, expected[i].title);
        EXPECT_EQ(shown[i].text, expected[i].text);
        EXPECT_EQ(shown[i].buttons, expected[i].buttons);
        EXPECT_EQ(shown[i].icon, expected[i].icon);
    }
}

TEST_F(OpenWebPageTest, TheMenuPagesOpenTheirAddressesSilently) {
    // The menu pages show no message when the opener reports success.
    EXPECT_EQ(openProductWebSite(env, prompts, opener()), OpenOutcome::Opened);
    EXPECT_EQ(openDownloadPage(env, prompts, opener()), OpenOutcome::Opened);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], QUrl("https://www.corvane.com/tallyrate/"));
    EXPECT_EQ(opened[1], QUrl("https://www.corvane.com/tallyrate/download.html"));
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(OpenWebPageTest, AFailureToOpenTellsTheUserAndLeavesNoFileAnywhere) {
    const std::string url = "https://example.com/a?b=c";
    struct Case {
        OpenOutcome outcome;
        const char* message;
    };
    // Each failure outcome has its message box, and success has none. The shared state is cleared
    // at the top of each round.
    for (const Case c :
         {Case{OpenOutcome::NoHandler, "Could not find a browser"},
          Case{OpenOutcome::Failed, "Web Page not Opened"}, Case{OpenOutcome::Opened, nullptr}}) {
        prompts.messages.clear();
        opened.clear();
        outcome = c.outcome;
        // The address is passed on unchanged, query included.
        EXPECT_EQ(openWebPage(env, prompts, url, opener()), c.outcome);
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].toString().toStdString(), url);
        if (c.message)
            expectMessages(prompts.messages, {plain(c.message)});
        else
            EXPECT_TRUE(prompts.messages.empty());
    }
    // Opening a page must leave no scratch file in any of the three folders.
    EXPECT_TRUE(files().empty()) << "no scratch file in the data, program or documents folder";
}

TEST_F(OpenWebPageTest, AnAddressThatIsNoUrlIsNotOpened) {
    // Text that does not parse as an address never reaches the opener and is reported as a failed
    // page.
    EXPECT_EQ(openWebPage(env, prompts, "no address at all", opener()), OpenOutcome::Failed);
    EXPECT_TRUE(opened.empty());
    expectMessages(prompts.messages, {plain("Web Page not Opened")});
}

TEST_F(OpenWebPageTest, AFailureWhileOpeningIsReportedAsAnError) {
    // The throwing opener is caught inside openWebPage and turned into Failed.
    const UrlOpener broken = [](const QUrl&) -> OpenOutcome { throw std::runtime_error("desktop gone"); };
    EXPECT_EQ(openWebPage(env, prompts, "https://www.corvane.com/tallyrate/", broken), OpenOutcome::Failed);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].title, "Error");
    // Only the start of the text is checked, since the error code after "ErrorCode = " is not
    // fixed here.
    EXPECT_EQ(
        prompts.messages[0].text.rfind("An error occurred while opening web page.\r\n\r\nErrorCode = ", 0),
        0u)
        << prompts.messages[0].text;
    // The same error also goes to errorlog.txt in the data folder.
    EXPECT_NE(readFile(env.dataFolder / "errorlog.txt").find("An error occurred while opening web page."),
              std::string::npos);
}

// Sets an environment variable for the life of the object, then puts back what was there.
class ScopedVariable {
public:
    // The old value is saved only when the variable was set, so the destructor can unset a
    // variable that did not exist before. A null value unsets the variable.
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedVariable() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    // Only the pointer is kept, so the name must outlive the object; string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DesktopOpenUrl, WithoutABrowserOnTheSystemNothingIsStarted) {
    TempDir empty;
    // With PATH pointing at an empty folder and the browser variables removed, no browser can be
    // found.
    const ScopedVariable path("PATH", empty.path().c_str());
    const ScopedVariable browser("BROWSER", nullptr);
    const ScopedVariable defaultBrowser("DEFAULT_BROWSER", nullptr);
    const ScopedVariable snap("SNAP", nullptr);
    if (fs::exists("/.flatpak-info"))
        GTEST_SKIP() << "inside a sandbox the desktop portal opens addresses";
    // No browser found means NoHandler rather than Failed.
    EXPECT_EQ(desktopOpenUrl(QUrl("https://www.corvane.com/tallyrate/")), OpenOutcome::NoHandler);

    // A browser named, but no desktop to start it on (this test runs without a GUI application).
    const ScopedVariable named("BROWSER", (empty / "browser").c_str());
    EXPECT_EQ(desktopOpenUrl(QUrl("https://www.corvane.com/tallyrate/")), OpenOutcome::Failed);
}

TEST_F(OpenWebPageTest, TheHelpManualOpensFromTheProgramFolder) {
    const fs::path manual = env.programFolder / "Tallyrate Help.html";
    writeFile(manual, "<html></html>");
    // The manual is opened as a local file address pointing at the program folder's file.
    EXPECT_EQ(openHelpFile(env, prompts, opener()), OpenOutcome::Opened);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].isLocalFile());
    EXPECT_EQ(fs::path(opened[0].toLocalFile().toStdString()), manual);
    EXPECT_TRUE(prompts.messages.empty());

    outcome = OpenOutcome::NoHandler;
    // A failure of the opener is passed through and explained to the user as for web pages.
    EXPECT_EQ(openHelpFile(env, prompts, opener()), OpenOutcome::NoHandler);
    expectMessages(prompts.messages, {plain("Could not find a browser")});
}

TEST_F(OpenWebPageTest, AMissingHelpManualIsSaidAndNothingIsOpened) {
    // A folder with the manual's name counts as missing; the opener is never called.
    fs::create_directory(env.programFolder / "Tallyrate Help.html"); // a folder is not the manual
    EXPECT_EQ(openHelpFile(env, prompts, opener()), OpenOutcome::Failed);
    EXPECT_TRUE(opened.empty());
    expectMessages(
        prompts.messages,
        {rova::Message{"Tallyrate - Missing File",
                       "The help file was not found.\r\n\r\nPlease install again or contact support.",
                       rova::Buttons::Ok, rova::Icon::None}});
}

} // namespace
