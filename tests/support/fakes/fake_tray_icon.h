/*
 * Keeps what the code under test sets on a tray icon in plain fields for a test to read, and shows
 * nothing on the desktop. A test may set the availability flag beforehand; the other values follow
 * from the calls.
 */
#pragma once
// A tray icon that records its calls.
#include "platform/widgets/tray_icon.h"

#include <QIcon>
#include <QList>
#include <QMenu>

namespace platform {

class FakeTrayIcon final : public TrayIcon {
    Q_OBJECT
public:
    using TrayIcon::TrayIcon;

    struct Balloon {
        QString title;
        QString body;
        BalloonIcon icon;
        int timeoutMs;
    };

    bool trayAvailable() const override { return available; }
    bool available = true; // the desktop has a notification area
    void setIcon(const QIcon& icon) override {
        icon_ = icon;
        // Counts calls, not differences: setting the same icon twice adds two.
        ++iconChanges;
    }
    void setToolTip(const QString& text) override { toolTip = text; }
    // Only the pointer is kept; the menu is not deleted here.
    void setContextMenu(QMenu* menu) override { menu_ = menu; }
    void setVisible(bool visible) override { visible_ = visible; }
    bool isVisible() const override { return visible_; }
    void showBalloon(const QString& title, const QString& body, BalloonIcon icon,
                     int timeoutMs) override {
        // The list keeps balloons after they are hidden. No timer runs, so the timeout is only
        // recorded and balloonShown stays true until hideBalloon().
        balloons.append({title, body, icon, timeoutMs});
        balloonShown = true;
    }
    void hideBalloon() override { balloonShown = false; }

    QIcon icon() const { return icon_; }
    QMenu* contextMenu() const { return menu_; }

    QString toolTip;
    QList<Balloon> balloons;
    bool balloonShown = false;
    int iconChanges = 0;

private:
    QIcon icon_;
    QMenu* menu_ = nullptr;
    bool visible_ = false;
};

} // namespace platform
