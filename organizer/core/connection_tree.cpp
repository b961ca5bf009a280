/*
 * Keeps a tree of connection records in a hash map from id to node, where each node holds its
 * parent's id and the ordered ids of its children. Structural changes call the observer before and
 * after the change, so that a view can follow them. Positions in the flattened tree come from a
 * pre-order cache, which such changes extend or mark stale and the next query rebuilds. The
 * numbers of selected and marked nodes are stored beside the flags, so flag and count must change
 * together.
 */
#include "organizer/core/connection_tree.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace organizer {

struct ConnectionTree::Node {
    rVTNodeData data;
    NodeId parent = NoNode;
    std::vector<NodeId> children;
    bool selected = false;
    bool expanded = false;
    bool clipboardMark = false;
};

struct ConnectionTree::Impl {
    std::unordered_map<NodeId, Node> nodes;
    NodeId nextId = 1;
    TreeObserver* observer = nullptr;
    int selectedCount = 0;
    int markedCount = 0;
    // Pre-order cache, rebuilt on demand after a structural change. Appending a node
    // that becomes the last in pre-order (the reader's case) extends it in place.
    mutable bool orderValid = false;
    // While orderValid is set the two are inverse: indexOf[order[i]] is i. Const queries fill
    // them, so even reads from several threads would need a lock.
    mutable std::vector<NodeId> order;
    mutable std::unordered_map<NodeId, int> indexOf;
};

namespace {
// Lets data() return a reference for an unknown id; being static, the record outlives the call.
const rVTNodeData& emptyData() {
    static const rVTNodeData empty;
    return empty;
}
} // namespace

// The root takes the first id, 1, and stays for the tree's whole life. Ids come from a counter
// that only goes up, so a removed node's id is not handed out again.
ConnectionTree::ConnectionTree() : d(std::make_unique<Impl>()) {
    root_ = d->nextId++;
    d->nodes[root_] = Node{};
}

// Defined here because the unique_ptr can delete Impl only where that type is complete.
ConnectionTree::~ConnectionTree() = default;

void ConnectionTree::reserve(int nodeCount) {
    if (nodeCount <= 0)
        return;
    d->nodes.reserve(size_t(nodeCount));
    if (d->orderValid) {
        d->order.reserve(size_t(nodeCount));
        d->indexOf.reserve(size_t(nodeCount));
    }
}

// The tree keeps a bare pointer and does not delete it: the observer must outlive the tree's use
// of it or be replaced by null first.
void ConnectionTree::setObserver(TreeObserver* observer) {
    d->observer = observer;
}

ConnectionTree::Node* ConnectionTree::find(NodeId id) {
    auto it = d->nodes.find(id);
    return it == d->nodes.end() ? nullptr : &it->second;
}

const ConnectionTree::Node* ConnectionTree::find(NodeId id) const {
    auto it = d->nodes.find(id);
    return it == d->nodes.end() ? nullptr : &it->second;
}

bool ConnectionTree::contains(NodeId id) const {
    return find(id) != nullptr;
}

NodeId ConnectionTree::parent(NodeId id) const {
    const Node* n = find(id);
    return n ? n->parent : NoNode;
}

int ConnectionTree::childCount(NodeId id) const {
    const Node* n = find(id);
    return n ? static_cast<int>(n->children.size()) : 0;
}

NodeId ConnectionTree::child(NodeId id, int row) const {
    const Node* n = find(id);
    if (!n || row < 0 || row >= static_cast<int>(n->children.size()))
        return NoNode;
    return n->children[row];
}

QList<NodeId> ConnectionTree::children(NodeId id) const {
    QList<NodeId> list;
    if (const Node* n = find(id))
        for (NodeId c : n->children)
            list.append(c);
    return list;
}

// The place among the siblings, found by a linear search; -1 for the root and for an unknown id.
int ConnectionTree::row(NodeId id) const {
    const Node* n = find(id);
    if (!n || n->parent == NoNode)
        return -1;
    const auto& siblings = find(n->parent)->children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), id) - siblings.begin());
}

NodeId ConnectionTree::previousSibling(NodeId id) const {
    const int r = row(id);
    return r > 0 ? child(parent(id), r - 1) : NoNode;
}

// After the last sibling r + 1 is out of range, and child() turns that into NoNode.
NodeId ConnectionTree::nextSibling(NodeId id) const {
    const int r = row(id);
    return r >= 0 ? child(parent(id), r + 1) : NoNode;
}

// The walk begins at the node's parent, so a node is not its own ancestor; moveNode therefore
// tests that case separately.
bool ConnectionTree::isAncestor(NodeId ancestor, NodeId node) const {
    if (!contains(ancestor))
        return false;
    for (NodeId p = parent(node); p != NoNode; p = parent(p))
        if (p == ancestor)
            return true;
    return false;
}

int ConnectionTree::depth(NodeId id) const {
    if (!contains(id))
        return -1;
    int depth = 0;
    for (NodeId p = parent(id); p != NoNode; p = parent(p))
        ++depth;
    return depth;
}

