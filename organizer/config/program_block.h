#pragma once
// How the configuration utility starts: it runs only as the launcher's extension (started
// by it with "-open" while it runs for the same user), once per user; a second start
// tells the running utility to come to the front and ends.
#include "organizer/core/common/messages.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace config {

// `arguments` without the program name: at least two, the first exactly "-open". The
// second is never read; the file to open is the setting "LastWFXFile".
bool hasLauncherArguments(const QStringList& arguments);

enum class StartOutcome {
    InstallationIncomplete, // the installation check ended the program
    Standalone,             // not started by a running launcher: error box, end
    HandedOver,             // another utility runs for this user: it was told to come to front
    Ran                     // this was the first instance and its windows ran
};

struct ProgramServices {
    platform::MessageBus* bus = nullptr; // required
    QString userName;                    // empty: CurrentUserName()
    // The installation check; empty: CheckInstallation, utility variant.
    std::function<bool(organizer::OrganizerMessages&)> checkInstallation;
    // Whether the launcher runs for `user`; empty: the process finder.
    std::function<bool(const QString& user)> launcherRunning;
    // The first instance's windows and message loop, while the instance semaphore is
    // held; returns the exit code.
    std::function<int(organizer::OrganizerMessages&)> runFirstInstance;
};

struct ProgramResult {
    StartOutcome outcome = StartOutcome::Standalone;
    int exitCode = 0;
};

ProgramResult runProgramBlock(const QStringList& arguments, const ProgramServices& services);

} // namespace config
