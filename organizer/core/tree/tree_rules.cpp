/*
 * Applies the editing rules of a connection tree that is handed in by the caller; the functions
 * keep no state of their own between calls. Selection, focus, clipboard marks and node records all
 * live in the ConnectionTree. Duplicating, copying by drag and pasting a copy share one path:
 * saveSubtrees writes whole subtrees to a byte stream and loadSubtrees inserts them elsewhere.
 * Operations that add or move nodes across parents finish with recomputeLevels, since a node's
 * Level must follow its depth. Renaming and deleting come in two steps: one function works out the
 * question or refusal, and the caller then calls the one that changes the tree.
 */
#include "organizer/core/tree/tree_rules.h"

#include "organizer/core/common/service_routines.h"
#include "organizer/core/macro/macro_compose.h"
#include "organizer/core/tree/connection_file.h"
#include "organizer/core/tree/node_rules.h"
#include "organizer/core/tree/text_coding.h"

#include <QBuffer>
#include <QDataStream>
#include <QSet>

#include <vector>

namespace organizer {

// The contains test comes first, so the other two tests only see a node the tree holds.
bool IsConnectionNode(const ConnectionTree& tree, NodeId node) {
    return tree.contains(node) && !tree.isRoot(node) && !tree.data(node).isSeparator();
}

void recomputeLevels(ConnectionTree& tree, NodeId from) {
    if (!tree.contains(from))
        return;
    // Right everywhere already: nothing to walk (the usual case after a first pass).
    if (tree.levelsFollowDepth())
        return;
    // RootNode is the anchor of all levels: it is put back to 0 before its level is taken as the
    // base below.
    if (tree.isRoot(from) && tree.data(from).Level != 0)
        tree.modify(from, [](rVTNodeData& d) { d.Level = 0; });
    // Each node's level is its parent's plus one: the level of `from` plus its depth.
    const qint64 base = tree.data(from).Level;
    // Changes are collected during the walk and applied after it, so the tree is not modified
    // while it is being visited.
    std::vector<std::pair<NodeId, qint32>> changes;
    tree.visitSubtree(from, [&](NodeId node, const rVTNodeData& data, int depth) {
        const auto level = static_cast<qint32>(base + depth);
        // Depth 0 is `from` itself, whose level is the base and stays as it is. With `from` at
        // level 2, a grandchild has depth 2 and gets level 4.
        if (depth > 0 && data.Level != level)
            changes.emplace_back(node, level);
    });
    for (const auto& [node, level] : changes)
        tree.modify(node, [level = level](rVTNodeData& d) { d.Level = level; });
}

// The order of the tests decides which state shows when several apply: separator, then hidden,
// then empty macro, then snippet, then orphan or normal.
int nodeImageIndex(const ConnectionTree& tree, NodeId node, bool cutPending) {
    if (!tree.contains(node) || tree.isRoot(node))
        return 0;
    const rVTNodeData& data = tree.data(node);
    int image;
    // Tested before the macro, because applyRename empties a separator's macro and it would
    // otherwise show as a connection without one.
    if (data.isSeparator())
        image = 3;
    else if (data.hasFlag(nfHidden))
        image = imgHidden;
    else if (data.Macro.trimmed().isEmpty())
        image = imgEmptyMacro;
    else if (data.hasFlag(nfSnippet))
        image = data.hasFlag(nfOrphan) ? imgSnippetOrphan : imgSnippet;
    else {
        image = data.hasFlag(nfOrphan) ? imgOrphan : imgNormal;
        // Only normal and orphan connections reach this point, so a hidden, empty or snippet node
        // shows no sign of its schedule. A schedule text starting with "=" counts even without the
        // flag.
        if (data.hasFlag(nfScheduled) || data.Schedule.startsWith('='))
            image += imgScheduledOffset;
    }
    // The fading is added to whatever image was chosen: a marked separator goes from 3 to 12.
    if (cutPending && tree.hasClipboardMark(node))
        image += kFadedImageOffset;
    return image;
}

// For 8 points the height is 18 on Vista and later; on older systems it is 16, raised to 18 while
// icons are shown. For 10 points it is 22 or 20, with or without icons.
int treeRowHeight(int pointSize, bool iconsShown, WindowsGeneration generation) {
    int height = 2 * pointSize + (generation == WindowsGeneration::VistaAndLater ? 2 : 0);
    if (iconsShown)
        height = qMax(height, kMinIconRowHeight);
    return height;
}

// --- the record stream ---

QList<NodeId> selectedSubtreeTops(const ConnectionTree& tree) {
    QList<NodeId> tops;
    const QList<NodeId> selected = tree.selectedNodes();
    // A set, since every selected node looks up all its ancestors in it.
    const QSet<NodeId> chosen(selected.begin(), selected.end());
    for (const NodeId node : selected) {
        if (tree.isRoot(node))
            continue;
        bool covered = false;
        // Climbs until a selected ancestor is found or the tree ends. A selected RootNode does not
        // count as covering: it is never a top itself, so counting it would lose every other
        // selected node.
        for (NodeId up = tree.parent(node); up != kNoNode && !covered; up = tree.parent(up))
            covered = chosen.contains(up) && !tree.isRoot(up);
        if (!covered)
            tops.append(node);
    }
    return tops;
}

// Layout: the number of tops, then for each node its child count followed by its record. There are
// no end marks, so loadSubtrees can rebuild the shape only because a parent is written before its
// children and each subtree is written without gaps.
QByteArray saveSubtrees(const ConnectionTree& tree, const QList<NodeId>& tops) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    out.setByteOrder(QDataStream::LittleEndian);
    out << qint32(tops.size());
    for (const NodeId top : tops) {
        for (const NodeId node : tree.subtree(top)) {
            // The count goes through the data stream and the record straight into the same buffer,
            // so both advance one position. loadSubtrees must read the two in the same order.
            out << qint32(tree.childCount(node));
            VTSaveNode(buffer, tree.data(node));
        }
    }
    return bytes;
}

