#include "window_watch.h"

#include <QGuiApplication>

namespace rova::platform {

namespace {

// The answer on a platform without windows of other programs to look at.
class NoWindowWatch : public WindowWatch {
public:
    bool topLevelWindowExists(const QString&) override { return false; }
};

} // namespace

std::unique_ptr<WindowWatch> makeNoWindowWatch() {
    return std::make_unique<NoWindowWatch>();
}

std::unique_ptr<WindowWatch> makeSystemWindowWatch() {
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return makeNoWindowWatch();
#ifdef _WIN32
    return makeWindowsWindowWatch();
#else
    return makeX11WindowWatch();
#endif
}

} // namespace rova::platform
