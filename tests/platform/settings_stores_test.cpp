/*
 * Checks the per-user and machine settings stores, which keep registry-style values in XDG
 * configuration files. Each fixture turns a temporary folder into the two store paths through
 * xdgSettingsFiles and hands them to SettingsStores through an Environment. A user key has to be
 * created with ensureRegKey before any write succeeds. The machine store is only read, from a file
 * laid down as an installer would. The last two tests check how the store paths follow the XDG
 * variables.
 */
#include "common/temp_dir.h"
#include "platform/settings_stores.h"
#include "platform/system_environment.h"

#include <QByteArray>
#include <QDate>
#include <QVariant>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace rova::platform;
using namespace rova::support;
using rova::test::readFile;
using rova::test::TempDir;
using rova::test::writeFile;

// A Windows-style key with backslashes; the tests show that its case and its slash style do not
// matter when reading it back.
const QString kKey = QStringLiteral("Software\\Corvane\\Tallyrate");

class SettingsStoresTest : public ::testing::Test {
protected:
    SettingsStoresTest() {
        // Passing "/nonexistent" as the home folder means no lookup can fall back to the real home
        // folder. The user store then lands under dir/config and the machine store under dir/xdg,
        // the first entry of the folder list.
        const rova::SettingsFiles files = rova::xdgSettingsFiles(
            (dir / "config").string(), (dir / "xdg").string() + ":/etc/xdg", "/nonexistent");
        env.userSettingsFile = files.user;
        env.machineSettingsFile = files.machine;
    }

    // What an installer leaves for the machine.
    void installMachineValues(const std::string& text) {
        std::filesystem::create_directories(env.machineSettingsFile.parent_path());
        writeFile(env.machineSettingsFile, text);
    }

    TempDir dir;
    rova::Environment env;
};

TEST_F(SettingsStoresTest, UserAndMachineScopesAreSeparate) {
    SettingsStores stores(env);
    EXPECT_EQ(stores.getRegValue(RegRoot::CurrentUser, kKey, "data_path", "na"), QVariant("na"));
    EXPECT_FALSE(stores.getRegValue(RegRoot::CurrentUser, kKey, "data_path").isValid());
    // There is no file and no key yet, so the write is refused instead of creating the store on
    // the fly.
    EXPECT_FALSE(stores.setRegValue(RegRoot::CurrentUser, kKey, "data_path", "/home/ann/")) << "no key yet";

    stores.ensureRegKey(RegRoot::CurrentUser, kKey);
    // Creating the key creates the user file, with each backslash of the key turned into a folder
    // level.
    ASSERT_TRUE(std::filesystem::is_regular_file(dir / "config" / "Corvane" / "Tallyrate.conf"));
    EXPECT_EQ(stores.getRegValue(RegRoot::CurrentUser, kKey, "data_path", "na"), QVariant(""))
        << "an existing key without the value gives the empty text";
    // The non-ASCII letter checks that the value survives the file's text encoding.
    EXPECT_TRUE(stores.setRegValue(RegRoot::CurrentUser, kKey, "data_path", "/home/zo\u00EB/Tallyrate/"));
    EXPECT_TRUE(stores.setRegValue(RegRoot::CurrentUser, kKey, "install_date", "Jul 14, 2010 @ 14:05"));
    // The name differs only in case, so this overwrites "data_path"; the check after the reload
    // sees only this last value.
    EXPECT_TRUE(stores.setRegValue(RegRoot::CurrentUser, kKey, "DATA_PATH", "/home/ann/Tallyrate/"));

    // A second object reads the file afresh, so the values must have been written to disk and not
    // only kept in memory.
    SettingsStores again(env);
    EXPECT_EQ(again.getRegValue(RegRoot::CurrentUser, kKey, "data_path"), QVariant("/home/ann/Tallyrate/"));
    // The key is read back in different case with forward slashes, and the value name in mixed
    // case.
    EXPECT_EQ(again.getRegValue(RegRoot::CurrentUser, "software/corvane/TALLYRATE", "Install_Date"),
              QVariant("Jul 14, 2010 @ 14:05"));
    EXPECT_EQ(again.getRegValue(RegRoot::LocalMachine, kKey, "data_path", "na"), QVariant("na"));
    // Writes to the user scope never create the machine file.
    EXPECT_FALSE(std::filesystem::exists(env.machineSettingsFile));
}

