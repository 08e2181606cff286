// What the export and import dialogs work with: the main window's loan table, the field catalogue, the
// INI file that remembers their choices, the prompts, the error report, the writer of the export file,
// and the main window's busy pointer (which also holds back the synchronisation watch while records
// are written or added).
#pragma once

#include "exchange/field_catalogue.h"
#include "store/cdb_table.h"
#include "support/atomic_file.h"
#include "support/error_report.h"
#include "support/ini_file.h"
#include "support/prompts.h"

#include <functional>

namespace rova::app {

struct ExchangeContext {
    store::CdbTable& loans;
    const exchange::FieldCatalogue& catalogue;
    support::IniFile& ini;
    Prompts& prompts;
    const support::ErrorReporter& reporter;
    FileWriter& writer = defaultFileWriter();
    std::function<void(bool)> busy = {}; // true when the work starts, false when it ends
};

} // namespace rova::app
