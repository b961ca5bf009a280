#pragma once
// Everything the launcher needs from the system, handed to its main form and its
// actions, so that tests can run them against fakes without a tray.
#include <QString>
#include <QStringList>

#include <functional>

namespace organizer {
class OrganizerMessages;
}

namespace platform {
class DesktopActions;
class GlobalHotKey;
class TrayIcon;
} // namespace platform

namespace launcher {

struct LauncherServices {
    organizer::OrganizerMessages* messages = nullptr;
    platform::TrayIcon* tray = nullptr;
    platform::GlobalHotKey* hotKey = nullptr;
    platform::DesktopActions* desktop = nullptr;
    // Whether a program of that executable name runs for this user.
    std::function<bool(const QString& exeName)> isRunning;
    // Starts a program with an argument list; false when it could not be started.
    std::function<bool(const QString& program, const QStringList& arguments)> startProgram;
    QString programFolder; // where "Wayfoldc" lies
    QString programPath;   // the launcher's own executable
};

} // namespace launcher
