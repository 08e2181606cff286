/*
 * Picks the folder that holds the files shipped with the program, preferring the program file's
 * own folder and otherwise the package's share folder.
 */
#include "program_folder.h"

#include "store/loan_table.h"

#include <system_error>

namespace rova::handheld {

std::filesystem::path applicationFolder(const Environment& env) {
    if (env.programFolder.empty())
        return {};
    const std::filesystem::path own = env.programFolder / "";
    std::error_code error;
    // A loan file beside the program marks its own folder as the data source, as in a portable or
    // Windows install.
    if (std::filesystem::is_regular_file(own / store::kLoanFileName, error))
        return own;
    // Normalising collapses "bin/../share/tallyrate" to a plain path before its existence is
    // tested.
    const std::filesystem::path package = (own / kPackageDataFolder).lexically_normal();
    if (std::filesystem::is_directory(package, error))
        return package / "";
    return own;
}

} // namespace rova::handheld
