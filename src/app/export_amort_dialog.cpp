/*
 * Shows the amortization export dialog and writes the cells it was given to a delimited file. The
 * constructor fills the file label and the delimiter choice from the INI file, or from each
 * setting's default when there is no INI file. run() builds the dialog and reports a construction
 * failure instead of showing it. Select File only records a path; Export checks that a file is
 * chosen, asks before replacing an existing one, stores the three choices and hands the bytes
 * built from the cells and delimiter to the writer. The dialog closes only after a completed
 * write.
 */
#include "export_amort_dialog.h"

#include "exchange/amort_export.h"
#include "exchange/delimited_export.h"
#include "exchange/exchange_messages.h"
#include "platform/qt_text.h"
#include "support/text_encoding.h"
#include "typing_filter.h"
#include "ui_export_amort_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace rova::app {

namespace {

namespace ini = support::ini;
using exchange::DelimiterChoice;
using platform::fromQString;
using platform::toQString;

// What the delimiter box takes: characters the Windows-1252 file can hold.
bool cp1252Char(QChar c) {
    // A code point the encoding has no byte for gives no value, so that character is refused.
    return support::codePointToCp1252(c.unicode()).has_value();
}

} // namespace

ExportAmortDialog::ExportAmortDialog(calc::AmortCells cells, Services services, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::ExportAmortDialog>()), cells_(std::move(cells)),
      services_(services) {
    ui_->setupUi(this);
    new TypingFilter(ui_->txtDelim, 0, &cp1252Char);

    // The remembered choices.
    const auto read = [this](const support::IniSetting& setting) {
        // Without an INI file each setting falls back to its own default value, so the dialog
        // still opens with a usable choice.
        return services_.ini ? services_.ini->readIni(setting) : std::string(setting.defaultValue);
    };
    // An empty stored name means no file was remembered: file_ stays empty and Export refuses
    // until one is chosen.
    if (const std::string file = read(ini::kExportAmortFile); !file.empty()) {
        file_ = std::filesystem::path(file);
        ui_->lblFilename->setText(platform::pathToQString(*file_));
    }
    QRadioButton* const options[] = {ui_->optDL_0, ui_->optDL_1, ui_->optDL_2};
    // The choice's enum value indexes the three buttons, so Comma, Tab and Custom must stay in the
    // order of optDL_0, optDL_1 and optDL_2, the same pairing that delimiterSetting() reads back.
    options[static_cast<int>(exchange::delimiterFromSetting(read(ini::kExportAmortDelim)))]->setChecked(true);
    ui_->txtDelim->setText(toQString(read(ini::kExportAmortDelimCustom)));

    // Without a file the first thing to do is choosing one.
    if (!file_)
        ui_->cmdGetDir->setFocus();

    connect(ui_->cmdGetDir, &QPushButton::clicked, this, &ExportAmortDialog::onGetDirClicked);
    connect(ui_->cmdExport, &QPushButton::clicked, this, &ExportAmortDialog::onExportClicked);
    connect(ui_->cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

ExportAmortDialog::~ExportAmortDialog() = default;

void ExportAmortDialog::run(calc::AmortCells cells, Services services, QWidget* parent) {
    // The dialog is held in an optional so that a throw from its constructor is caught here,
    // reported under the loading activity, and nothing is shown.
    std::optional<ExportAmortDialog> dialog;
    try {
        dialog.emplace(std::move(cells), services, parent);
    } catch (const std::exception& e) {
        services.reporter.reportError(exchange::kLoadingAmortExportActivity, "", support::failureFrom(e));
        return;
    }
    dialog->exec();
}

// The setting is derived from the checked button, with Comma when neither Tab nor Custom is
// checked; this is the text stored in the INI file.
std::string ExportAmortDialog::delimiterSetting() const {
    if (ui_->optDL_1->isChecked())
        return exchange::delimiterSetting(DelimiterChoice::Tab);
    if (ui_->optDL_2->isChecked())
        return exchange::delimiterSetting(DelimiterChoice::Custom);
    return exchange::delimiterSetting(DelimiterChoice::Comma);
}

// The box's text is passed on whatever the choice; delimiterText decides from the choice what goes
// between values.
std::string ExportAmortDialog::delimiter() const {
    return exchange::delimiterText(exchange::delimiterFromSetting(delimiterSetting()),
                                   fromQString(ui_->txtDelim->text()));
}

void ExportAmortDialog::onGetDirClicked() {
    FileChoice choice;
    choice.confirmOverwrite = false; // "&Export" asks, once the user goes ahead
    if (file_) {
        // With a remembered file, the save dialog opens in its folder with its name filled in.
        choice.startFolder = file_->parent_path();
        choice.fileName = support::pathToCp1252(file_->filename());
    }
    // A cancelled save dialog yields no path, leaving file_ and the label as they were.
    if (const auto chosen = services_.prompts.saveFile(choice)) {
        file_ = *chosen;
        ui_->lblFilename->setText(platform::pathToQString(*file_));
    }
}

void ExportAmortDialog::onExportClicked() {
    try {
        if (!file_) {
            // exportRefusal is asked with no file and a nonzero field count, so the missing file
            // is what its message names.
            services_.prompts.message(*exchange::exportRefusal(false, 1));
            return;
        }
        std::error_code ignored;
        // exists() reports false when it fails, so an unreadable path gets no overwrite question.
        if (std::filesystem::exists(*file_, ignored) &&
            services_.prompts.message(exchange::exportFileExistsQuestion()) != Answer::Yes)
            return;

        // The choices are stored before the write, so they stay remembered even when the write
        // then fails.
        if (services_.ini) {
            services_.ini->writeIni(ini::kExportAmortFile, file_->string());
            services_.ini->writeIni(ini::kExportAmortDelim, delimiterSetting());
            services_.ini->writeIni(ini::kExportAmortDelimCustom, fromQString(ui_->txtDelim->text()));
        }

        const exchange::AmortExportResult written = exchange::writeAmortExport(
            *file_, exchange::amortExportBytes(cells_, delimiter()), services_.writer);
        using Outcome = exchange::AmortExportResult::Outcome;
        // NotCreated and Failed both return without accept(), so the dialog stays open for another
        // file or another try.
        if (written.outcome == Outcome::NotCreated) {
            services_.prompts.message(exchange::exportFileOpenError());
            return;
        }
        if (written.outcome == Outcome::Failed) {
            services_.reporter.reportError(exchange::kExportingAmortActivity, "", written.failure());
            return;
        }
        services_.prompts.message(exchange::exportCompleteMessage());
        accept();
    } catch (const std::exception& e) {
        // Any exception from the steps above is reported under the export activity, and the dialog
        // stays open.
        services_.reporter.reportError(exchange::kExportingAmortActivity, "", support::failureFrom(e));
    }
}

} // namespace rova::app
