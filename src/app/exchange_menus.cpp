// File > Import Data and File > Export Data: the main window's side of the two dialogs. The export
// needs a selected line and shows the current entry's record again afterwards (the export moved the
// table's cursor); an import that added records refreshes the list and saves both tables at once.
#include "app/export_dialog.h"
#include "app/import_dialog.h"
#include "app/main_window.h"
#include "exchange/exchange_messages.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace rova::app {

ExchangeContext Main::exchangeContext() {
    if (!ini_)
        throw std::runtime_error("The data folder is not known.");
    return {loans_,
            catalogue_,
            *ini_,
            prompts_,
            reporter_,
            defaultFileWriter(),
            [this](bool on) { setBusy(on); }};
}

void Main::onExportTriggered() {
    guarded(exchange::kExportingRecordsActivity, [this] {
        const std::vector<int> rows = browser_->selectedRows();
        if (rows.empty()) {
            (void)prompts_.message(exchange::noRecordsSelectedMessage());
            return;
        }
        std::vector<std::string> keys;
        keys.reserve(rows.size());
        for (const int row : rows)
            keys.emplace_back(browser_->model().keyAt(row));
        ExportDialog dialog(exchangeContext(), std::move(keys), this);
        dialog.exec();
        // The selection stays as it was; the current entry's record is shown from the table again.
        browser_->onListSelectionChanged();
    });
}

void Main::onImportTriggered() {
    guarded(exchange::kImportingRecordsActivity, [this] {
        ImportDialog dialog(exchangeContext(), this);
        dialog.exec();
        if (dialog.imported() == 0)
            return;
        browser_->showRecords();
        // An import is a change the user confirmed: it is on disk at once.
        (void)SaveDBs(SaveContext::SaveAll);
    });
}

} // namespace rova::app
