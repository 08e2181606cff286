// The File menu's Backup Records and Restore Records: copying the two data files (the loan file, then
// the preferences file) into a backup folder that keeps one older generation under ".bak", and back
// into the data folder. Neither ever leaves a mix of generations behind: every copy is written whole
// under a temporary name first and put in place only when all of them were written.
#pragma once

#include "data_commands.h"

#include <string_view>

namespace rova::handheld {

// Backup Records: Save All, the "Backup Location" question (Yes keeps backupFolder, No chooses
// another, Cancel ends), the backup folder with its final separator written to the INI file, then
// the copies: each data file present in the data folder is written whole under a temporary name in
// the backup folder (created when missing); only when all are written does each earlier copy in the
// backup folder become its ".bak" (replacing the older one) and the new copies take the data files'
// names. A data file missing from the data folder is skipped. Ends with "Backup Complete". A failure
// is reported with reportError, activity "backing up the databases", and leaves the backup folder's
// generations as they were. A Save All that fails ends the command before anything is asked.
// backupFolder is the folder as the program holds it (support::pathToText); empty stands for the default,
// the data folder + "Backup".
DataCommandResult backUpData(const DataCommandContext& context, std::string_view backupFolder);

// Restore Records: the two questions, the folder browser, then each data file the restore folder
// holds (it must hold the loan file) is copied whole to a temporary file in the data folder; only
// when all copies succeeded are they renamed over the data files, so a failed restore (reported with
// reportError, activity "restoring data") changes nothing and the program keeps running. A data file
// missing from the restore folder keeps the data folder's copy. On the "Palm" install type both data
// files get their ".cdi" companions. Ends with the closing message of the install type and asks the
// window to close without writing its tables. backupFolder is only the suggestion; it never changes.
DataCommandResult restoreData(const DataCommandContext& context, std::string_view backupFolder);

} // namespace rova::handheld
