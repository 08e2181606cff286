// Prompts for the command line: every message becomes one line on a stream (its CR LF pairs turned into
// blanks); questions and file choices get no answer, as nobody is there to give one.
#pragma once

#include "support/prompts.h"

#include <iosfwd>
#include <string>
#include <string_view>

namespace rova::cli {

// The text on one line: each CR LF pair becomes a blank.
std::string oneLine(std::string_view text);

class StreamPrompts : public Prompts {
public:
    explicit StreamPrompts(std::ostream& out) : out_(out) {}

    Answer message(const Message& message) override;
    std::optional<std::filesystem::path> openFile(const FileChoice&) override { return std::nullopt; }
    std::optional<std::filesystem::path> saveFile(const FileChoice&) override { return std::nullopt; }
    std::optional<std::filesystem::path> chooseFolder(const std::string&,
                                                      const std::filesystem::path&) override {
        return std::nullopt;
    }

    int messageCount() const { return count_; }

private:
    std::ostream& out_;
    int count_ = 0;
};

} // namespace rova::cli
