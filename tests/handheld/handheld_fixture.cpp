/*
 * Builds a throwaway home for the handheld set-up tests, with every path under the temporary
 * folder dir. The constructor lays out the folders and seeds the program folder with the shipped
 * databases. The helpers then write settings, data folders and fake tools into that home. Each
 * fake tool is a shell script that appends a block of tool=, cwd=, arg= and saw= lines, closed by
 * end, to calls.txt, and calls() parses those blocks back into ToolCall values. Settings reads and
 * writes build a fresh platform::SettingsStores from env each time, so they follow whatever env
 * holds at the moment of the call.
 */
#include "handheld_fixture.h"

#include "platform/settings_stores.h"

#include <QString>
#include <QVariant>
#include <gtest/gtest.h>
#include <utility>

namespace rova::test {

namespace fs = std::filesystem;

namespace {

// setUser and user must share this key, or user() would fall back to its default.
const QString kKey = QStringLiteral("Software\\Corvane\\Tallyrate");

} // namespace

HandheldTest::HandheldTest() {
    env.documentsFolder = dir / "home" / "My Documents";
    env.programFilesFolder = dir / "Program Files";
    env.programFolder = env.programFilesFolder / "Corvane Tallyrate";
    env.systemRoot = dir / "root";
    env.userSettingsFile = dir / "config" / "Corvane" / "Tallyrate.conf";
    env.machineSettingsFile = dir / "xdg" / "Corvane" / "Tallyrate.conf";
    // The clock is fixed, so any time the code under test stamps into its log is the same on every
    // run and can be compared line by line.
    env.now = [] {
        namespace c = std::chrono;
        return c::local_days{c::year{2010} / 7 / 14} + c::hours{14} + c::minutes{5};
    };
    // copy_file does not create parent folders, so the program folder must exist before the loop
    // below; the settings folders are not created here.
    fs::create_directories(env.documentsFolder);
    fs::create_directories(env.programFolder);
    fs::create_directories(env.systemRoot);
    // copy_file without options throws if the target exists; the program folder is new for each
    // test, so each database is copied once.
    for (const char* name : {"TallyrateDB.cdb", "TallyratePrefs.cdb"})
        fs::copy_file(fs::path(TALLYRATE_SHIPPED_DATA_DIR) / name, env.programFolder / name);
}

// Writes the machine settings as an INI text with a [General] group, so type "Palm" gives the line
// install_type=Palm; the parent folder is created first.
void HandheldTest::installMachine(const std::string& type, const std::string& date) {
    fs::create_directories(env.machineSettingsFile.parent_path());
    writeFile(env.machineSettingsFile, "[General]\ninstall_type=" + type + "\ninstall_date=" + date + "\n");
}

// ASSERT_TRUE only returns from this void helper, so a failed write marks the test failed but the
// calling test body keeps running.
void HandheldTest::setUser(const std::string& name, const std::string& value) {
    platform::SettingsStores stores(env);
    stores.ensureRegKey(platform::RegRoot::CurrentUser, kKey);
    ASSERT_TRUE(stores.setRegValue(platform::RegRoot::CurrentUser, kKey, QString::fromStdString(name),
                                   QString::fromStdString(value)));
}

std::string HandheldTest::user(const std::string& name) const {
    const platform::SettingsStores stores(env);
    const QVariant value =
        stores.getRegValue(platform::RegRoot::CurrentUser, kKey, QString::fromStdString(name), "<none>");
    return value.toString().toStdString();
}

// Copies from the program folder rather than the build's data folder; overwrite_existing lets this
// run on a folder that already holds the databases.
void HandheldTest::makeDataFolder(const fs::path& folder) {
    fs::create_directories(folder);
    for (const char* name : {"TallyrateDB.cdb", "TallyratePrefs.cdb"})
        fs::copy_file(env.programFolder / name, folder / name, fs::copy_options::overwrite_existing);
}

void HandheldTest::writeTool(const std::string& name, const std::string& extra) {
    const fs::path record = dir / "calls.txt";
    // CondReg lists the folder in its first argument, since that is the folder it is given; every
    // other tool lists its working folder.
    const std::string listed = name == "CondReg.exe" ? "\"$1\"" : ".";
    const fs::path tool = env.programFolder / name;
    // The braced group appends one call's lines together, and extra runs only after the group, so
    // files it writes are missing from saw.
    writeFile(tool, "#!/bin/sh\n"
                    "{ printf 'tool=%s\\n' \"$(basename \"$0\")\"\n"
                    "  printf 'cwd=%s\\n' \"$(pwd)\"\n"
                    "  for a in \"$@\"; do printf 'arg=%s\\n' \"$a\"; done\n"
                    "  ls " +
                        listed +
                        " | sed 's/^/saw=/'\n"
                        "  printf 'end\\n'\n"
                        "} >> '" +
                        record.string() + "'\n" + extra + "\n");
    // The owner needs execute permission so the script can be run; the #! line makes it run as a
    // shell script despite its .exe name.
    fs::permissions(tool, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

void HandheldTest::writePalmFiles(const std::string& casLCopyExtra) {
    writeTool("CondReg.exe");
    writeTool("CASLCopy.exe", casLCopyExtra);
    for (const char* name : {"CASLcn20.dll", "HSAPI.dll", "Instaide.dll", "Tallyrate_Installer.prc"})
        writeFile(env.programFolder / name, name);
}

void HandheldTest::writeWinMobileFiles() {
    writeTool("Setup.exe");
    for (const char* name : {"InstallScript.ini", "Tallyrate.ini", "Tallyrate_icon.exe",
                             "Tallyrate.PPC3_ARM.CAB", "Tallyrate.PPC3_ARM.DAT", "Tallyrate.PPC3_MIPS.CAB",
                             "Tallyrate.PPC3_MIPS.DAT", "Tallyrate.PPC3_SH3.CAB", "Tallyrate.PPC3_SH3.DAT",
                             "CASLSync.dll", "CASLregARM.exe", "CASLregMIPS.exe", "CASLregSH3.exe"})
        writeFile(env.programFolder / name, name);
}

// A pending call is filled line by line and pushed on end, then reset by std::exchange. A block
// without end is dropped, and a missing file gives an empty list; e.g. tool=Setup.exe, arg=-x, end
// yields one call with args {"-x"}.
std::vector<ToolCall> HandheldTest::calls() const {
    std::vector<ToolCall> result;
    if (!fs::exists(dir / "calls.txt"))
        return result;
    const std::string record = readFile(dir / "calls.txt"); // LF line ends
    ToolCall call;
    std::size_t start = 0;
    while (start < record.size()) {
        std::size_t end = record.find('\n', start);
        // A last line without a newline is still read, because end falls back to the size.
        if (end == std::string::npos)
            end = record.size();
        const std::string line = record.substr(start, end - start);
        start = end + 1;
        if (line.rfind("tool=", 0) == 0)
            call.tool = line.substr(5);
        else if (line.rfind("cwd=", 0) == 0)
            call.cwd = line.substr(4);
        else if (line.rfind("arg=", 0) == 0)
            call.args.push_back(line.substr(4));
        else if (line.rfind("saw=", 0) == 0)
            call.saw.push_back(line.substr(4));
        else if (line == "end")
            result.push_back(std::exchange(call, ToolCall{}));
    }
    return result;
}

std::vector<std::string> HandheldTest::logLines(const fs::path& folder) {
    const fs::path file = folder / "setuplog.txt";
    return fs::exists(file) ? splitCrLf(readFile(file)) : std::vector<std::string>{};
}

// The first callback records "off" and the second "on"; both capture this, so the switch must not
// outlive the test.
handheld::SyncWatchSwitch HandheldTest::watchSwitch() {
    return {[this] { watchEvents.push_back("off"); }, [this] { watchEvents.push_back("on"); }};
}

// Splits on CR LF only, so a bare LF stays inside a line. A final CR LF adds no empty line:
// "a\r\n\r\nb\r\n" gives {"a", "", "b"}, and empty text gives no lines.
std::vector<std::string> splitCrLf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

} // namespace rova::test
