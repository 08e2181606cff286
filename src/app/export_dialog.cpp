/*
 * Runs the Export Data dialog over the loans table. Construction loads the remembered file,
 * fields, record range and delimiter from the INI file into the widgets, with FieldLists managing
 * the two field lists. On Export, onExportClicked checks the choices, asks before replacing a file
 * and stores them; exportRecords then builds the whole file in memory with a progress callback and
 * only afterwards hands the bytes to the writer. Once the busy callback is switched on it is
 * switched off again on every way out, including exceptions caught in onExportClicked. exported_
 * is set only after a successful write.
 */
#include "app/export_dialog.h"

#include "app/field_lists.h"
#include "exchange/exchange_messages.h"
#include "platform/qt_text.h"
#include "support/failure.h"
#include "support/text_encoding.h"
#include "ui_export_dialog.h"

#include <QElapsedTimer>
#include <QRadioButton>
#include <exception>
#include <system_error>

namespace rova::app {

using platform::fromQString;
using platform::toQString;
namespace ini = support::ini;

namespace {

// The progress label is repainted at most this often while records are written.
constexpr qint64 kRepaintMs = 50;

// Shown when Custom is chosen but the delimiter box is empty.
Message customDelimiterMissing() {
    return {"Field Delimiter Missing", "Please type the custom field delimiter, or choose Comma or Tab.",
            Buttons::Ok, Icon::Exclamation};
}

} // namespace

ExportDialog::ExportDialog(const ExchangeContext& context, std::vector<std::string> selectedKeys,
                           QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::ExportDialog>()), context_(context),
      selectedKeys_(std::move(selectedKeys)) {
    ui_->setupUi(this);
    // FieldLists is parented to the dialog, so it is deleted with it; the four buttons go in the
    // order Add, Remove, Add All, Remove All, which its constructor connects by index.
    lists_ = new FieldLists({ui_->lstFields_0,
                             ui_->lstFields_1,
                             {ui_->cmdAdd_0, ui_->cmdAdd_1, ui_->cmdAdd_2, ui_->cmdAdd_3},
                             ui_->cmdScroll_0,
                             ui_->cmdScroll_1},
                            context_.catalogue.captions(), this);
    // A long path does not widen the dialog; the whole of it is in the tool tip.
    ui_->lblFilename->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The record counter stays hidden until an export starts.
    ui_->lblNumCaption->hide();
    ui_->lblNum->hide();
    ui_->txtDelim->setMaximumWidth(160);
    // Tall enough for every field without scrolling; the work starts in the available fields.
    resize(sizeHint().expandedTo(QSize(740, 560)));
    ui_->lstFields_0->setFocus();
    // Typing a delimiter means the custom one.
    connect(ui_->txtDelim, &QLineEdit::textEdited, this, [this] { ui_->optDL_2->setChecked(true); });
    connect(ui_->cmdGetDir, &QPushButton::clicked, this, &ExportDialog::onGetDirClicked);
    connect(ui_->cmdExport, &QPushButton::clicked, this, &ExportDialog::onExportClicked);
    connect(ui_->cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // A failure while loading is reported, but the dialog still opens with whatever was loaded
    // before the failure.
    try {
        load();
    } catch (const std::exception& e) {
        context_.reporter.reportError(exchange::kLoadingExportActivity, "", support::failureFrom(e));
    }
}

ExportDialog::~ExportDialog() = default;

void ExportDialog::load() {
    if (const std::string file = context_.ini.readIni(ini::kExportFile); !file.empty()) {
        // The INI file holds the path as Windows-1252 text, which is converted back to a path
        // here.
        file_ = support::cp1252ToPath(file);
        ui_->lblFilename->setText(platform::pathToQString(*file_));
        ui_->lblFilename->setToolTip(ui_->lblFilename->text());
    }
    // The remembered list replaces the chosen list as it stands; its entries are not checked
    // against the available captions here.
    lists_->setChosen(exchange::splitFieldList(context_.ini.readIni(ini::kExportFields)));
    (context_.ini.readIni(ini::kExportRange) == "1" ? ui_->optRecords_1 : ui_->optRecords_0)
        ->setChecked(true);
    QRadioButton* const delimiters[] = {ui_->optDL_0, ui_->optDL_1, ui_->optDL_2};
    // As in the amortization dialog, the choice's enum value indexes the buttons, so the order
    // Comma, Tab, Custom must match optDL_0 to optDL_2.
    delimiters[int(exchange::delimiterFromSetting(context_.ini.readIni(ini::kExportDelim)))]->setChecked(
        true);
    ui_->txtDelim->setText(toQString(context_.ini.readIni(ini::kExportDelimCustom)));
    // The selected-records caption is built from the number of keys the main list passed in.
    ui_->optRecords_1->setText(toQString(exchange::exportSelectedCaption(selectedKeys_.size())));
}

// Comma is the fallback when neither the Tab nor the Custom button is checked.
exchange::DelimiterChoice ExportDialog::delimiterChoice() const {
    if (ui_->optDL_1->isChecked())
        return exchange::DelimiterChoice::Tab;
    if (ui_->optDL_2->isChecked())
        return exchange::DelimiterChoice::Custom;
    return exchange::DelimiterChoice::Comma;
}

void ExportDialog::onGetDirClicked() {
    FileChoice choice;
    choice.confirmOverwrite = false; // "&Export" asks, once the user goes ahead
    if (file_) {
        choice.startFolder = file_->parent_path();
        choice.fileName = support::pathToCp1252(file_->filename());
    }
    // A cancelled save dialog leaves file_ and the label unchanged.
    const auto chosen = context_.prompts.saveFile(choice);
    if (!chosen)
        return;
    file_ = *chosen;
    ui_->lblFilename->setText(platform::pathToQString(*file_));
    ui_->lblFilename->setToolTip(ui_->lblFilename->text());
}

void ExportDialog::onExportClicked() {
    const std::vector<std::string> captions = lists_->chosen();
    // exportRefusal is given whether a file is chosen and how many fields are; a message from it
    // stops the export before anything is stored.
    if (const auto refusal = exchange::exportRefusal(file_.has_value(), captions.size())) {
        (void)context_.prompts.message(*refusal);
        return;
    }
    const exchange::DelimiterChoice choice = delimiterChoice();
    const std::string custom = fromQString(ui_->txtDelim->text());
    if (choice == exchange::DelimiterChoice::Custom && custom.empty()) {
        // Without a delimiter the values would run together and no program could read them apart.
        (void)context_.prompts.message(customDelimiterMissing());
        ui_->txtDelim->setFocus();
        return;
    }
    std::error_code ec;
    // exists() reports false when it fails, so no overwrite question is asked for a path it cannot
    // check.
    if (std::filesystem::exists(*file_, ec) &&
        context_.prompts.message(exchange::exportFileExistsQuestion()) != Answer::Yes)
        return;

    // All five choices are stored before the records are written, so they stay remembered even
    // when the export then fails.
    context_.ini.writeIni(ini::kExportFile, support::pathToCp1252(*file_));
    context_.ini.writeIni(ini::kExportFields, exchange::joinFieldList(captions));
    context_.ini.writeIni(ini::kExportRange, ui_->optRecords_1->isChecked() ? "1" : "0");
    context_.ini.writeIni(ini::kExportDelim, exchange::delimiterSetting(choice));
    context_.ini.writeIni(ini::kExportDelimCustom, custom);

    try {
        // Exceptions from building or writing land in this handler: the busy state is turned off,
        // the failure reported and the dialog closed by reject().
        exportRecords();
    } catch (const std::exception& e) {
        if (context_.busy)
            context_.busy(false);
        context_.reporter.reportError(exchange::kExportingDataActivity, "", support::failureFrom(e));
        reject();
    }
}

void ExportDialog::showCount(std::size_t count) {
    ui_->lblNum->setText(QString::number(qulonglong(count)));
    // repaint() draws the count at once, because the build runs inside this call without returning
    // to the event loop.
    ui_->lblNum->repaint();
}

void ExportDialog::exportRecords() {
    ui_->lblNumCaption->show();
    ui_->lblNum->show();
    exchange::ExportRequest request;
    request.captions = lists_->chosen();
    request.delimiter = exchange::delimiterText(delimiterChoice(), fromQString(ui_->txtDelim->text()));
    // With the whole-table option the request's keys are left as constructed; with the selection
    // option they are the main list's keys in list order.
    if (ui_->optRecords_1->isChecked())
        request.keys = selectedKeys_;

    if (context_.busy)
        context_.busy(true);
    QElapsedTimer sinceRepaint;
    // The counter is repainted at most once per kRepaintMs: if records arrive every millisecond,
    // roughly every 50th count is shown.
    sinceRepaint.start();
    const auto built =
        exchange::exportFileBytes(context_.loans, context_.catalogue, request, [&](std::size_t written) {
            if (sinceRepaint.elapsed() >= kRepaintMs) {
                showCount(written);
                sinceRepaint.restart();
            }
        });
    // A build error is reported as an unexpected failure carrying the error's text, and the dialog
    // closes.
    if (!built) {
        if (context_.busy)
            context_.busy(false);
        context_.reporter.reportError(exchange::kExportingDataActivity, "",
                                      support::Failure{support::kUnexpectedFailure, built.error()});
        reject();
        return;
    }
    // The final count is shown even when the throttle skipped the last callbacks.
    showCount(built->records);
    // The writer is reached only after the whole file is built, so a failed build never touches
    // the target file.
    const WriteResult written = context_.writer.write(*file_, built->bytes);
    if (context_.busy)
        context_.busy(false);
    if (!written) {
        // Nothing was written; the user may choose another file.
        (void)context_.prompts.message(exchange::exportFileOpenError());
        return;
    }
    // exported_ counts record lines only after a write that succeeded.
    exported_ = built->records;
    (void)context_.prompts.message(exchange::exportCompleteMessage());
    accept();
}

} // namespace rova::app
