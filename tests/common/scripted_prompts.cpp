/*
 * A test double that answers the program's prompts from queues. message records every message and
 * calls whileShown first. Messages with only an OK button answer Ok; other questions take the next
 * queued answer. File and folder requests are recorded and answered from the paths queue through
 * nextPath. An empty queue adds a test failure and returns No, Cancel or no path.
 */
#include "scripted_prompts.h"

#include <gtest/gtest.h>

namespace rova::test {

Answer ScriptedPrompts::message(const Message& message) {
    messages.push_back(message);
    if (whileShown)
        whileShown(message);
    if (message.buttons == Buttons::Ok) {
        // Dropping a queued Ok here lets a script queue Ok for an information message without it
        // being spent on the next question. Any other queued answer stays in place.
        if (!answers.empty() && answers.front() == Answer::Ok)
            answers.pop_front();
        return Answer::Ok;
    }
    if (answers.empty()) {
        ADD_FAILURE() << "unscripted question: " << message.title << ": " << message.text;
        // A YesNo question defaults to No; any other button set defaults to Cancel.
        return message.buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    }
    const Answer a = answers.front();
    answers.pop_front();
    return a;
}

std::optional<std::filesystem::path> ScriptedPrompts::nextPath(const char* what) {
    if (paths.empty()) {
        ADD_FAILURE() << "unscripted " << what;
        return std::nullopt;
    }
    auto p = paths.front();
    paths.pop_front();
    return p;
}

std::optional<std::filesystem::path> ScriptedPrompts::openFile(const FileChoice& choice) {
    fileRequests.push_back(choice);
    return nextPath("open-file choice");
}

std::optional<std::filesystem::path> ScriptedPrompts::saveFile(const FileChoice& choice) {
    fileRequests.push_back(choice);
    return nextPath("save-file choice");
}

std::optional<std::filesystem::path> ScriptedPrompts::chooseFolder(const std::string& prompt,
                                                                   const std::filesystem::path&) {
    folderPrompts.push_back(prompt);
    return nextPath("folder choice");
}

std::vector<std::string> ScriptedPrompts::texts() const {
    std::vector<std::string> out;
    out.reserve(messages.size());
    for (const auto& m : messages)
        out.push_back(m.text);
    return out;
}

} // namespace rova::test
