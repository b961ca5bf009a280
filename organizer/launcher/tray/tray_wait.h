#pragma once
// The wait for a notification area: a desktop without one (or with a panel that starts
// with the session) leaves the tray icon nowhere to go. The wait ticks on the form's
// timer; once an area appears the icon is put into it, and if none appears in time the
// user is told once per run.
#include <QObject>

#include <functional>

class QTimer;

namespace platform {
class TrayIcon;
}

namespace launcher {

extern const char* const kNoNotificationAreaText;
// How long a missing notification area is waited for before the user is told, in ticks
// of the wait timer.
inline constexpr int kTrayWaitTicks = 10;

class TrayWait : public QObject {
    Q_OBJECT
public:
    // `tray` may be null; `timer` is the form's; `closed` tells whether the form is closed.
    TrayWait(platform::TrayIcon* tray, QTimer& timer, std::function<bool()> closed,
             QObject* parent = nullptr);

    // Starts the wait if there is an icon but no notification area for it.
    void startIfNoArea();

private:
    void tick();

    platform::TrayIcon* tray_;
    QTimer& timer_;
    std::function<bool()> closed_;
    int ticks_ = 0;
    bool boxShown_ = false;
};

} // namespace launcher
