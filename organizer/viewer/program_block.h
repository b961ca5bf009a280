#pragma once
// How the version viewer starts: once per user (a second start brings the first to the
// front and ends), and only as the launcher's extension, started by it with "-show"
// while it runs for the same user.
#include "organizer/core/common/messages.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace viewer {

// Exactly one argument, "-show".
bool hasLauncherArguments(const QStringList& arguments);

// ShutDown: a shutdown message arrived before the window existed (while a box of the
// start was open, say); the viewer ends without showing its window.
// LauncherGone: started with "-show", the launcher's own switch, while no launcher runs
// any more: the launcher that started it has ended meanwhile (its shutdown came before
// this viewer listened), so the viewer ends without a word.
enum class StartOutcome {
    InstallationIncomplete,
    HandedOver,
    Standalone,
    ShutDown,
    LauncherGone,
    Ran
};

struct ViewerProgramServices {
    platform::MessageBus* bus = nullptr; // required
    QString userName;                    // empty: CurrentUserName()
    // The installation check; empty: CheckInstallation, viewer variant.
    std::function<bool(organizer::OrganizerMessages&)> checkInstallation;
    // Whether the launcher runs for `user`; empty: the process finder.
    std::function<bool(const QString& user)> launcherRunning;
    // The window and its message loop, while the instance semaphore is held.
    std::function<int(organizer::OrganizerMessages&)> runFirstInstance;
};

struct ViewerProgramResult {
    StartOutcome outcome = StartOutcome::Standalone;
    int exitCode = 0;
};

ViewerProgramResult runViewerProgramBlock(const QStringList& arguments,
                                          const ViewerProgramServices& services);

// The program: the block above with the real bus, process finder and window.
int runViewer(const QStringList& arguments);

} // namespace viewer
