/*
 * Passes the TrayIcon interface on to a QSystemTrayIcon and turns that icon's activations into the
 * interface's own signals. The calls go straight through except for balloons, whose kind and line
 * breaks are translated first.
 */
#include "platform/widgets/tray_icon.h"

#include <QMenu>
#include <QSystemTrayIcon>

namespace platform {

// The icon is a child of this object and is deleted with it. Only a double click and a plain
// trigger are reported; other reasons, such as a middle click or the context menu request, emit
// nothing.
QtTrayIcon::QtTrayIcon(QObject* parent) : TrayIcon(parent), icon_(new QSystemTrayIcon(this)) {
    connect(icon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::DoubleClick)
                    emit doubleClicked();
                else if (reason == QSystemTrayIcon::Trigger)
                    emit clicked();
            });
    connect(icon_, &QSystemTrayIcon::messageClicked, this, &TrayIcon::balloonClicked);
}

QtTrayIcon::~QtTrayIcon() = default;

bool QtTrayIcon::trayAvailable() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void QtTrayIcon::setIcon(const QIcon& icon) {
    icon_->setIcon(icon);
}

void QtTrayIcon::setToolTip(const QString& text) {
    icon_->setToolTip(text);
}

void QtTrayIcon::setContextMenu(QMenu* menu) {
    icon_->setContextMenu(menu);
}

void QtTrayIcon::setVisible(bool visible) {
    icon_->setVisible(visible);
}

bool QtTrayIcon::isVisible() const {
    return icon_->isVisible();
}

void QtTrayIcon::showBalloon(const QString& title, const QString& body, BalloonIcon icon,
                             int timeoutMs) {
    // Stays NoIcon for BalloonIcon::None, whose case changes nothing.
    QSystemTrayIcon::MessageIcon kind = QSystemTrayIcon::NoIcon;
    switch (icon) {
    case BalloonIcon::None:
        break;
    case BalloonIcon::Information:
        kind = QSystemTrayIcon::Information;
        break;
    case BalloonIcon::Warning:
        kind = QSystemTrayIcon::Warning;
        break;
    case BalloonIcon::Error:
        kind = QSystemTrayIcon::Critical;
        break;
    }
    // The texts use CR line breaks; Qt's balloon breaks lines at LF.
    QString text = body;
    // Done on a copy, since the caller's body is const: "a\rb" is shown as two lines.
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    icon_->showMessage(title, text, kind, timeoutMs);
}

// Does nothing while the icon is hidden.
void QtTrayIcon::hideBalloon() {
    // Qt's own balloon closes when it is asked to show nothing.
    if (icon_->isVisible())
        icon_->showMessage(QString(), QString(), QSystemTrayIcon::NoIcon, 0);
}

QRect QtTrayIcon::geometry() const {
    return icon_->geometry();
}

} // namespace platform
