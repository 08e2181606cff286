// The lock keys' states for the status bar: Caps Lock and Num Lock as the window system reports them.
#pragma once

#include <optional>

namespace rova::platform {

struct KeyboardLocks {
    std::optional<bool> capsLock; // nothing: the window system cannot tell
    std::optional<bool> numLock;
};

// The states now; on a platform that cannot tell (offscreen) both are unknown.
KeyboardLocks keyboardLocks();

} // namespace rova::platform
