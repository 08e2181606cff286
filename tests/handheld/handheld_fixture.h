// A home of temporary folders for the handheld side: documents, a program folder under
// "Program Files" holding the shipped files, a system root, the user's and the machine's settings
// stores, a fixed clock, scripted prompts, a recorded synchronisation watch, and fake handheld tools
// that record how they were called.
#pragma once

#include "common/scripted_prompts.h"
#include "common/temp_dir.h"
#include "handheld/sync_watch.h"
#include "support/environment.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace rova::test {

// One run of a fake tool: its file name, working folder, arguments and the files it saw in the
// folder it lists (its working folder, or the folder of its first argument for CondReg).
struct ToolCall {
    std::string tool;
    std::string cwd;
    std::vector<std::string> args;
    std::vector<std::string> saw;
};

class HandheldTest : public ::testing::Test {
protected:
    HandheldTest();

    // Folders with their final separator, and as the logs write them.
    std::filesystem::path documentsData() const { return env.documentsFolder / "Tallyrate" / ""; }
    std::filesystem::path programFolder() const { return env.programFolder / ""; }
    static std::string text(const std::filesystem::path& p) { return p.string(); }

    // What an installer records for the machine.
    void installMachine(const std::string& type, const std::string& date);
    // The user's settings store.
    void setUser(const std::string& name, const std::string& value);
    std::string user(const std::string& name) const; // "<none>" when missing

    // A data folder from an earlier run: created with the shipped files.
    void makeDataFolder(const std::filesystem::path& folder);

    // A fake tool in the program folder; extra is shell script run after the call is recorded.
    void writeTool(const std::string& name, const std::string& extra = "");
    // Every fake tool of the Palm, Windows Mobile and transfer sets, and the other files they need.
    void writePalmFiles(const std::string& casLCopyExtra = "");
    void writeWinMobileFiles();
    std::vector<ToolCall> calls() const;

    // The set-up log of a folder, cut into lines (CR LF).
    static std::vector<std::string> logLines(const std::filesystem::path& folder);
    // The watch switch that records "off" and "on".
    handheld::SyncWatchSwitch watchSwitch();

    TempDir dir;
    Environment env;
    ScriptedPrompts prompts;
    std::vector<std::string> watchEvents;
};

// The lines of a text joined by CR LF.
std::vector<std::string> splitCrLf(const std::string& text);

} // namespace rova::test
