// "Print Options": which records to print (all, or those selected in the main list) and in which form
// (each record's details, or a list with chosen columns). The choices are remembered in the INI file
// when the user goes on to the preview, and left in the report settings the report is built from.
#pragma once

#include "app/report_settings.h"

#include <QDialog>
#include <functional>
#include <memory>

namespace Ui {
class PrintOptionsDialog;
}

namespace rova::support {
class ErrorReporter;
class IniFile;
} // namespace rova::support

namespace rova::app {

class PrintOptionsDialog : public QDialog {
    Q_OBJECT
public:
    // What "Preview" opens modally over this dialog; the dialog closes when it returns.
    struct Next {
        std::function<void(QWidget* owner)> columns; // the list report: the column chooser
        std::function<void(QWidget* owner)> preview; // the detailed report: the preview window
    };

    // settings: the program's report settings, changed as the user picks options; selectedCount: the
    // number of records selected in the main list.
    PrintOptionsDialog(support::IniFile& ini, ReportSettings& settings, int selectedCount, Next next,
                       const support::ErrorReporter& reporter, QWidget* parent = nullptr);
    ~PrintOptionsDialog() override;

private:
    void load(int selectedCount);
    void onRecordsChosen(int index);
    void onFormatChosen(int index);
    void onPreviewClicked();

    std::unique_ptr<Ui::PrintOptionsDialog> ui_;
    support::IniFile& ini_;
    ReportSettings& settings_;
    Next next_;
    const support::ErrorReporter& reporter_;
};

} // namespace rova::app
