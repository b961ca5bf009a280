#pragma once
// The notification-area icon with its pop-up menu and balloons. The Qt backend wraps
// QSystemTrayIcon; a desktop without a tray (the offscreen platform, an X11 session
// without a tray host) accepts every call and shows nothing.
#include <QIcon>
#include <QList>
#include <QObject>
#include <QRect>
#include <QString>

#include <memory>

class QMenu;
class QSystemTrayIcon;

namespace platform {

enum class BalloonIcon { None, Information, Warning, Error };

class TrayIcon : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~TrayIcon() override = default;

    // Whether the desktop has a notification area to show the icon in.
    virtual bool trayAvailable() const = 0;
    virtual void setIcon(const QIcon& icon) = 0;
    virtual void setToolTip(const QString& text) = 0;
    // The menu the icon opens on a right click; not owned.
    virtual void setContextMenu(QMenu* menu) = 0;
    virtual void setVisible(bool visible) = 0;
    virtual bool isVisible() const = 0;
    virtual void showBalloon(const QString& title, const QString& body, BalloonIcon icon,
                             int timeoutMs) = 0;
    virtual void hideBalloon() = 0;
    // The icon's place on the screen; empty where the tray reports none.
    virtual QRect geometry() const { return {}; }

signals:
    void doubleClicked();
    void clicked();
    void balloonClicked();
};

// QSystemTrayIcon behind the interface.
class QtTrayIcon final : public TrayIcon {
    Q_OBJECT
public:
    explicit QtTrayIcon(QObject* parent = nullptr);
    ~QtTrayIcon() override;

    bool trayAvailable() const override;
    void setIcon(const QIcon& icon) override;
    void setToolTip(const QString& text) override;
    void setContextMenu(QMenu* menu) override;
    void setVisible(bool visible) override;
    bool isVisible() const override;
    void showBalloon(const QString& title, const QString& body, BalloonIcon icon,
                     int timeoutMs) override;
    void hideBalloon() override;
    QRect geometry() const override;

    QSystemTrayIcon* systemTrayIcon() const { return icon_; }

private:
    QSystemTrayIcon* icon_;
};

} // namespace platform
