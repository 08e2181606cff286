/*
 * Runs the "Print Options" dialog. The constructor wires the radio buttons, the new-page check box
 * and the buttons, then load copies the stored range, format and new-page choice from the INI file
 * into the controls and the shared ReportSettings. Each button that turns on writes its index
 * straight into the settings, so the settings follow the checked buttons. Preview stores the three
 * choices as "1" or "0", opens the column chooser or the preview according to the format, and
 * closes the dialog once that window returns.
 */
#include "print_options_dialog.h"

#include "app/guarded.h"
#include "calc/format.h"
#include "support/ini_file.h"
#include "ui_print_options_dialog.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <string>

namespace rova::app {

namespace {

// A stored choice as an option index: its leading number, or the default when that names no option.
int storedIndex(const support::IniFile& ini, const support::IniSetting& setting) {
    // Only 0 and 1 name an option; any other stored number, say 2, falls back to the setting's own
    // default.
    const double value = calc::fieldValue(ini.readIni(setting));
    if (value == 0.0 || value == 1.0)
        return static_cast<int>(value);
    return static_cast<int>(calc::fieldValue(setting.defaultValue));
}

} // namespace

PrintOptionsDialog::PrintOptionsDialog(support::IniFile& ini, ReportSettings& settings, int selectedCount,
                                       Next next, const support::ErrorReporter& reporter, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::PrintOptionsDialog>()), ini_(ini), settings_(settings),
      next_(std::move(next)), reporter_(reporter) {
    ui_->setupUi(this);
    // Pass i pairs optRecords_i with optFormat_i. Only the button turning on reports, so a switch
    // runs each handler once, not also for the button turning off.
    for (int i = 0; i < 2; ++i) {
        QRadioButton* const records = i == 0 ? ui_->optRecords_0 : ui_->optRecords_1;
        QRadioButton* const format = i == 0 ? ui_->optFormat_0 : ui_->optFormat_1;
        connect(records, &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                onRecordsChosen(i);
        });
        connect(format, &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                onFormatChosen(i);
        });
    }
    // The setting follows the box directly, even while the box is disabled for the list format.
    connect(ui_->chkNewPage, &QCheckBox::toggled, this, [this](bool on) { settings_.newPage = on; });
    connect(ui_->cmdPrint, &QPushButton::clicked, this, &PrintOptionsDialog::onPreviewClicked);
    connect(ui_->Command1, &QPushButton::clicked, this, &QDialog::reject);
    // load runs after the connections, so its setChecked calls also reach the handlers when they
    // change a button.
    load(selectedCount);
}

PrintOptionsDialog::~PrintOptionsDialog() = default;

void PrintOptionsDialog::load(int selectedCount) {
    ui_->optRecords_1->setText(QStringLiteral("Print %1 Selected Records").arg(selectedCount));
    // The page break is on only for a stored value of exactly 1.
    ui_->chkNewPage->setChecked(calc::fieldValue(ini_.readIni(support::ini::kPrintNewPage)) == 1.0);
    // setChecked emits toggled only on a change, so the setting is copied here rather than left to
    // the handler.
    settings_.newPage = ui_->chkNewPage->isChecked();

    const int range = storedIndex(ini_, support::ini::kPrintRange);
    (range == 1 ? ui_->optRecords_1 : ui_->optRecords_0)->setChecked(true);
    // Called directly because checking an already checked button emits no toggled, and the setting
    // must be set either way.
    onRecordsChosen(range);
    const int format = storedIndex(ini_, support::ini::kPrintFormat);
    (format == 1 ? ui_->optFormat_1 : ui_->optFormat_0)->setChecked(true);
    onFormatChosen(format);
}

void PrintOptionsDialog::onRecordsChosen(int index) {
    settings_.printRange = index;
}

void PrintOptionsDialog::onFormatChosen(int index) {
    settings_.reportFormat = index;
    // Only the detailed report starts records on new pages; the check box keeps its state meanwhile.
    ui_->chkNewPage->setEnabled(index != ReportSettings::kList);
}

void PrintOptionsDialog::onPreviewClicked() {
    const bool list = ui_->optFormat_1->isChecked();
    // The choices are stored before the next window opens, so they stay even if that window is
    // cancelled.
    ini_.writeIni(support::ini::kPrintRange, ui_->optRecords_1->isChecked() ? "1" : "0");
    ini_.writeIni(support::ini::kPrintFormat, list ? "1" : "0");
    ini_.writeIni(support::ini::kPrintNewPage, ui_->chkNewPage->isChecked() ? "1" : "0");
    runGuarded(reporter_, "printing", [&] {
        // The list format opens the column chooser, the detailed one the preview; an empty
        // function opens nothing and the dialog still closes.
        const auto& open = list ? next_.columns : next_.preview;
        if (open)
            open(this);
    });
    accept();
}

} // namespace rova::app
