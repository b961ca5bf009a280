#pragma once
// The launcher's tray balloons: title "Wayfold" and the installed version, body "\r"
// and the text, the information icon, ten seconds. A hide timer (started when idle, not
// restarted by a later balloon) takes the balloon away after 15 s. Only a balloon shown
// as clickable reports its click.
#include <QByteArray>
#include <QObject>

class QTimer;

namespace platform {
class TrayIcon;
}

namespace launcher {

class TrayBalloons : public QObject {
    Q_OBJECT
public:
    // `tray` may be null (nothing is shown); `hideTimer` is the form's.
    TrayBalloons(platform::TrayIcon* tray, QTimer& hideTimer, QObject* parent = nullptr);

    void setVersion(const QByteArray& installedVersion) { version_ = installedVersion; }
    // ShowBalloon: nothing for an empty text.
    void show(const QByteArray& text, bool clickable);
    void hide();

signals:
    // A clickable balloon was clicked: the viewer should open.
    void clicked();

private:
    platform::TrayIcon* tray_;
    QTimer& hideTimer_;
    QByteArray version_;
    bool clickable_ = false;
};

} // namespace launcher
