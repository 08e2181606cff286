/*
 * Writes the loan table and then the preferences table through the given writer. A failure of the
 * first does not stop the second, and each failure is recorded with its file path.
 */
#include "save_tables.h"

#include "loan_table.h"
#include "prefs_table.h"

namespace rova::store {

SaveResult saveTables(CdbTable& loans, const std::filesystem::path& loanFile, CdbTable& prefs,
                   const std::filesystem::path& prefsFile, FileWriter& writer) {
    SaveResult result;
    if (const WriteResult r = saveLoanTable(loans, loanFile, writer); !r)
        result.failures.push_back({loanFile, r.error});
    if (const WriteResult r = savePrefsTable(prefs, prefsFile, writer); !r)
        result.failures.push_back({prefsFile, r.error});
    return result;
}

} // namespace rova::store
