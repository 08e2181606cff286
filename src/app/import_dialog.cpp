/*
 * Runs the Import Data dialog. On opening it fills the field lists with the ignore entry followed
 * by the catalogue's captions, then restores the last file, field order and header choice from the
 * INI file. Choosing a file shows its path and a sample line. Import checks the choices, saves
 * them and adds the records through the import engine, repainting the count as it goes. The
 * importing_ flag, set for the length of the work, makes Cancel and closing do nothing, and each
 * path through the import ends by accepting the dialog.
 */
#include "app/import_dialog.h"

#include "app/field_lists.h"
#include "exchange/delimited_import.h"
#include "exchange/exchange_messages.h"
#include "platform/qt_text.h"
#include "support/failure.h"
#include "support/text_encoding.h"
#include "ui_import_dialog.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdlib>
#include <exception>
#include <string>
#include <system_error>
#include <vector>

namespace rova::app {

using platform::toQString;
namespace ini = support::ini;

namespace {

// While records are added, the count is shown and the window's events run at most this often.
constexpr qint64 kRepaintMs = 50;

constexpr const char* kFileTitle = "File to Import";
constexpr const char* kFileFilter = "Delimited Text (*.csv *.txt *.CSV *.TXT);;All files (*)";

// A path is importable when it exists and is not a folder; an error from the existence check
// counts as not importable.
bool isImportableFile(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec) && !std::filesystem::is_directory(path, ec);
}

} // namespace

ImportDialog::ImportDialog(const ExchangeContext& context, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::ImportDialog>()), context_(context) {
    ui_->setupUi(this);
    // The ignore entry comes first, at the top of the available list, ahead of the catalogue's
    // captions.
    std::vector<std::string> entries{exchange::kIgnoreField};
    for (std::string& caption : context_.catalogue.captions())
        entries.push_back(std::move(caption));
    lists_ = new FieldLists({ui_->lstFields_0,
                             ui_->lstFields_1,
                             {ui_->cmdAdd_0, ui_->cmdAdd_1, ui_->cmdAdd_2, ui_->cmdAdd_3},
                             ui_->cmdScroll_0,
                             ui_->cmdScroll_1},
                            entries, this);
    // A long path or sample line does not widen the dialog; the whole of it is in the tool tip.
    ui_->lblFile->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    ui_->lblSample->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Tall enough for every field without scrolling; the work starts with the file.
    resize(sizeHint().expandedTo(QSize(740, 620)));
    ui_->cmdFileName->setFocus();
    connect(ui_->cmdFileName, &QPushButton::clicked, this, &ImportDialog::onFileNameClicked);
    connect(ui_->cmdImport, &QPushButton::clicked, this, &ImportDialog::onImportClicked);
    connect(ui_->cmdCancel, &QPushButton::clicked, this, &ImportDialog::reject);
    // A failure while restoring the saved choices is reported, and the dialog still opens with
    // whatever was filled in so far.
    try {
        load();
    } catch (const std::exception& e) {
        context_.reporter.reportError(exchange::kLoadingImportActivity, "", support::failureFrom(e));
    }
}

ImportDialog::~ImportDialog() = default;

void ImportDialog::load() {
    if (const std::string file = context_.ini.readIni(ini::kImportFile); !file.empty()) {
        file_ = support::cp1252ToPath(file);
        ui_->lblFile->setText(platform::pathToQString(*file_));
        ui_->lblFile->setToolTip(ui_->lblFile->text());
    }
    lists_->setChosen(exchange::splitFieldList(context_.ini.readIni(ini::kImportFields)));
    // A missing or non-numeric header setting reads as 0 through atoi and leaves the box
    // unchecked; any nonzero number checks it.
    ui_->chkHeader->setChecked(std::atoi(context_.ini.readIni(ini::kImportHeaderRow).c_str()) != 0);
}

// Drops the chosen file and shows the given text in both labels, so a later Import is refused for
// having no file.
void ImportDialog::forgetFile(const QString& shown) {
    file_.reset();
    ui_->lblFile->setText(shown);
    ui_->lblFile->setToolTip(QString());
    ui_->lblSample->setText(shown);
    ui_->lblSample->setToolTip(QString());
}

