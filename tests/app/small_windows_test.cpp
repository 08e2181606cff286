// The splash and About windows.
#include "app/about_dialog.h"
#include "app/splash_screen.h"
#include "common/qt_app.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// Finds a child by object name and records a failure naming it when the child is absent; the
// caller still gets the null pointer.
template <typename T> T* child(QWidget* parent, const char* name) {
    T* w = parent->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

class SmallWindowsTest : public rova::test::QtAppTest {};

TEST_F(SmallWindowsTest, TheSplashShowsTheVersionAndExpiresAfterItsDuration) {
    QElapsedTimer clock;
    clock.start();
    // Long enough that a loaded machine still checks it before it expires.
    rova::app::SplashScreen splash(500ms);
    splash.show();
    EXPECT_EQ(splash.objectName(), QStringLiteral("frmSplash"));
    EXPECT_EQ(child<QLabel>(&splash, "lblVersion")->text(), QStringLiteral("Version: 5.0.1"));
    EXPECT_FALSE(splash.expired());
    splash.waitUntilExpired();
    EXPECT_TRUE(splash.expired());
    // elapsed() counts milliseconds, so 500 matches the 500ms duration.
    EXPECT_GE(clock.elapsed(), 500) << "not before its duration";
    splash.waitUntilExpired(); // returns at once once expired
}

// A 1 ms timer must tick during the 30 ms wait, which shows that waitUntilExpired keeps processing
// events instead of blocking them.
TEST_F(SmallWindowsTest, TheSplashLetsOtherTimersRunWhileWaiting) {
    rova::app::SplashScreen splash(30ms);
    int ticks = 0;
    QTimer other;
    QObject::connect(&other, &QTimer::timeout, [&] { ++ticks; });
    other.start(1);
    splash.waitUntilExpired();
    EXPECT_GT(ticks, 0);
}

TEST_F(SmallWindowsTest, TheAboutWindowShowsItsLinesAndClosesWithOk) {
    rova::app::AboutDialog about(
        {"Application: Tallyrate Rova", "Version: 5.0.1", "Data Path: C:\\Users\\J\xF6rg\\"});
    about.show();
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Tallyrate Rova"));
    EXPECT_EQ(child<QLabel>(&about, "lblTitle")->text(), QStringLiteral("Tallyrate Rova"));
    EXPECT_TRUE(child<QLabel>(&about, "lblLicence")
                    ->text()
                    .contains(QStringLiteral("GNU General Public License, version 3 or later")));
    auto* info = child<QPlainTextEdit>(&about, "txtInfo");
    EXPECT_TRUE(info->isReadOnly());
    EXPECT_EQ(
        info->toPlainText(),
        QStringLiteral("Application: Tallyrate Rova\nVersion: 5.0.1\nData Path: C:\\Users\\J\u00f6rg\\"));
    QTest::mouseClick(child<QPushButton>(&about, "cmdOK"), Qt::LeftButton);
    // Clicking OK both accepts the dialog and hides it.
    EXPECT_EQ(about.result(), QDialog::Accepted);
    EXPECT_FALSE(about.isVisible());
}

} // namespace