QList<NodeId> loadSubtrees(ConnectionTree& tree, const QByteArray& stream, NodeId parent, int row) {
    // Read everything first: a stream that breaks off inserts nothing.
    struct Entry {
        qint32 children = 0;
        rVTNodeData data;
    };
    QBuffer buffer;
    buffer.setData(stream);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    in.setByteOrder(QDataStream::LittleEndian);
    qint32 topCount = 0;
    in >> topCount;
    // The parent is checked here too, before any record is read, so an unknown parent gives an
    // empty result like a broken stream.
    if (in.status() != QDataStream::Ok || topCount < 0 || !tree.contains(parent))
        return {};
    std::vector<Entry> entries;
    // Each open subtree's remaining child count; every record takes one place.
    qint64 open = topCount;
    while (open > 0) {
        Entry entry;
        in >> entry.children;
        if (in.status() != QDataStream::Ok || entry.children < 0 || !VTLoadNode(buffer, entry.data))
            return {};
        // A record fills one open place and opens one for each child. One top with two leaves runs
        // 1, 2, 1, 0, and the loop ends exactly after the last record.
        open += entry.children - 1;
        entries.push_back(std::move(entry));
    }
    QList<NodeId> tops;
    struct Open {
        NodeId node;
        qint32 left;
    };
    std::vector<Open> stack;
    // A negative row appends, and a row past the end is cut back to the end. With 3 children, -1
    // and 7 both give 3.
    int nextTopRow = row < 0 ? tree.childCount(parent) : qMin(row, tree.childCount(parent));
    for (const Entry& entry : entries) {
        // Nodes that have all their children are dropped, perhaps several at once, until the
        // innermost node still waiting for one is on top. An empty stack means that the next
        // record is a new top.
        while (!stack.empty() && stack.back().left == 0)
            stack.pop_back();
        NodeId added;
        if (stack.empty()) {
            added = tree.insertChild(parent, nextTopRow++, entry.data);
            tops.append(added);
        } else {
            // Children are appended in stream order, which keeps the siblings in the order they
            // were saved.
            added = tree.addChild(stack.back().node, entry.data);
            --stack.back().left;
        }
        // Pushed for leaves too; a leaf has 0 left and is dropped at the start of the next round.
        stack.push_back({added, entry.children});
    }
    // The subtrees may have been saved at another depth, so their levels are set from the new
    // parent.
    recomputeLevels(tree, parent);
    return tops;
}

