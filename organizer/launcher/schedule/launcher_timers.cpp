/*
 * Gives the launcher form's timers their object names and their intervals in milliseconds. Nothing
 * is started in the constructor; a timer runs only once other code starts it, for instance through
 * startIfIdle.
 */
#include "organizer/launcher/schedule/launcher_timers.h"

namespace launcher {

namespace {

void setUp(QTimer& t, const char* name, int interval) {
    t.setObjectName(QString::fromLatin1(name));
    t.setInterval(interval);
}

} // namespace

LauncherTimers::LauncherTimers() {
    setUp(upgradeNotice, "NewVerCheckTimer", 180000);
    setUp(schedule, "SchedulerTimer", 1000);
    setUp(balloonHide, "HintTimer", 15000);
    setUp(reloadDelay, "WFXReloadDelayTimer", 500);
    setUp(updateRetry, "HTTPGet10MinRetryTimer", 600000);
    // 72 h x 3,600,000 ms = 259,200,000, which fits the int that setInterval takes; an int of
    // milliseconds ends at about 24.8 days.
    setUp(updateInterval, "Delay72HoursTimer", 259200000);
    setUp(startupDelay, "StartupDelayTimer", 0);
    setUp(popupDelay, "ShowHintDelayTimer", 1200);
    setUp(popupFade, "FadeTimer", 10);
    setUp(trayWait, "TrayWaitTimer", 1000);
}

QList<QTimer*> LauncherTimers::all() {
    return {&upgradeNotice,  &schedule,     &balloonHide, &reloadDelay, &updateRetry,
            &updateInterval, &startupDelay, &popupDelay,  &popupFade,   &trayWait};
}

void startIfIdle(QTimer& timer) {
    if (!timer.isActive())
        timer.start();
}

} // namespace launcher
