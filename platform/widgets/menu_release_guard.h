#pragma once
// A pop-up menu opened by a mouse press (the tray icon's right click) receives the
// release of that same button. Qt's menu takes that release as a click on the item under
// the pointer once the pointer has moved a little with the button held, which a hand on
// a mouse always does: the item where the menu opened would run by itself. The guard
// drops such a release while the pointer is still near the place where the menu opened;
// a press inside the menu, a drag to another item, or the keyboard choose as usual.
#include <QObject>
#include <QPoint>

class QMenu;

namespace platform {

class MenuReleaseGuard : public QObject {
    Q_OBJECT
public:
    explicit MenuReleaseGuard(QMenu* menu);

    // Releases dropped since the guard was made.
    int dropped() const { return dropped_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMenu* menu_;
    QPoint openedAt_;
    bool pressedInside_ = false;
    int dropped_ = 0;
};

} // namespace platform
