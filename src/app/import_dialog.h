// "Import Data": the file, whether its first line is a header, the delimiter and the field each column
// fills, then one new record per line added to the main window's loan table (names made unique). The
// choices are remembered in the INI file. While the records are added the window keeps painting and
// shows the count; the buttons that would start a second import or change the file are hidden, and
// the dialog cannot be closed until the import ends.
#pragma once

#include "app/exchange_context.h"

#include <QDialog>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>

namespace Ui {
class ImportDialog;
}

namespace rova::app {

class FieldLists;

class ImportDialog : public QDialog {
    Q_OBJECT
public:
    explicit ImportDialog(const ExchangeContext& context, QWidget* parent = nullptr);
    ~ImportDialog() override;

    // The records added to the table (0 until an import ran).
    std::size_t imported() const { return imported_; }

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void load();
    void onFileNameClicked();
    void onImportClicked();
    void importRecords();
    void forgetFile(const QString& shown);

    std::unique_ptr<Ui::ImportDialog> ui_;
    ExchangeContext context_;
    FieldLists* lists_ = nullptr;
    std::optional<std::filesystem::path> file_;
    std::size_t imported_ = 0;
    bool importing_ = false;
};

} // namespace rova::app
