#pragma once
// The desktop commands the tray launcher offers as double-click actions: show the
// desktop, start the screen saver, lock the screen. Each is one fixed call; none takes
// outside input. A desktop that lacks the service makes the call do nothing.
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

namespace platform {

class WindowService;

class DesktopActions {
public:
    virtual ~DesktopActions() = default;
    // Minimises every top-level window.
    virtual void showDesktop() = 0;
    virtual void startScreenSaver() = 0;
    virtual void lockScreen() = 0;
};

// The X11 desktop: minimise-all through the window service, the screen saver through
// "xdg-screensaver activate", the lock through "loginctl lock-session". `start` starts
// a program with an argument list (platform::startProgram when empty).
using ProgramStart = std::function<bool(const QString& program, const QStringList& arguments)>;
std::unique_ptr<DesktopActions> createDesktopActions(std::unique_ptr<WindowService> windows,
                                                     ProgramStart start = {});

// Opens a document or web page with the desktop's program for it (xdg-open). False when
// there is no opener, or when it ends with a failure within a few seconds; an opener
// that is still busy then (it waits for the browser it started) counts as a success.
bool openWithDesktop(const QUrl& url);

// The fixed argument lists of the two commands.
QStringList screenSaverCommand();
QStringList lockScreenCommand();

} // namespace platform