TEST_F(SettingsStoresTest, ReadsWhatAnInstallerWroteForTheMachine) {
    // The quoted value holds a comma, and the unquoted "a, b" must come back as one text rather
    // than a list.
    installMachineValues("[General]\ninstall_type=Palm\ninstall_date=7/14/2010 2:05:00 PM\n"
                         "app_path=\"/opt/Corvane, Inc/Tallyrate\"\nlisted=a, b\n");
    SettingsStores stores(env);
    EXPECT_EQ(stores.getRegValue(RegRoot::LocalMachine, kKey, "INSTALL_TYPE", "na"), QVariant("Palm"));
    EXPECT_EQ(stores.getRegValue(RegRoot::LocalMachine, kKey, "install_date", "na"),
              QVariant("7/14/2010 2:05:00 PM"));
    EXPECT_EQ(stores.getRegValue(RegRoot::LocalMachine, kKey, "app_path", "na"),
              QVariant("/opt/Corvane, Inc/Tallyrate"));
    EXPECT_EQ(stores.getRegValue(RegRoot::LocalMachine, kKey, "listed", "na"), QVariant("a, b"));
    // A value missing from a key that exists gives the empty text rather than the default, as in
    // the user scope.
    EXPECT_EQ(stores.getRegValue(RegRoot::LocalMachine, kKey, "missing", "na"), QVariant(""));
    EXPECT_EQ(stores.getRegValue(RegRoot::CurrentUser, kKey, "install_type", "na"), QVariant("na"));
    // Any key other than the product's gives the default, even though the machine file exists.
    EXPECT_EQ(stores.getRegValue(RegRoot::LocalMachine, "Software\\Other", "install_type", "na"),
              QVariant("na"))
        << "only the product's key lives in these stores";
}

TEST_F(SettingsStoresTest, ValueKinds) {
    SettingsStores stores(env);
    stores.ensureRegKey(RegRoot::CurrentUser, kKey);
    // 15 bytes holding a zero byte, a 0xFF byte and the literal text "@ByteArray(", so the round
    // trip must keep content that looks like an encoding marker.
    const QByteArray bytes("\x00\x01@ByteArray(\xFF", 15);
    // Text that starts with "@" must not be taken for an encoded value when it is read back.
    EXPECT_TRUE(stores.setRegValue(RegRoot::CurrentUser, kKey, "text", QStringLiteral("@at the start")));
    EXPECT_TRUE(stores.setRegValue(RegRoot::CurrentUser, kKey, "bytes", bytes));
    // A single unsigned byte is stored as bytes and comes back as a one-byte QByteArray, not as a
    // number.
    EXPECT_TRUE(stores.setRegValue(RegRoot::CurrentUser, kKey, "byte", QVariant::fromValue<uchar>(0xFE)));
    // The smallest 32-bit int, written as -2147483647 - 1 because the literal 2147483648 does not
    // fit in an int.
    EXPECT_TRUE(stores.setRegValue(RegRoot::CurrentUser, kKey, "long", -2147483647 - 1));
    EXPECT_TRUE(stores.setRegValue(RegRoot::CurrentUser, kKey, "short", QVariant::fromValue<short>(-5)));
    // A subkey below the product's key is accepted; it is read back below with "sub" and "NESTED"
    // in other case.
    EXPECT_TRUE(stores.setRegValue(RegRoot::CurrentUser, kKey + "\\Sub", "nested", "deeper"));

    EXPECT_EQ(stores.getRegValue(RegRoot::CurrentUser, kKey, "text"), QVariant("@at the start"));
    EXPECT_EQ(stores.getRegValue(RegRoot::CurrentUser, kKey, "bytes"), QVariant(bytes));
    EXPECT_EQ(stores.getRegValue(RegRoot::CurrentUser, kKey, "byte"), QVariant(QByteArray("\xFE")));
    EXPECT_EQ(stores.getRegValue(RegRoot::CurrentUser, kKey + "\\sub", "NESTED"), QVariant("deeper"));
    const QVariant number = stores.getRegValue(RegRoot::CurrentUser, kKey, "long");
    EXPECT_EQ(number.toString(), "-2147483648");
    EXPECT_EQ(stores.getRegValue(RegRoot::CurrentUser, kKey, "short").toString(), "-5");
#ifdef Q_OS_WIN
    EXPECT_EQ(number.typeId(), QMetaType::Int);
#else
    EXPECT_EQ(number.typeId(), QMetaType::QString) << "the files keep text";
#endif
}

// Covers doubles, booleans, dates, a 64-bit value beyond the 32-bit range (1 << 40), string lists
// and an invalid QVariant. Each is refused with code 1001 before the file is touched.
TEST_F(SettingsStoresTest, UnsupportedKindsFailWith1001AndWriteNothing) {
    SettingsStores stores(env);
    stores.ensureRegKey(RegRoot::CurrentUser, kKey);
    const std::string before = readFile(env.userSettingsFile);
    for (const QVariant& value :
         {QVariant(1.5), QVariant(true), QVariant(QDate(2010, 7, 14)), QVariant(qlonglong(1) << 40),
          QVariant(QStringList{"a", "b"}), QVariant()}) {
        const RegWriteResult result = stores.setRegValue(RegRoot::CurrentUser, kKey, "value", value);
        EXPECT_FALSE(result.written) << value.typeName();
        ASSERT_TRUE(result.failure) << value.typeName();
        EXPECT_EQ(result.failure->code, 1001);
        EXPECT_EQ(result.failure->description, "Unsupported value type");
    }
    // The file is byte for byte as it was, so no refused value left a partial write.
    EXPECT_EQ(readFile(env.userSettingsFile), before);
    EXPECT_EQ(stores.getRegValue(RegRoot::CurrentUser, kKey, "value", "na"), QVariant(""));
}

