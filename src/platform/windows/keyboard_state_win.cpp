// The lock keys from the Windows keyboard state.
#include "platform/keyboard_state.h"

#include <windows.h>

namespace rova::platform {

KeyboardLocks keyboardLocks() {
    KeyboardLocks locks;
    locks.capsLock = (GetKeyState(VK_CAPITAL) & 1) != 0;
    locks.numLock = (GetKeyState(VK_NUMLOCK) & 1) != 0;
    return locks;
}

} // namespace rova::platform
