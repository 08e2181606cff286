// A change the user confirmed is on disk at once, and an end the system asks for closes without
// questions: nothing confirmed is lost, nothing half-typed is written.
#include "main_fixture.h"

#include <QAction>
#include <gtest/gtest.h>

namespace rova::test {
namespace {

using app::Main;

class MainSavedOnDisk : public MainFixture {
protected:
    void startWith(const std::vector<LoanRec>& records) {
        writeLoans(records);
        ASSERT_EQ(start(), Main::StartResult::Running);
        prompts.messages.clear();
    }
};

TEST_F(MainSavedOnDisk, SaveAndDeleteWriteBothFilesAtOnce) {
    startWith({{"0x00A10001", "0x0000", "Smith", {{"Price", "100.00"}}},
               {"0x00A10002", "0x0000", "Jones", {{"Price", "200.00"}}}});
    std::filesystem::remove(prefsFile());
    select(1);
    type("txtPrice", QStringLiteral("250"));
    click("cmdNewSave");
    std::vector<std::string> lines = recordLines(loanFile());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[1].starts_with("0x00A10001,0x0004,\"smith\",\"Smith\",\"250\"")) << lines[1];
    EXPECT_TRUE(std::filesystem::exists(prefsFile())) << "both files, as Save All writes them";

    select(0);
    prompts.answer(Answer::Yes);
    click("cmdDelete");
    lines = recordLines(loanFile());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].starts_with("0x00A10002,0x0002,\"jones\"")) << lines[0];
    EXPECT_TRUE(prompts.messages.size() == 1u) << "only the delete's question: " << prompts.texts().back();
}

TEST_F(MainSavedOnDisk, AFileAnotherProgramChangedIsAskedAboutAtTheSave) {
    startWith({{"0x00A10001", "0x0000", "Smith", {{"Price", "100.00"}}}});
    const std::string theirs = loanFileOf({{"0x00A10001", "0x0000", "Smith", {{"Price", "999.00"}}}});
    writeFile(loanFile(), theirs);
    type("txtPrice", QStringLiteral("250"));
    prompts.answer(Answer::No); // keep their file
    click("cmdNewSave");
    ASSERT_FALSE(prompts.messages.empty());
    EXPECT_NE(prompts.texts().front().find("Another program has changed"), std::string::npos)
        << prompts.texts().front();
}

TEST_F(MainSavedOnDisk, AnEndTheSystemAsksForClosesWithoutQuestionsAndDiscardsTheEdit) {
    startWith({{"0x00A10001", "0x0000", "Smith", {{"Price", "100.00"}}}});
    type("txtPrice", QStringLiteral("250"));
    click("cmdNewSave");
    const std::string saved = readFile(loanFile());
    type("txtPrice", QStringLiteral("777")); // typed, never saved
    ASSERT_TRUE(editing());
    w().endWithoutQuestions();
    EXPECT_FALSE(w().isVisible());
    EXPECT_TRUE(prompts.messages.empty()) << prompts.texts().front();
    EXPECT_EQ(readFile(loanFile()), saved);
}

// A synchronisation tick while "Changes Not Saved" is open would close the window under the question:
// the watch is held while it is open, and runs again when the user goes back.
TEST_F(MainSavedOnDisk, TheWatchIsHeldWhileAShutDownQuestionIsOpen) {
    startWith({{"0x00A10001", "0x0000", "Smith", {{"Price", "100.00"}}}});
    ASSERT_TRUE(w().syncWatch().isActive());
    type("txtPrice", QStringLiteral("250"));
    std::vector<bool> watching;
    prompts.whileShown = [&](const Message&) { watching.push_back(w().syncWatch().isActive()); };
    prompts.answer(Answer::Yes); // go back and save
    w().close();
    EXPECT_EQ(watching, std::vector<bool>{false});
    EXPECT_TRUE(w().isVisible());
    EXPECT_TRUE(w().syncWatch().isActive());
    prompts.whileShown = nullptr;
}

} // namespace
} // namespace rova::test
