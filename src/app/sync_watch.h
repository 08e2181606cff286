// The synchronisation watch: once a second it asks the window system whether the handheld
// synchronisation's progress window is open, and says so once when it is. While the window is in the
// middle of an operation a tick only looks again at the next one.
#pragma once

#include "platform/window_watch.h"

#include <QObject>
#include <QTimer>
#include <functional>

namespace rova::app {

class SyncWatch : public QObject {
    Q_OBJECT
public:
    // busy: true while the window must not be closed under the user (the tick then waits).
    SyncWatch(platform::WindowWatch& watch, std::function<bool()> busy, QObject* parent = nullptr);

    void start() { timer_.start(); }
    void stop() { timer_.stop(); }
    bool isActive() const { return timer_.isActive(); }

    // One look at the window system, as each tick of the timer takes it. The watch stops when it
    // finds the progress window.
    void check();

signals:
    void synchronisationStarted();

private:
    platform::WindowWatch& watch_;
    std::function<bool()> busy_;
    QTimer timer_;
};

} // namespace rova::app