// --- adding ---

AddedNode AddTreeNode(ConnectionTree& tree, AddKind kind, const QByteArray& macroText,
                      const QByteArray& emulatorColors) {
    // All kinds work relative to the focused node, not the selection. Every early return happens
    // before a node is added and leaves `node` at NoNode.
    const NodeId focused = tree.focusedNode();
    if (!tree.contains(focused))
        return {};
    AddedNode result;
    NodeId parent = kNoNode;
    switch (kind) {
    case AddKind::Child:
    case AddKind::Sibling: {
        // RootNode has no parent, so it cannot have a sibling.
        if (kind == AddKind::Sibling && tree.isRoot(focused))
            return {};
        if (kind == AddKind::Child && tree.data(focused).isSeparator())
            return {};
        parent = kind == AddKind::Child ? focused : tree.parent(focused);
        rVTNodeData data;
        data.Name = NewConnectionName(tree);
        data.Macro = macroText;
        // A top-level connection starts with the default colours. A deeper one takes its parent's
        // colours and, of the parent's flags, only Log session.
        if (tree.isRoot(parent)) {
            data.Colors = emulatorColors;
        } else {
            data.Colors = tree.data(parent).Colors;
            data.Flags = tree.data(parent).Flags & nfLogSession;
        }
        data.Level = tree.data(parent).Level + 1;
        // A new child becomes the first one; a new sibling goes directly below the focused node.
        const int row = kind == AddKind::Child ? 0 : tree.row(focused) + 1;
        result.node = tree.insertChild(parent, row, data);
        tree.setExpanded(focused, true);
        result.startRename = true;
        break;
    }
    case AddKind::Duplicate: {
        if (tree.isRoot(focused))
            return {};
        parent = tree.parent(focused);
        const bool separator = tree.data(focused).isSeparator();
        const bool expanded = tree.isExpanded(focused);
        if (expanded)
            tree.setExpanded(focused, false);
        // The copy is made through the record stream, so it includes all descendants and lands
        // directly below the original.
        const QByteArray stream = saveSubtrees(tree, {focused});
        const QList<NodeId> copies = loadSubtrees(tree, stream, parent, tree.row(focused) + 1);
        if (copies.isEmpty())
            return {};
        result.node = copies.first();
        // Separator lines all carry the same fixed name, so a copied one is not given a unique
        // name as a connection is.
        if (separator) {
            tree.modify(result.node, [](rVTNodeData& d) { d.Name = kSeparatorLineName; });
            tree.modify(focused, [](rVTNodeData& d) { d.Name = kSeparatorLineName; });
        } else {
            const QByteArray unique = UniqueSiblingName(tree, result.node);
            tree.modify(result.node, [&](rVTNodeData& d) { d.Name = unique; });
        }
        if (expanded) {
            tree.setExpanded(focused, true);
            tree.setExpanded(result.node, true);
        }
        break;
    }
    case AddKind::Separator: {
        rVTNodeData data;
        data.Name = kSeparatorLineName;
        data.Colors = emulatorColors;
        // On RootNode the separator is appended as the last top-level node; on any other node it
        // goes directly below it, at the same level.
        if (tree.isRoot(focused)) {
            parent = focused;
            data.Level = 1;
            result.node = tree.addChild(parent, data);
        } else {
            parent = tree.parent(focused);
            data.Level = tree.data(parent).Level + 1;
            result.node = tree.insertChild(parent, tree.row(focused) + 1, data);
        }
        break;
    }
    }
    // Cleared first, so that the new node ends up as the only selected one.
    tree.clearSelection();
    tree.setFocusedNode(result.node);
    tree.setSelected(result.node, true);
    recomputeLevels(tree, parent);
    return result;
}

