// The X11 watch, built on systems with an X server.
#include "platform/window_watch.h"

#include <QByteArray>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#include <xcb/xcb.h>

namespace rova::platform {

namespace {

// Frees xcb replies with std::free, because xcb hands each reply back as memory allocated with
// malloc.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
// A reply that frees itself when it goes out of scope.
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

// Takes a reply, freeing the error instead when the request failed (a window that closed meanwhile),
// so that no error waits in the connection's event queue.
template <typename T, typename Cookie>
Reply<T> take(T* (*replyFn)(xcb_connection_t*, Cookie, xcb_generic_error_t**), xcb_connection_t* c,
              Cookie cookie) {
    // Asking for the error here means that a failed request hands its error to this call and does
    // not queue it as an event; a failed request gives a null reply.
    xcb_generic_error_t* error = nullptr;
    Reply<T> reply(replyFn(c, cookie, &error));
    std::free(error);
    return reply;
}

// Looks for a top-level window by its exact title on one lazily opened X connection. The
// connection, its root window and the three interned atoms belong together: connect() sets them
// all, and they are used only while connection_ is set.
class X11WindowWatch : public WindowWatch {
public:
    // An empty display name lets xcb_connect choose the display, from the DISPLAY variable.
    explicit X11WindowWatch(QByteArray displayName) : displayName_(std::move(displayName)) {}
    ~X11WindowWatch() override { disconnect(); }

    // Each call connects if needed, then searches. A connection that broke during the search is
    // dropped, so the next call opens a fresh one instead of failing for good.
    bool topLevelWindowExists(const QString& title) override {
        if (!connect())
            return false;
        const bool found = search(title);
        if (xcb_connection_has_error(connection_))
            disconnect(); // the server went away: connect afresh next time
        return found;
    }

private:
    // xcb_connect reports the default screen in screenNumber; its root is found by stepping the
    // setup's screen list that many times. A number past the end of the list fails the connection,
    // as does a connection error.
    bool connect() {
        if (connection_)
            return true;
        int screenNumber = 0;
        xcb_connection_t* c =
            xcb_connect(displayName_.isEmpty() ? nullptr : displayName_.constData(), &screenNumber);
        if (xcb_connection_has_error(c)) {
            xcb_disconnect(c);
            return false;
        }
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
        for (int i = 0; i < screenNumber && it.rem; ++i)
            xcb_screen_next(&it);
        if (!it.rem) {
            xcb_disconnect(c);
            return false;
        }
        connection_ = c;
        root_ = it.data->root;
        // Interned once per connection and reused by every search; an atom whose request failed
        // stays XCB_ATOM_NONE.
        clientList_ = atom("_NET_CLIENT_LIST");
        netWmName_ = atom("_NET_WM_NAME");
        utf8String_ = atom("UTF8_STRING");
        return true;
    }

    void disconnect() {
        if (connection_)
            xcb_disconnect(connection_);
        connection_ = nullptr;
    }

