// The File menu's "Transfer PC Data to Handheld" and "Retrieve Data from Handheld", shown for the
// Windows Mobile install type: whole data sets moved by the handheld tools in the program folder,
// started with their fixed command lines in the data folder and waited for.
#pragma once

#include "data_commands.h"

#include <filesystem>

namespace rova::handheld {

// Retrieve: the OK/Cancel warning, then the retrieve tool over the data folder, waited for. Once it
// has run the data files are the handheld's: the result says so and asks the window to end the
// program at once, after telling the user. A tool that could not be started at all has retrieved
// nothing: that is reported with reportError, activity "retrieving data from the handheld", and the
// program keeps running with its tables. programFolder is where the tools lie (applicationFolder).
DataCommandResult retrieveFromHandheld(const DataCommandContext& context,
                                       const std::filesystem::path& programFolder);

// Transfer: the OK/Cancel warning, Save All (one that fails ends the command, so the handheld never
// receives older files), every "*.cdi" file of the data folder removed, then the transfer tool on the
// data folder's ".cdb" files, waited for. A ".cdi" file that cannot be removed, or a tool that could
// not be started, is reported with reportError, activity "transferring data to the handheld".
DataCommandResult transferToHandheld(const DataCommandContext& context,
                                     const std::filesystem::path& programFolder);

} // namespace rova::handheld
