// A Prompts double for tests: records every message and file or folder request, and replays queued
// answers. A question with no answer queued fails the test and answers No (or Cancel).
#pragma once

#include "support/prompts.h"

#include <deque>
#include <functional>
#include <vector>

namespace rova::test {

class ScriptedPrompts : public Prompts {
public:
    Answer message(const Message& message) override;
    std::optional<std::filesystem::path> openFile(const FileChoice& choice) override;
    std::optional<std::filesystem::path> saveFile(const FileChoice& choice) override;
    std::optional<std::filesystem::path> chooseFolder(const std::string& prompt,
                                                      const std::filesystem::path& startFolder) override;

    // Queue the answer to the next question (a message with more than an OK button).
    void answer(Answer a) { answers.push_back(a); }
    // Queue the next file or folder choice; std::nullopt means the user cancelled.
    void choosePath(std::optional<std::filesystem::path> p) { paths.push_back(std::move(p)); }

    // The texts of every message shown so far, in order.
    std::vector<std::string> texts() const;

    std::vector<Message> messages;
    std::vector<FileChoice> fileRequests;
    std::vector<std::string> folderPrompts;
    std::deque<Answer> answers;
    std::deque<std::optional<std::filesystem::path>> paths;
    // Called with each message as it is shown, before it is answered: what the program does while a
    // question is open.
    std::function<void(const Message&)> whileShown;

private:
    std::optional<std::filesystem::path> nextPath(const char* what);
};

} // namespace rova::test
