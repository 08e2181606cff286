// "Export Data": which records (all, or the main list's selected lines in list order), the delimiter,
// the fields and their order, and the file. The choices are remembered in the INI file; the file is
// written whole through the writer, so a failed export leaves any earlier file as it was.
#pragma once

#include "app/exchange_context.h"
#include "exchange/delimited_export.h"

#include <QDialog>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Ui {
class ExportDialog;
}

namespace rova::app {

class FieldLists;

class ExportDialog : public QDialog {
    Q_OBJECT
public:
    // selectedKeys: the keys of the main list's selected lines, top to bottom.
    ExportDialog(const ExchangeContext& context, std::vector<std::string> selectedKeys,
                 QWidget* parent = nullptr);
    ~ExportDialog() override;

    // The number of record lines the last export wrote.
    std::size_t exported() const { return exported_; }

private:
    void load();
    void onGetDirClicked();
    void onExportClicked();
    void exportRecords();
    exchange::DelimiterChoice delimiterChoice() const;
    void showCount(std::size_t count);

    std::unique_ptr<Ui::ExportDialog> ui_;
    ExchangeContext context_;
    std::vector<std::string> selectedKeys_;
    FieldLists* lists_ = nullptr;
    std::optional<std::filesystem::path> file_;
    std::size_t exported_ = 0;
};

} // namespace rova::app
