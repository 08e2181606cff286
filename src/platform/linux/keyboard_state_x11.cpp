// The lock keys from the X server the application is connected to.
#include "platform/keyboard_state.h"

#include <QGuiApplication>
#include <cstdlib>
#include <xcb/xcb.h>

namespace rova::platform {

KeyboardLocks keyboardLocks() {
    KeyboardLocks locks;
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
    std::free(reply);
    return locks;
}

} // namespace rova::platform
