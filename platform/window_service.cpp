/*
 * Lists, minimises and tiles the desktop's windows by speaking EWMH over the application's X
 * connection. The factory at the end gives out the X11 backend if there is a connection, libxcb
 * resolves and the window manager announces a client list; otherwise it gives out the service that
 * does nothing. The backend reads window properties through one shared reader, and changes windows
 * by sending client messages to the root window, where the window manager receives them. Those
 * messages are only queued, so each action ends with a flush.
 */
#include "platform/window_service.h"

#include "platform/x11_connection.h"
#include "platform/xcb_library.h"

#include <QGuiApplication>
#include <QHash>
#include <QLibrary>
#include <QList>
#include <QRect>

#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

class NullWindowService final : public WindowService {
public:
    bool available() const override { return false; }
    void minimizeAll() override {}
    void tileHorizontally() override {}
    QStringList windowTitles() override { return {}; }
};

// The few libxcb calls the backend makes, resolved from the library at run time.
struct Xcb {
    decltype(&xcb_intern_atom) internAtom = nullptr;
    decltype(&xcb_intern_atom_reply) internAtomReply = nullptr;
    decltype(&xcb_get_property) getProperty = nullptr;
    decltype(&xcb_get_property_reply) getPropertyReply = nullptr;
    decltype(&xcb_get_property_value) getPropertyValue = nullptr;
    decltype(&xcb_get_property_value_length) getPropertyValueLength = nullptr;
    decltype(&xcb_send_event) sendEvent = nullptr;
    decltype(&xcb_flush) flush = nullptr;
    decltype(&xcb_get_setup) getSetup = nullptr;
    decltype(&xcb_setup_roots_iterator) setupRootsIterator = nullptr;

    // Stops at the first function that is missing and leaves the later pointers null, so the table
    // may be used only after this returned true.
    bool load(QLibrary& lib) {
        if (!loadXcbLibrary(lib))
            return false;
        const auto resolve = [&lib](auto& fn, const char* name) {
            return resolveXcb(lib, fn, name);
        };
        return resolve(internAtom, "xcb_intern_atom") &&
               resolve(internAtomReply, "xcb_intern_atom_reply") &&
               resolve(getProperty, "xcb_get_property") &&
               resolve(getPropertyReply, "xcb_get_property_reply") &&
               resolve(getPropertyValue, "xcb_get_property_value") &&
               resolve(getPropertyValueLength, "xcb_get_property_value_length") &&
               resolve(sendEvent, "xcb_send_event") && resolve(flush, "xcb_flush") &&
               resolve(getSetup, "xcb_get_setup") &&
               resolve(setupRootsIterator, "xcb_setup_roots_iterator");
    }
};

class X11WindowService final : public WindowService {
public:
    // The order matters: the root window is needed to read the supported list, and the list is
    // needed for both flags. The flags are set only here, so a window manager started later is
    // noticed only by a new service.
    X11WindowService(xcb_connection_t* connection, const Xcb& xcb) : c_(connection), xcb_(xcb) {
        root_ = xcb_.setupRootsIterator(xcb_.getSetup(c_)).data->root;
        const QList<xcb_atom_t> supported = atoms(root_, atom("_NET_SUPPORTED"));
        clientList_ = atom("_NET_CLIENT_LIST");
        supported_ = supported.contains(clientList_);
        // Kept apart from supported_, so that a window manager without this request loses tiling
        // alone, not minimising or titles.
        moveResize_ = supported.contains(atom("_NET_MOVERESIZE_WINDOW"));
    }

    bool available() const override { return supported_; }

    void minimizeAll() override {
        if (!supported_)
            return;
        const xcb_atom_t changeState = atom("WM_CHANGE_STATE");
        // Windows with an owner are asked too, unlike in tileHorizontally.
        for (xcb_window_t w : clientWindows())
            if (isNormal(w))
                clientMessage(w, changeState, {3 /* IconicState */, 0, 0, 0, 0});
        xcb_.flush(c_);
    }

