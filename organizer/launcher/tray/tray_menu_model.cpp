#include "organizer/launcher/tray/tray_menu_model.h"

#include "organizer/core/text_coding.h"

namespace launcher {

using organizer::rVTNodeData;

NodeLook LookOf(const rVTNodeData& r) {
    const bool scheduled = r.Schedule.startsWith('=') || r.hasFlag(organizer::nfScheduled);
    if (organizer::ContainsNoCase(r.Macro, "$SNIPPET$") || r.hasFlag(organizer::nfSnippet))
        return {miSnippet, false};
    if (organizer::ContainsNoCase(r.Macro, "$ORPHAN$") || r.hasFlag(organizer::nfOrphan))
        return {scheduled ? miOrphanScheduled : miOrphan, true};
    if (!organizer::TrimText(r.Macro).isEmpty())
        return {scheduled ? miMacroScheduled : miMacro, true};
    return {miNone, false};
}

namespace {

// Depth in the menu of each record, by the utility's nesting rule.
QList<int> menuDepths(const VTDataArray& nodes) {
    QList<int> depths;
    depths.reserve(nodes.size());
    QList<qint32> openLevels; // stored level of each open ancestor, outermost first
    qint64 previousLevel = 0;
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        const qint32 level = nodes[i].Level;
        if (i == 0 || level == 1) {
            openLevels.clear();
        } else if (level > previousLevel) {
            openLevels.append(qint32(previousLevel)); // child of the record before
        } else if (level < previousLevel) {
            qint64 steps = previousLevel - level;
            while (steps-- > 0 && !openLevels.isEmpty())
                openLevels.removeLast();
        }
        depths.append(int(openLevels.size()));
        previousLevel = level;
    }
    return depths;
}

MenuEntry entryFor(const VTDataArray& nodes, int slot, bool hasChildren,
                   const MenuOptions& options) {
    const rVTNodeData& r = nodes[slot];
    MenuEntry e;
    e.slot = slot;
    e.caption = r.Name;
    e.tag = r.Level;
    if (r.isSeparator()) {
        e.kind = hasChildren ? MenuEntry::Submenu : MenuEntry::Separator;
        return e;
    }
    const NodeLook look = LookOf(r);
    e.image = options.hideIcons ? miNone : look.image;
    e.runnable = look.runnable;
    if (hasChildren) {
        e.kind = MenuEntry::Submenu;
        e.enabled = true; // the sub-menu always opens
    } else {
        e.kind = MenuEntry::Item;
        e.enabled = look.runnable && options.emulatorExists;
    }
    return e;
}

// Appends the records from `slot` on that lie at `depth` to `out`; returns the first
// slot that does not belong there.
int build(const VTDataArray& nodes, const QList<int>& depths, int slot, int depth,
          const MenuOptions& options, QList<MenuEntry>& out) {
    while (slot < nodes.size() && depths[slot] == depth) {
        const bool hasChildren = slot + 1 < nodes.size() && depths[slot + 1] > depth;
        MenuEntry e = entryFor(nodes, slot, hasChildren, options);
        ++slot;
        if (hasChildren)
            slot = build(nodes, depths, slot, depth + 1, options, e.children);
        out.append(std::move(e));
    }
    return slot;
}

} // namespace

QList<MenuEntry> BuildConnectionMenuModel(const VTDataArray& nodes, const MenuOptions& options) {
    QList<MenuEntry> top;
    const QList<int> depths = menuDepths(nodes);
    build(nodes, depths, 0, 0, options, top);
    return top;
}

int SlotOfItemName(const QString& name) {
    if (!name.startsWith(QLatin1String("M_")))
        return -1;
    bool ok = false;
    const int slot = name.mid(2).toInt(&ok);
    return ok && slot >= 0 ? slot : -1;
}

} // namespace launcher
