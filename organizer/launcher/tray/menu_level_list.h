#pragma once
// A menu level with more entries than a menu can sensibly hold, shown as one scrolling
// list inside its menu. Every row stands for the item the level would otherwise hold:
// the same caption, image, enabled state, separator line and sub-menu arrow, painted by
// the style as a menu item. Only the rows in view are laid out, so a level of a million
// connections opens as fast as one of a thousand.
//
// Choosing a row (a click, Return or Enter) closes the menus and reports the row's slot
// when the row runs a node; a row with children opens its sub-menu beside it (Right, a
// click on its arrow, or anywhere on it when it runs nothing), built when first opened.
#include "organizer/launcher/tray/tray_menu_model.h"

#include <QAbstractListModel>
#include <QHash>
#include <QIcon>
#include <QListView>
#include <QPointer>
#include <QTimer>
#include <QWidgetAction>

#include <functional>

class QMenu;

namespace launcher {

// Levels with more entries than this are shown as a list: a menu of a thousand items
// already needs several screens, and every further item makes it slower to build and to
// lay out while adding nothing a user could still reach by eye.
constexpr int kMaxMenuItems = 1000;

// The entries of one level over the menu model, without a widget per entry.
class MenuLevelModel : public QAbstractListModel {
public:
    enum Role {
        ItemNameRole = Qt::UserRole + 1, // "M_" + slot
        SlotRole,
        TagRole,         // the record's level
        KindRole,        // MenuEntry::Kind
        ImageRole,       // MenuImage, -1 without image
        RunnableRole,    // the row runs its node
        ItemEnabledRole, // the item's enabled state
        SplitRole,       // a runnable sub-menu: its text runs, its arrow opens
    };

    MenuLevelModel(ConnectionMenuModel menu, QList<int> levelSlots,
                   std::function<QIcon(int)> iconFor, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    MenuEntry entryAt(int row) const;

private:
    ConnectionMenuModel menu_;
    QList<int> slots_;
    std::function<QIcon(int)> iconFor_;
};

class MenuLevelView : public QListView {
    Q_OBJECT
public:
    explicit MenuLevelView(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    // The rows the view shows at once before it scrolls.
    static int visibleRowsFor(int rowHeight, int available);

signals:
    void runRequested(int row);
    void submenuRequested(int row, bool byKeyboard);
    void rowHovered(int row); // the mouse moved onto another row
    void mouseEntered();
    void mouseLeft();

protected:
    // A row shown shortened (its caption too wide for a menu) gives the whole caption as
    // its tooltip.
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    // The nearest row from `row` in `step` direction that is not a separator; -1 at the end.
    int nextRow(int row, int step) const;
    bool onArrow(const QModelIndex& index, const QPoint& pos) const;
    // Runs the row, or opens its sub-menu when it runs nothing.
    void choose(int row, bool fromArrow);

    bool pressed_ = false;   // a left press began on the list
    mutable QSize sizeHint_; // measured once: the rows and the font do not change
};

// The widget action that holds the list in its menu, with the sub-menus of its rows.
class MenuLevelList : public QWidgetAction {
    Q_OBJECT
public:
    // `fillSubmenu` makes the items of a row's sub-menu (it is called once, when the
    // sub-menu is first opened).
    MenuLevelList(ConnectionMenuModel menu, QList<int> levelSlots, const MenuOptions& options,
                  const QFont& font, std::function<QIcon(int)> iconFor,
                  std::function<void(QMenu*, int)> fillSubmenu, QMenu* parent);

    MenuLevelView* view() const { return view_; }
    MenuLevelModel* model() const { return model_; }
    // The sub-menu of the row (made on first use); null for a row without children.
    QMenu* submenuAt(int row);

signals:
    // A row that runs its node was chosen; the menus are closed already.
    void connectionChosen(const QString& itemName);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void run(int row);
    void openSubmenu(int row, bool byKeyboard);
    // The mouse rests on `row`: its sub-menu opens after the menus' delay, another
    // row's closes.
    void hover(int row);
    QMenu* hostMenu() const;

    MenuLevelView* view_;
    QTimer hoverDelay_;
    int hoverRow_ = -1;
    QPointer<QMenu> openSubmenu_;
    MenuLevelModel* model_;
    std::function<void(QMenu*, int)> fillSubmenu_;
    QHash<int, QMenu*> submenus_; // by row
};

} // namespace launcher