    void tileHorizontally() override {
        if (!supported_ || !moveResize_)
            return;
        QList<xcb_window_t> windows;
        const xcb_atom_t hidden = atom("_NET_WM_STATE_HIDDEN");
        // Leaves out windows that are minimised, have an owner or are not of the normal type.
        for (xcb_window_t w : clientWindows())
            if (isNormal(w) && !atoms(w, atom("_NET_WM_STATE")).contains(hidden) && !owned(w))
                windows.append(w);
        // Also keeps the division below from dividing by zero.
        if (windows.isEmpty())
            return;
        const QRect area = workArea();
        // Whole pixels only: three windows in an area 1000 high get 333 each, at offsets 0, 333
        // and 666, and one row at the bottom stays free.
        const int height = area.height() / int(windows.size());
        const xcb_atom_t state = atom("_NET_WM_STATE");
        const xcb_atom_t maxV = atom("_NET_WM_STATE_MAXIMIZED_VERT");
        const xcb_atom_t maxH = atom("_NET_WM_STATE_MAXIMIZED_HORZ");
        const xcb_atom_t moveResize = atom("_NET_MOVERESIZE_WINDOW");
        // Gravity from the window, x, y, width and height given, sent as a pager.
        const quint32 flags = (1u << 8) | (1u << 9) | (1u << 10) | (1u << 11) | (2u << 12);
        for (int i = 0; i < windows.size(); ++i) {
            // Sent before the new geometry, since a window manager may not resize a window while
            // it is maximised. One message clears both directions.
            clientMessage(windows[i], state, {0 /* remove */, maxV, maxH, 2, 0});
            clientMessage(windows[i], moveResize,
                          {flags, quint32(area.x()), quint32(area.y() + i * height),
                           quint32(area.width()), quint32(height)});
        }
        // Without this the requests could wait in libxcb's buffer until something else sends it.
        xcb_.flush(c_);
    }

    QStringList windowTitles() override {
        QStringList titles;
        if (!supported_)
            return titles;
        for (xcb_window_t w : clientWindows()) {
            if (owned(w))
                continue;
            QString title =
                QString::fromUtf8(property(w, atom("_NET_WM_NAME"), atom("UTF8_STRING")));
            // The older Latin-1 name serves windows that set no UTF-8 one.
            if (title.isEmpty())
                title = QString::fromLatin1(property(w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING));
            if (!title.isEmpty())
                titles.append(title.left(127));
        }
        return titles;
    }

private:
    // Atoms never change on a display, so each name is asked for once.
    xcb_atom_t atom(const char* name) const {
        const auto cached = atoms_.constFind(QByteArray(name));
        if (cached != atoms_.constEnd())
            return *cached;
        // The 0 lets the server create an unknown name, so a missing reply means that the request
        // failed. Such a failure is not cached and the name is asked for again next time.
        xcb_intern_atom_reply_t* reply = xcb_.internAtomReply(
            c_, xcb_.internAtom(c_, 0, quint16(std::strlen(name)), name), nullptr);
        const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        if (result != XCB_ATOM_NONE)
            atoms_.insert(QByteArray(name), result);
        return result;
    }

    QByteArray property(xcb_window_t w, xcb_atom_t name, xcb_atom_t type) const {
        QByteArray value;
        // The length is counted in units of four bytes, so at most 262,144 bytes are read and a
        // longer value is cut. A property of another type than the one asked for gives an empty
        // value.
        xcb_get_property_reply_t* reply =
            xcb_.getPropertyReply(c_, xcb_.getProperty(c_, 0, w, name, type, 0, 1 << 16), nullptr);
        if (reply && reply->type != XCB_ATOM_NONE)
            value = QByteArray(static_cast<const char*>(xcb_.getPropertyValue(reply)),
                               xcb_.getPropertyValueLength(reply)); // in bytes
        std::free(reply);
        return value;
    }

