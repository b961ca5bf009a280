/*
 * Turns the flat records, each with a level, into a tree without building one. The constructor
 * works out in one pass where each slot's sub-menu ends; slotsBelow then lists a level by hopping
 * from end to end, and entryAt describes a single slot on demand. buildConnectionMenuModel expands
 * the whole tree through the same calls, and slotOfItemName leads from an item's name back to its
 * slot.
 */
#include "organizer/launcher/tray/tray_menu_model.h"

#include "organizer/core/tree/text_coding.h"

namespace launcher {

using organizer::rVTNodeData;

// The first match wins, so the order matters: a macro holding "$ORPHAN$" is also non-blank and
// would pass for an ordinary one if that test came earlier. A schedule changes the image but does
// not make a blank record runnable.
NodeLook lookOf(const rVTNodeData& r) {
    const bool scheduled = r.Schedule.startsWith('=') || r.hasFlag(organizer::nfScheduled);
    if (organizer::containsNoCase(r.Macro, "$SNIPPET$") || r.hasFlag(organizer::nfSnippet))
        return {miSnippet, false};
    if (organizer::containsNoCase(r.Macro, "$ORPHAN$") || r.hasFlag(organizer::nfOrphan))
        return {scheduled ? miOrphanScheduled : miOrphan, true};
    if (!organizer::isBlankText(r.Macro))
        return {scheduled ? miMacroScheduled : miMacro, true};
    return {miNone, false};
}

ConnectionMenuModel::ConnectionMenuModel(const VTDataArray& nodes, const MenuOptions& options)
    : nodes_(nodes), options_(options) {
    const int n = int(nodes.size());
    depths_.resize(n);
    subtreeEnds_.resize(n);
    MenuNesting nesting;
    QList<int> open; // slots whose sub-menu is still being filled, outermost first
    for (int slot = 0; slot < n; ++slot) {
        const int depth = nesting.next(nodes[slot].Level);
        depths_[slot] = depth;
        // A slot's sub-menu ends at the next slot that is no deeper. Depths 0, 1, 1, 0 give the
        // ends 3, 2, 3, 4. Each slot enters and leaves `open` once, so the pass stays linear.
        while (!open.isEmpty() && depths_[open.last()] >= depth)
            subtreeEnds_[open.takeLast()] = slot;
        open.append(slot);
    }
    for (int slot : std::as_const(open))
        subtreeEnds_[slot] = n;
}

MenuEntry ConnectionMenuModel::entryAt(int slot) const {
    const rVTNodeData& r = nodes_[slot];
    // A slot without children ends right behind itself, at slot + 1.
    const bool hasChildren = subtreeEnds_[slot] > slot + 1;
    MenuEntry e;
    e.slot = slot;
    e.caption = r.Name;
    e.tag = r.Level;
    // Returns before lookOf, so a separator with children opens as a sub-menu but has no image and
    // does not run.
    if (r.isSeparator()) {
        e.kind = hasChildren ? MenuEntry::Submenu : MenuEntry::Separator;
        return e;
    }
    const NodeLook look = lookOf(r);
    e.image = options_.hideIcons ? miNone : look.image;
    e.runnable = look.runnable;
    if (hasChildren) {
        e.kind = MenuEntry::Submenu;
        e.enabled = true; // the sub-menu always opens
    } else {
        e.kind = MenuEntry::Item;
        e.enabled = look.runnable && options_.emulatorExists;
    }
    return e;
}

// Jumping to each slot's end skips its descendants. With the ends 3, 2, 3, 4 the top level is 0
// and 3, and below slot 0 lie 1 and 2. A childless or too large parent slot gives an empty list.
QList<int> ConnectionMenuModel::slotsBelow(int parentSlot) const {
    QList<int> out;
    const int n = int(nodes_.size());
    int slot = parentSlot < 0 ? 0 : parentSlot + 1;
    const int end = parentSlot < 0 ? n : qMin(subtreeEnds_.value(parentSlot, 0), n);
    for (; slot < end; slot = subtreeEnds_[slot])
        out.append(slot);
    return out;
}

QList<MenuEntry> ConnectionMenuModel::entriesBelow(int parentSlot) const {
    const QList<int> levelSlots = slotsBelow(parentSlot);
    QList<MenuEntry> out;
    out.reserve(levelSlots.size());
    for (int slot : levelSlots)
        out.append(entryAt(slot));
    return out;
}

QList<MenuEntry> buildConnectionMenuModel(const VTDataArray& nodes, const MenuOptions& options) {
    const ConnectionMenuModel model(nodes, options);
    QList<MenuEntry> top = model.entriesBelow(-1);
    // Filled from a list of the sub-menus still to fill, not by recursion: the depth of a
    // file must not become the depth of the call stack.
    QList<MenuEntry*> pending;
    for (MenuEntry& e : top)
        pending.append(&e);
    while (!pending.isEmpty()) {
        MenuEntry* e = pending.takeLast();
        if (e->kind != MenuEntry::Submenu)
            continue;
        // The list is complete before pointers into it are queued and is not resized afterwards,
        // so the pointers in `pending` stay valid.
        e->children = model.entriesBelow(e->slot);
        for (MenuEntry& child : e->children)
            pending.append(&child);
    }
    return top;
}

// "M_12" gives 12; "M_", "M_x", "M_-1" and a number too large for int give -1.
int slotOfItemName(const QString& name) {
    if (!name.startsWith(QLatin1String("M_")))
        return -1;
    bool ok = false;
    const int slot = name.mid(2).toInt(&ok);
    return ok && slot >= 0 ? slot : -1;
}

} // namespace launcher
