/*
 * Checks how a window rectangle is saved to and restored from the "[Form]" section of an ini file.
 * Stored values are 15 times the rectangle's numbers. Saving a minimized window leaves the file as
 * it was. Restoring gives no rectangle and no failure when Left is missing or blank. Once Left
 * holds text, an unusable value gives a coded failure instead of a rectangle.
 */
#include "common/scripted_prompts.h"
#include "common/temp_dir.h"
#include "platform/window_position.h"

#include <gtest/gtest.h>

namespace {

using namespace rova::platform;
using namespace rova::support;
using rova::test::readFile;
using rova::test::ScriptedPrompts;
using rova::test::TempDir;
using rova::test::writeFile;

class WindowPositionTest : public ::testing::Test {
protected:
    TempDir dir;
    ScriptedPrompts prompts;
    // The fixture's prompts are passed to the ini file, so the last test can check that a bad
    // value never reaches them.
    IniFile ini{iniFilePath(dir.path()), prompts};
};

TEST_F(WindowPositionTest, SavedInTwipsAndRestored) {
    // Each number times 15 gives the stored value: -100 becomes -1500 and 800 becomes 12000.
    // Restoring divides by 15 and gives back the same rectangle.
    const WindowRect rect{-100, 50, 800, 600};
    saveWindowPosition(ini, rect, false);
    EXPECT_EQ(readFile(ini.path()), "[Form]\r\nLeft=-1500\r\nTop=750\r\nWidth=12000\r\nHeight=9000\r\n");
    const RestoredPosition restored = restoreWindowPosition(ini);
    EXPECT_FALSE(restored.failure);
    EXPECT_EQ(restored.rect, rect);
}

TEST_F(WindowPositionTest, MinimizedWindowLeavesTheStoredPosition) {
    saveWindowPosition(ini, {10, 20, 300, 400}, false);
    const std::string before = readFile(ini.path());
    // The flag set to true marks the window minimized, so the file must stay byte for byte as the
    // earlier save left it.
    saveWindowPosition(ini, {-32000, -32000, 160, 28}, true);
    EXPECT_EQ(readFile(ini.path()), before);
}

TEST_F(WindowPositionTest, NothingStoredKeepsTheWindowAsItIs) {
    // An empty file, a section with every key but Left, and a blank Left all count as nothing
    // stored.
    for (const std::string form : {"", "[Form]\r\nTop=1\r\nWidth=2\r\nHeight=3\r\n", "[Form]\r\nLeft=\r\n"}) {
        writeFile(ini.path(), form);
        const RestoredPosition restored = restoreWindowPosition(ini);
        EXPECT_FALSE(restored.rect) << form;
        EXPECT_FALSE(restored.failure) << form;
    }
}

TEST_F(WindowPositionTest, UnusableValuesFailOnceLeftIsStored) {
    struct Case {
        std::string form;
        std::int64_t code; // 0: restored
        WindowRect rect;
    };
    // Codes and descriptions are paired at the check below: 13 with "Type mismatch", 6 with
    // "Overflow", 380 with "Invalid property value". In the last case, spaces and a plus sign are
    // accepted and fractions round: 1507.6 / 15 = 100.5 rounds to 101, 900 / 15 = 60, 3000 / 15 =
    // 200, and a zero height stays 0.
    for (const Case& c :
         {Case{"Left=1500\r\n", 13, {}},
          {"Left=1500\r\nTop=900\r\nWidth=abc\r\nHeight=3000\r\n", 13, {}},
          {"Left=15px\r\nTop=900\r\nWidth=3000\r\nHeight=3000\r\n", 13, {}},
          {"Left=1500\r\nTop=--900\r\nWidth=3000\r\nHeight=3000\r\n", 13, {}},
          {"Left=1500\r\nTop=nan\r\nWidth=3000\r\nHeight=3000\r\n", 13, {}},
          {"Left=1500\r\nTop=900\r\nWidth=99999999999\r\nHeight=3000\r\n", 6, {}},
          {"Left=1500\r\nTop=900\r\nWidth=-3000\r\nHeight=3000\r\n", 380, {}},
          {"Left= 1507.6 \r\nTop=+900\r\nWidth=3000\r\nHeight=0\r\n", 0, {101, 60, 200, 0}}}) {
        writeFile(ini.path(), "[Form]\r\n" + c.form);
        const RestoredPosition restored = restoreWindowPosition(ini);
        if (c.code == 0) {
            EXPECT_FALSE(restored.failure) << c.form;
            EXPECT_EQ(restored.rect, c.rect) << c.form;
            continue;
        }
        ASSERT_TRUE(restored.failure) << c.form;
        EXPECT_EQ(restored.failure->code, c.code) << c.form;
        EXPECT_EQ(restored.failure->description, c.code == 13  ? "Type mismatch"
                                                 : c.code == 6 ? "Overflow"
                                                               : "Invalid property value");
        EXPECT_FALSE(restored.rect);
    }
    EXPECT_TRUE(prompts.messages.empty());
}

} // namespace
