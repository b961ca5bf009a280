#pragma once
// The tray icon's pop-up menu MM: ten fixed items (Exit, Configure, the upgrade notice,
// Zentyr, CygWin, the adapter submenu and their separators), then one item per
// connection of VTData, rebuilt after every load. Connection items are named "M_" plus
// their slot; a click on a runnable one is reported by connectionItemTriggered. A level
// with more entries than MaxMenuItems shows them as rows of a list in its menu.
#include "organizer/launcher/connection_list.h"
#include "organizer/launcher/tray/tray_menu_model.h"

#include <QFont>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QObject>

#include <memory>

class QAction;
class QMenu;

namespace platform {
class SplitMenu;
}

namespace launcher {

class TrayMenu : public QObject {
    Q_OBJECT
public:
    explicit TrayMenu(QObject* parent = nullptr);
    ~TrayMenu() override;

    QMenu* menu() const;
    // A fixed item by its name ("pmnExit", "pmnConfigure", ...); null for another name.
    QAction* fixedItem(const char* name) const;

    // Frees the connection items and builds them anew from `nodes`. Every fixed item
    // takes `font`; the item of the double-click action (Configure, Zentyr or CygWin)
    // becomes the default item, in the opposite bold state of the font.
    // The items of a sub-menu are made once the menu above it is about to be shown
    // (those of the top level's sub-menus at once), so every menu that can open is
    // complete while a large file costs only what the user looks at.
    void rebuild(const VTDataArray& nodes, const MenuOptions& options, const QFont& font,
                 int dblClickAction);

signals:
    // The item's name: "M_" + slot.
    void connectionItemTriggered(const QString& itemName);

private:
    void markDefaultAction(int dblClickAction, const QFont& font);
    // Makes the items of `menu`, the sub-menu of `parentSlot` (-1: the top level).
    void fillMenu(QMenu* menu, int parentSlot);
    // Fills every connection sub-menu of `menu` that has no items yet.
    void fillSubmenus(QMenu* menu);
    // A sub-menu made on its own (a list row's): its items now, its sub-menus' on showing.
    void fillDetachedSubmenu(QMenu* menu, int parentSlot);
    void addLevelList(QMenu* parent, QList<int> levelSlots);
    void clearConnectionItems();
    // One icon per image, shared by every item that shows it.
    QIcon iconFor(int image);

    std::unique_ptr<platform::SplitMenu> menu_;
    ConnectionMenuModel model_;
    MenuOptions options_;
    QFont font_;
    QHash<int, QIcon> icons_;
    QList<QAction*> fixed_;
    QList<QAction*> connectionItems_;
};

} // namespace launcher
