#pragma once
// The connection tree as a plain model without widgets: one RootNode ("This computer")
// with the connection nodes below it, plus the view state that the organizer's own
// routines read and change (selection, focus, expansion, cut/copy marks).
//
// Nodes are named by NodeId, which stays valid and unique for the life of the tree
// (ids are never reused), so other code keeps ids rather than pointers. Every query
// accepts any id: an unknown id reads as an empty node without parent or children.
//
// A node's place is kept with it: its parent, children and row answer at once however
// wide a level is, and so do the selection and the cut/copy marks in pre-order while
// they are few. The absolute (pre-order) index is cached and rebuilt once after a
// structural change.
#include "organizer/core/tree/node_data.h"

#include <QList>

#include <functional>
#include <memory>
#include <unordered_set>

namespace organizer {

using NodeId = quint64;
constexpr NodeId kNoNode = 0;

// Receives every change of a ConnectionTree, in the begin/end pairs an item model needs.
// Rows are positions among the parent's children.
class TreeObserver {
public:
    virtual ~TreeObserver() = default;
    virtual void beginInsertNodes(NodeId /*parent*/, int /*row*/, int /*count*/) {}
    virtual void endInsertNodes() {}
    virtual void beginRemoveNodes(NodeId /*parent*/, int /*row*/, int /*count*/) {}
    virtual void endRemoveNodes() {}
    // Qt's convention: `newRow` is the destination row counted before the node leaves.
    virtual void beginMoveNode(NodeId /*parent*/, int /*row*/, NodeId /*newParent*/,
                               int /*newRow*/) {}
    virtual void endMoveNode() {}
    virtual void nodeDataChanged(NodeId) {}
    virtual void selectionChanged(NodeId) {}
    // Many nodes changed their selection at once (cleared, or set as a group): one call
    // instead of one per node.
    virtual void selectionReplaced() {}
    virtual void focusChanged(NodeId /*now*/) {}
    virtual void expansionChanged(NodeId) {}
    virtual void clipboardMarksChanged() {}
};

class ConnectionTree {
public:
    ConnectionTree();
    ~ConnectionTree();
    ConnectionTree(const ConnectionTree&) = delete;
    ConnectionTree& operator=(const ConnectionTree&) = delete;

    // The observer is not owned; nullptr removes it.
    void setObserver(TreeObserver* observer);

    // --- structure ---
    NodeId root() const { return root_; }
    bool contains(NodeId id) const;
    bool isRoot(NodeId id) const { return id == root_; }
    NodeId parent(NodeId id) const; // NoNode for RootNode
    int childCount(NodeId id) const;
    NodeId child(NodeId id, int row) const; // NoNode when out of range
    QList<NodeId> children(NodeId id) const;
    int row(NodeId id) const; // position among its siblings; -1 for RootNode
    NodeId previousSibling(NodeId id) const;
    NodeId nextSibling(NodeId id) const;
    // True when `ancestor` lies strictly above `node`.
    bool isAncestor(NodeId ancestor, NodeId node) const;
    int depth(NodeId id) const; // RootNode 0, its children 1, ...
    // True while every node's stored `Level` is its depth (RootNode's 0).
    bool levelsFollowDepth() const;
    int nodeCount() const; // RootNode included
    // Room for `nodeCount` nodes in all, so that a large read grows nothing node by node.
    void reserve(int nodeCount);

    // New nodes. `row` -1 (or past the end) appends. Returns NoNode for an unknown parent.
    NodeId addChild(NodeId parent, const rVTNodeData& data = {});
    NodeId insertChild(NodeId parent, int row, const rVTNodeData& data = {});
    // Removes a node with its subtree; for RootNode, removes everything below it.
    void removeNode(NodeId id);
    void clear() { removeNode(root_); }
    // Moves a node with its subtree under `newParent`, before the child now at `row`
    // (-1 or childCount appends). Refused (false) for RootNode, unknown ids, and a
    // destination inside the node's own subtree.
    bool moveNode(NodeId id, NodeId newParent, int row);

    // --- data ---
    const rVTNodeData& data(NodeId id) const;
    void setData(NodeId id, const rVTNodeData& data);
    // Changes the data in place and reports the change once.
    void modify(NodeId id, const std::function<void(rVTNodeData&)>& change);

    // --- order: pre-order over the whole tree, RootNode at absolute index 0 ---
    int absoluteIndex(NodeId id) const;     // -1 for an unknown id
    NodeId nodeAt(int absoluteIndex) const; // NoNode when out of range
    QList<NodeId> preOrder() const;         // RootNode first
    QList<NodeId> subtree(NodeId id) const; // the node and its descendants, pre-order
    // Calls `visit` for the node and each descendant in pre-order with its data and its
    // depth below the node (the node itself 0). The tree must not change meanwhile.
    void
    visitSubtree(NodeId id,
                 const std::function<void(NodeId, const rVTNodeData&, int depth)>& visit) const;
    NodeId lastNode() const; // last node in pre-order (RootNode when alone)

    // --- selection and focus ---
    bool isSelected(NodeId id) const;
    void setSelected(NodeId id, bool selected);
    // All of `ids` at once; observers hear of it once.
    void setSelected(const QList<NodeId>& ids, bool selected);
    void clearSelection();
    QList<NodeId> selectedNodes() const; // in pre-order
    int selectedCount() const;
    NodeId focusedNode() const { return focused_; }
    void setFocusedNode(NodeId id);

    // --- expansion ---
    bool isExpanded(NodeId id) const;
    void setExpanded(NodeId id, bool expanded);

    // --- cut/copy marks of the tree's clipboard ---
    bool hasClipboardMark(NodeId id) const;
    void setClipboardMark(NodeId id, bool marked);
    bool anyClipboardMark() const;
    QList<NodeId> markedNodes() const; // in pre-order
    void cancelClipboardMarks();       // removes every mark of the tree

private:
    struct Node;
    Node* find(NodeId id);
    const Node* find(NodeId id) const;
    // Sets a node's selection mark without telling the observer; whether it changed.
    bool markSelected(NodeId id, bool selected);
    void invalidateOrder();
    void buildOrder() const;
    // Drops the node and its subtree from the maps, the selection and the marks.
    void forget(Node* top);
    QList<NodeId> inPreOrder(const std::unordered_set<Node*>& nodes) const;

    struct Impl;
    std::unique_ptr<Impl> d;
    NodeId root_ = kNoNode;
    NodeId focused_ = kNoNode;
};

} // namespace organizer
