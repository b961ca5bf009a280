#pragma once
// Everything the launcher needs from the system, handed to its main form and its
// actions, so that tests can run them against fakes without a tray.
#include "platform/process_starter.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace organizer {
class OrganizerMessages;
}

namespace platform {
class DesktopActions;
class GlobalHotKey;
class LeaseCommands;
class NetworkAdapterList;
class TrayIcon;
} // namespace platform

namespace launcher {

struct LauncherServices {
    organizer::OrganizerMessages* messages = nullptr;
    platform::TrayIcon* tray = nullptr;
    platform::GlobalHotKey* hotKey = nullptr;
    platform::DesktopActions* desktop = nullptr;
    // The adapters and their leases; none when null.
    platform::NetworkAdapterList* adapters = nullptr;
    platform::LeaseCommands* leases = nullptr;
    // Whether a program of that executable name runs for this user.
    std::function<bool(const QString& exeName)> isRunning;
    // Starts a program with an argument list; a failure gives the system's reason.
    std::function<platform::StartResult(const QString& program, const QStringList& arguments)>
        startProgram;
    QString programFolder; // where "Wayfoldc" lies
    QString programPath;   // the launcher's own executable
};

// Starts `program` through the services' starter and tells a start that failed in the
// launcher's words for a program it could not start.
void startAndTell(const LauncherServices& services, const QString& program,
                  const QStringList& arguments);

} // namespace launcher
