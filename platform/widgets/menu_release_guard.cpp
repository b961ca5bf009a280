/*
 * Remembers where the pointer was each time the menu is about to show, then judges the first
 * release that no press inside the menu came before.
 */
#include "platform/widgets/menu_release_guard.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>

namespace platform {

// The menu owns the guard, so both end together.
MenuReleaseGuard::MenuReleaseGuard(QMenu* menu) : QObject(menu), menu_(menu) {
    connect(menu, &QMenu::aboutToShow, this, [this] {
        openedAt_ = QCursor::pos();
        pressedInside_ = false;
    });
    menu->installEventFilter(this);
}

bool MenuReleaseGuard::eventFilter(QObject* watched, QEvent* event) {
    if (watched != menu_)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        pressedInside_ = true;
    } else if (event->type() == QEvent::MouseButtonRelease && !pressedInside_) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint moved = mouse->globalPosition().toPoint() - openedAt_;
        // The first release after opening ends the press that opened the menu.
        pressedInside_ = true;
        // The distance is the sum of both axes: with a drag distance of 10, a move of (3, 4)
        // counts 7 and is dropped, while (8, 6) counts 14 and reaches the menu.
        if (moved.manhattanLength() < QApplication::startDragDistance()) {
            ++dropped_;
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace platform
