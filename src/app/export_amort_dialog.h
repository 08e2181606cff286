// "Export Amortization Data": writes the amortization table, as the window's grid shows it, to a
// delimited text file. The user picks the delimiter (comma, tab or a text of their own) and the file;
// the choices are remembered in the INI file when an export goes ahead. The file is replaced whole or
// not at all.
#pragma once

#include "calc/amort_schedule.h"
#include "support/atomic_file.h"
#include "support/error_report.h"
#include "support/ini_file.h"
#include "support/prompts.h"

#include <QDialog>
#include <filesystem>
#include <memory>
#include <optional>

namespace Ui {
class ExportAmortDialog;
}

namespace rova::app {

class ExportAmortDialog : public QDialog {
    Q_OBJECT
public:
    struct Services {
        Prompts& prompts;
        const support::ErrorReporter& reporter;
        support::IniFile* ini; // the remembered choices; none: the defaults, nothing stored
        FileWriter& writer = defaultFileWriter();
    };

    // cells: the table to write, heading row first. The last file and delimiter come from the INI file.
    ExportAmortDialog(calc::AmortCells cells, Services services, QWidget* parent = nullptr);
    ~ExportAmortDialog() override;

    // Opens the dialog modally over parent; a failure while it opens is reported.
    static void run(calc::AmortCells cells, Services services, QWidget* parent);

    // "Select File...": the save-file dialog; cancelling changes nothing.
    void onGetDirClicked();
    // "&Export": the checks, the question about an existing file, the choices stored, the file written.
    void onExportClicked();

private:
    std::string delimiter() const;
    std::string delimiterSetting() const;

    std::unique_ptr<Ui::ExportAmortDialog> ui_;
    calc::AmortCells cells_;
    Services services_;
    std::optional<std::filesystem::path> file_;
};

} // namespace rova::app