// --- renaming ---

std::optional<QByteArray> CheckConnectionName(const ConnectionTree& tree, const QByteArray& name,
                                              NodeId node) {
    // This check comes first, so a name that also clashes with a sibling gets the ampersand
    // message.
    if (name.contains('&'))
        return QByteArray(kAmpersandMessage);
    // Names are compared byte for byte, so "Work" and "work" may stand side by side. The node
    // itself is passed over, so it can keep its own name, and a node without a parent has no
    // siblings to compare.
    const NodeId parent = tree.parent(node);
    if (parent != kNoNode)
        for (const NodeId sibling : tree.children(parent))
            if (sibling != node && tree.data(sibling).Name == name)
                return QByteArray(kNotUniqueMessage);
    return std::nullopt;
}

RenamePlan planRename(const ConnectionTree& tree, NodeId node, const QByteArray& text,
                      bool skipChecks) {
    // The plan starts as Refused, so the branches that return early need only set the message.
    RenamePlan plan;
    const QByteArray trimmed = text.trimmed();
    const QByteArray name = tree.data(node).Name;
    if (trimmed.isEmpty()) {
        plan.message = kEmptyNameMessage;
        return plan;
    }
    // Any text with a leading "-" means a separator line, whatever follows it. The child check
    // comes before skipChecks, so a node with children is refused even when the other checks are
    // skipped.
    if (trimmed.startsWith('-')) {
        if (tree.childCount(node) > 0) {
            plan.message = "Connection '" + name +
                           "' cannot be replaced with separator line when it has at least one "
                           "child.";
            return plan;
        }
        if (skipChecks) {
            plan.kind = RenamePlan::Kind::ConvertSeparator;
            return plan;
        }
        plan.kind = RenamePlan::Kind::AskConversion;
        plan.message = "Connection '" + name +
                       "' will be converted into separator line. All associated data will be "
                       "deleted.\r\rDo you want to continue?";
        return plan;
    }
    // The stored name is trimmed and unescaped: the checks look at that name.
    plan.name = UnescapeNodeName(trimmed);
    if (!skipChecks) {
        if (const auto refusal = CheckConnectionName(tree, plan.name, node)) {
            plan.message = *refusal;
            // A refused plan carries only its message, never a name that could be applied by
            // mistake.
            plan.name.clear();
            return plan;
        }
    }
    plan.kind = RenamePlan::Kind::Rename;
    return plan;
}

// Changes the tree without asking or checking again, so the plan must come from planRename for
// this same node, with the tree unchanged since.
void applyRename(ConnectionTree& tree, NodeId node, const RenamePlan& plan,
                 const QByteArray& emulatorColors) {
    if (!tree.contains(node) || tree.isRoot(node))
        return;
    switch (plan.kind) {
    case RenamePlan::Kind::ConvertSeparator:
    // An AskConversion plan is carried out like ConvertSeparator, so the caller may pass it on
    // only after the user has answered Yes.
    case RenamePlan::Kind::AskConversion:
        tree.modify(node, [](rVTNodeData& d) {
            d.Name = kSeparatorLineName;
            // The same image number that nodeImageIndex gives for a separator.
            d.ImageIndex = 3;
            d.Macro.clear();
            d.PopupText.clear();
            d.Schedule.clear();
            d.Flags = 0;
        });
        break;
    case RenamePlan::Kind::Rename: {
        const NodeId parent = tree.parent(node);
        // As for a new node, the default colours apply only directly below RootNode; deeper down
        // the parent's colours are used.
        const QByteArray colors = tree.isRoot(parent) ? emulatorColors : tree.data(parent).Colors;
        tree.modify(node, [&](rVTNodeData& d) {
            // Tested before the name is replaced, while the record still shows what the node was.
            // A connection that is merely renamed keeps all its data.
            if (d.isSeparator()) {
                d.Macro.clear();
                d.PopupText.clear();
                d.Schedule.clear();
                d.Flags &= ~nfLogSession;
                d.Colors = colors;
            }
            d.Name = plan.name;
        });
        break;
    }
    case RenamePlan::Kind::Refused:
        break;
    }
}

