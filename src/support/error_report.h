// The program's one way of telling the user that an operation failed: reportError appends an entry to
// the error log in the data folder and shows the standard message, naming what the user was doing,
// the failure's code and description, and where to get help. The set-up log records the steps of the
// first-run and handheld set-up. Logs are Windows-1252 text with CR LF line ends, only ever appended
// to.
#pragma once

#include "support/atomic_file.h"
#include "support/environment.h"
#include "support/failure.h"
#include "support/prompts.h"

#include <chrono>
#include <string>
#include <string_view>

namespace rova::support {

// "An error occurred while <activity>." CR LF CR LF "ErrorCode = <code> (<description>)": the report
// text that the log holds and the message starts with.
std::string errorReportText(std::string_view activity, const Failure& failure);

// The whole text of the message box: the report text, the extra text (if any) set off by empty lines,
// and the lines that say where to get help.
std::string errorMessageText(std::string_view activity, std::string_view extra, const Failure& failure);

// One entry of the error log, its ten parts each ended by CR LF.
std::string errorLogEntry(const Environment& env, std::string_view reportText);

// "Jul-14-2010  14:05": the date and time of an error log entry.
std::string formatErrorDate(std::chrono::local_seconds when);
// "Jul 14, 2010 14:05": the date and time the set-up log writes.
std::string formatSetupLogDate(std::chrono::local_seconds when);

// Appends one entry for reportText to the error log (data folder + "errorlog.txt").
// Both logs are rewritten whole through writer.
WriteResult appendErrorLog(const Environment& env, std::string_view reportText,
                           FileWriter& writer = defaultFileWriter());

// Appends text and CR LF to the set-up log (data folder + "setuplog.txt").
WriteResult appendSetupLog(const Environment& env, std::string_view text,
                           FileWriter& writer = defaultFileWriter());

// Logs the failure and shows the standard message (title "Error", OK button, no icon), then returns.
// The failure is taken once, so the log and the message show the same code and description; a log
// that cannot be written does not keep the message from the user.
void reportError(const Environment& env, Prompts& prompts, std::string_view activity, std::string_view extra,
                 const Failure& failure, FileWriter& writer = defaultFileWriter());

// reportError with the environment and the prompts bound, as the windows hold it.
class ErrorReporter {
public:
    ErrorReporter(const Environment& env, Prompts& prompts) : env_(env), prompts_(prompts) {}

    void reportError(std::string_view activity, std::string_view extra, const Failure& failure) const {
        support::reportError(env_, prompts_, activity, extra, failure);
    }
    WriteResult appendSetupLog(std::string_view text) const { return support::appendSetupLog(env_, text); }

private:
    const Environment& env_;
    Prompts& prompts_;
};

} // namespace rova::support
