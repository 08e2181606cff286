// Writing the data back: Save All, the shut-down sequence and the synchronisation watch that closes
// the program when a HotSync starts. A save that fails is never silent, and a data file that another
// program changed since it was loaded is never overwritten without asking.
#include "app/main_window.h"
#include "platform/qt_text.h"
#include "platform/window_position.h"
#include "ui_main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <system_error>

namespace rova::app {

namespace {

constexpr const char* kCrLf2 = "\r\n\r\n";

std::string pathText(const std::filesystem::path& path) {
    return platform::fromQString(platform::pathToQString(path));
}

std::string failuresText(const store::SaveReport& report) {
    std::string text =
        report.failures.size() > 1 ? "These files could not be saved:" : "This file could not be saved:";
    for (const store::SaveFailure& f : report.failures)
        text += kCrLf2 + pathText(f.file) + "\r\n" + f.error;
    return text;
}

} // namespace

void Main::setBusy(bool busy) {
    if (busy) {
        if (busy_++ == 0)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    } else if (busy_ > 0) {
        if (--busy_ == 0)
            QApplication::restoreOverrideCursor();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

Answer Main::ask(const Message& message) {
    // The user answers with the normal pointer, whatever the window was doing.
    if (busy_ > 0)
        QApplication::restoreOverrideCursor();
    const Answer answer = prompts_.message(message);
    if (busy_ > 0)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    return answer;
}

store::ChangedFile Main::askChangedFile(const std::filesystem::path& file) {
    const std::string text =
        std::string("Another program has changed this file since Tallyrate Rova loaded it:") + kCrLf2 +
        pathText(file) + kCrLf2 + "Do you want to overwrite it with the data shown in Tallyrate Rova?" +
        kCrLf2 +
        "Yes: overwrite the file.\r\nNo: keep the other program's file (the data shown here is not written "
        "to it).\r\nCancel: go back without saving.";
    switch (ask({"Data File Changed", text, Buttons::YesNoCancel, Icon::Exclamation})) {
    case Answer::Yes:
        return store::ChangedFile::Overwrite;
    case Answer::No:
        return store::ChangedFile::KeepTheirs;
    default:
        return store::ChangedFile::GoBack;
    }
}

Main::SaveOutcome Main::SaveDBs(SaveContext context) {
    if (restoreDone_ || retrievedFromHandheld_)
        return SaveOutcome::NotSaved; // the files on disk are newer than the tables
    if (!tablesLoaded_ || !files_) {
        // The tables never came from their files: writing them would replace the user's data.
        if (context == SaveContext::SaveAll)
            ask({"Save Failed", "The data files were not loaded, so nothing was saved.", Buttons::Ok,
                 Icon::Exclamation});
        return SaveOutcome::NotSaved;
    }
    const store::SaveReport report =
        files_->save(loans_, prefs_, [this](const auto& file) { return askChangedFile(file); });
    if (report.wentBack)
        return SaveOutcome::GoBack;
    if (report.failures.empty())
        return SaveOutcome::Saved;
    if (context == SaveContext::SaveAll) {
        ask({"Save Failed", failuresText(report) + kCrLf2 + "The file on disk was left as it was.",
             Buttons::Ok, Icon::Exclamation});
        return SaveOutcome::NotSaved;
    }
    // "No" is the safe answer: back to the window, nothing lost.
    const std::string text =
        failuresText(report) + kCrLf2 + "The file on disk was left as it was." + kCrLf2 +
        "Do you want to quit without saving?" + kCrLf2 +
        "Yes: quit; the changes since the last save are lost.\r\nNo: go back to Tallyrate "
        "Rova, to try again or to back up your data elsewhere.";
    return ask({"Save Failed", text, Buttons::YesNo, Icon::Exclamation}) == Answer::Yes
               ? SaveOutcome::NotSaved
               : SaveOutcome::GoBack;
}

void Main::onSaveAllTriggered() {
    (void)saveAll();
}

bool Main::saveAll() {
    setBusy(true);
    if (ui_->cmdNewSave->isVisible())
        onSaveClicked();
    const SaveOutcome outcome = SaveDBs(SaveContext::SaveAll);
    setBusy(false);
    // A pending change that could not be saved stays on screen to be corrected.
    if (!ui_->cmdNewSave->isVisible())
        onListSelectionChanged();
    return outcome == SaveOutcome::Saved;
}

void Main::deleteStubFiles() {
    if (!files_)
        return;
    for (const std::filesystem::path& file : {files_->loanFile(), files_->prefsFile()}) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec) && std::filesystem::file_size(file, ec) < 50 && !ec)
            std::filesystem::remove(file, ec); // a file this small holds no record
    }
}

void Main::closeEvent(QCloseEvent* event) {
    if (closed_) {
        event->accept();
        return;
    }
    // After a restore or a retrieval the data on screen is no longer what the files hold: going back
    // to save it would write the old tables over the new files, so the question is not asked.
    const bool filesReplaced = restoreDone_ || retrievedFromHandheld_;
    if (ui_->cmdNewSave->isVisible() && !hotsyncDetected_ && !filesReplaced) {
        const Answer answer = ask({"Changes Not Saved",
                                   std::string("You have made changes that have not been saved.") + kCrLf2 +
                                       "Do you want to go back and save changes?",
                                   Buttons::YesNo, Icon::None});
        if (answer != Answer::No) {
            event->ignore();
            return;
        }
    }
    if (ini_) {
        const QRect frame = geometry();
        platform::saveWindowPosition(*ini_, {pos().x(), pos().y(), frame.width(), frame.height()},
                                     isMinimized());
    }
    syncWatch_.stop();
    setBusy(true);
    bool saved = true;
    if (!filesReplaced && tablesLoaded_) {
        const SaveOutcome outcome = SaveDBs(SaveContext::ShutDown);
        saved = outcome == SaveOutcome::Saved;
        if (outcome == SaveOutcome::GoBack) {
            // Back to the window: nothing was lost and the watch runs again.
            setBusy(false);
            hotsyncDetected_ = false;
            syncWatch_.start();
            event->ignore();
            return;
        }
    }
    deleteStubFiles();
    setBusy(false);
    if (hotsyncDetected_) {
        const std::string done = saved
                                     ? "A hotsync operation has been detected and your data has been saved."
                                     : "A hotsync operation has been detected. Your data could NOT be saved.";
        ask({"Hotsync Detected",
             std::string("Tallyrate Rova on the PC must be closed during the hotsync operation.") + kCrLf2 +
                 done + kCrLf2 + "You may restart the software when the hotsync operation is complete.",
             Buttons::Ok, Icon::None});
    }
    closed_ = true;
    event->accept();
}

void Main::onSynchronisationStarted() {
    hotsyncDetected_ = true;
    close();
}

} // namespace rova::app
