// tallyrate-cli compare: two to four saved loan scenarios side by side, as the program's Compare
// Selected window shows them.
#pragma once

#include "data_commands.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace rova::cli {

// `compare NAME NAME [NAME NAME] [--data DIR]`: the comparison of the records with those names' keys,
// as aligned text in UTF-8, with the break-even line for two.
int compareCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   const DataFolderLookup& defaultFolder);

extern const char* const kCompareHelp;

} // namespace rova::cli
