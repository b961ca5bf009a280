#pragma once
// A pop-up menu whose sub-menu items can be split buttons: the item's text runs the
// item (QAction::triggered), its arrow part opens the sub-menu. A plain QMenu opens the
// sub-menu on any click and never triggers such an item. Sub-menus that should offer
// split items must be SplitMenus too.
#include <QMenu>

class QAction;

namespace platform {

class SplitMenu : public QMenu {
    Q_OBJECT
public:
    using QMenu::QMenu;

    // Makes `action` (an item with a sub-menu) a split button, or a plain sub-menu item.
    static void setSplitButton(QAction* action, bool split);
    static bool isSplitButton(const QAction* action);
    // Hides every menu from `from` up through the widgets it hangs from, as a menu does
    // when one of its items runs.
    static void closeMenuChain(QWidget* from);

    // Width of the arrow part at the item's right end, in pixels.
    int arrowWidth() const;
    // True when a press at `pos` on a split item runs it (left of the arrow part).
    bool runsAt(const QPoint& pos) const;

protected:
    // A row whose caption is shown shortened (menu_caption_style.h) gives the whole
    // caption as its tooltip.
    bool event(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void runSplitItem(QAction* action);
};

} // namespace platform
