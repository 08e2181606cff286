// Writing the data back: Save All, the shut-down sequence and the synchronisation watch that closes
// the program when a HotSync starts. A save that fails is never silent, and a data file that another
// program changed since it was loaded is never overwritten without asking.
#include "app/main_window.h"
#include "platform/window_position.h"
#include "ui_main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScopedValueRollback>
#include <filesystem>
#include <system_error>

namespace rova::app {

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

SaveOutcome Main::SaveDBs(SaveContext context) {
    if (restoreDone_ || retrievedFromHandheld_)
        return SaveOutcome::NotSaved; // the files on disk are newer than the tables
    if (!tablesLoaded_ || !files_)
        return saveQuestions_.notLoaded(context);
    return saveQuestions_.save(*files_, loans_, prefs_, context);
}

void Main::onSaveAllTriggered() {
    (void)saveAll();
}

bool Main::saveAll() {
    setBusy(true);
    if (ui_->cmdNewSave->isVisible()) {
        const QScopedValueRollback once(savingAll_, true);
        browser_->onSaveClicked();
    }
    const SaveOutcome outcome = SaveDBs(SaveContext::SaveAll);
    setBusy(false);
    // A pending change that could not be saved stays on screen to be corrected.
    if (!ui_->cmdNewSave->isVisible())
        browser_->onListSelectionChanged();
    return outcome == SaveOutcome::Saved;
}

void Main::writeConfirmedChange() {
    if (savingAll_ || restoreDone_ || retrievedFromHandheld_)
        return;
    setBusy(true);
    (void)SaveDBs(SaveContext::SaveAll);
    setBusy(false);
}

void Main::endWithoutQuestions() {
    if (closed_)
        return;
    syncWatch_.stop();
    closed_ = true; // the close below runs no shut-down sequence
    close();
    QCoreApplication::quit(); // also ends a question or dialog that is open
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
    // The watch is held while the questions are open: a tick would close the window under them.
    syncWatch_.stop();
    if (ui_->cmdNewSave->isVisible() && !hotsyncDetected_ && !filesReplaced) {
        if (saveQuestions_.goBackToSaveChanges()) {
            syncWatch_.start();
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
    if (hotsyncDetected_)
        saveQuestions_.tellSynchronisationClose(saved);
    closed_ = true;
    event->accept();
}

void Main::onSynchronisationStarted() {
    hotsyncDetected_ = true;
    close();
}

} // namespace rova::app