void ImportDialog::onFileNameClicked() {
    FileChoice choice{kFileTitle, {}, {}, kFileFilter};
    if (file_)
        choice.startFolder = file_->parent_path();
    const auto chosen = context_.prompts.openFile(choice);
    if (!chosen) {
        forgetFile(QString());
        return;
    }
    file_ = *chosen;
    ui_->lblFile->setText(platform::pathToQString(*file_));
    ui_->lblFile->setToolTip(ui_->lblFile->text());
    if (!isImportableFile(*file_)) {
        (void)context_.prompts.message(*exchange::importRefusal(false, {}));
        forgetFile(QString());
        return;
    }
    // When the file cannot be read, the sample stays empty while the file itself stays chosen.
    const auto bytes = exchange::readImportFile(*file_);
    const QString sample = bytes ? toQString(exchange::sampleLine(*bytes)) : QString();
    ui_->lblSample->setText(sample);
    ui_->lblSample->setToolTip(sample);
}

void ImportDialog::onImportClicked() {
    const std::vector<std::string> assignments = lists_->chosen();
    // The check treats the file as missing when none was chosen or it no longer exists, for
    // example because it was deleted after it was picked.
    if (const auto refusal = exchange::importRefusal(file_ && isImportableFile(*file_), assignments)) {
        (void)context_.prompts.message(*refusal);
        return;
    }
    // From here on the dialog only shows the import and closes.
    ui_->cmdImport->hide();
    ui_->cmdFileName->hide();
    // The choices are saved before the import starts, so they are remembered even if the import
    // fails.
    context_.ini.writeIni(ini::kImportFile, support::pathToCp1252(*file_));
    context_.ini.writeIni(ini::kImportFields, exchange::joinFieldList(assignments));
    context_.ini.writeIni(ini::kImportHeaderRow, ui_->chkHeader->isChecked() ? "1" : "0");

    importing_ = true;
    ui_->cmdCancel->setEnabled(false);
    if (context_.busy)
        context_.busy(true);
    // On a throw, the busy state and the importing flag are undone before the report, as
    // importRecords does on its own path, and then the dialog closes.
    try {
        importRecords();
    } catch (const std::exception& e) {
        if (context_.busy)
            context_.busy(false);
        importing_ = false;
        context_.reporter.reportError(exchange::kImportingDataActivity, "", support::failureFrom(e));
        accept();
    }
}

void ImportDialog::importRecords() {
    exchange::ImportRequest request;
    request.assignments = lists_->chosen();
    request.delimiter = ui_->optDL_0->isChecked() ? "," : "\t";
    request.headerRow = ui_->chkHeader->isChecked();

    QElapsedTimer sinceRepaint;
    sinceRepaint.start();
    const exchange::ImportOutcome outcome =
        exchange::importFile(context_.loans, context_.catalogue, *file_, request, [&](std::size_t read) {
            if (sinceRepaint.elapsed() < kRepaintMs)
                return;
            ui_->lblNum->setText(QString::number(qulonglong(read)));
            // Painting and timers go on; what the user types or clicks waits until the import is over.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            sinceRepaint.restart();
        });
    // repaint paints the final count at once rather than waiting for a later pass of the event
    // loop.
    ui_->lblNum->setText(QString::number(qulonglong(outcome.recordsRead)));
    ui_->lblNum->repaint();
    imported_ = outcome.imported;
    if (context_.busy)
        context_.busy(false);
    // The flag is cleared before the reports and messages below, so the dialog is no longer held
    // open.
    importing_ = false;

    if (!outcome.failedRecords.empty()) {
        // One report for all of them: the first failure, and how many lines it stands for.
        const exchange::ImportRecordFailure& first = outcome.failedRecords.front();
        const std::size_t count = outcome.failedRecords.size();
        const std::string extra = count == 1 ? "Line " + std::to_string(first.line) + " was not imported."
                                             : std::to_string(count) +
                                                   " lines were not imported, the first "
                                                   "of them line " +
                                                   std::to_string(first.line) + ".";
        context_.reporter.reportError(exchange::kAddingDuringImportActivity, extra, first.failure);
    }
    // A stop leaves the count shown, is reported, and closes the dialog without the completion
    // message.
    if (outcome.stopped) {
        context_.reporter.reportError(exchange::kImportingDataActivity, "", *outcome.stopped);
        accept();
        return;
    }
    if (outcome.replacedCharacters > 0)
        (void)context_.prompts.message(exchange::replacedCharactersMessage(outcome.replacedCharacters));
    (void)context_.prompts.message(exchange::importCompleteMessage());
    accept();
}

// Escape during the import is ignored; otherwise the dialog closes as usual.
void ImportDialog::reject() {
    if (importing_)
        return; // the import ends by itself, and then the dialog closes
    QDialog::reject();
}

void ImportDialog::closeEvent(QCloseEvent* event) {
    // Closing the window is refused during the import in the same way.
    if (importing_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace rova::app
