// The program's printing: File > Print... runs the print options, the column chooser for the list
// report and the preview of the detailed or list report; the amortization window's Print previews the
// amortization report without either dialog. The report settings live here while the program runs.
#pragma once

#include "app/report_settings.h"
#include "report/report_builder.h"
#include "report/report_document.h"
#include "support/environment.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace rova {
class Prompts;
}
namespace rova::exchange {
class FieldCatalogue;
}
namespace rova::store {
class CdbTable;
}
namespace rova::support {
class ErrorReporter;
class IniFile;
} // namespace rova::support

namespace rova::app {

class AmortDialog;
class PrinterDialogs;

class ReportPrinting {
public:
    ReportPrinting(const Environment& env, Prompts& prompts, const support::ErrorReporter& reporter,
                   const exchange::FieldCatalogue& catalogue)
        : env_(env), prompts_(prompts), reporter_(reporter), catalogue_(catalogue) {}

    // File > Print...: selectedKeys are the keys of the lines selected in the main list, in list order.
    // The dialogs and the preview open modally over owner; loans is read at every build.
    void printRecords(QWidget* owner, support::IniFile& ini, store::CdbTable& loans,
                      std::vector<std::string> selectedKeys);
    // The amortization window's Print: the preview of that window's report, over it.
    void printAmortization(QWidget* owner, report::AmortReport amort);
    // The amortization window's print handler: its report as the window shows it, previewed over it.
    std::function<void(AmortDialog&)> amortizationPrint();

    ReportSettings& settings() { return settings_; }
    // Tests replace the printer's dialogs.
    void setPrinterDialogs(PrinterDialogs* dialogs) { dialogs_ = dialogs; }

private:
    void preview(QWidget* owner, std::function<Status(report::ReportDocument&)> source);

    const Environment& env_;
    Prompts& prompts_;
    const support::ErrorReporter& reporter_;
    const exchange::FieldCatalogue& catalogue_;
    ReportSettings settings_;
    PrinterDialogs* dialogs_ = nullptr;
};

// The time a report is printed, in the system's general date and time format with the full year and
// the seconds.
std::string printTimeText(std::chrono::local_seconds when);

} // namespace rova::app