// Counts the root too, so a tree without connections gives 1.
int ConnectionTree::nodeCount() const {
    return static_cast<int>(d->nodes.size());
}

NodeId ConnectionTree::addChild(NodeId parent, const rVTNodeData& data) {
    return insertChild(parent, -1, data);
}

// A negative row, or one past the end, appends. An unknown parent gives NoNode and the observer
// hears nothing.
NodeId ConnectionTree::insertChild(NodeId parentId, int row, const rVTNodeData& data) {
    Node* p = find(parentId);
    if (!p)
        return NoNode;
    const int count = static_cast<int>(p->children.size());
    if (row < 0 || row > count)
        row = count;
    // A new last child is also the last node in pre-order when the parent's subtree
    // holds the current last node; then the order cache simply grows.
    bool extendsOrder = false;
    // Must be worked out before the node goes in. With the order root, A, B, where B is A's child,
    // appending to A or B extends the cache; if B is A's sibling, a child appended to A belongs
    // before B and the cache goes stale.
    if (d->orderValid && row == count) {
        const NodeId last = d->order.back();
        extendsOrder = last == parentId || isAncestor(parentId, last);
    }
    if (d->observer)
        d->observer->beginInsertNodes(parentId, row, 1);
    const NodeId id = d->nextId++;
    Node node;
    node.data = data;
    node.parent = parentId;
    d->nodes.emplace(id, std::move(node));
    p = find(parentId); // rehashing may have moved it
    p->children.insert(p->children.begin() + row, id);
    if (extendsOrder) {
        d->indexOf[id] = static_cast<int>(d->order.size());
        d->order.push_back(id);
    } else {
        invalidateOrder();
    }
    if (d->observer)
        d->observer->endInsertNodes();
    return id;
}

void ConnectionTree::removeNode(NodeId id) {
    Node* n = find(id);
    if (!n)
        return;
    // The root itself cannot be removed. Asking for it empties the tree, one top-level branch at a
    // time from the back, each with its own pair of observer calls.
    if (id == root_) {
        while (!n->children.empty()) {
            removeNode(n->children.back());
            n = find(id);
        }
        return;
    }
    const NodeId parentId = n->parent;
    const int r = row(id);
    if (d->observer)
        d->observer->beginRemoveNodes(parentId, r, 1);
    // Collected while the child lists are still intact, since the loop below erases the nodes that
    // hold them.
    const QList<NodeId> doomed = subtree(id);
    Node* p = find(parentId);
    p->children.erase(p->children.begin() + r);
    for (NodeId gone : doomed) {
        const Node* g = find(gone);
        if (g->selected)
            --d->selectedCount;
        if (g->clipboardMark)
            --d->markedCount;
        // The focus and the counts are corrected without focusChanged or selectionChanged; an
        // observer learns of the loss from the removal calls.
        if (focused_ == gone)
            focused_ = NoNode;
        d->nodes.erase(gone);
    }
    invalidateOrder();
    if (d->observer)
        d->observer->endRemoveNodes();
}

// The row is counted before the node is taken out. The move is refused for the root, for unknown
// ids and for a target inside the moved branch, which would cut that branch off from the root in a
// cycle.
bool ConnectionTree::moveNode(NodeId id, NodeId newParent, int row) {
    Node* n = find(id);
    Node* np = find(newParent);
    if (!n || !np || id == root_ || id == newParent || isAncestor(id, newParent))
        return false;
    const NodeId oldParent = n->parent;
    const int oldRow = this->row(id);
    const int count = static_cast<int>(np->children.size());
    if (row < 0 || row > count)
        row = count;
    if (oldParent == newParent && (row == oldRow || row == oldRow + 1))
        return true; // already there
    if (d->observer)
        d->observer->beginMoveNode(oldParent, oldRow, newParent, row);
    Node* op = find(oldParent);
    op->children.erase(op->children.begin() + oldRow);
    // Taking the node out shifts later siblings down by one. In A B C D, moving B (row 1) to row 3
    // first leaves A C D; row becomes 2 and the result is A C B D, with B before D as asked.
    if (oldParent == newParent && row > oldRow)
        --row;
    np->children.insert(np->children.begin() + row, id);
    n->parent = newParent;
    invalidateOrder();
    if (d->observer)
        d->observer->endMoveNode();
    return true;
}

const rVTNodeData& ConnectionTree::data(NodeId id) const {
    const Node* n = find(id);
    return n ? n->data : emptyData();
}

void ConnectionTree::setData(NodeId id, const rVTNodeData& data) {
    modify(id, [&](rVTNodeData& target) { target = data; });
}

// The observer is told after every call for an existing node, even if the callback changed
// nothing; setData goes through here as well.
void ConnectionTree::modify(NodeId id, const std::function<void(rVTNodeData&)>& change) {
    Node* n = find(id);
    if (!n)
        return;
    change(n->data);
    if (d->observer)
        d->observer->nodeDataChanged(id);
}

void ConnectionTree::invalidateOrder() {
    d->orderValid = false;
}

