/*
 * Checks the About text built from an Environment and the settings stores. The text has fixed
 * application and version lines, a platform line chosen by install type, the OS name, the data and
 * program paths, and then values read from the machine-wide and per-user registry stores. The
 * fixture points every folder and both settings files into a temporary directory, so each test
 * starts with empty stores. It also passes a fixed OS name so the expected lines stay stable.
 * head() builds the first seven lines, which each expected list extends.
 */
#include "common/temp_dir.h"
#include "platform/about_info.h"

#include <QByteArray>
#include <gtest/gtest.h>

namespace {

using namespace rova::platform;
using namespace rova::support;
using rova::test::TempDir;
using rova::test::writeFile;
using Lines = std::vector<std::string>;

// The key path used under both the machine and the user root.
const QString kKey = QStringLiteral("Software\\Corvane\\Tallyrate");

class AboutInfoTest : public ::testing::Test {
protected:
    AboutInfoTest() {
        env.dataFolder = dir / "home" / "Documents" / "Tallyrate";
        env.programFolder = dir / "opt" / "tallyrate" / "";
        env.installType = "WM";
        env.userSettingsFile = dir / "config" / "Corvane" / "Tallyrate.conf";
        env.machineSettingsFile = dir / "xdg" / "Corvane" / "Tallyrate.conf";
    }

    // The lines every About text starts with, for this environment.
    Lines head(const std::string& platform) const {
        // The Data Path gains a trailing separator although env.dataFolder was set without one.
        // The Program Path loses the separator that env.programFolder was given.
        return {"Application: Tallyrate Rova",
                "Version: 5.0.1",
                platform,
                "OS: Debian GNU/Linux 12 (bookworm)",
                "",
                "Data Path: " + (dir / "home" / "Documents" / "Tallyrate" / "").string(),
                "Program Path: " + (dir / "opt" / "tallyrate").string()};
    }

    // Takes a by value so it can append to the copy and return it.
    static Lines concat(Lines a, const Lines& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }

    // Opens a fresh SettingsStores from env on each call, so it sees values a test wrote through
    // its own SettingsStores object.
    Lines lines() const { return aboutInfoLines(env, SettingsStores(env), "Debian GNU/Linux 12 (bookworm)"); }

    TempDir dir;
    rova::Environment env;
};

// There are five stored-value lines in a fixed order: machine app_path, install_date and
// install_type, then user install_date and install_type. Each reads "na" when its key does not
// exist.
TEST_F(AboutInfoTest, WithNothingInstalledEveryStoredValueIsNa) {
    EXPECT_EQ(lines(), concat(head("Platform: Windows PC and Windows Mobile"),
                              {"HKLM\\app_path: na", "HKLM\\install_date: na", "HKLM\\install_type: na",
                               "HKCU\\install_date: na", "HKCU\\install_type: na"}));
}

// Once a key exists, a value missing from it (the user install_date) shows as empty text, not
// "na". Values pass through as raw bytes, including a byte above 0x7F.
TEST_F(AboutInfoTest, StoredValuesAreShownAndAStoreWithoutAValueGivesTheEmptyText) {
    SettingsStores stores(env);
    stores.ensureRegKey(RegRoot::LocalMachine, kKey);
    ASSERT_TRUE(stores.setRegValue(RegRoot::LocalMachine, kKey, "app_path", "/opt/tallyrate/"));
    ASSERT_TRUE(stores.setRegValue(RegRoot::LocalMachine, kKey, "install_date", "Jul 14, 2010 @ 14:05"));
    ASSERT_TRUE(stores.setRegValue(RegRoot::LocalMachine, kKey, "install_type", "Palm"));
    stores.ensureRegKey(RegRoot::CurrentUser, kKey);
    ASSERT_TRUE(stores.setRegValue(RegRoot::CurrentUser, kKey, "install_type", QByteArray("WM\xE9", 3)));

    EXPECT_EQ(lines(),
              concat(head("Platform: Windows PC and Windows Mobile"),
                     {"HKLM\\app_path: /opt/tallyrate/", "HKLM\\install_date: Jul 14, 2010 @ 14:05",
                      "HKLM\\install_type: Palm", "HKCU\\install_date: ", "HKCU\\install_type: WM\xE9"}));
}

// The platform line is index 2 and matching is exact, so "palm" and the empty type give "Unknown",
// while "Win" gives the PC-only line.
TEST_F(AboutInfoTest, ThePlatformLineNamesEachInstallType) {
    const std::pair<const char*, const char*> cases[] = {
        {"Palm", "Platform: Windows PC and Palm OS"},
        {"WM", "Platform: Windows PC and Windows Mobile"},
        {"BB", "Platform: Windows PC and Blackberry"},
        {"Win", "Platform: Windows PC Only"},
        {"", "Platform: Unknown"},
        {"palm", "Platform: Unknown"},
    };
    for (const auto& [type, line] : cases) {
        env.installType = type;
        EXPECT_EQ(lines().at(2), line) << "install type " << type;
    }
}

// Every line, empty ones and the last included, is followed by CR LF, and no lines give the empty
// string.
TEST_F(AboutInfoTest, TheTextEndsEveryLineWithCrLf) {
    EXPECT_EQ(aboutInfoText({"Application: Tallyrate Rova", "", "OS: x"}),
              "Application: Tallyrate Rova\r\n\r\nOS: x\r\n");
    EXPECT_EQ(aboutInfoText({}), "");
    // Without the third argument, the OS line uses osName().
    const std::string text = aboutInfoText(aboutInfoLines(env, SettingsStores(env)));
    EXPECT_EQ(text.rfind("Application: Tallyrate Rova\r\nVersion: 5.0.1\r\n", 0), 0u);
    EXPECT_NE(text.find("\r\nOS: " + osName() + "\r\n\r\nData Path: "), std::string::npos)
        << "the running system's name by default";
}

} // namespace