    QList<quint32> cardinals(xcb_window_t w, xcb_atom_t name, xcb_atom_t type) const {
        const QByteArray raw = property(w, name, type);
        QList<quint32> result;
        // Takes four bytes at a time and drops an incomplete rest: 10 bytes give two values. The
        // copy avoids reading a number through a pointer that may not be aligned for it.
        for (qsizetype i = 0; i + 4 <= raw.size(); i += 4) {
            quint32 v;
            std::memcpy(&v, raw.constData() + i, 4);
            result.append(v);
        }
        return result;
    }

    QList<xcb_atom_t> atoms(xcb_window_t w, xcb_atom_t name) const {
        return cardinals(w, name, XCB_ATOM_ATOM);
    }

    // Keeps the window manager's order, which is also the order of the tiles from top to bottom.
    QList<xcb_window_t> clientWindows() const {
        return cardinals(root_, clientList_, XCB_ATOM_WINDOW);
    }

    // Only the presence of a value counts; which window it names is not looked at.
    bool owned(xcb_window_t w) const {
        return !cardinals(w, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW).isEmpty();
    }

    // A window that states no type counts as normal. Of several stated types, one match is enough.
    bool isNormal(xcb_window_t w) const {
        const QList<xcb_atom_t> types = atoms(w, atom("_NET_WM_WINDOW_TYPE"));
        return types.isEmpty() || types.contains(atom("_NET_WM_WINDOW_TYPE_NORMAL"));
    }

    QRect workArea() const {
        const QList<quint32> desktop =
            cardinals(root_, atom("_NET_CURRENT_DESKTOP"), XCB_ATOM_CARDINAL);
        const QList<quint32> areas = cardinals(root_, atom("_NET_WORKAREA"), XCB_ATOM_CARDINAL);
        // The list holds x, y, width and height for each desktop in turn: desktop 2 starts at
        // index 8 and needs 12 entries. Without a current desktop the first is taken, and when the
        // list is too short the whole first screen serves as the area.
        const qsizetype at = qsizetype(4) * (desktop.isEmpty() ? 0 : desktop.first());
        if (at + 4 <= areas.size())
            return QRect(int(areas[at]), int(areas[at + 1]), int(areas[at + 2]),
                         int(areas[at + 3]));
        const xcb_screen_t* screen = xcb_.setupRootsIterator(xcb_.getSetup(c_)).data;
        return QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels);
    }

    void clientMessage(xcb_window_t w, xcb_atom_t type, std::array<quint32, 5> data) const {
        xcb_client_message_event_t event;
        // Clears the fields not set below, as the event is sent as raw bytes.
        std::memset(&event, 0, sizeof event);
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = w;
        event.type = type;
        for (int i = 0; i < 5; ++i)
            event.data.data32[i] = data[i];
        // The event goes to the root window with the masks a window manager selects there; the
        // window concerned is named inside the event.
        xcb_.sendEvent(c_, 0, root_,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
    }

    // Borrowed from the application and not closed here.
    xcb_connection_t* c_;
    Xcb xcb_;
    xcb_window_t root_ = 0;
    xcb_atom_t clientList_ = XCB_ATOM_NONE;
    bool supported_ = false;
    bool moveResize_ = false;
    // Mutable because the const atom() fills it.
    mutable QHash<QByteArray, xcb_atom_t> atoms_;
};

} // namespace

std::unique_ptr<WindowService> createNullWindowService() {
    return std::make_unique<NullWindowService>();
}

std::unique_ptr<WindowService> createWindowService() {
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return createNullWindowService();
    static QLibrary library;
    static Xcb xcb;
    // Loading is tried once per process and a failure is remembered, while the connection is asked
    // for anew on each call.
    static const bool loaded = xcb.load(library);
    if (!loaded)
        return createNullWindowService();
    auto service = std::make_unique<X11WindowService>(connection, xcb);
    if (!service->available())
        return createNullWindowService();
    return service;
}

} // namespace platform
