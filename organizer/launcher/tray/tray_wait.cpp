#include "organizer/launcher/tray/tray_wait.h"

#include "organizer/shared-ui/user_messages.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/tray_icon.h"

#include <QTimer>

#include <utility>

namespace launcher {

const char* const kNoNotificationAreaText =
    "Wayfold lives in the notification area (system tray), but this desktop has none, so "
    "its icon and menu cannot be shown.\r\rWayfold keeps running: its hot key opens the "
    "menu, and scheduled connections still run. Add a notification area to the desktop's "
    "panel to see the icon.";

TrayWait::TrayWait(platform::TrayIcon* tray, QTimer& timer, std::function<bool()> closed,
                   QObject* parent)
    : QObject(parent), tray_(tray), timer_(timer), closed_(std::move(closed)) {
    connect(&timer_, &QTimer::timeout, this, &TrayWait::tick);
}

void TrayWait::startIfNoArea() {
    // Without a notification area the launcher would run with nothing on the screen.
    if (tray_ && !tray_->trayAvailable()) {
        ticks_ = 0;
        timer_.start();
    }
}

void TrayWait::tick() {
    if ((closed_ && closed_()) || !tray_) {
        timer_.stop();
        return;
    }
    if (tray_->trayAvailable()) {
        // A notification area came up: the icon is put into it now.
        timer_.stop();
        tray_->setVisible(false);
        tray_->setVisible(true);
        return;
    }
    if (++ticks_ < kTrayWaitTicks)
        return;
    timer_.stop();
    // Once per run; the hot key and the scheduler keep working behind the box.
    if (!boxShown_) {
        boxShown_ = true;
        organizer::showMessage(nullptr, platform::BoxKind::Warning, kNoNotificationAreaText);
    }
}

} // namespace launcher
