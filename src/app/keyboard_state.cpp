/*
 * Reports whether Caps Lock and Num Lock are on. On Windows it asks for each key's toggle state;
 * on an X11 build with xcb it reads the X server's modifier mask for the pointer on the first
 * screen. On any other platform, or when a step fails, the default-constructed KeyboardLocks is
 * returned.
 */
#include "keyboard_state.h"

#include <QGuiApplication>

#if defined(Q_OS_WIN)
#include <windows.h>
#elif __has_include(<xcb/xcb.h>) && QT_CONFIG(xcb)
#include <xcb/xcb.h>
#define TALLYRATE_HAS_XCB 1
#endif

namespace rova::app {

KeyboardLocks keyboardLocks() {
    KeyboardLocks locks;
#if defined(Q_OS_WIN)
    // The low bit of GetKeyState is the key's toggle state; the high bit would only say the key is
    // held down.
    locks.capsLock = (GetKeyState(VK_CAPITAL) & 1) != 0;
    locks.numLock = (GetKeyState(VK_NUMLOCK) & 1) != 0;
#elif defined(TALLYRATE_HAS_XCB)
    // nativeInterface gives null when the application does not run on X11, and then both locks
    // keep their defaults.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return locks;
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_screen_iterator_t screen = xcb_setup_roots_iterator(setup);
    if (!screen.rem)
        return locks;
    // The pointer query carries the locked modifiers: Lock is Caps Lock, Mod2 is Num Lock on every
    // common keyboard map.
    xcb_query_pointer_reply_t* reply =
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, screen.data->root), nullptr);
    if (!reply)
        return locks;
    locks.capsLock = (reply->mask & XCB_MOD_MASK_LOCK) != 0;
    locks.numLock = (reply->mask & XCB_MOD_MASK_2) != 0;
    // The xcb reply is heap-allocated for the caller, which must free it.
    free(reply);
#endif
    return locks;
}

} // namespace rova::app
