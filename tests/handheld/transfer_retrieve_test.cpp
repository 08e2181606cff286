/*
 * Runs the Retrieve and Transfer handheld commands against fake tools written by the fixture's
 * writeTool, with scripted answers in place of the user's replies to prompts. context() gives each
 * command a save callback and a busy-cursor callback. Both only append to events, noting how many
 * messages had been shown and tools run at that moment. Each test then checks the prompt texts,
 * the recorded tool calls (name, arguments, working folder and files seen), the order of events,
 * and the DataCommandResult that tells the caller whether to keep running or end the program.
 */
#include "handheld/transfer_retrieve.h"
#include "handheld_fixture.h"
#include "support/ini_file.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using namespace rova;
using namespace rova::handheld;
using test::readFile;
using test::writeFile;
namespace fs = std::filesystem;

// Linear search, used on the file names a tool reports having seen.
bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

class TransferRetrieveTest : public test::HandheldTest {
protected:
    // Every test uses the WM install type and a data folder under the documents area that exists
    // before the command runs.
    TransferRetrieveTest() {
        env.dataFolder = documentsData();
        env.installType = "WM";
        makeDataFolder(env.dataFolder);
    }

    // dp is the data folder as text, with its trailing separator; the Transfer's -DbFile argument
    // is dp() plus "*.cdb". dpx drops the last character, which gives the form used for
    // -DestinationFolder and the working folder; this assumes the text ends in a separator.
    std::string dp() const { return text(env.dataFolder); }
    std::string dpx() const { return dp().substr(0, dp().size() - 1); }

    // The save callback returns saveSucceeds, so a test can simulate a failed Save All. Its
    // recorded counts show whether it ran after the confirmation and before any tool. The busy
    // callback records each cursor switch together with the tool count at that moment.
    DataCommandContext context() {
        return DataCommandContext{env, prompts, ini,
                                  [this] {
                                      events.push_back(
                                          "save after " + std::to_string(prompts.messages.size()) +
                                          " messages, " + std::to_string(calls().size()) + " tools");
                                      return saveSucceeds;
                                  },
                                  [this](bool on) {
                                      events.push_back(std::string(on ? "busy" : "normal") + " after " +
                                                       std::to_string(calls().size()) + " tools");
                                  }};
    }
    DataCommandResult retrieve() { return retrieveFromHandheld(context(), programFolder()); }
    DataCommandResult transfer() { return transferToHandheld(context(), programFolder()); }

    // Only the last message is checked. Its title must be "Error" and its text must begin with the
    // standard sentence for the activity followed by a blank line; rfind at position 0 acts as a
    // prefix test, and the rest of the text is left unchecked.
    void expectErrorReport(const std::string& activity) const {
        ASSERT_FALSE(prompts.messages.empty());
        EXPECT_EQ(prompts.messages.back().title, "Error");
        EXPECT_EQ(prompts.messages.back().text.rfind("An error occurred while " + activity + ".\r\n\r\n", 0),
                  0u)
            << prompts.messages.back().text;
    }

    support::IniFile ini{support::iniFilePath(documentsData()), prompts};
    // Set false by a test to make the save callback report failure.
    bool saveSucceeds = true;
    std::vector<std::string> events;
};

// ---- Retrieve ----------------------------------------------------------------------------------------

TEST_F(TransferRetrieveTest, RetrieveRunsTheToolOverTheDataFolderAndEndsTheProgram) {
    // The fake tool writes the handheld's loans where it was told to.
    writeTool("CASLppc2cdb.exe", "printf 'handheld loans' > \"$2/TallyrateDB.cdb\"");
    // Answers the overwrite warning with OK.
    prompts.answer(Answer::Ok);

    const DataCommandResult result = retrieve();

    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[0].title, "Retrieve Data from Handheld");
    EXPECT_EQ(prompts.messages[0].buttons, Buttons::OkCancel);
    EXPECT_EQ(prompts.messages[0].icon, Icon::None);
    EXPECT_EQ(prompts.messages[0].text, "This transfer will OVERWRITE the PC data.\r\n\r\nPlease make sure "
                                        "your handheld is connected to the PC.");
    EXPECT_EQ(prompts.messages[1].title, "Retrieve Data from Handheld");
    EXPECT_EQ(prompts.messages[1].buttons, Buttons::Ok);
    EXPECT_EQ(prompts.messages[1].text,
              "The data has been retrieved,\r\nTallyrate Rova must be restarted.\r\n\r\n"
              "Click OK to close Tallyrate Rova");

    const std::vector<test::ToolCall> tools = calls();
    ASSERT_EQ(tools.size(), 1u);
    EXPECT_EQ(tools[0].tool, "CASLppc2cdb.exe");
    // The data folder is passed without its final separator, and the tool runs in that folder.
    EXPECT_EQ(tools[0].args,
              (std::vector<std::string>{"-DestinationFolder", dpx(), "-CreatorId", "TRZQ", "-TransferAll"}));
    EXPECT_EQ(tools[0].cwd, dpx());
    // There is no save entry: the cursor goes busy before the tool and back to normal after it.
    EXPECT_EQ(events, (std::vector<std::string>{"busy after 0 tools", "normal after 1 tools"}))
        << "the wait cursor is shown while the tool runs, and Retrieve does not save";
    EXPECT_EQ(readFile(env.dataFolder / "TallyrateDB.cdb"), "handheld loans");
    // The command reports a retrieval without a restore, and ends the program without its normal
    // shutdown.
    EXPECT_TRUE(result.retrievedFromHandheld);
    EXPECT_FALSE(result.restoreDone);
    EXPECT_EQ(result.then, AfterCommand::EndWithoutShutDown);
}

