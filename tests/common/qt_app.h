// The one QApplication of a GUI test program, created on first use and kept to the end of the process.
// Windows are driven offscreen (QT_QPA_PLATFORM=offscreen, set by the test runner). Header only: the
// shared test library does not link Qt Widgets, the GUI test programs do.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace rova::test {

namespace detail {

inline QApplication*& ownedApp() {
    static QApplication* app = nullptr;
    return app;
}

// Ends the application when the tests are over, before the process tears down Qt's own globals
// (afterwards it would crash).
class QtAppEnvironment : public ::testing::Environment {
public:
    void TearDown() override {
        delete ownedApp();
        ownedApp() = nullptr;
    }
};

inline const bool registered = (::testing::AddGlobalTestEnvironment(new QtAppEnvironment), true);

} // namespace detail

inline QApplication& qtApp() {
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return *existing;
    static int argc = 1;
    static char arg0[] = "tallyrate_gui_tests";
    static char* argv[] = {arg0, nullptr};
    detail::ownedApp() = new QApplication(argc, argv);
    return *detail::ownedApp();
}

// Base of GUI test fixtures: makes sure the application exists before the test builds a window.
class QtAppTest : public ::testing::Test {
protected:
    QtAppTest() { qtApp(); }
};

// Runs act on the active modal window (message box, dialog) as soon as there is one, so that a test can call
// code that shows one with exec() and answer it.
inline void whenModalOpens(std::function<void(QWidget*)> act) {
    auto* timer = new QTimer(&qtApp());
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act = std::move(act)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        act(modal);
    });
    timer->start();
}

} // namespace rova::test
