// A window watch for tests: the titles of the "open" windows are set by the test, and every question is
// counted.
#pragma once

#include "app/window_watch.h"

#include <QSet>
#include <QString>

namespace rova::test {

class FakeWindowWatch : public app::WindowWatch {
public:
    bool topLevelWindowExists(const QString& title) override {
        ++questions;
        return open.contains(title);
    }

    void openWindow(const QString& title) { open.insert(title); }
    void closeWindow(const QString& title) { open.remove(title); }

    QSet<QString> open;
    int questions = 0;
};

} // namespace rova::test
