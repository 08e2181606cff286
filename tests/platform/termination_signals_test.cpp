#include "common/qt_app.h"
#include "platform/termination_signals.h"

#include <QSignalSpy>
#include <csignal>
#include <gtest/gtest.h>

namespace {

using rova::platform::TerminationSignals;

// Each signal reaches the event loop as a request instead of ending the process; once the object is
// gone, the signal's earlier handling is back.
int hangups = 0;

TEST(TerminationSignals, EachSignalBecomesARequestInTheEventLoop) {
    rova::test::qtApp();
    const auto before = std::signal(SIGHUP, [](int) { ++hangups; });
    {
        TerminationSignals requests;
        QSignalSpy spy(&requests, &TerminationSignals::requested);
        for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
            ASSERT_EQ(::raise(signal), 0);
            ASSERT_TRUE(spy.wait(2000)) << signal;
            EXPECT_EQ(spy.takeFirst().at(0).toInt(), signal);
        }
    }
    EXPECT_EQ(hangups, 0);
    ::raise(SIGHUP);
    EXPECT_EQ(hangups, 1) << "the handler from before is back";
    std::signal(SIGHUP, before);
}

} // namespace