// --- deleting ---

std::optional<DeletionQuestion> deletionQuestionFor(const ConnectionTree& tree) {
    if (tree.selectedCount() == 0)
        return std::nullopt;
    int count = 0;
    NodeId last = kNoNode;
    // RootNode and separator lines are not counted: two connections and a separator give "Deleting
    // 2 connections", and separators alone give no question. Unselected descendants are not
    // counted either.
    for (const NodeId node : tree.selectedNodes()) {
        if (tree.isRoot(node) || tree.data(node).isSeparator())
            continue;
        ++count;
        last = node;
    }
    DeletionQuestion question;
    if (count >= 2) {
        question.needed = true;
        question.warning = false;
        question.text = "Deleting " + QByteArray::number(count) +
                        " connections. All descendant connections will be also deleted.\r"
                        "Do you want to continue?";
    } else if (count == 1) {
        const rVTNodeData& data = tree.data(last);
        // Descendants take precedence over the node's own data in the text. A leaf with neither
        // macro nor popup text leaves this empty and is deleted without a question.
        QByteArray what;
        if (tree.childCount(last) > 0)
            what = " all descendants and associated data";
        else if (!data.Macro.isEmpty() || !data.PopupText.isEmpty())
            what = " associated data";
        if (!what.isEmpty()) {
            question.needed = true;
            question.text = "Connection '" + data.Name + "' with" + what +
                            " will be deleted.\rDo you want to continue?";
        }
    }
    return question;
}

QByteArray discardEditsQuestion(const QByteArray& nodeName) {
    return "Do you want to discard all data assosiated with '" + nodeName + "' ?";
}

NodeId deleteSelectedNodes(ConnectionTree& tree) {
    // The focus goes to the focused node's parent, or to RootNode when there is none.
    NodeId parent = tree.parent(tree.focusedNode());
    if (parent == kNoNode)
        parent = tree.root();
    // A node of a deleted subtree cannot take the focus: climb above every deleted one.
    const QList<NodeId> doomed = selectedSubtreeTops(tree);
    // One pass is enough, because no top lies inside another top's subtree: climbing above one
    // cannot end inside a second. With A\B\C, focus on C and A selected, the start is B and the
    // result is A's parent.
    for (const NodeId node : doomed)
        if (node == parent || tree.isAncestor(node, parent))
            parent = tree.parent(node);
    // The focus leaves the doomed nodes before they are removed, so it never rests on a deleted
    // one.
    tree.setFocusedNode(parent);
    for (const NodeId node : doomed)
        tree.removeNode(node);
    tree.clearSelection();
    tree.setFocusedNode(parent);
    tree.setSelected(parent, true);
    return parent;
}

// --- moving ---

bool canMoveUp(const ConnectionTree& tree, NodeId node) {
    return !tree.isRoot(node) && tree.previousSibling(node) != kNoNode;
}

bool canMoveDown(const ConnectionTree& tree, NodeId node) {
    return !tree.isRoot(node) && tree.nextSibling(node) != kNoNode;
}

bool moveUp(ConnectionTree& tree, NodeId node) {
    if (!canMoveUp(tree, node))
        return false;
    return tree.moveNode(node, tree.parent(node), tree.row(node) - 1);
}

bool moveDown(ConnectionTree& tree, NodeId node) {
    if (!canMoveDown(tree, node))
        return false;
    // The row is counted with the node still in its old place. From row 1, target row 3 is behind
    // the sibling in row 2; row 2 would be in front of that sibling, where the node already is.
    return tree.moveNode(node, tree.parent(node), tree.row(node) + 2);
}

// --- drag and drop ---

