#include "tool_commands.h"

#include "support/product.h"
#include "support/text_encoding.h"

namespace rova::handheld {

namespace {

// The program word: quoted as it stands (the splitting takes a quoted program up to the next quote,
// backslashes and all; a program's path holds no quote on Windows).
std::string quotedProgram(const std::string& text) {
    return '"' + text + '"';
}

// The program of a command line that is written unquoted: quoted when it would otherwise be cut.
std::string programWord(const std::string& program) {
    return program.find_first_of(" \t") == std::string::npos ? program : quotedProgram(program);
}

std::string quoted(const std::string& text) {
    return quoteArgument(text);
}

} // namespace

std::string quoteArgument(std::string_view text) {
    std::string out = "\"";
    std::size_t backslashes = 0;
    for (const char c : text) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled and the quote escaped; before anything else they
        // stand as they are.
        out.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        out.push_back(c);
        backslashes = 0;
    }
    out.append(2 * backslashes, '\\'); // before the closing quote: "C:\\" stays C:\ .
    out.push_back('"');
    return out;
}

std::string folderText(const std::filesystem::path& folder) {
    return folder.empty() ? std::string() : support::pathToCp1252(folder / "");
}

std::string folderTextWithoutSeparator(const std::filesystem::path& folder) {
    std::string text = folderText(folder);
    const std::string separator = support::pathToCp1252(std::filesystem::path("/").make_preferred());
    // The root keeps its separator: without it, it would name no folder.
    if (text.size() > separator.size() && text.ends_with(separator))
        text.resize(text.size() - separator.size());
    return text;
}

std::string conduitRegistrationCommand(const std::filesystem::path& dataFolder) {
    const std::string product = support::kProductName;
    return quotedProgram(folderText(dataFolder) + kCondRegTool) + " " +
           quoted(folderTextWithoutSeparator(dataFolder)) + " -AppName " + quoted(product) + " -CreatorID " +
           kCreatorId + " -Directory " + quoted(product);
}

std::string palmInstallerCommand(const std::filesystem::path& dataFolder) {
    const std::string dp = folderText(dataFolder);
    return quotedProgram(dp + kPalmInstallerTool) + " -Progress -ApplicationPath " + quoted(dp + "*.prc") +
           " -RestartHotSync -HotSyncDir " + quoted(support::kProductName);
}

std::string winMobileInstallerCommand(const std::filesystem::path& dataFolder) {
    return quotedProgram(folderText(dataFolder) + kWinMobileInstallerTool) + " -SyncDataPath " +
           quoted(folderTextWithoutSeparator(dataFolder));
}

std::string retrieveCommand(const std::filesystem::path& programFolder,
                            const std::filesystem::path& dataFolder) {
    return programWord(folderText(programFolder) + kRetrieveTool) + " -DestinationFolder " +
           quoted(folderTextWithoutSeparator(dataFolder)) + " -CreatorId " + kCreatorId + " -TransferAll";
}

std::string transferCommand(const std::filesystem::path& programFolder,
                            const std::filesystem::path& dataFolder) {
    return programWord(folderText(programFolder) + kTransferTool) + " -DbFile " +
           quoted(folderText(dataFolder) + "*.cdb") + " -CreatorID " + kCreatorId;
}

} // namespace rova::handheld
