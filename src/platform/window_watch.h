// Asks the window system whether a top-level window with a given title is open, as the synchronisation
// watch does every second for the handheld synchronisation's progress window. The real watch talks to
// the running window system (X11 through xcb, or Windows); tests put in a scripted one.
#pragma once

#include <QString>
#include <memory>

namespace rova::platform {

// The title of the handheld synchronisation's progress window.
inline constexpr const char* kHotsyncWindowTitle = "Hotsync Progress";

class WindowWatch {
public:
    virtual ~WindowWatch() = default;

    // True when a top-level window whose title is exactly title (letter case included) exists. A watch
    // that cannot reach a window system answers false.
    virtual bool topLevelWindowExists(const QString& title) = 0;
};

// The watch of the platform the program runs on: FindWindowW on Windows, the X11 watch elsewhere; on
// the offscreen and minimal platforms, which show no windows of other programs, the watch that never
// finds one.
std::unique_ptr<WindowWatch> makeSystemWindowWatch();

// A watch that never finds a window.
std::unique_ptr<WindowWatch> makeNoWindowWatch();

#ifdef _WIN32
// FindWindowW on the exact title.
std::unique_ptr<WindowWatch> makeWindowsWindowWatch();
#else
// The X server's top-level windows: the window manager's client list (_NET_CLIENT_LIST) when there is
// one, otherwise the root window's children and their children; a window's title is its _NET_WM_NAME
// (UTF-8) or else its WM_NAME. displayName: the X display to ask ("" for $DISPLAY). Without a reachable
// display the watch answers false, and it connects again at the next question.
std::unique_ptr<WindowWatch> makeX11WindowWatch(const QString& displayName = {});
#endif

} // namespace rova::platform
