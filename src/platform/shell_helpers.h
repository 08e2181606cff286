// What the program asks of the operating system's shell: whether a file exists, running a program and
// waiting for it, opening a web page in the default browser and opening the help manual. The name of
// the running system is in os_name.h. Texts are Windows-1252, as everywhere in the engine.
#pragma once

#include "platform/os_name.h"
#include "support/environment.h"
#include "support/failure.h"
#include "support/prompts.h"

#include <QUrl>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rova::platform {

// ---- Files ---------------------------------------------------------------------------------------

// True when path names an existing file or folder. A path that cannot name one gives false, never a
// failure: the empty path, one holding a NUL character (on Windows also a wildcard "*" or "?", and
// '<', '>', '|' and '"'), one too long for the system, one on a missing drive or folder.
bool fileExists(const std::filesystem::path& path);

// ---- Running a program ---------------------------------------------------------------------------

// How the started program's main window is shown, numbered as Windows numbers the styles. Only
// Windows honours it; elsewhere the program shows itself as it likes.
enum class WindowStyle {
    Hidden = 0,
    Normal = 1,
    Minimized = 2,
    Maximized = 3,
    NormalNoFocus = 4,
    MinimizedNoFocus = 6
};

// The wait of runAndWait that never ends by itself (any negative wait is unlimited).
inline constexpr std::chrono::milliseconds kWaitInfinite{-1};

// The words of a command line as Windows splits it (the rules of CommandLineToArgvW):
// - the first word, the program, ends at the first blank or tab; when it starts with a quote it is
//   everything up to the next quote, taken as it stands (backslashes are plain characters there);
// - the other words are separated by blanks and tabs outside quotes; a quote starts or ends a quoted
//   part and is dropped; 2n backslashes before a quote become n backslashes and the quote does its work;
//   2n+1 backslashes before a quote become n backslashes and a literal quote; backslashes before any
//   other character stay as they are; two quotes inside a quoted part give one literal quote and end
//   the quoted part.
// Blanks before the program are skipped; an empty or blank command line has no words.
std::vector<std::string> splitCommandLine(std::string_view commandLine);

enum class RunOutcome {
    Ended,     // the program ran and ended within the wait
    TimedOut,  // the wait ran out; the program goes on running on its own
    NotStarted // the program could not be started (missing, not executable, empty command line)
};

struct RunResult {
    RunOutcome outcome = RunOutcome::NotStarted;
    std::optional<support::Failure> failure; // why it did not start

    bool started() const { return outcome != RunOutcome::NotStarted; }
};

// Starts commandLine (Windows-1252; its first word is the program, the rest its arguments, split by
// splitCommandLine; on Windows the argument text goes to the program unchanged; a program path with
// blanks written without quotes is found as Windows finds it, extended across each blank in turn
// until it names a file) as a new process with its window shown as windowStyle, in workingFolder (the
// caller's current folder when empty), and waits until it ends or until timeout has passed
// (kWaitInfinite: no limit). A program still running when the wait runs out is left running. The exit
// code is not read. Nothing is shown to the user: a program that cannot be started comes back as
// NotStarted with its failure, and the caller goes on as it would after a tool that failed. The
// calling process's own current folder is never changed.
RunResult runAndWait(std::string_view commandLine, WindowStyle windowStyle = WindowStyle::Normal,
                     std::chrono::milliseconds timeout = kWaitInfinite,
                     const std::filesystem::path& workingFolder = {});

// ---- Web pages and the help manual ---------------------------------------------------------------

// What came of asking the desktop to open an address.
enum class OpenOutcome {
    Opened,
    NoHandler, // no browser (or viewer) is known to the desktop; nothing was started
    Failed     // the browser was found but could not be started with the address
};

// Opens an address with the desktop's default handler. Tests pass a fake one.
using UrlOpener = std::function<OpenOutcome(const QUrl&)>;

// The desktop's opener: NoHandler when no web browser can be found (on Linux: none of $DEFAULT_BROWSER,
// $BROWSER, xdg-open or a known browser; on Windows: nothing registered for "http"), otherwise
// QDesktopServices::openUrl, Failed when that reports failure (also without a running GUI application).
OpenOutcome desktopOpenUrl(const QUrl& url);

// Opens url (Windows-1252 text) in the default browser through opener. No file is written anywhere.
// NoHandler shows "Could not find a browser", Failed (and an address that is not a valid URL) shows
// "Web Page not Opened", each as a plain message (application title, OK button). An exception thrown
// while opening is reported with reportError, activity "opening web page".
OpenOutcome openWebPage(const Environment& env, Prompts& prompts, std::string_view url,
                        const UrlOpener& opener = desktopOpenUrl);

// The main window's Help menu: the product page (web site + "/tallyrate/") and the download page
// (web site + "/tallyrate/download.html"), as product.h keeps them.
OpenOutcome openProductWebSite(const Environment& env, Prompts& prompts,
                               const UrlOpener& opener = desktopOpenUrl);
OpenOutcome openDownloadPage(const Environment& env, Prompts& prompts,
                             const UrlOpener& opener = desktopOpenUrl);

// The help manual, an HTML file shipped in the program folder.
inline constexpr const char* kHelpFileName = "Tallyrate Help.html";

// programFolder + kHelpFileName.
std::filesystem::path helpFilePath(const std::filesystem::path& programFolder);

// Opens the help manual (helpFilePath(folder)) at its first page with the desktop's viewer. A missing
// manual opens nothing, returns Failed and shows, titled "Tallyrate - Missing File", "The help file was
// not found." / empty line / "Please install again or contact support." (OK button, no icon). When it
// cannot be opened, the messages are those of openWebPage. folder is the one that holds the program's
// shipped files (handheld::applicationFolder).
OpenOutcome openHelpFile(const Environment& env, Prompts& prompts, const std::filesystem::path& folder,
                         const UrlOpener& opener = desktopOpenUrl);
// The same with the manual in env.programFolder.
OpenOutcome openHelpFile(const Environment& env, Prompts& prompts, const UrlOpener& opener = desktopOpenUrl);

} // namespace rova::platform
