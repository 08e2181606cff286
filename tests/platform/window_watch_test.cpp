// The X11 window watch against a real X server (Xvfb, started by the test on a free display), and the
// watch without a display.
#include "common/qt_app.h"
#include "platform/window_watch.h"

#include <QProcess>
#include <QStandardPaths>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <xcb/xcb.h>

namespace {

using rova::platform::kHotsyncWindowTitle;
using rova::platform::makeX11WindowWatch;

// An Xvfb server on a display it picks itself (so that tests running side by side never share one),
// stopped at the end of the test.
class XServer {
public:
    XServer() {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (program.isEmpty())
            return;
        process_.start(program,
                       {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                        QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                        QStringLiteral("320x240x24")});
        if (!process_.waitForStarted(5000))
            return;
        // The server writes its display number when it is ready for clients.
        QByteArray out;
        while (!out.contains('\n') && process_.waitForReadyRead(10000))
            out += process_.readAllStandardOutput();
        bool number = false;
        out.trimmed().toInt(&number);
        if (!number)
            return;
        display_ = QStringLiteral(":") + QString::fromLatin1(out.trimmed());
        running_ = true;
    }
    ~XServer() { stop(); }
    void stop() {
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            if (!process_.waitForFinished(5000))
                process_.kill();
            process_.waitForFinished(5000);
        }
    }
    bool running() const { return running_; }
    const QString& display() const { return display_; }

private:
    QProcess process_;
    QString display_;
    bool running_ = false;
};

// A client of the test's own that makes windows and sets their names.
class XClient {
public:
    explicit XClient(const QString& display) {
        c_ = xcb_connect(display.toLocal8Bit().constData(), nullptr);
        screen_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
    }
    ~XClient() { xcb_disconnect(c_); }

    xcb_window_t window(xcb_window_t parent = XCB_WINDOW_NONE) {
        const xcb_window_t w = xcb_generate_id(c_);
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, w, parent == XCB_WINDOW_NONE ? screen_->root : parent, 0,
                          0, 50, 50, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual, 0, nullptr);
        xcb_map_window(c_, w);
        xcb_flush(c_);
        return w;
    }
    void destroy(xcb_window_t w) {
        xcb_destroy_window(c_, w);
        xcb_aux_sync();
    }
    // WM_NAME as a Latin-1 STRING.
    void name(xcb_window_t w, const std::string& latin1) {
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            static_cast<uint32_t>(latin1.size()), latin1.data());
        xcb_aux_sync();
    }
    // _NET_WM_NAME as UTF-8.
    void netName(xcb_window_t w, const QString& title) {
        const QByteArray utf8 = title.toUtf8();
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8,
                            static_cast<uint32_t>(utf8.size()), utf8.constData());
        xcb_aux_sync();
    }
    // What a window manager keeps on the root window: the list of its client windows.
    void clientList(std::vector<xcb_window_t> windows) {
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, screen_->root, atom("_NET_CLIENT_LIST"),
                            XCB_ATOM_WINDOW, 32, static_cast<uint32_t>(windows.size()), windows.data());
        xcb_aux_sync();
    }

private:
    xcb_atom_t atom(const char* name) {
        auto cookie = xcb_intern_atom(c_, 0, static_cast<uint16_t>(std::strlen(name)), name);
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c_, cookie, nullptr);
        const xcb_atom_t a = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return a;
    }
    // Waits until the server has handled every request sent so far.
    void xcb_aux_sync() { std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }

    xcb_connection_t* c_;
    xcb_screen_t* screen_;
};

TEST(X11WindowWatch, FindsAWindowByItsExactTitleOnly) {
    XServer server;
    if (!server.running())
        GTEST_SKIP() << "Xvfb is not available";
    XClient client(server.display());
    auto watch = makeX11WindowWatch(server.display());
    const QString hotsync = QString::fromLatin1(kHotsyncWindowTitle);

    EXPECT_FALSE(watch->topLevelWindowExists(hotsync));
    const xcb_window_t w = client.window();
    client.name(w, "Hotsync progress");
    EXPECT_FALSE(watch->topLevelWindowExists(hotsync)) << "letter case counts";
    client.name(w, "Hotsync Progress - 50%");
    EXPECT_FALSE(watch->topLevelWindowExists(hotsync)) << "the whole title counts";
    client.name(w, "Hotsync Progress");
    EXPECT_TRUE(watch->topLevelWindowExists(hotsync));

    // A UTF-8 name wins over WM_NAME, and titles beyond Latin-1 compare whole.
    client.netName(w, QStringLiteral("Synchronisation \u2013 \u00fcbertragen"));
    EXPECT_FALSE(watch->topLevelWindowExists(hotsync));
    EXPECT_TRUE(watch->topLevelWindowExists(QStringLiteral("Synchronisation \u2013 \u00fcbertragen")));

    client.destroy(w);
    EXPECT_FALSE(watch->topLevelWindowExists(QStringLiteral("Synchronisation \u2013 \u00fcbertragen")));
}

TEST(X11WindowWatch, LooksInsideWindowManagerFramesAndUsesItsClientList) {
    XServer server;
    if (!server.running())
        GTEST_SKIP() << "Xvfb is not available";
    XClient client(server.display());
    auto watch = makeX11WindowWatch(server.display());
    const QString hotsync = QString::fromLatin1(kHotsyncWindowTitle);

    // Without a client list: a named window inside an unnamed frame, as a reparenting window manager
    // leaves it.
    const xcb_window_t frame = client.window();
    const xcb_window_t inner = client.window(frame);
    client.name(inner, kHotsyncWindowTitle);
    EXPECT_TRUE(watch->topLevelWindowExists(hotsync));

    // With a window manager's client list, the windows it lists are the ones that count.
    const xcb_window_t other = client.window();
    client.clientList({other});
    EXPECT_FALSE(watch->topLevelWindowExists(hotsync));
    client.clientList({other, inner});
    EXPECT_TRUE(watch->topLevelWindowExists(hotsync));
}

TEST(X11WindowWatch, AnswersFalseWithoutAServerAndConnectsAgainLater) {
    auto nowhere = makeX11WindowWatch(QStringLiteral(":239"));
    EXPECT_FALSE(nowhere->topLevelWindowExists(QString::fromLatin1(kHotsyncWindowTitle)));

    XServer server;
    if (!server.running())
        GTEST_SKIP() << "Xvfb is not available";
    auto watch = makeX11WindowWatch(server.display());
    {
        XClient client(server.display());
        client.name(client.window(), kHotsyncWindowTitle);
        EXPECT_TRUE(watch->topLevelWindowExists(QString::fromLatin1(kHotsyncWindowTitle)));
    }
    server.stop();
    EXPECT_FALSE(watch->topLevelWindowExists(QString::fromLatin1(kHotsyncWindowTitle)));
}

TEST(SystemWindowWatch, OffscreenFindsNothing) {
    rova::test::qtApp();
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    auto watch = rova::platform::makeSystemWindowWatch();
    EXPECT_FALSE(watch->topLevelWindowExists(QString::fromLatin1(kHotsyncWindowTitle)));
}

} // namespace
