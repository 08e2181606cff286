/*
 * Drives printing through modal dialogs. printRecords chains the print options dialog, the column
 * chooser and the preview, and hands each of them callbacks that build a report document when the
 * preview asks for one. The builders read settings_ and the loans table at each build, so choices
 * made in the options dialog apply to the report previewed after it. The amortization path writes
 * its format into settings_ and goes straight to the preview.
 */
#include "report_printing.h"

#include "app/amort_dialog.h"
#include "app/print_columns_dialog.h"
#include "app/print_options_dialog.h"
#include "app/print_preview.h"
#include "platform/qt_text.h"
#include "report/report_clock.h"
#include "store/cdb_table.h"

#include <QDateTime>
#include <QLocale>

namespace rova::app {

std::string printTimeText(std::chrono::local_seconds when) {
    using namespace std::chrono;
    const local_days day = floor<days>(when);
    const year_month_day date{day};
    // The time of day is the distance from local midnight: 45296 seconds gives 12:34:56.
    const hh_mm_ss time{when - day};
    const QDateTime at(
        QDate(int(date.year()), int(unsigned(date.month())), int(unsigned(date.day()))),
        QTime(int(time.hours().count()), int(time.minutes().count()), int(time.seconds().count())));
    return report::generalDateTime(at);
}

std::function<void(AmortDialog&)> ReportPrinting::amortizationPrint() {
    // Captures this, so the handler must not outlive this object.
    return [this](AmortDialog& window) { printAmortization(&window, window.report()); };
}

void ReportPrinting::preview(QWidget* owner, std::function<Status(report::ReportDocument&)> source) {
    PrintPreview window(std::move(source),
                        PrintPreview::Services{prompts_, reporter_, env_.documentsFolder, dialogs_}, owner);
    // Blocks until the preview window closes.
    window.exec();
}

void ReportPrinting::printRecords(QWidget* owner, support::IniFile& ini, store::CdbTable& loans,
                                  std::vector<std::string> selectedKeys) {
    const int selected = static_cast<int>(selectedKeys.size());
    // Built from the settings as they are at each build: the range, the format and, for the list
    // report, the columns the chooser shows.
    auto selection = [this, keys = std::move(selectedKeys)] {
        report::RecordSelection chosen;
        // An empty key list selects every record. Only a range other than kAllRecords passes on
        // the keys that were selected when the dialog opened.
        if (settings_.printRange != ReportSettings::kAllRecords)
            chosen.keys = keys;
        return chosen;
    };
    auto details = [this, &loans, selection](report::ReportDocument& document) {
        return report::buildDetailsReport(document, loans, selection(), {settings_.newPage},
                                          printTimeText(env_.now()));
    };
    auto list = [this, &loans, selection](const PrintColumnsDialog& chooser) {
        // The builder holds the chooser by reference. It is used only inside the preview that the
        // chooser's own callback runs modally, while the chooser still exists.
        return [this, &loans, selection, &chooser](report::ReportDocument& document) {
            return report::buildListReport(document, loans, catalogue_, selection(),
                                           {chooser.columns(), chooser.underlineRows()},
                                           printTimeText(env_.now()));
        };
    };

    // The first callback opens the column chooser over the options dialog, and the second previews
    // the detailed report.
    PrintOptionsDialog::Next next{[&](QWidget* optionsDialog) {
                                      PrintColumnsDialog chooser(
                                          catalogue_, ini, prompts_, reporter_,
                                          [&](PrintColumnsDialog& self) { preview(&self, list(self)); },
                                          optionsDialog);
                                      chooser.exec();
                                  },
                                  [&](QWidget* optionsDialog) { preview(optionsDialog, details); }};
    PrintOptionsDialog options(ini, settings_, selected, std::move(next), reporter_, owner);
    options.exec();
}

void ReportPrinting::printAmortization(QWidget* owner, report::AmortReport amort) {
    // Both stay set after the preview closes, so the next print options dialog starts from them.
    settings_.printRange = ReportSettings::kAmortization;
    settings_.reportFormat = ReportSettings::kAmortization;
    preview(owner, [this, amort = std::move(amort)](report::ReportDocument& document) {
        return report::buildAmortizationReport(document, amort, printTimeText(env_.now()));
    });
}

} // namespace rova::app