bool dropAllowed(const ConnectionTree& tree, NodeId target, DropPosition position,
                 NodeId currentNode, const QList<NodeId>& sources) {
    if (!tree.contains(target) || position == DropPosition::Nowhere)
        return false;
    // These limits hold for every position, so a drop beside the current node or its parent is
    // refused as well. They are skipped when there is no current node.
    if (tree.contains(currentNode) &&
        (target == currentNode || target == tree.parent(currentNode) ||
         tree.isAncestor(currentNode, target)))
        return false;
    // A subtree moved into itself would be cut off from the tree.
    for (const NodeId source : sources)
        if (target == source || tree.isAncestor(source, target))
            return false;
    // Only a drop onto a separator is refused; above and below it nodes may land.
    if (position == DropPosition::Onto && tree.data(target).isSeparator())
        return false;
    // Beside RootNode there is no place.
    if (tree.isRoot(target) && position != DropPosition::Onto)
        return false;
    return true;
}

AttachMode dropAttachMode(DropPosition position, bool targetIsSeparator, bool fromOtherTree) {
    switch (position) {
    case DropPosition::Above:
        return AttachMode::Before;
    case DropPosition::Onto:
        return targetIsSeparator ? AttachMode::After : AttachMode::LastChild;
    case DropPosition::Below:
        return AttachMode::After;
    case DropPosition::Nowhere:
        break;
    }
    // Reached only for Nowhere. Within the same tree it gives None, which dropNodes refuses.
    return fromOtherTree ? AttachMode::Before : AttachMode::None;
}

QList<NodeId> dropNodes(ConnectionTree& tree, const QList<NodeId>& sources, NodeId target,
                        AttachMode mode, bool copy) {
    if (mode == AttachMode::None || !tree.contains(target))
        return {};
    // All sources are checked before the first one is moved, so a refusal leaves the tree
    // unchanged.
    for (const NodeId source : sources)
        if (!tree.contains(source) || tree.isRoot(source) || source == target ||
            tree.isAncestor(source, target))
            return {};
    NodeId parent = target;
    if (mode != AttachMode::LastChild) {
        // Before and After place nodes among the target's siblings, so RootNode, which has no
        // parent, cannot be the target.
        parent = tree.parent(target);
        if (parent == kNoNode)
            return {};
    }
    QList<NodeId> placed;
    if (copy) {
        const int row = mode == AttachMode::LastChild ? -1
                        : mode == AttachMode::Before  ? tree.row(target)
                                                      : tree.row(target) + 1;
        // The stream is complete before anything is inserted, so the new copies cannot become part
        // of what is being copied.
        placed = loadSubtrees(tree, saveSubtrees(tree, sources), parent, row);
    } else {
        // Rows are read afresh in each round, since every move can shift them. The first source is
        // placed by the target and each later one directly behind the previous one: A and B
        // dropped before T give A, B, T. LastChild keeps -1 and appends each in turn.
        for (const NodeId source : sources) {
            int row = -1;
            if (mode == AttachMode::Before)
                row = tree.row(target);
            else if (mode == AttachMode::After)
                row = placed.isEmpty() ? tree.row(target) + 1 : tree.row(placed.last()) + 1;
            if (mode == AttachMode::Before && !placed.isEmpty())
                row = tree.row(placed.last()) + 1;
            if (tree.moveNode(source, parent, row))
                placed.append(source);
        }
    }
    tree.setExpanded(parent, true);
    RenameDuplicateSiblings(tree, parent);
    // Started from RootNode rather than the new parent, so the whole tree is covered.
    recomputeLevels(tree, tree.root());
    return placed;
}

// --- cut, copy and paste ---

void markSelectionForClipboard(ConnectionTree& tree) {
    // Old marks go first, or an earlier cut or copy would be pasted along with this one.
    tree.cancelClipboardMarks();
    for (const NodeId top : selectedSubtreeTops(tree))
        for (const NodeId node : tree.subtree(top))
            tree.setClipboardMark(node, true);
}

bool pasteRefused(const ConnectionTree& tree, NodeId target, bool cutPending) {
    if (!tree.contains(target))
        return true;
    // A copy is pasted from its stream, so it may go into its own original; only a cut must stay
    // out of the nodes it moves.
    if (!cutPending)
        return false;
    // A marked node is the cut's own subtree.
    return tree.hasClipboardMark(target);
}

