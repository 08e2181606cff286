/*
 * Holds the wording of the save messages and maps the user's answers onto save outcomes, all
 * through the single ask_ callback given at construction. save runs the data service's write and
 * passes askChangedFile as the question for a file changed on disk. It then picks a message by
 * context: Save All only reports failures, while shut-down also asks whether to quit anyway.
 */
#include "save_questions.h"

#include "platform/qt_text.h"

#include <string>
#include <utility>

namespace rova::app {

namespace {

// Separates the paragraphs of a message with a blank line.
constexpr const char* kCrLf2 = "\r\n\r\n";

std::string pathText(const std::filesystem::path& path) {
    return platform::fromQString(platform::pathToQString(path));
}

// Uses a singular or plural heading by count, then gives each file's path with its error on the
// next line.
std::string failuresText(const store::SaveReport& report) {
    std::string text =
        report.failures.size() > 1 ? "These files could not be saved:" : "This file could not be saved:";
    for (const store::SaveFailure& f : report.failures)
        text += kCrLf2 + pathText(f.file) + "\r\n" + f.error;
    return text;
}

} // namespace

SaveQuestions::SaveQuestions(std::function<Answer(const Message&)> ask) : ask_(std::move(ask)) {}

store::ChangedFile SaveQuestions::askChangedFile(const std::filesystem::path& file) const {
    const std::string text =
        std::string("Another program has changed this file since Tallyrate Rova loaded it:") + kCrLf2 +
        pathText(file) + kCrLf2 + "Do you want to overwrite it with the data shown in Tallyrate Rova?" +
        kCrLf2 +
        "Yes: overwrite the file.\r\nNo: keep the other program's file (the data shown here is not written "
        "to it).\r\nCancel: go back without saving.";
    switch (ask_({"Data File Changed", text, Buttons::YesNoCancel, Icon::Exclamation})) {
    case Answer::Yes:
        return store::ChangedFile::Overwrite;
    case Answer::No:
        return store::ChangedFile::KeepTheirs;
    default:
        // Cancel and any other answer, such as closing the message, return without saving.
        return store::ChangedFile::GoBack;
    }
}

SaveOutcome SaveQuestions::notLoaded(SaveContext context) const {
    // At shut-down the user is not told, and the caller gets NotSaved either way.
    if (context == SaveContext::SaveAll)
        ask_({"Save Failed", "The data files were not loaded, so nothing was saved.", Buttons::Ok,
              Icon::Exclamation});
    return SaveOutcome::NotSaved;
}

SaveOutcome SaveQuestions::save(store::DataService& files, store::CdbTable& loans, store::CdbTable& prefs,
                                SaveContext context) const {
    const store::SaveReport report =
        files.save(loans, prefs, [this](const auto& file) { return askChangedFile(file); });
    // The user's choice to go back wins over any failures already reported in the same save.
    if (report.wentBack)
        return SaveOutcome::GoBack;
    if (report.failures.empty())
        return SaveOutcome::Saved;
    // Save All only informs: the outcome is NotSaved whatever the user clicks.
    if (context == SaveContext::SaveAll) {
        ask_({"Save Failed", failuresText(report) + kCrLf2 + "The file on disk was left as it was.",
              Buttons::Ok, Icon::Exclamation});
        return SaveOutcome::NotSaved;
    }
    // "No" is the safe answer: back to the window, nothing lost.
    const std::string text =
        failuresText(report) + kCrLf2 + "The file on disk was left as it was." + kCrLf2 +
        "Do you want to quit without saving?" + kCrLf2 +
        "Yes: quit; the changes since the last save are lost.\r\nNo: go back to Tallyrate "
        "Rova, to try again or to back up your data elsewhere.";
    // Only Yes quits; any other answer returns to the window.
    return ask_({"Save Failed", text, Buttons::YesNo, Icon::Exclamation}) == Answer::Yes
               ? SaveOutcome::NotSaved
               : SaveOutcome::GoBack;
}

bool SaveQuestions::goBackToSaveChanges() const {
    // Any answer but No counts as going back.
    return ask_({"Changes Not Saved",
                 std::string("You have made changes that have not been saved.") + kCrLf2 +
                     "Do you want to go back and save changes?",
                 Buttons::YesNo, Icon::None}) != Answer::No;
}

void SaveQuestions::tellSynchronisationClose(bool saved) const {
    const std::string done = saved ? "A hotsync operation has been detected and your data has been saved."
                                   : "A hotsync operation has been detected. Your data could NOT be saved.";
    ask_({"Hotsync Detected",
          std::string("Tallyrate Rova on the PC must be closed during the hotsync operation.") + kCrLf2 +
              done + kCrLf2 + "You may restart the software when the hotsync operation is complete.",
          Buttons::Ok, Icon::None});
}

} // namespace rova::app
