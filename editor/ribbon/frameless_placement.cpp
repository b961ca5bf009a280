/*
 * Brings Qt's idea of a frameless window's position into line with the place the window system
 * reports. A filter on the window starts two delayed checks at each show, and a check moves the
 * window only if the two places differ.
 */
#include "editor/ribbon/frameless_placement.h"

#include "platform/window_position.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <optional>

namespace zysedit {

namespace {

void adoptWindowSystemPosition(QWidget* window) {
    if (!window->isVisible() || window->isMinimized() || window->isMaximized() ||
        window->isFullScreen() || !(window->windowFlags() & Qt::FramelessWindowHint))
        return;
    // Before the window manager has placed a new window the window system reports 0,0:
    // that is no place to take over.
    const std::optional<QPoint> placed = platform::windowPositionOnScreen(window->windowHandle());
    // Only 0,0 exactly counts as null; a place such as 0,30 is taken over.
    if (placed && !placed->isNull() && *placed != window->geometry().topLeft())
        window->move(*placed);
}

class PlacementFollower : public QObject {
public:
    explicit PlacementFollower(QWidget* window) : QObject(window), window_(window) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Show) {
            // The later check catches a placement that comes after the first. With the window as
            // context, its destruction cancels both.
            for (const int delay : {300, 1500})
                QTimer::singleShot(delay, window_,
                                   [window = window_] { adoptWindowSystemPosition(window); });
        }
        return false;
    }

private:
    QWidget* window_;
};

} // namespace

void followWindowSystemPlacement(QWidget* window) {
    // The window owns the follower as its child.
    new PlacementFollower(window);
}

} // namespace zysedit
