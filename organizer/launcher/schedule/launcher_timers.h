#pragma once
// The launcher form's timers, each named and timed as the launcher's documents call it.
#include <QList>
#include <QTimer>

namespace launcher {

struct LauncherTimers {
    LauncherTimers();

    QTimer upgradeNotice;  // "NewVerCheckTimer": the upgrade notice after start
    QTimer schedule;       // "SchedulerTimer": the schedule check
    QTimer balloonHide;    // "HintTimer": hides a balloon
    QTimer reloadDelay;    // "WFXReloadDelayTimer": the delayed reload
    QTimer updateRetry;    // "HTTPGet10MinRetryTimer": version check and its retries
    QTimer updateInterval; // "Delay72HoursTimer": version check every 72 hours
    QTimer startupDelay;   // "StartupDelayTimer": end of the start-up delay
    QTimer popupDelay;     // "ShowHintDelayTimer": opens the information pop-up
    QTimer popupFade;      // "FadeTimer": fades the pop-up
    QTimer trayWait;       // "TrayWaitTimer": waits for a notification area to appear

    QList<QTimer*> all();
};

// A timer that already runs keeps running: a second request within its interval does
// not push its time-out further out.
void startIfIdle(QTimer& timer);

} // namespace launcher
