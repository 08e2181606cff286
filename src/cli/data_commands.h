// tallyrate-cli's commands on the data folder: listing the saved scenarios and reading or setting a
// preference, with the same tables and the same file writing as the program's Save All.
#pragma once

#include "store/cdb_file.h"
#include "store/data_service.h"
#include "support/atomic_file.h"

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace rova::cli {

// The data folder used when --data is not given: the user's data_path setting, if there is one.
using DataFolderLookup = std::function<std::optional<std::filesystem::path>()>;

// The data_path setting of the user's settings store on this system.
std::optional<std::filesystem::path> userDataFolder();

// The folder given with --data, else the default one, when it is an existing folder; otherwise (none,
// an empty one, one that does not exist) a message goes to err.
std::optional<std::filesystem::path> chooseDataFolder(const std::optional<std::filesystem::path>& given,
                                                      const DataFolderLookup& defaultFolder,
                                                      std::ostream& err);

// The message for a data file that could not be read, with the reason.
void reportLoadFailure(const store::LoadFailure& failure, std::ostream& err);
// The messages for the data files a save could not write, each naming its file.
void reportSaveFailures(const store::SaveReport& report, std::ostream& err);

// `list [--data DIR]`: the Name of every visible loan record, in the list's order, one per line.
int listCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                const DataFolderLookup& defaultFolder);

// `prefs get KEY [--data DIR]` and `prefs set KEY VALUE [--data DIR]`. 'set' writes both data files
// through writer, and refuses to overwrite one that another program changed after it was read.
int prefsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 const DataFolderLookup& defaultFolder, FileWriter& writer = defaultFileWriter());

extern const char* const kListHelp;
extern const char* const kPrefsHelp;

} // namespace rova::cli
