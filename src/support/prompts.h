// The one way the program asks the user something or tells them something: message boxes with a
// title, a text, a set of buttons and an icon, and the file and folder choosers. The window implements
// it with Qt dialogs; tests replay scripted answers. Texts are single-byte Windows-1252, as everywhere
// in the engine; paths are native.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace rova {

// Title of every plain message box that is not given one of its own.
inline constexpr const char* kAppTitle = "Tallyrate Rova";

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Icon { None, Information, Question, Exclamation, Critical };
enum class Answer { Ok, Cancel, Yes, No };

struct Message {
    std::string title = kAppTitle;
    std::string text;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    // A question whose Yes destroys or replaces data: Enter answers No.
    bool defaultNo = false;
};

struct FileChoice {
    std::string title;
    std::filesystem::path startFolder;
    std::string fileName; // proposed name
    std::string filter;   // e.g. "Text Files (*.txt);;All Files (*.*)"
    // A save dialog asks before a chosen file that exists is replaced, unless the caller asks itself.
    bool confirmOverwrite = true;
};

class Prompts {
public:
    virtual ~Prompts() = default;

    virtual Answer message(const Message& message) = 0;
    virtual std::optional<std::filesystem::path> openFile(const FileChoice& choice) = 0;
    virtual std::optional<std::filesystem::path> saveFile(const FileChoice& choice) = 0;
    virtual std::optional<std::filesystem::path> chooseFolder(const std::string& prompt,
                                                              const std::filesystem::path& startFolder) = 0;

    // A plain message: the application's title, an OK button, no icon.
    void inform(const std::string& text) { message(Message{kAppTitle, text, Buttons::Ok, Icon::None}); }
};

} // namespace rova
