// Waiting without freezing the windows: a blocking wait (a handheld tool that runs for minutes) runs
// on a worker thread while the application's own thread goes on painting its windows and running
// its timers.
#pragma once

#include <functional>

namespace rova::platform {

// Runs wait on a worker thread and returns when it has returned. Meanwhile the calling thread
// handles its events (paints, timers, the window system's requests), except the user's input: key
// presses, mouse clicks, the wheel, touches and requests to close a window are dropped, not held back
// to be delivered when the wait is over, so nothing the user did meanwhile acts on a window that has
// moved on. Timers the caller does not want to fire meanwhile (a watch) are the caller's to stop.
// Without an application object, or away from its thread, wait simply runs on the calling thread.
void waitKeepingWindowsPainted(const std::function<void()>& wait);

} // namespace rova::platform
