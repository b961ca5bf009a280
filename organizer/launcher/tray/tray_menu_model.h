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
NodeLook LookOf(const organizer::rVTNodeData& record);

QList<MenuEntry> BuildConnectionMenuModel(const VTDataArray& nodes, const MenuOptions& options);

// The slot an item name ("M_" + number) stands for; -1 when the name is not one.
int SlotOfItemName(const QString& name);

} // namespace launcher
