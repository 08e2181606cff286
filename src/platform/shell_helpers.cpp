#include "shell_helpers.h"

#include "platform/process_wait.h"
#include "platform/qt_text.h"
#include "platform/responsive_wait.h"
#include "support/error_report.h"
#include "support/product.h"
#include "support/text_encoding.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <system_error>

#ifdef Q_OS_WIN
#include <QSettings>
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <QFileInfo>
#include <QStandardPaths>
#include <fstream>
#endif

namespace rova::platform {

// ---- Files ---------------------------------------------------------------------------------------

namespace {

bool unusableInPath(std::filesystem::path::value_type c) {
    switch (c) {
    case 0:
        return true;
#ifdef Q_OS_WIN
    // Wildcards to the Windows directory search; legal characters of a Linux name, where a data
    // folder may hold them.
    case '*':
    case '?':
    case '<':
    case '>':
    case '|':
    case '"':
        return true;
#endif
    default:
        return false;
    }
}

} // namespace

bool fileExists(const std::filesystem::path& path) {
    const auto& native = path.native();
    if (native.empty())
        return false;
    for (const auto c : native)
        if (unusableInPath(c))
            return false;
    std::error_code error; // a name too long, a missing drive or a folder we may not search
    const bool found = std::filesystem::exists(path, error);
    return found && !error;
}

// ---- Running a program ---------------------------------------------------------------------------

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Where the program word of a command line starts and ends, and its text.
struct ProgramWord {
    std::string text;
    std::size_t start = 0; // where it starts (its opening quote)
    std::size_t end = 0;   // just past the word (and its closing quote)
    bool quoted = false;
};

std::optional<ProgramWord> programWord(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && isBlank(line[i]))
        ++i;
    if (i == line.size())
        return std::nullopt;
    ProgramWord word;
    word.start = i;
    word.quoted = line[i] == '"';
    if (word.quoted) {
        const std::size_t start = ++i;
        while (i < line.size() && line[i] != '"')
            ++i;
        word.text.assign(line.substr(start, i - start));
        if (i < line.size())
            ++i; // the closing quote
    } else {
        const std::size_t start = i;
        while (i < line.size() && !isBlank(line[i]))
            ++i;
        word.text.assign(line.substr(start, i - start));
    }
    word.end = i;
    return word;
}

// The arguments of a command line from position i on, split by the rules of the words after the
// program.
void appendArguments(std::string_view line, std::size_t i, std::vector<std::string>& words) {
    while (true) {
        while (i < line.size() && isBlank(line[i]))
            ++i;
        if (i == line.size())
            break;
        std::string word;
        int quotes = 0;              // 0 outside a quoted part, 1 inside
        std::size_t backslashes = 0; // just before the current character
        while (i < line.size()) {
            const char c = line[i];
            if (isBlank(c) && quotes == 0)
                break;
            if (c == '\\') {
                word += c;
                ++backslashes;
                ++i;
                continue;
            }
            if (c != '"') {
                word += c;
                backslashes = 0;
                ++i;
                continue;
            }
            if (backslashes % 2 == 0) {
                word.resize(word.size() - backslashes / 2); // the quote opens or closes a quoted part
                ++quotes;
            } else {
                word.resize(word.size() - backslashes / 2 - 1); // an escaped, literal quote
                word += '"';
            }
            backslashes = 0;
            ++i;
            // Further quotes in a row: the third quote counted (the one opening a quoted part and this
            // one included) is a literal quote and leaves the quoted part.
            while (i < line.size() && line[i] == '"') {
                if (++quotes == 3) {
                    word += '"';
                    quotes = 0;
                }
                ++i;
            }
            if (quotes == 2)
                quotes = 0;
        }
        words.push_back(std::move(word));
    }
}

// The program a command line starts, found as Windows finds it: a program word that is not quoted and
// names no file, as when a folder with blanks in its name is written without quotes, is extended
// across each blank in turn until it names a file ("C:\Program Files\t.exe -x" runs
// "C:\Program Files\t.exe").
std::optional<ProgramWord> programToStart(std::string_view line) {
    auto word = programWord(line);
    if (!word || word->text.empty() || word->quoted)
        return word;
    const auto isFile = [](std::string_view text) {
        std::error_code error;
        return std::filesystem::is_regular_file(support::cp1252ToPath(text), error);
    };
    if (isFile(word->text))
        return word;
    for (std::size_t end = word->end; end < line.size();) {
        while (end < line.size() && isBlank(line[end]))
            ++end;
        while (end < line.size() && !isBlank(line[end]))
            ++end;
        const std::string_view candidate = line.substr(word->start, end - word->start);
        if (candidate.find('"') != std::string_view::npos)
            break;
        if (isFile(candidate))
            return ProgramWord{std::string(candidate), word->start, end, false};
    }
    return word;
}

} // namespace

std::vector<std::string> splitCommandLine(std::string_view line) {
    std::vector<std::string> words;
    const auto program = programWord(line);
    if (!program)
        return words;
    words.push_back(program->text);
    appendArguments(line, program->end, words);
    return words;
}

