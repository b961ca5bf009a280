/*
 * Decides, for a click or the Enter key on a split item, whether the item runs or QMenu handles
 * the event as usual. An item counts as split when it has a sub-menu and carries a property set on
 * the action itself, so the mark holds in whichever SplitMenu shows it. Mouse and keyboard meet in
 * one routine that closes the open menus and then triggers the action. Tooltips for shortened
 * captions are answered here too.
 */
#include "platform/widgets/split_menu.h"

#include "platform/widgets/menu_caption_style.h"

#include <QAction>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QStyle>
#include <QToolTip>

namespace platform {

namespace {
constexpr char kSplitProperty[] = "wayfoldSplitButton";
}

void SplitMenu::setSplitButton(QAction* action, bool split) {
    action->setProperty(kSplitProperty, split);
}

bool SplitMenu::isSplitButton(const QAction* action) {
    return action && action->menu() && action->property(kSplitProperty).toBool();
}

int SplitMenu::arrowWidth() const {
    return style()->pixelMetric(QStyle::PM_MenuHMargin, nullptr, this) + 20;
}

// The arrow part lies at the reading end. For an item from x = 0 to 199 and an arrow 24 wide, x
// below 175 runs it; laid out right to left, x above 24 does.
bool SplitMenu::runsAt(const QPoint& pos) const {
    QAction* action = actionAt(pos);
    if (!isSplitButton(action) || !action->isEnabled())
        return false;
    const QRect item = actionGeometry(action);
    if (layoutDirection() == Qt::RightToLeft)
        return pos.x() > item.left() + arrowWidth();
    return pos.x() < item.right() - arrowWidth();
}

void SplitMenu::closeMenuChain(QWidget* from) {
    for (QWidget* w = from; w; w = w->parentWidget())
        if (auto* menu = qobject_cast<QMenu*>(w))
            menu->hide();
}

void SplitMenu::runSplitItem(QAction* action) {
    // Close this menu and every menu it hangs from, as a plain item's click does.
    QPointer<QAction> guard(action);
    closeMenuChain(this);
    // Hiding the menus can run handlers that delete the action, in which case the guard is null
    // and nothing is triggered.
    if (guard)
        guard->trigger();
}

bool SplitMenu::event(QEvent* event) {
    // Rows are shortened only where the program's style does it.
    if (event->type() == QEvent::ToolTip && menuCaptionStyleInstalled()) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (QAction* action = actionAt(help->pos()); action && !action->isSeparator()) {
            // Whatever the action's own font leaves unset comes from the menu's font.
            const QFontMetrics metrics(action->font().resolve(font()));
            if (menuCaptionShortened(action->text(), metrics, menuCaptionLimitFor(metrics, this))) {
                QToolTip::showText(help->globalPos(), action->text(), this, actionGeometry(action));
                return true;
            }
        }
    }
    return QMenu::event(event);
}

void SplitMenu::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && runsAt(event->position().toPoint())) {
        runSplitItem(actionAt(event->position().toPoint()));
        event->accept();
        return;
    }
    QMenu::mouseReleaseEvent(event);
}

// Enter on a split item has no position to judge, so it runs the item.
void SplitMenu::keyPressEvent(QKeyEvent* event) {
    QAction* action = activeAction();
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        isSplitButton(action) && action->isEnabled()) {
        runSplitItem(action);
        event->accept();
        return;
    }
    QMenu::keyPressEvent(event);
}

} // namespace platform
