#include "app/sync_watch.h"

#include <utility>

namespace rova::app {

SyncWatch::SyncWatch(platform::WindowWatch& watch, std::function<bool()> busy, QObject* parent)
    : QObject(parent), watch_(watch), busy_(std::move(busy)) {
    setObjectName(QStringLiteral("syncWatch"));
    // The timer keeps the name the window's tests and tools know it by.
    timer_.setObjectName(QStringLiteral("syncWatchTimer"));
    timer_.setParent(this);
    timer_.setInterval(1000); // stopped until the start sequence starts it
    connect(&timer_, &QTimer::timeout, this, &SyncWatch::check);
}

void SyncWatch::check() {
    if (busy_ && busy_())
        return; // the window is in the middle of an operation: look again at the next tick
    if (!watch_.topLevelWindowExists(QString::fromLatin1(platform::kHotsyncWindowTitle)))
        return;
    timer_.stop();
    emit synchronisationStarted();
}

} // namespace rova::app
