// While a handheld tool runs, the window goes on painting and its timers fire; a click or a close
// request made meanwhile is dropped, not delivered once the tool has ended.
#include "common/qt_app.h"
#include "common/temp_dir.h"
#include "platform/responsive_wait.h"
#include "platform/shell_helpers.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace {

using rova::test::TempDir;
namespace fs = std::filesystem;

class CountingWindow : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

void postClick(QWidget& target) {
    const QPointF centre = QRectF(target.rect()).center();
    const QPointF global = target.mapToGlobal(centre);
    QCoreApplication::postEvent(&target, new QMouseEvent(QEvent::MouseButtonPress, centre, global,
                                                         Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(&target, new QMouseEvent(QEvent::MouseButtonRelease, centre, global,
                                                         Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

class ResponsiveWaitTest : public rova::test::QtAppTest {
protected:
    ResponsiveWaitTest() {
        window.resize(200, 100);
        button.setGeometry(10, 10, 80, 30);
        QObject::connect(&button, &QPushButton::clicked, [this] { ++clicks; });
        window.show();
        QCoreApplication::processEvents();
        // Ticks as the window's clock and watch do, each asking for a repaint; halfway through the
        // wait the user clicks the button and asks the window to close.
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            ++ticks;
            window.update();
        });
        QTimer::singleShot(150, &window, [this] {
            postClick(button);
            QCoreApplication::postEvent(&window, new QCloseEvent);
        });
    }

    void expectPaintedAndDeaf(int paintsBefore, int ticksDuring) {
        EXPECT_GE(ticksDuring, 5) << "the timers ran during the wait";
        EXPECT_GT(window.paints, paintsBefore) << "the window repainted during the wait";
        QCoreApplication::processEvents(); // anything held back would arrive now
        EXPECT_EQ(clicks, 0) << "the click made during the wait is not delivered";
        EXPECT_TRUE(window.isVisible()) << "the close request made during the wait is dropped";
        postClick(button);
        QCoreApplication::processEvents();
        EXPECT_EQ(clicks, 1) << "input after the wait is delivered again";
    }

    TempDir dir;
    CountingWindow window;
    QPushButton button{QStringLiteral("Transfer"), &window};
    QTimer timer;
    int clicks = 0;
    int ticks = 0;
};

TEST_F(ResponsiveWaitTest, AToolRunningKeepsTheWindowPaintedAndDropsTheUsersInput) {
    const fs::path tool = dir / "slow.exe";
    rova::test::writeFile(tool, "#!/bin/sh\nsleep 0.6\n");
    fs::permissions(tool, fs::perms::owner_all);
    const int paintsBefore = window.paints;
    timer.start();
    const rova::platform::RunResult result = rova::platform::runAndWait("\"" + tool.string() + "\"");
    timer.stop();
    EXPECT_EQ(result.outcome, rova::platform::RunOutcome::Ended);
    expectPaintedAndDeaf(paintsBefore, ticks);
}

TEST_F(ResponsiveWaitTest, TheWaitRunsOnAnotherThreadAndEndsWhenItReturns) {
    const int paintsBefore = window.paints;
    std::atomic<bool> done = false;
    timer.start();
    rova::platform::waitKeepingWindowsPainted([&done] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        done = true;
    });
    timer.stop();
    EXPECT_TRUE(done);
    expectPaintedAndDeaf(paintsBefore, ticks);

    // A wait that is over before the loop starts still ends it.
    rova::platform::waitKeepingWindowsPainted([] {});
}

} // namespace
