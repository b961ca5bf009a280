#pragma once
// What a starting launcher does with its command line: run as the user's launcher,
// hand a file over to the running launcher or to the configuration utility, or replace
// the running launcher. Decided from the arguments and the state of the user's other
// programs alone, so the program block only carries the plan out.
#include "organizer/core/common/messages.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace launcher {

struct StartupInput {
    QStringList args;   // the arguments after the program name
    bool firstInstance; // the launcher's semaphore did not exist
    bool kill2ndInstance;
    std::function<bool(const QString&)> fileExists;
    std::function<bool()> utilityRunning; // "wayfoldc.exe" runs for this user
};

struct StartupBroadcast {
    organizer::Message message;
    qint64 lParam;
    bool operator==(const StartupBroadcast&) const = default;
};

struct StartupPlan {
    bool runApplication = false; // else the process ends after the broadcasts
    bool startupMode = false;
    bool editAfterStart = false;
    bool showLoadedBalloon = false;
    std::optional<QString> lastWFXFile;  // written to "LastWFXFile"
    std::optional<QString> wfxFile2Edit; // written to "WFXFile2Edit"
    QList<StartupBroadcast> broadcasts;  // in this order, after the writes
};

StartupPlan decideStartup(const StartupInput& input);

} // namespace launcher
