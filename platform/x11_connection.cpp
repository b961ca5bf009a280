/*
 * Asks the running Qt application for its X connection, giving null as soon as one step yields
 * nothing.
 */
#include "platform/x11_connection.h"

#include <QGuiApplication>

namespace platform {

xcb_connection_t* x11Connection() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

} // namespace platform