// An exit status of 3 is not treated as an error. The command still reports a retrieval and ends
// the program.
TEST_F(TransferRetrieveTest, RetrieveEndsTheProgramEvenWhenTheToolFailed) {
    writeTool("CASLppc2cdb.exe", "exit 3");
    prompts.answer(Answer::Ok);

    const DataCommandResult result = retrieve();

    EXPECT_EQ(calls().size(), 1u);
    EXPECT_TRUE(result.retrievedFromHandheld);
    EXPECT_EQ(result.then, AfterCommand::EndWithoutShutDown);
}

// Cancelling the confirmation stops before the cursor changes or any tool runs, and no second
// message follows.
TEST_F(TransferRetrieveTest, CancelledRetrieveRunsNothing) {
    writeTool("CASLppc2cdb.exe");
    prompts.answer(Answer::Cancel);

    const DataCommandResult result = retrieve();

    EXPECT_TRUE(calls().empty());
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(prompts.messages.size(), 1u);
    EXPECT_FALSE(result.retrievedFromHandheld);
    EXPECT_EQ(result.then, AfterCommand::KeepRunning);
}

// A tool that cannot start is reported in place of the restart message. The result neither claims
// a retrieval nor ends the program.
TEST_F(TransferRetrieveTest, ARetrieveToolThatCannotStartIsReportedAndTheProgramKeepsItsTables) {
    prompts.answer(Answer::Ok); // no tool in the program folder

    const DataCommandResult result = retrieve();

    expectErrorReport("retrieving data from the handheld");
    EXPECT_EQ(prompts.messages.size(), 2u) << "no claim that the data were retrieved";
    EXPECT_FALSE(result.retrievedFromHandheld);
    EXPECT_EQ(result.then, AfterCommand::KeepRunning);
}

// ---- Transfer ----------------------------------------------------------------------------------------

TEST_F(TransferRetrieveTest, TransferSavesRemovesStaleCdiFilesAndRunsTheTool) {
    // Two .cdi files are written, one with an upper-case extension, so the removal of stale
    // companions must match the extension in either case.
    writeTool("CASLcdi2ppc.exe");
    writeFile(env.dataFolder / "TallyrateDB.cdi", "stale");
    writeFile(env.dataFolder / "OLD.CDI", "stale");
    prompts.answer(Answer::Ok);

    const DataCommandResult result = transfer();

    // Only the confirmation is shown; a successful transfer adds no closing message.
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].title, "Transfer Data to Handheld");
    EXPECT_EQ(prompts.messages[0].buttons, Buttons::OkCancel);
    EXPECT_EQ(prompts.messages[0].icon, Icon::None);
    EXPECT_EQ(
        prompts.messages[0].text,
        "This transfer will OVERWRITE the HANDHELD data.\r\n\r\nPlease make sure your handheld is connected "
        "to the PC.\r\n\r\nAlso, make sure Tallyrate Rova is closed on the handheld.");

    const std::vector<test::ToolCall> tools = calls();
    ASSERT_EQ(tools.size(), 1u);
    EXPECT_EQ(tools[0].tool, "CASLcdi2ppc.exe");
    // The -DbFile pattern keeps the separator before *.cdb, while the working folder is given
    // without it.
    EXPECT_EQ(tools[0].args, (std::vector<std::string>{"-DbFile", dp() + "*.cdb", "-CreatorID", "TRZQ"}));
    EXPECT_EQ(tools[0].cwd, dpx());
    EXPECT_TRUE(contains(tools[0].saw, "TallyrateDB.cdb"));
    EXPECT_FALSE(contains(tools[0].saw, "TallyrateDB.cdi"))
        << "stale companions are gone before the tool runs";
    EXPECT_FALSE(contains(tools[0].saw, "OLD.CDI"));
    // The save runs after the one confirmation and before any tool. Only then does the cursor go
    // busy, the tool run, and the cursor return to normal.
    EXPECT_EQ(events, (std::vector<std::string>{"save after 1 messages, 0 tools", "busy after 0 tools",
                                                "normal after 1 tools"}));
    EXPECT_TRUE(fs::exists(env.dataFolder / "TallyrateDB.cdb"));
    EXPECT_EQ(result.then, AfterCommand::KeepRunning);
    EXPECT_FALSE(result.retrievedFromHandheld);
}

// Both ways out before the tool are checked: Cancel at the confirmation, and a save that returns
// false. Each must run no tool, show no further message and leave the .cdi companion in place. So
// stale files are removed only after a successful save.
TEST_F(TransferRetrieveTest, TransferThatStopsBeforeTheToolRunsNothingAndKeepsTheCdiFiles) {
    struct Case {
        const char* name;
        Answer answer;
        bool saveSucceeds;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"Cancel", Answer::Cancel, true, {}},
        {"Save All failed", Answer::Ok, false, {"save after 1 messages, 0 tools"}},
    };
    writeTool("CASLcdi2ppc.exe");
    writeFile(env.dataFolder / "TallyrateDB.cdi", "companion");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Prompts and events are reset for each case because the fixture is shared by the loop,
        // while the written tool and the companion file stay.
        prompts = test::ScriptedPrompts();
        events.clear();
        saveSucceeds = c.saveSucceeds;
        prompts.answer(c.answer);

        transfer();

        EXPECT_TRUE(calls().empty());
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(readFile(env.dataFolder / "TallyrateDB.cdi"), "companion");
    }
}

// A missing transfer tool is reported with the transfer wording, and the program keeps running.
TEST_F(TransferRetrieveTest, ATransferToolThatCannotStartIsReported) {
    prompts.answer(Answer::Ok); // no tool in the program folder

    const DataCommandResult result = transfer();

    expectErrorReport("transferring data to the handheld");
    EXPECT_EQ(result.then, AfterCommand::KeepRunning);
}

} // namespace
