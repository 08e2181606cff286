// Preferences tables for the dialog tests, built from record lines as the file holds them, and the
// state of one row.
#pragma once

#include "store/cdb_table.h"
#include "store/prefs_table.h"

#include <string>
#include <string_view>

namespace rova::test {

// A preferences table holding the given record lines (each ended by CR LF), filtered and sorted as the
// main window keeps it.
inline store::CdbTable prefsTable(std::string_view recordLines = {}) {
    store::CdbTable table = store::makePrefsTable();
    store::readPrefsRecords(table, recordLines);
    (void)table.setFilter(store::kRecordFilter);
    (void)table.setSort(store::kPrefsSort);
    return table;
}

struct PrefRow {
    bool found = false;
    std::string recId, status, value;
};

// The visible row of key, if any.
inline PrefRow prefRow(store::CdbTable& table, std::string_view key) {
    table.moveFirst();
    if (!table.findValue("PrefsKey", key))
        return {};
    return {true, table.value("REC_ID"), table.value("STATUS"), table.value("PrefsStr1")};
}

} // namespace rova::test
