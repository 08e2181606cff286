/*
 * Carries out the File menu's retrieve and transfer commands. Each one shows an OK/Cancel warning
 * through context.prompts, runs one handheld tool in the data folder under a busy pattern and
 * waits for it, then reports any failure with reportError. The public functions wrap this work in
 * runGuarded with their activity name and return a DataCommandResult; only retrieve fills that
 * result in. Transfer first saves all data and removes the folder's "*.cdi" files before its tool
 * starts. Retrieve marks the result so that the window ends the program without writing its tables
 * over the retrieved files.
 */
#include "transfer_retrieve.h"

#include "platform/shell_helpers.h"
#include "support/error_report.h"
#include "support/failure.h"
#include "support/product.h"
#include "support/result.h"
#include "support/text_encoding.h"
#include "tool_commands.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <system_error>

namespace rova::handheld {

namespace fs = std::filesystem;

namespace {

constexpr const char* kRetrieveActivity = "retrieving data from the handheld";
constexpr const char* kTransferActivity = "transferring data to the handheld";
constexpr const char* kRetrieveTitle = "Retrieve Data from Handheld";
constexpr const char* kTransferTitle = "Transfer Data to Handheld";
constexpr const char* kLineBreak = "\r\n";

// The window's busy pattern for as long as it lives.
class BusyCursor {
public:
    // busy_ is a reference to context.busy, so the context must outlive the guard; an empty
    // function shows nothing. busy(false) runs in the destructor, so the pattern also ends when
    // the tool's run throws.
    explicit BusyCursor(const DataCommandContext& context) : busy_(context.busy) {
        if (busy_)
            busy_(true);
    }
    ~BusyCursor() {
        if (busy_)
            busy_(false);
    }
    // Copying is deleted so that one pattern cannot be switched off twice by two guards.
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    const std::function<void(bool)>& busy_;
};

// Runs a tool over the data folder (its working folder too) and waits for it without limit.
platform::RunResult runTool(const DataCommandContext& context, const std::string& commandLine) {
    return platform::runAndWait(commandLine, platform::WindowStyle::Normal, platform::kWaitInfinite,
                                context.env.dataFolder);
}

// Letters are compared without case by setting bit 0x20: 'C' (0x43) becomes 'c' (0x63), so ".CDI",
// ".Cdi" and ".cdi" all match, while ".cdib" fails the size check of 4.
bool isCdiFile(const fs::path& path) {
    const std::string ext = path.extension().string();
    return ext.size() == 4 && ext[0] == '.' && (ext[1] | 0x20) == 'c' && (ext[2] | 0x20) == 'd' &&
           (ext[3] | 0x20) == 'i';
}

// Removes every "*.cdi" file of the folder: companions left by a restore would otherwise go to the
// handheld in place of the current data.
Result<void, support::Failure> removeCdiFiles(const fs::path& folder) {
    // Each failure carries the path-access number, the action, the path and the system's message,
    // all in Windows-1252 for the error report.
    auto failure = [](const std::string& what, const fs::path& path, const std::error_code& error) {
        return Failed{support::Failure{support::kPathFileAccess.number,
                                       what + " " + support::pathToCp1252(path) + ": " +
                                           support::utf8ToCp1252(error.message())}};
    };
    std::error_code error;
    // Built with an error code, so an unreadable or missing folder yields a failure instead of an
    // exception.
    fs::directory_iterator it(folder, error);
    if (error)
        return failure("Cannot list the folder", folder, error);
    for (; it != fs::directory_iterator(); it.increment(error)) {
        const fs::path path = it->path();
        std::error_code kindError;
        // kindError is kept apart from error, so a failed kind check neither stops the listing nor
        // gets reported; such an entry is treated as a file and its removal is tried.
        if (!isCdiFile(path) || it->is_directory(kindError))
            continue;
        // A file that vanished after listing makes remove return false without an error, and it is
        // passed over.
        if (!fs::remove(path, error) && error)
            return failure("Cannot delete", path, error);
    }
    // Each successful remove or increment clears error, so an error here can only come from
    // advancing the listing.
    if (error)
        return failure("Cannot list the folder", folder, error);
    return {};
}

void report(const DataCommandContext& context, const char* activity, const support::Failure& failure) {
    support::reportError(context.env, context.prompts, activity, "", failure);
}

void retrieve(const DataCommandContext& context, const fs::path& programFolder, DataCommandResult& result) {
    const std::string app = support::kApplicationName;
    // Any answer other than OK, including closing the box, leaves the result unchanged: nothing
    // runs and the tables stay in use.
    if (context.prompts.message(Message{kRetrieveTitle,
                                        "This transfer will OVERWRITE the PC data." +
                                            std::string(kLineBreak) + kLineBreak +
                                            "Please make sure your handheld is connected to the PC.",
                                        Buttons::OkCancel, Icon::None}) != Answer::Ok)
        return;

    platform::RunResult run;
    {
        // The scope ends the busy pattern before an error or the closing message is shown.
        const BusyCursor busy(context);
        run = runTool(context, retrieveCommand(programFolder, context.env.dataFolder));
    }
    // The tool's exit code is not checked: a tool that started counts as having run. When the run
    // carries no failure, kUnexpectedFailure with "The tool did not start" is reported.
    if (!run.started()) {
        report(context, kRetrieveActivity,
               run.failure.value_or(support::Failure{support::kUnexpectedFailure, "The tool did not start"}));
        return;
    }

    // Whatever the tool did, the data folder is now its work: nothing may write the tables over it.
    result.retrievedFromHandheld = true;
    // Both fields are set before the message, so they hold whatever the user does with it; the
    // window acts on them only after retrieveFromHandheld returns.
    result.then = AfterCommand::EndWithoutShutDown;
    context.prompts.message(Message{kRetrieveTitle,
                                    "The data has been retrieved," + std::string(kLineBreak) + app +
                                        " must be restarted." + kLineBreak + kLineBreak +
                                        "Click OK to close " + app,
                                    Buttons::Ok, Icon::None});
}

void transfer(const DataCommandContext& context, const fs::path& programFolder) {
    const std::string app = support::kApplicationName;
    if (context.prompts.message(
            Message{kTransferTitle,
                    "This transfer will OVERWRITE the HANDHELD data." + std::string(kLineBreak) + kLineBreak +
                        "Please make sure your handheld is connected to the PC." + kLineBreak + kLineBreak +
                        "Also, make sure " + app + " is closed on the handheld.",
                    Buttons::OkCancel, Icon::None}) != Answer::Ok)
        return;
    // An empty saveAll skips saving and the transfer goes on. A saveAll that returns false ends
    // the command silently, before any file is removed.
    if (context.saveAll && !context.saveAll())
        return;

    // The failure is collected inside the busy scope and reported after it, so the error window
    // does not appear under the busy pattern.
    std::optional<support::Failure> failure;
    {
        const BusyCursor busy(context);
        // The tool starts only when every ".cdi" file is gone; a removal failure skips the tool.
        if (const auto removed = removeCdiFiles(context.env.dataFolder); !removed) {
            failure = removed.error();
        } else {
            const platform::RunResult run =
                runTool(context, transferCommand(programFolder, context.env.dataFolder));
            if (!run.started())
                failure = run.failure.value_or(
                    support::Failure{support::kUnexpectedFailure, "The tool did not start"});
        }
    }
    if (failure)
        report(context, kTransferActivity, *failure);
}

} // namespace

DataCommandResult retrieveFromHandheld(const DataCommandContext& context, const fs::path& programFolder) {
    DataCommandResult result;
    // retrieve fills result through the lambda's reference, and result is returned as it stands
    // once runGuarded returns.
    runGuarded(context, kRetrieveActivity, [&] { retrieve(context, programFolder, result); });
    return result;
}

DataCommandResult transferToHandheld(const DataCommandContext& context, const fs::path& programFolder) {
    DataCommandResult result;
    // transfer never touches result, so the caller always receives a default DataCommandResult.
    runGuarded(context, kTransferActivity, [&] { transfer(context, programFolder); });
    return result;
}

} // namespace rova::handheld
