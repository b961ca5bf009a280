#pragma once
// The connection part of the tray menu as data: one entry per record of VTData, in
// file order, with sub-menus for records whose followers lie deeper. Built without any
// widget so that it can be checked on its own; TrayMenu turns it into menu items.
//
// Nesting follows the configuration utility's reading of the file: a record deeper than
// the one before it is that record's child (also across a jump of several levels), a
// shallower one climbs back by the difference. A separator line that has children
// becomes a plain sub-menu with the separator's name, so that no connection of the file
// goes missing from the menu.
#include "organizer/launcher/connection_list.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace launcher {

// Images of connection items in the menu's image list.
enum MenuImage {
    miNone = -1,
    miExit = 0,
    miConfigure = 1,
    miUpgrade = 2,
    miZentyr = 3,
    miCygwin = 4,
    miAdapter = 7,
    miRelease = 8,
    miRenew = 9,
    miReleaseAll = 10,
    miRenewAll = 12,
    miSnippet = 17,
    miMacro = 18,
    miMacroScheduled = 19,
    miOrphan = 20,
    miOrphanScheduled = 21,
};

struct MenuEntry {
    enum Kind { Separator, Item, Submenu };
    Kind kind = Item;
    int slot = 0;          // index in VTData; the item is named "M_" + slot
    QByteArray caption;    // the node name unchanged
    int tag = 0;           // the record's level
    int image = miNone;    // -1 without image
    bool runnable = false; // the item runs its node (click handler)
    bool enabled = true;
    QList<MenuEntry> children; // Submenu only

    QString objectName() const { return QStringLiteral("M_%1").arg(slot); }
    // A runnable sub-menu item is a split button.
    bool splitButton() const { return kind == Submenu && runnable; }
};

struct MenuOptions {
    bool hideIcons = false;
    bool emulatorExists = true; // the file named by "Path2Zentyr" exists
};

// Image and runnable state of a record (separators excluded).
struct NodeLook {
    int image = miNone;
    bool runnable = false;
};
NodeLook lookOf(const organizer::rVTNodeData& record);

// The menu's structure over VTData, worked out once per rebuild in one pass: any menu's
// entries are then listed without building the rest, so that a sub-menu is made only
// when it is about to be shown. Entries come without their children.
class ConnectionMenuModel {
public:
    ConnectionMenuModel() = default;
    ConnectionMenuModel(const VTDataArray& nodes, const MenuOptions& options);

    // The top level (parentSlot -1) or the sub-menu of the entry at `parentSlot`.
    QList<MenuEntry> entriesBelow(int parentSlot) const;
    // The slots of those entries, in menu order.
    QList<int> slotsBelow(int parentSlot) const;
    // The entry of one slot, without its children.
    MenuEntry entryAt(int slot) const;

private:
    VTDataArray nodes_;
    MenuOptions options_;
    QList<int> depths_;      // menu depth of each slot, 0 = top level
    QList<int> subtreeEnds_; // first slot after each slot's sub-menu
};

// The whole menu with every sub-menu's children filled in.
QList<MenuEntry> buildConnectionMenuModel(const VTDataArray& nodes, const MenuOptions& options);

// The slot an item name ("M_" + number) stands for; -1 when the name is not one.
int slotOfItemName(const QString& name);

} // namespace launcher
