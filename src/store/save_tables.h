// Writing both tables back to disk: the loan file, then the preferences file.
#pragma once

#include "cdb_table.h"
#include "support/atomic_file.h"

#include <filesystem>
#include <string>
#include <vector>

namespace rova::store {

struct SaveFailure {
    std::filesystem::path file;
    std::string error; // why, for the user
};

struct SaveResult {
    std::vector<SaveFailure> failures; // in the order the files were written

    bool ok() const { return failures.empty(); }
};

// Writes the loan table to loanFile, then the preferences table to prefsFile, each whole, in the
// table's current order, deleted records included, with each table's filter put back afterwards.
// Each file goes through writer, so a file that cannot be written keeps its old contents; the
// preferences file is still written when the loan file failed. The result lists the files that failed.
SaveResult saveTables(CdbTable& loans, const std::filesystem::path& loanFile, CdbTable& prefs,
                   const std::filesystem::path& prefsFile, FileWriter& writer = defaultFileWriter());

} // namespace rova::store