    // only_if_exists is 0, so the server creates the atom when it is missing; XCB_ATOM_NONE comes
    // back only when the request failed.
    xcb_atom_t atom(const char* name) {
        const auto cookie = xcb_intern_atom(connection_, 0, static_cast<uint16_t>(std::strlen(name)), name);
        const auto reply = take(xcb_intern_atom_reply, connection_, cookie);
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    // The windows to look at: the window manager's clients, or the root's children and grandchildren
    // when no window manager keeps a client list.
    std::vector<xcb_window_t> topLevelWindows() {
        std::vector<xcb_window_t> windows;
        if (clientList_ != XCB_ATOM_NONE) {
            // The length is counted in 32-bit units, so up to 65536 window ids are read.
            const auto cookie =
                xcb_get_property(connection_, 0, root_, clientList_, XCB_ATOM_WINDOW, 0, 1u << 16);
            const auto reply = take(xcb_get_property_reply, connection_, cookie);
            // Anything other than a 32-bit window list, such as an absent property, falls through
            // to walking the window tree.
            if (reply && reply->type == XCB_ATOM_WINDOW && reply->format == 32) {
                const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
                // The value length is in bytes; each window id takes 4 of them.
                const int count = xcb_get_property_value_length(reply.get()) / 4;
                windows.assign(ids, ids + count);
                return windows;
            }
        }
        // Every child list is asked for at once, then the answers are read: one round trip, not one
        // per window.
        const std::vector<xcb_window_t> top = children(root_);
        // The root's own children stay in the list next to their children, because a window
        // manager may set the title on the frame or on the client window inside it.
        windows = top;
        std::vector<xcb_query_tree_cookie_t> cookies;
        cookies.reserve(top.size());
        for (const xcb_window_t w : top)
            cookies.push_back(xcb_query_tree(connection_, w));
        for (const xcb_query_tree_cookie_t cookie : cookies) {
            const auto reply = take(xcb_query_tree_reply, connection_, cookie);
            if (!reply)
                continue;
            const xcb_window_t* ids = xcb_query_tree_children(reply.get());
            windows.insert(windows.end(), ids, ids + xcb_query_tree_children_length(reply.get()));
        }
        return windows;
    }

    // One blocking round trip. A window that vanished gives no children instead of an error.
    std::vector<xcb_window_t> children(xcb_window_t window) {
        const auto reply = take(xcb_query_tree_reply, connection_, xcb_query_tree(connection_, window));
        if (!reply)
            return {};
        const xcb_window_t* ids = xcb_query_tree_children(reply.get());
        return {ids, ids + xcb_query_tree_children_length(reply.get())};
    }

    // Two requests per window: _NET_WM_NAME as UTF-8 and plain WM_NAME of any type. The match is
    // exact and case-sensitive. Each request reads at most 1024 32-bit units, so up to 4096 bytes
    // of a name are compared.
    bool search(const QString& title) {
        const std::vector<xcb_window_t> windows = topLevelWindows();
        const QByteArray utf8 = title.toUtf8();
        // Ask for every name at once, then read the answers.
        std::vector<xcb_get_property_cookie_t> netNames, names;
        netNames.reserve(windows.size());
        names.reserve(windows.size());
        for (const xcb_window_t w : windows) {
            netNames.push_back(xcb_get_property(connection_, 0, w, netWmName_, utf8String_, 0, 1024));
            names.push_back(
                xcb_get_property(connection_, 0, w, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024));
        }
        bool found = false;
        for (std::size_t i = 0; i < windows.size(); ++i) {
            const auto net = take(xcb_get_property_reply, connection_, netNames[i]);
            const auto name = take(xcb_get_property_reply, connection_, names[i]);
            if (found)
                continue; // every reply is still read, so none is left waiting
            // _NET_WM_NAME wins when it holds 8-bit UTF-8; only then is WM_NAME left unused.
            if (net && net->type == utf8String_ && net->format == 8) {
                found = bytes(net.get()) == utf8;
            } else if (name && name->format == 8) {
                // WM_NAME as STRING is Latin-1 text, so it is decoded before the comparison; as
                // UTF8_STRING its bytes are compared with the UTF-8 title.
                if (name->type == XCB_ATOM_STRING)
                    found = QString::fromLatin1(bytes(name.get())) == title;
                else if (name->type == utf8String_)
                    found = bytes(name.get()) == utf8;
            }
        }
        return found;
    }

    // The property's raw bytes; for 8-bit data the value length is also the number of characters.
    static QByteArray bytes(xcb_get_property_reply_t* reply) {
        return QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                          xcb_get_property_value_length(reply));
    }

    // Kept in the local 8-bit encoding, as toLocal8Bit gave it in makeX11WindowWatch.
    QByteArray displayName_;
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    xcb_atom_t clientList_ = XCB_ATOM_NONE;
    xcb_atom_t netWmName_ = XCB_ATOM_NONE;
    xcb_atom_t utf8String_ = XCB_ATOM_NONE;
};

} // namespace

// The watch connects only on its first query, so creating one never touches the X server.
std::unique_ptr<WindowWatch> makeX11WindowWatch(const QString& displayName) {
    return std::make_unique<X11WindowWatch>(displayName.toLocal8Bit());
}

} // namespace rova::platform