TEST_F(SettingsStoresTest, StoreThatCannotBeCreatedFailsQuietly) {
    writeFile(dir / "file", "x"); // a store whose folder runs through a regular file, for root too
    // The constructor that takes the two file paths directly; the user path runs through the
    // regular file, so the folder cannot be made.
    SettingsStores stores(dir / "file" / "Corvane" / "Tallyrate.conf", env.machineSettingsFile);
    stores.ensureRegKey(RegRoot::CurrentUser, kKey);
    const RegWriteResult result = stores.setRegValue(RegRoot::CurrentUser, kKey, "data_path", "/x/");
    EXPECT_FALSE(result.written);
    // A store that cannot be created gives neither a write nor a failure record. The caller is not
    // told of the error.
    EXPECT_FALSE(result.failure);
    EXPECT_EQ(stores.getRegValue(RegRoot::CurrentUser, kKey, "data_path", "na"), QVariant("na"));
}

// The machine store is the administrator's: an ordinary user reads it and cannot change it. File
// permissions do not bind root, so under root the check runs in a child process that has become the
// unprivileged user "nobody" (its folders opened for reading to everyone).
TEST_F(SettingsStoresTest, ReadOnlyMachineStoreIsReadButNotWritten) {
    // The machine file and every folder up to the temporary folder's parent are made readable and
    // searchable by everyone. This lets the unprivileged child reach the file.
    installMachineValues("[General]\ninstall_type=WM\n");
    ::chmod(env.machineSettingsFile.c_str(), 0444);
    for (auto folder = env.machineSettingsFile.parent_path(); folder != dir.path().parent_path();
         folder = folder.parent_path())
        ::chmod(folder.c_str(), 0755);
    // The threadsafe style re-runs the test binary for the child instead of forking the current
    // state. The exit code carries the result: 0 for refused and kept, 1 for a wrong outcome, 2
    // for failing to drop privileges.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            constexpr uid_t kNobody = 65534;
            if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
                std::_Exit(2);
            SettingsStores stores(env);
            const bool written =
                stores.setRegValue(RegRoot::LocalMachine, kKey, "install_type", "Win").written;
            const bool kept =
                stores.getRegValue(RegRoot::LocalMachine, kKey, "install_type") == QVariant("WM");
            std::_Exit(!written && kept ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // Checked again in the parent, as a child running as root would otherwise succeed unnoticed.
    EXPECT_EQ(readFile(env.machineSettingsFile), "[General]\ninstall_type=WM\n");
}

TEST(SettingsFiles, FollowTheXdgBaseDirectories) {
    struct Case {
        std::string configHome;
        std::string configDirs;
        std::string user;
        std::string machine;
    };
    // Rows hold home, folder list, expected user folder and expected machine folder. An empty home
    // falls back to home/.config, and an empty list falls back to /etc/xdg. Relative entries are
    // ignored. "/cfg/" loses its trailing slash, and in "::/a" the empty entries are skipped, so
    // the machine store is under /a.
    for (const Case& c : {Case{"", "", "/home/ann/.config", "/etc/xdg"},
                          {"/cfg", "/opt/xdg:/etc/xdg", "/cfg", "/opt/xdg"},
                          {"relative", "relative:/srv/xdg", "/home/ann/.config", "/srv/xdg"},
                          {"/cfg/", "::/a", "/cfg", "/a"}}) {
        const rova::SettingsFiles files = rova::xdgSettingsFiles(c.configHome, c.configDirs, "/home/ann");
        EXPECT_EQ(files.user, std::filesystem::path(c.user) / "Corvane" / "Tallyrate.conf") << c.configHome;
        EXPECT_EQ(files.machine, std::filesystem::path(c.machine) / "Corvane" / "Tallyrate.conf")
            << c.configDirs;
    }
}

TEST(SystemEnvironment, TakesTheStoresFromTheXdgVariables) {
    TempDir dir;
    // The old values are kept so that the variables are restored right after systemEnvironment.
    // The restore comes before any check can fail and leave them changed.
    const QByteArray home = qgetenv("XDG_CONFIG_HOME");
    const QByteArray dirs = qgetenv("XDG_CONFIG_DIRS");
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((dir / "config").string()));
    qputenv("XDG_CONFIG_DIRS", QByteArray::fromStdString((dir / "xdg").string()));
    const rova::Environment env = rova::platform::systemEnvironment();
    qputenv("XDG_CONFIG_HOME", home);
    qputenv("XDG_CONFIG_DIRS", dirs);
    EXPECT_EQ(env.userSettingsFile, dir / "config" / "Corvane" / "Tallyrate.conf");
    EXPECT_EQ(env.machineSettingsFile, dir / "xdg" / "Corvane" / "Tallyrate.conf");
    EXPECT_FALSE(env.documentsFolder.empty());
    EXPECT_TRUE(std::filesystem::is_directory(env.programFolder)) << env.programFolder;
    // specialFolder gives the folder with a trailing separator, which appending "" produces on the
    // expected side.
    EXPECT_EQ(rova::specialFolder(env, rova::SpecialFolder::Documents), env.documentsFolder / "");
    EXPECT_EQ(rova::specialFolder(env, rova::SpecialFolder::ProgramFiles).string().back(), '/');
}

} // namespace
