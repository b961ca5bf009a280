#pragma once
// The desktop's top-level windows, as the organizer's Run all selected needs them:
// minimise all, read their titles, tile them one above another. The X11 backend speaks
// EWMH to the window manager; where there is no X11 display or the window manager does
// not support EWMH, every call does nothing and no window has a title.
#include <QString>
#include <QStringList>

#include <memory>

namespace platform {

class WindowService {
public:
    virtual ~WindowService() = default;
    // False when this service does nothing (no X11 display, no EWMH window manager).
    virtual bool available() const = 0;
    // Minimises every top-level window of the desktop.
    virtual void minimizeAll() = 0;
    // Arranges the windows that are not minimised one above another, each as wide as
    // the work area.
    virtual void tileHorizontally() = 0;
    // Titles of the visible top-level windows without owner and with a title, each cut
    // to its first 127 characters.
    virtual QStringList windowTitles() = 0;
};

// The X11 backend when the application runs on an X11 display whose window manager
// supports EWMH, else a service that does nothing. libxcb is loaded at run time, so
// programs also run where it is missing.
std::unique_ptr<WindowService> createWindowService();

// A service that does nothing.
std::unique_ptr<WindowService> createNullWindowService();

} // namespace platform
