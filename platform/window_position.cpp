/*
 * Finds a window's place in two round trips to the X server: the geometry request yields the
 * window's root, and translating the window's own point 0,0 into that root's coordinates yields
 * the position. The libxcb functions are looked up on the first use and kept in a static table for
 * later calls. A missing connection, function or reply ends in an empty optional.
 */
#include "platform/window_position.h"

#include "platform/x11_connection.h"
#include "platform/xcb_library.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>

namespace platform {

namespace {

struct XcbGeometryCalls {
    xcb_get_geometry_cookie_t (*getGeometry)(xcb_connection_t*, xcb_drawable_t) = nullptr;
    xcb_get_geometry_reply_t* (*getGeometryReply)(xcb_connection_t*, xcb_get_geometry_cookie_t,
                                                  xcb_generic_error_t**) = nullptr;
    xcb_translate_coordinates_cookie_t (*translate)(xcb_connection_t*, xcb_window_t, xcb_window_t,
                                                    int16_t, int16_t) = nullptr;
    xcb_translate_coordinates_reply_t* (*translateReply)(xcb_connection_t*,
                                                         xcb_translate_coordinates_cookie_t,
                                                         xcb_generic_error_t**) = nullptr;
    // True once all four pointers are resolved; none of them may be called before this is checked.
    bool ok = false;
};

const XcbGeometryCalls& xcbCalls() {
    static const XcbGeometryCalls calls = [] {
        XcbGeometryCalls c;
        static QLibrary lib;
        c.ok = loadXcbLibrary(lib) && resolveXcb(lib, c.getGeometry, "xcb_get_geometry") &&
               resolveXcb(lib, c.getGeometryReply, "xcb_get_geometry_reply") &&
               resolveXcb(lib, c.translate, "xcb_translate_coordinates") &&
               resolveXcb(lib, c.translateReply, "xcb_translate_coordinates_reply");
        return c;
    }();
    return calls;
}

} // namespace

std::optional<QPoint> windowPositionOnScreen(const QWindow* window) {
    // Checked before winId(), which would create a native window for a QWindow that has none.
    if (!window || !window->handle())
        return std::nullopt;
    xcb_connection_t* connection = x11Connection();
    const XcbGeometryCalls& xcb = xcbCalls();
    if (!connection || !xcb.ok)
        return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window->winId());
    xcb_get_geometry_reply_t* geometry =
        xcb.getGeometryReply(connection, xcb.getGeometry(connection, id), nullptr);
    if (!geometry)
        return std::nullopt;
    // Copied out before the reply is freed. The reply's own x and y are not used, as they are
    // relative to the parent, often the window manager's frame.
    const xcb_window_t root = geometry->root;
    std::free(geometry);
    xcb_translate_coordinates_reply_t* place =
        xcb.translateReply(connection, xcb.translate(connection, id, root, 0, 0), nullptr);
    if (!place)
        return std::nullopt;
    // Root coordinates of the window's 0,0. At a pixel ratio of 1.5, 300,150 becomes 200,100.
    const QPoint position(place->dst_x, place->dst_y);
    std::free(place);
    // The window system counts in device pixels.
    return position / window->devicePixelRatio();
}

} // namespace platform
