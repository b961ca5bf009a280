/*
 * Shows and hides the launcher's tray balloon, passing on a click only when the latest balloon was
 * shown as clickable.
 */
#include "organizer/launcher/tray/balloons.h"

#include "platform/codec.h"
#include "platform/widgets/tray_icon.h"

#include <QTimer>

namespace launcher {

TrayBalloons::TrayBalloons(platform::TrayIcon* tray, QTimer& hideTimer, QObject* parent)
    : QObject(parent), tray_(tray), hideTimer_(hideTimer) {
    connect(&hideTimer_, &QTimer::timeout, this, [this] {
        // Without the stop a repeating timer would fire again, and show() would find it active and
        // not start a full interval.
        hideTimer_.stop();
        hide();
    });
    if (tray_)
        connect(tray_, &platform::TrayIcon::balloonClicked, this, [this] {
            if (clickable_)
                emit clicked();
        });
}

void TrayBalloons::show(const QByteArray& text, bool clickable) {
    if (text.isEmpty())
        return;
    // With a 15 s interval, a balloon shown 10 s after the first is hidden 5 s later.
    if (!hideTimer_.isActive())
        hideTimer_.start();
    if (tray_)
        tray_->showBalloon(QStringLiteral("Wayfold ") + QString::fromLatin1(version_),
                           QStringLiteral("\r") + platform::fromCodePage(text),
                           platform::BalloonIcon::Information, 10000);
    clickable_ = clickable;
}

void TrayBalloons::hide() {
    if (tray_)
        tray_->hideBalloon();
}

} // namespace launcher