QList<NodeId> pasteNodes(ConnectionTree& tree, NodeId target, const QByteArray& stream,
                         bool cutPending) {
    if (pasteRefused(tree, target, cutPending))
        return {};
    QList<NodeId> pasted;
    // With marks present the nodes themselves are moved and the stream is not used. A cut without
    // marks in this tree falls through to the stream.
    if (cutPending && tree.anyClipboardMark()) {
        // Move the marked subtrees' tops, in tree order, to the front of the target.
        QList<NodeId> tops;
        // A marked node whose parent is unmarked is the top of a cut subtree; its descendants move
        // along with it.
        for (const NodeId node : tree.markedNodes())
            if (!tree.hasClipboardMark(tree.parent(node)))
                tops.append(node);
        // Grows only after a successful move and is read back from the node just placed, so the
        // tops keep their order at the front and a failed move leaves no gap.
        int row = 0;
        for (const NodeId top : tops)
            if (tree.moveNode(top, target, row))
                pasted.append(top), row = tree.row(top) + 1;
        // Without this a second paste would move the same nodes again instead of inserting from
        // the stream.
        tree.cancelClipboardMarks();
    } else {
        pasted = loadSubtrees(tree, stream, target, 0);
    }
    RenameDuplicateSiblings(tree, target);
    recomputeLevels(tree, tree.root());
    return pasted;
}

// --- texts ---

QByteArray nodePathText(const ConnectionTree& tree, NodeId node) {
    if (!tree.contains(node) || tree.isRoot(node))
        return {};
    QList<QByteArray> names;
    // Climbs from the node and puts each name in front, leaving RootNode out. "My PC" below "Work"
    // gives \Work\My PC, then quoted for its blank; a backslash within a name is not escaped here.
    for (NodeId up = node; up != kNoNode && !tree.isRoot(up); up = tree.parent(up))
        names.prepend(tree.data(up).Name);
    QByteArray path = "\\" + names.join('\\');
    if (path.contains(' '))
        path = '"' + path + '"';
    return path;
}

QByteArray branchPathText(const ConnectionTree& tree, NodeId node) {
    return QuoteIfSpaced(GetBranchPath(tree, node));
}

// Only a single selected connection sets `shownNode`, and its caption stays empty. In all other
// cases the caption says why there is no data to show.
SelectionState computeSelectionState(const ConnectionTree& tree) {
    SelectionState state;
    const int count = tree.selectedCount();
    if (count == 0) {
        state.caption = "Node not selected";
    } else if (count > 1) {
        state.panelText = " " + QByteArray::number(count) + " nodes selected";
        state.caption = "Multiple nodes selected";
    } else {
        const NodeId node = tree.selectedNodes().first();
        if (tree.isRoot(node))
            state.caption = "Root node has no data";
        else if (tree.data(node).isSeparator())
            state.caption = "Separator line has no data";
        else
            state.shownNode = node;
    }
    return state;
}

// --- collapsing ---

bool collapseAllowedWithoutQuestion(const ConnectionTree& tree, NodeId node, NodeId currentNode,
                                    bool editsPending) {
    // For RootNode false means that it does not collapse at all, even with no edits pending.
    if (tree.isRoot(node))
        return false;
    return !editsPending || !(node == currentNode || tree.isAncestor(node, currentNode));
}

void afterCollapse(ConnectionTree& tree, NodeId node) {
    // The list starts with the node itself, which is taken out so that it keeps its selection.
    QList<NodeId> below = tree.subtree(node);
    if (!below.isEmpty())
        below.removeFirst();
    // Must come before the count below: only selections outside the collapsed subtree, or the
    // node's own, may keep the node from being selected.
    tree.setSelected(below, false);
    tree.setFocusedNode(node);
    if (tree.selectedCount() == 0)
        tree.setSelected(node, true);
}

QByteArray applyQuestion(const QByteArray& nodeName) {
    return "Do you want to apply the changes made to  '" + nodeName + "' ?";
}

} // namespace organizer