void ConnectionTree::buildOrder() const {
    if (d->orderValid)
        return;
    d->order.clear();
    d->indexOf.clear();
    d->order.reserve(d->nodes.size());
    // Iterative: a hostile file can nest nodes as deep as it has records.
    std::vector<NodeId> stack{root_};
    while (!stack.empty()) {
        const NodeId id = stack.back();
        stack.pop_back();
        d->indexOf[id] = static_cast<int>(d->order.size());
        d->order.push_back(id);
        const auto& kids = find(id)->children;
        // Children are pushed in reverse so that the first is popped first. With root holding A
        // and B, and A holding C, the order is root, A, C, B.
        stack.insert(stack.end(), kids.rbegin(), kids.rend());
    }
    d->orderValid = true;
}

// The root has index 0 and the first connection 1; -1 for an unknown id.
int ConnectionTree::absoluteIndex(NodeId id) const {
    if (!contains(id))
        return -1;
    buildOrder();
    return d->indexOf.at(id);
}

NodeId ConnectionTree::nodeAt(int index) const {
    buildOrder();
    if (index < 0 || index >= static_cast<int>(d->order.size()))
        return NoNode;
    return d->order[index];
}

QList<NodeId> ConnectionTree::preOrder() const {
    buildOrder();
    QList<NodeId> list;
    list.reserve(static_cast<qsizetype>(d->order.size()));
    for (NodeId id : d->order)
        list.append(id);
    return list;
}

QList<NodeId> ConnectionTree::subtree(NodeId id) const {
    QList<NodeId> list;
    if (!contains(id))
        return list;
    std::vector<NodeId> stack{id};
    while (!stack.empty()) {
        const NodeId next = stack.back();
        stack.pop_back();
        list.append(next);
        const auto& kids = find(next)->children;
        stack.insert(stack.end(), kids.rbegin(), kids.rend());
    }
    return list;
}

// Following the last child downwards gives the last node in pre-order without building the cache;
// an empty tree gives the root.
NodeId ConnectionTree::lastNode() const {
    NodeId id = root_;
    while (!find(id)->children.empty())
        id = find(id)->children.back();
    return id;
}

bool ConnectionTree::isSelected(NodeId id) const {
    const Node* n = find(id);
    return n && n->selected;
}

void ConnectionTree::setSelected(NodeId id, bool selected) {
    Node* n = find(id);
    if (!n || n->selected == selected)
        return;
    // Reached only on a real change, which keeps selectedCount exact when the same state is set
    // twice.
    n->selected = selected;
    d->selectedCount += selected ? 1 : -1;
    if (d->observer)
        d->observer->selectionChanged(id);
}

void ConnectionTree::clearSelection() {
    if (d->selectedCount == 0)
        return;
    // The observer is called while the map is being walked, so it must not add or remove nodes
    // from this callback.
    for (auto& [id, node] : d->nodes) {
        if (node.selected) {
            node.selected = false;
            if (d->observer)
                d->observer->selectionChanged(id);
        }
    }
    d->selectedCount = 0;
}

// Listed in tree order rather than in the order of selection; with nothing selected the cache is
// not built.
QList<NodeId> ConnectionTree::selectedNodes() const {
    QList<NodeId> list;
    if (d->selectedCount == 0)
        return list;
    buildOrder();
    for (NodeId id : d->order)
        if (find(id)->selected)
            list.append(id);
    return list;
}

int ConnectionTree::selectedCount() const {
    return d->selectedCount;
}

void ConnectionTree::setFocusedNode(NodeId id) {
    // An unknown id clears the focus instead of leaving the old one.
    if (!contains(id))
        id = NoNode;
    if (focused_ == id)
        return;
    focused_ = id;
    if (d->observer)
        d->observer->focusChanged(id);
}

bool ConnectionTree::isExpanded(NodeId id) const {
    const Node* n = find(id);
    return n && n->expanded;
}

void ConnectionTree::setExpanded(NodeId id, bool expanded) {
    Node* n = find(id);
    if (!n || n->expanded == expanded)
        return;
    n->expanded = expanded;
    if (d->observer)
        d->observer->expansionChanged(id);
}

bool ConnectionTree::hasClipboardMark(NodeId id) const {
    const Node* n = find(id);
    return n && n->clipboardMark;
}

void ConnectionTree::setClipboardMark(NodeId id, bool marked) {
    Node* n = find(id);
    if (!n || n->clipboardMark == marked)
        return;
    n->clipboardMark = marked;
    d->markedCount += marked ? 1 : -1;
    if (d->observer)
        d->observer->clipboardMarksChanged();
}

bool ConnectionTree::anyClipboardMark() const {
    return d->markedCount > 0;
}

void ConnectionTree::cancelClipboardMarks() {
    if (d->markedCount == 0)
        return;
    // Unlike clearSelection, this gives one notice for the whole change, since
    // clipboardMarksChanged names no node.
    for (auto& entry : d->nodes)
        entry.second.clipboardMark = false;
    d->markedCount = 0;
    if (d->observer)
        d->observer->clipboardMarksChanged();
}

} // namespace organizer