RunResult runAndWait(std::string_view commandLine, WindowStyle windowStyle, std::chrono::milliseconds timeout,
                     const std::filesystem::path& workingFolder) {
    const auto program = programToStart(commandLine);
    if (!program || program->text.empty())
        return {RunOutcome::NotStarted, support::Failure{support::kUnexpectedFailure, "No program to run"}};

    QProcess process;
    process.setProgram(toQString(program->text));
#ifdef Q_OS_WIN
    // The program receives the rest of the command line exactly as written.
    std::string_view arguments = commandLine.substr(program->end);
    while (!arguments.empty() && isBlank(arguments.front()))
        arguments.remove_prefix(1);
    process.setNativeArguments(toQString(arguments));
    process.setCreateProcessArgumentsModifier([windowStyle](QProcess::CreateProcessArguments* args) {
        args->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
        args->startupInfo->wShowWindow = static_cast<WORD>(windowStyle);
    });
#else
    (void)windowStyle;
    std::vector<std::string> words;
    appendArguments(commandLine, program->end, words);
    QStringList arguments;
    for (const std::string& word : words)
        arguments << toQString(word);
    process.setArguments(arguments);
#endif
    if (!workingFolder.empty()) {
        std::error_code error;
        if (!std::filesystem::is_directory(workingFolder, error))
            return {
                RunOutcome::NotStarted,
                support::Failure{support::kUnexpectedFailure,
                                 "The folder " + support::pathToCp1252(workingFolder) + " does not exist"}};
        process.setWorkingDirectory(pathToQString(workingFolder));
    }

    qint64 pid = 0;
    if (!process.startDetached(&pid) || pid <= 0)
        return {RunOutcome::NotStarted,
                support::Failure{support::kUnexpectedFailure, fromQString(process.errorString())}};
    bool ended = false;
    waitKeepingWindowsPainted([&] { ended = waitForProcess(pid, timeout); });
    return {ended ? RunOutcome::Ended : RunOutcome::TimedOut, std::nullopt};
}

// ---- Web pages and the help manual ---------------------------------------------------------------

namespace {

constexpr const char* kNoBrowser = "Could not find a browser";
constexpr const char* kNotOpened = "Web Page not Opened";
constexpr const char* kOpeningWebPage = "opening web page";

// Whether the desktop knows a web browser to start, found as QDesktopServices looks for one.
bool browserKnown() {
#if defined(Q_OS_WIN)
    const QSettings http(QStringLiteral("HKEY_CLASSES_ROOT\\http\\shell\\open\\command"),
                         QSettings::NativeFormat);
    return !http.value(QStringLiteral(".")).toString().isEmpty();
#elif defined(Q_OS_DARWIN)
    return true;
#else
    if (!qEnvironmentVariable("DEFAULT_BROWSER").isEmpty() || !qEnvironmentVariable("BROWSER").isEmpty())
        return true;
    if (QFileInfo::exists(QStringLiteral("/.flatpak-info")) || qEnvironmentVariableIsSet("SNAP"))
        return true; // the desktop portal opens the address
    for (const char* launcher :
         {"xdg-open", "kde-open", "kfmclient", "gnome-open", "google-chrome", "firefox", "mozilla", "opera"})
        if (!QStandardPaths::findExecutable(QString::fromLatin1(launcher)).isEmpty())
            return true;
    return false;
#endif
}

// Tells the user what came of opening an address.
OpenOutcome tellOutcome(Prompts& prompts, OpenOutcome outcome) {
    if (outcome == OpenOutcome::NoHandler)
        prompts.inform(kNoBrowser);
    else if (outcome == OpenOutcome::Failed)
        prompts.inform(kNotOpened);
    return outcome;
}

} // namespace

OpenOutcome desktopOpenUrl(const QUrl& url) {
    if (!browserKnown())
        return OpenOutcome::NoHandler;
    return QDesktopServices::openUrl(url) ? OpenOutcome::Opened : OpenOutcome::Failed;
}

OpenOutcome openWebPage(const Environment& env, Prompts& prompts, std::string_view url,
                        const UrlOpener& opener) {
    try {
        const QUrl address(toQString(url), QUrl::StrictMode);
        if (!address.isValid() || address.isRelative())
            return tellOutcome(prompts, OpenOutcome::Failed);
        return tellOutcome(prompts, opener(address));
    } catch (const std::exception& error) {
        support::reportError(env, prompts, kOpeningWebPage, "", support::failureFrom(error));
        return OpenOutcome::Failed;
    }
}

OpenOutcome openProductWebSite(const Environment& env, Prompts& prompts, const UrlOpener& opener) {
    return openWebPage(env, prompts, support::kProductPage, opener);
}

OpenOutcome openDownloadPage(const Environment& env, Prompts& prompts, const UrlOpener& opener) {
    return openWebPage(env, prompts, support::kDownloadPage, opener);
}

std::filesystem::path helpFilePath(const std::filesystem::path& programFolder) {
    return programFolder / kHelpFileName;
}

OpenOutcome openHelpFile(const Environment& env, Prompts& prompts, const UrlOpener& opener) {
    return openHelpFile(env, prompts, env.programFolder, opener);
}

OpenOutcome openHelpFile(const Environment& env, Prompts& prompts, const std::filesystem::path& folder,
                         const UrlOpener& opener) {
    try {
        const std::filesystem::path manual = helpFilePath(folder);
        std::error_code error;
        if (folder.empty() || !std::filesystem::is_regular_file(manual, error)) {
            prompts.message(
                Message{"Tallyrate - Missing File",
                        "The help file was not found.\r\n\r\nPlease install again or contact support.",
                        Buttons::Ok, Icon::None});
            return OpenOutcome::Failed;
        }
        return tellOutcome(prompts, opener(QUrl::fromLocalFile(pathToQString(manual))));
    } catch (const std::exception& error) {
        support::reportError(env, prompts, kOpeningWebPage, "", support::failureFrom(error));
        return OpenOutcome::Failed;
    }
}

} // namespace rova::platform
