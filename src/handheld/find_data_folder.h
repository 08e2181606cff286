// Finding the HotSync user's folder after the Palm installer has run: its log "CASLcopy.log" names
// the folder on its line beginning "UserPath: ", and that folder becomes the data folder.
#pragma once

#include "support/environment.h"
#include "support/failure.h"
#include "support/prompts.h"
#include "support/result.h"

#include <string>
#include <string_view>

namespace rova::handheld {

// The folder named by the installer log's bytes: the rest of the first line beginning "UserPath: ",
// exactly as written; the empty text when there is none. Lines end with CR LF, CR or LF.
std::string userPathFromLog(std::string_view logBytes);

// For the "Palm" install type (env.installType): looks for the installer log in the data folder, then
// at the system root (env.systemRoot) and at the root of the program folder's drive (the same root on a
// system without drive letters), copying one found there into the data folder; reads the user folder
// from it and, when that names another existing folder, makes it the data folder (with a final
// separator); the caller writes it as the user's data_path once the data has been moved there, so that
// a move that fails leaves the data where it was. Every step goes to the set-up log. When the data folder is
// then still unknown, whatever the install type, shows "Initialization Error". A failure (an unreadable log,
// a copy that fails) ends the search and is returned for the caller's guard.
Result<void, support::Failure> findHandheldDataFolder(Environment& env, Prompts& prompts);

} // namespace rova::handheld
