// Shared by the benchmarks that drive the program's windows: an offscreen application and prompts that
// answer every message without showing it.
#pragma once

#include "support/prompts.h"

#include <QApplication>
#include <filesystem>
#include <optional>
#include <string>

namespace rova::bench {

// The one application of the benchmark program, on the offscreen platform.
inline QApplication& offscreenApplication() {
    static int argc = 1;
    static char arg0[] = "bench";
    static char* argv[] = {arg0, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

// OK to every message, `question` to every question; no file or folder chosen.
class SilentPrompts : public Prompts {
public:
    explicit SilentPrompts(Answer question = Answer::No) : question_(question) {}
    Answer message(const Message& m) override { return m.buttons == Buttons::Ok ? Answer::Ok : question_; }
    std::optional<std::filesystem::path> openFile(const FileChoice&) override { return std::nullopt; }
    std::optional<std::filesystem::path> saveFile(const FileChoice&) override { return std::nullopt; }
    std::optional<std::filesystem::path> chooseFolder(const std::string&,
                                                      const std::filesystem::path&) override {
        return std::nullopt;
    }

private:
    Answer question_;
};

} // namespace rova::bench
