// tallyrate-cli's export, import and show: the delimited export and import and the record text of the
// program's Export Data, Import Data and Copy, on the data folder's loan scenarios.
#pragma once

#include "data_commands.h"
#include "support/atomic_file.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace rova::cli {

// `export --fields CAPTIONS [--delimiter comma|tab|TEXT] [--records NAME,...] --out FILE|- [--data DIR]`:
// the export file of the chosen records (every record in the list's order without --records) written
// whole through writer, or to out for "-".
int exportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                  const DataFolderLookup& defaultFolder, FileWriter& writer = defaultFileWriter());

// `import FILE --fields ASSIGNMENTS [--delimiter comma|tab] [--header] [--data DIR]`: one new record per
// line of the file, saved with both data files as the program's Save All does; prints the count.
int importCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                  const DataFolderLookup& defaultFolder, FileWriter& writer = defaultFileWriter());

// `show NAME [--data DIR]`: the text of the record with that name's key as the program copies it, in UTF-8.
int showCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                const DataFolderLookup& defaultFolder);

extern const char* const kExportHelp;
extern const char* const kImportHelp;
extern const char* const kShowHelp;

} // namespace rova::cli
