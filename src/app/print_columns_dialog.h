// "Select Columns": the columns of the list report, chosen from the loan fields and put in order, and
// whether a line is drawn beneath each row. The choice is remembered in the INI file when the user
// goes on to the preview; the chooser stays open behind the preview, whose every rebuild reads the
// columns from it.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QListWidget;

namespace Ui {
class PrintColumnsDialog;
}

namespace rova {
class Prompts;
}
namespace rova::exchange {
class FieldCatalogue;
}
namespace rova::support {
class ErrorReporter;
class IniFile;
} // namespace rova::support

namespace rova::app {

class PrintColumnsDialog : public QDialog {
    Q_OBJECT
public:
    // preview opens the preview window modally over the chooser; the chooser closes when it returns.
    using PreviewOpener = std::function<void(PrintColumnsDialog& chooser)>;

    PrintColumnsDialog(const exchange::FieldCatalogue& catalogue, support::IniFile& ini, Prompts& prompts,
                       const support::ErrorReporter& reporter, PreviewOpener preview,
                       QWidget* parent = nullptr);
    ~PrintColumnsDialog() override;

    // The chosen column captions in order (Windows-1252), and the state of "Underline Rows in Report".
    std::vector<std::string> columns() const;
    bool underlineRows() const;

    // The list buttons: 0 adds the selected available fields, 1 removes the selected columns, 2 chooses
    // every available field, 3 clears the columns.
    void onAddClicked(int index);
    // Moves the current column one place up (0) or down (1).
    void onScrollClicked(int index);

private:
    void load(const exchange::FieldCatalogue& catalogue);
    void onPreviewClicked();

    std::unique_ptr<Ui::PrintColumnsDialog> ui_;
    support::IniFile& ini_;
    Prompts& prompts_;
    const support::ErrorReporter& reporter_;
    PreviewOpener preview_;
};

} // namespace rova::app
