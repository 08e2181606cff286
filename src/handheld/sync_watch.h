// The main window's synchronisation watch (the timer that closes the program when a HotSync starts),
// as the handheld set-up turns it off and on again while the handheld tools run.
#pragma once

#include <functional>

namespace rova::handheld {

struct SyncWatchSwitch {
    std::function<void()> disable; // stops the watch; none: there is no watch to stop
    std::function<void()> enable;  // starts it again

    void off() const {
        if (disable)
            disable();
    }
    void on() const {
        if (enable)
            enable();
    }
};

} // namespace rova::handheld
