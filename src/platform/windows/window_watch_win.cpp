// The Windows watch.
#include "platform/window_watch.h"

#include <string>
#include <windows.h>

namespace rova::platform {

namespace {

struct Search {
    std::wstring title;
    bool found = false;
};

BOOL CALLBACK checkWindow(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    const int length = GetWindowTextLengthW(window);
    if (length != static_cast<int>(search->title.size()))
        return TRUE;
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int got = GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
    if (text == search->title) {
        search->found = true;
        return FALSE; // stop
    }
    return TRUE;
}

class WindowsWindowWatch : public WindowWatch {
public:
    bool topLevelWindowExists(const QString& title) override {
        const std::wstring name = title.toStdWString();
        // FindWindowW is the quick test but ignores letter case; the exact title is then checked over
        // every top-level window.
        if (FindWindowW(nullptr, name.c_str()) == nullptr)
            return false;
        Search search{name};
        EnumWindows(checkWindow, reinterpret_cast<LPARAM>(&search));
        return search.found;
    }
};

} // namespace

std::unique_ptr<WindowWatch> makeWindowsWindowWatch() {
    return std::make_unique<WindowsWindowWatch>();
}

} // namespace rova::platform
