// The command lines of the handheld tools shipped with the program. {dp} is the data folder with its
// final separator, {dpx} the same without it, {pf} the program folder with its final separator; the
// texts are Windows-1252, as the tools and the set-up log take them.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace rova::handheld {

inline constexpr const char* kCreatorId = "TRZQ"; // creator ID of the handheld application

// Files of the tool set, as they lie in the program folder.
inline constexpr const char* kCondRegTool = "CondReg.exe";
inline constexpr const char* kConduitDll = "CASLcn20.dll";
inline constexpr const char* kPalmInstallerTool = "CASLCopy.exe";
inline constexpr const char* kHotSyncApiDll = "HSAPI.dll";
inline constexpr const char* kInstallAideDll = "Instaide.dll";
inline constexpr const char* kPalmPackage = "Tallyrate_Installer.prc";
inline constexpr const char* kWinMobileInstallerTool = "Setup.exe";
inline constexpr const char* kRetrieveTool = "CASLppc2cdb.exe";
inline constexpr const char* kTransferTool = "CASLcdi2ppc.exe";
// The log the Palm installer leaves; its line starting "UserPath: " names the HotSync user's folder.
inline constexpr const char* kPalmInstallerLog = "CASLcopy.log";

// An argument written so that Windows splits it back to text (the rules of CommandLineToArgvW): in
// quotes, each quote inside escaped with a backslash, the backslashes before a quote or before the
// closing quote doubled. A folder named My "Q" Docs, or a drive root "C:\", reaches the tool whole.
std::string quoteArgument(std::string_view text);

// A folder as {dp} and {pf} stand for it: with its final separator.
std::string folderText(const std::filesystem::path& folder);
// A folder as {dpx} stands for it: without its final separator.
std::string folderTextWithoutSeparator(const std::filesystem::path& folder);

// "{dp}CondReg.exe" "{dpx}" -AppName "Tallyrate" -CreatorID TRZQ -Directory "Tallyrate"
std::string conduitRegistrationCommand(const std::filesystem::path& dataFolder);

// "{dp}CASLCopy.exe" -Progress -ApplicationPath "{dp}*.prc" -RestartHotSync -HotSyncDir "Tallyrate"
std::string palmInstallerCommand(const std::filesystem::path& dataFolder);

// "{dp}Setup.exe" -SyncDataPath "{dpx}"
std::string winMobileInstallerCommand(const std::filesystem::path& dataFolder);

// {pf}CASLppc2cdb.exe -DestinationFolder "{dpx}" -CreatorId TRZQ -TransferAll
// The program stands unquoted, as the tool set has always been called; a program folder holding a
// blank or a tab, which would cut the program's name, is quoted.
std::string retrieveCommand(const std::filesystem::path& programFolder,
                            const std::filesystem::path& dataFolder);

// {pf}CASLcdi2ppc.exe -DbFile "{dp}*.cdb" -CreatorID TRZQ
// The program is quoted only when the program folder holds a blank or a tab, as for retrieveCommand.
std::string transferCommand(const std::filesystem::path& programFolder,
                            const std::filesystem::path& dataFolder);

} // namespace rova::handheld
