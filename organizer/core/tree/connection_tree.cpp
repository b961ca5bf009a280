/*
 * Holds an ordered tree of node records addressed by id and tells one observer about its changes.
 * Structural changes go through insertChild, removeNode and moveNode: each calls the observer's
 * begin method while the tree is still in its old shape, updates links, rows, depths and the
 * mismatch count, drops or extends the pre-order cache, and then calls the end method. Queries
 * resolve the id first and answer an unknown one with a neutral value such as kNoNode, -1 or an
 * empty list. Selection and clipboard marks are kept both as a flag on the node and as a set of
 * nodes, and the two must change together.
 */
#include "organizer/core/tree/connection_tree.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace organizer {

// Nodes are found by id in a table of slots: ids are handed out in sequence and never
// reused, so the slots of one chunk fill up together and a chunk whose nodes are all
// gone is freed. Parents and children point at each other directly, and every node
// knows its row among its siblings, so walking the tree and asking a node's place
// take no search.
struct ConnectionTree::Node {
    NodeId id = kNoNode;
    rVTNodeData data;
    Node* parent = nullptr;
    // Not owning: the chunk slots own the nodes. Freeing a node therefore leaves its parent's list
    // and its children alone, and removeNode and forget have to deal with both.
    std::vector<Node*> children;
    int row = -1;      // position in parent->children; kept by every structural change
    int depth = 0;     // RootNode 0, its children 1, ...; kept likewise
    int preIndex = -1; // absolute index, while the pre-order cache is valid
    bool selected = false;
    bool expanded = false;
    bool clipboardMark = false;
};

struct ConnectionTree::Impl {
    // A chunk has 4096 slots. Id 5000 lies in chunk 1 (5000 >> 12) at slot 904 (5000 & 4095).
    static constexpr unsigned kChunkBits = 12;
    static constexpr NodeId kSlotMask = (NodeId(1) << kChunkBits) - 1;
    struct Chunk {
        std::unique_ptr<Node> nodes[kSlotMask + 1];
        int live = 0;
    };
    std::vector<std::unique_ptr<Chunk>> chunks;
    int live = 0;
    // Nodes whose stored Level is not their depth: while there is none, the levels
    // need no walk to be right.
    int levelMismatches = 0;
    NodeId nextId = 1;
    // Not owned and may be null. It has to stay alive while it is set here, since each change
    // calls it directly.
    TreeObserver* observer = nullptr;
    std::unordered_set<Node*> selected;
    std::unordered_set<Node*> marked;
    // Pre-order cache, rebuilt on demand after a structural change. Appending a node
    // that becomes the last in pre-order (the reader's case) extends it in place.
    mutable bool orderValid = false;
    mutable std::vector<Node*> order;

    // An id past the table, in a freed chunk or in an emptied slot gives null. As ids are not
    // reused, an id kept after its node was removed can't reach a different node.
    Node* find(NodeId id) const {
        const NodeId chunk = id >> kChunkBits;
        if (chunk >= chunks.size() || !chunks[chunk])
            return nullptr;
        return chunks[chunk]->nodes[id & kSlotMask].get();
    }

    Node& create() {
        const NodeId id = nextId++;
        const NodeId chunk = id >> kChunkBits;
        if (chunk >= chunks.size())
            chunks.resize(chunk + 1);
        // Also true when all nodes of the newest chunk were removed and the chunk freed while
        // nextId still points into it; it is then made anew.
        if (!chunks[chunk])
            chunks[chunk] = std::make_unique<Chunk>();
        Chunk& c = *chunks[chunk];
        c.nodes[id & kSlotMask] = std::make_unique<Node>();
        ++c.live;
        ++live;
        Node& node = *c.nodes[id & kSlotMask];
        node.id = id;
        return node;
    }

    // Takes the id by value because the node that holds it is freed here. The caller must already
    // have removed the node from the sets, the focus and the mismatch count.
    void destroy(NodeId id) {
        const NodeId chunk = id >> kChunkBits;
        Chunk& c = *chunks[chunk];
        c.nodes[id & kSlotMask].reset();
        --live;
        if (--c.live == 0)
            chunks[chunk].reset();
    }

    static bool levelMismatch(const Node& n) { return n.data.Level != n.depth; }

    // The rows from `from` on are the positions of the children there.
    static void renumber(std::vector<Node*>& children, int from) {
        for (int i = from, n = static_cast<int>(children.size()); i < n; ++i)
            children[size_t(i)]->row = i;
    }
};

namespace {

const rVTNodeData& emptyData() {
    static const rVTNodeData empty;
    return empty;
}

} // namespace

ConnectionTree::ConnectionTree() : d(std::make_unique<Impl>()) {
    // RootNode is the first node made and is never destroyed, since removeNode only empties it.
    // lastNode and buildOrder rely on that and use find(root_) without a null check.
    root_ = d->create().id;
}

// Nodes are freed chunk by chunk, not parent to child, so a very deep tree causes no deep
// recursion here.
ConnectionTree::~ConnectionTree() = default;

void ConnectionTree::reserve(int nodeCount) {
    if (nodeCount <= 0)
        return;
    // Makes room for chunk pointers only, not for nodes. With nextId 2 and 10000 nodes, 10002 >>
    // 12 is 2, so three entries are reserved.
    d->chunks.reserve(size_t((d->nextId + NodeId(nodeCount)) >> Impl::kChunkBits) + 1);
    if (d->orderValid)
        d->order.reserve(size_t(nodeCount));
}

void ConnectionTree::setObserver(TreeObserver* observer) {
    d->observer = observer;
}

// The pointer stays good until that node is removed: nodes are allocated one by one and don't move
// when the chunk table grows.
ConnectionTree::Node* ConnectionTree::find(NodeId id) {
    return d->find(id);
}

const ConnectionTree::Node* ConnectionTree::find(NodeId id) const {
    return d->find(id);
}

bool ConnectionTree::contains(NodeId id) const {
    return find(id) != nullptr;
}

NodeId ConnectionTree::parent(NodeId id) const {
    const Node* n = find(id);
    return n && n->parent ? n->parent->id : kNoNode;
}

int ConnectionTree::childCount(NodeId id) const {
    const Node* n = find(id);
    return n ? static_cast<int>(n->children.size()) : 0;
}

NodeId ConnectionTree::child(NodeId id, int row) const {
    const Node* n = find(id);
    if (!n || row < 0 || row >= static_cast<int>(n->children.size()))
        return kNoNode;
    return n->children[size_t(row)]->id;
}

QList<NodeId> ConnectionTree::children(NodeId id) const {
    QList<NodeId> list;
    if (const Node* n = find(id)) {
        list.reserve(static_cast<qsizetype>(n->children.size()));
        for (const Node* c : n->children)
            list.append(c->id);
    }
    return list;
}

int ConnectionTree::row(NodeId id) const {
    const Node* n = find(id);
    return n && n->parent ? n->row : -1;
}

NodeId ConnectionTree::previousSibling(NodeId id) const {
    const Node* n = find(id);
    if (!n || !n->parent || n->row == 0)
        return kNoNode;
    return n->parent->children[size_t(n->row - 1)]->id;
}

NodeId ConnectionTree::nextSibling(NodeId id) const {
    const Node* n = find(id);
    if (!n || !n->parent || n->row + 1 >= static_cast<int>(n->parent->children.size()))
        return kNoNode;
    return n->parent->children[size_t(n->row) + 1]->id;
}

// Strict: a node is not its own ancestor, which is why moveNode tests id == newParent separately.
bool ConnectionTree::isAncestor(NodeId ancestor, NodeId node) const {
    const Node* a = find(ancestor);
    const Node* n = find(node);
    if (!a || !n)
        return false;
    for (const Node* p = n->parent; p; p = p->parent)
        if (p == a)
            return true;
    return false;
}

int ConnectionTree::depth(NodeId id) const {
    const Node* n = find(id);
    return n ? n->depth : -1;
}

bool ConnectionTree::levelsFollowDepth() const {
    return d->levelMismatches == 0;
}

// Counts RootNode too, so an empty tree has 1. ReadConnectionFile uses nodeCount() - 1 as the
// absolute index of the node it just appended.
int ConnectionTree::nodeCount() const {
    return d->live;
}

NodeId ConnectionTree::addChild(NodeId parent, const rVTNodeData& data) {
    return insertChild(parent, -1, data);
}

NodeId ConnectionTree::insertChild(NodeId parentId, int row, const rVTNodeData& data) {
    Node* p = find(parentId);
    if (!p)
        return kNoNode;
    // A row outside 0..count means "append"; addChild passes -1 for this.
    const int count = static_cast<int>(p->children.size());
    if (row < 0 || row > count)
        row = count;
    // A new last child is also the last node in pre-order when the parent's subtree
    // holds the current last node; then the order cache simply grows.
    bool extendsOrder = false;
    // The cached order always holds at least RootNode, so back() is valid. In a tree RootNode > A
    // > A1 the last node is A1, so a new last child of A1, A or RootNode goes at the end of the
    // order. With a sibling B after A, a new child of A would land before B, and the cache has to
    // be dropped.
    if (d->orderValid && row == count) {
        const Node* last = d->order.back();
        extendsOrder = last == p;
        for (const Node* up = last->parent; up && !extendsOrder; up = up->parent)
            extendsOrder = up == p;
    }
    if (d->observer)
        d->observer->beginInsertNodes(parentId, row, 1);
    Node& node = d->create();
    const NodeId id = node.id;
    node.data = data;
    node.parent = p;
    node.depth = p->depth + 1;
    // The stored Level is taken as given, not corrected to the new depth; a difference is only
    // counted.
    if (Impl::levelMismatch(node))
        ++d->levelMismatches;
    p->children.insert(p->children.begin() + row, &node);
    Impl::renumber(p->children, row);
    if (extendsOrder) {
        node.preIndex = static_cast<int>(d->order.size());
        d->order.push_back(&node);
    } else {
        invalidateOrder();
    }
    if (d->observer)
        d->observer->endInsertNodes();
    return id;
}

// Frees a node and everything below it. The caller has already unlinked the top node from its
// parent, and must call invalidateOrder afterwards, because the cached order still points at the
// freed nodes. Focus, selection and marks go without observer calls of their own.
void ConnectionTree::forget(Node* top) {
    // Iterative: a hostile file can nest nodes as deep as it has records.
    std::vector<Node*> stack{top};
    while (!stack.empty()) {
        Node* gone = stack.back();
        stack.pop_back();
        // The children are put on the stack before their parent is freed, as its list is gone
        // afterwards.
        stack.insert(stack.end(), gone->children.begin(), gone->children.end());
        if (gone->selected)
            d->selected.erase(gone);
        if (gone->clipboardMark)
            d->marked.erase(gone);
        if (focused_ == gone->id)
            focused_ = kNoNode;
        if (Impl::levelMismatch(*gone))
            --d->levelMismatches;
        d->destroy(gone->id);
    }
}

void ConnectionTree::removeNode(NodeId id) {
    Node* n = find(id);
    if (!n)
        return;
    // RootNode itself stays; only its children are removed.
    if (!n->parent) {
        // Everything below RootNode goes as one block of rows.
        const int count = static_cast<int>(n->children.size());
        if (count == 0)
            return;
        if (d->observer)
            d->observer->beginRemoveNodes(id, 0, count);
        // The list is emptied before the nodes are freed, so RootNode never points at a freed
        // child.
        std::vector<Node*> kids;
        kids.swap(n->children);
        for (Node* kid : kids)
            forget(kid);
        invalidateOrder();
        if (d->observer)
            d->observer->endRemoveNodes();
        return;
    }
    Node* p = n->parent;
    const int r = n->row;
    if (d->observer)
        d->observer->beginRemoveNodes(p->id, r, 1);
    p->children.erase(p->children.begin() + r);
    Impl::renumber(p->children, r);
    forget(n);
    // Done before the end call, so that an observer asking for indexes there gets a freshly built
    // order.
    invalidateOrder();
    if (d->observer)
        d->observer->endRemoveNodes();
}

// `row` is a position among the new parent's children as they stand before the move. RootNode, an
// unknown node and a target inside the moved subtree are refused; the last would cut the subtree
// off in a cycle.
bool ConnectionTree::moveNode(NodeId id, NodeId newParent, int row) {
    Node* n = find(id);
    Node* np = find(newParent);
    if (!n || !np || !n->parent || id == newParent || isAncestor(id, newParent))
        return false;
    Node* op = n->parent;
    const int oldRow = n->row;
    const int count = static_cast<int>(np->children.size());
    if (row < 0 || row > count)
        row = count;
    // Inserting a node before itself or before its next sibling changes nothing, so the observer
    // isn't called.
    if (op == np && (row == oldRow || row == oldRow + 1))
        return true; // already there
    if (d->observer)
        d->observer->beginMoveNode(op->id, oldRow, newParent, row);
    op->children.erase(op->children.begin() + oldRow);
    // Taking the node out shifted the later siblings up by one. Moving A to row 3 in A B C D
    // leaves B C D, so it goes in at 2, giving B C A D.
    if (op == np && row > oldRow)
        --row;
    np->children.insert(np->children.begin() + row, n);
    n->parent = np;
    // A node moved from depth 2 to below a parent at depth 4 gets depth 5, so its whole subtree
    // shifts by 3. The stored levels stay as they are, hence the recount around each change.
    if (n->depth != np->depth + 1) {
        // The whole subtree changes its depth.
        const int shift = np->depth + 1 - n->depth;
        std::vector<Node*> stack{n};
        while (!stack.empty()) {
            Node* below = stack.back();
            stack.pop_back();
            stack.insert(stack.end(), below->children.begin(), below->children.end());
            d->levelMismatches -= Impl::levelMismatch(*below) ? 1 : 0;
            below->depth += shift;
            d->levelMismatches += Impl::levelMismatch(*below) ? 1 : 0;
        }
    }
    if (op == np) {
        // Only siblings from the smaller of the two rows on have changed position.
        Impl::renumber(np->children, qMin(oldRow, row));
    } else {
        Impl::renumber(op->children, oldRow);
        Impl::renumber(np->children, row);
    }
    invalidateOrder();
    if (d->observer)
        d->observer->endMoveNode();
    return true;
}

// For an unknown id the reference is to one shared empty record; otherwise it lasts until the node
// is removed.
const rVTNodeData& ConnectionTree::data(NodeId id) const {
    const Node* n = find(id);
    return n ? n->data : emptyData();
}

void ConnectionTree::setData(NodeId id, const rVTNodeData& data) {
    modify(id, [&](rVTNodeData& target) { target = data; });
}

// `change` may alter Level, so the mismatch is taken before and after and the difference added. It
// must not remove this node, which is used again after the call. The observer is told even if the
// data ends up equal.
void ConnectionTree::modify(NodeId id, const std::function<void(rVTNodeData&)>& change) {
    Node* n = find(id);
    if (!n)
        return;
    const bool mismatched = Impl::levelMismatch(*n);
    change(n->data);
    d->levelMismatches += (Impl::levelMismatch(*n) ? 1 : 0) - (mismatched ? 1 : 0);
    if (d->observer)
        d->observer->nodeDataChanged(id);
}

void ConnectionTree::invalidateOrder() {
    d->orderValid = false;
}

// Fills the cache and each node's preIndex on first use after a change, so const queries may write
// here. Alternating structural changes with index queries costs a full walk each time.
void ConnectionTree::buildOrder() const {
    if (d->orderValid)
        return;
    d->order.clear();
    d->order.reserve(size_t(d->live));
    std::vector<Node*> stack{const_cast<Node*>(find(root_))};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        n->preIndex = static_cast<int>(d->order.size());
        d->order.push_back(n);
        // Pushed last to first, so that the first child is popped next. RootNode with A (holding
        // A1) and B gives RootNode, A, A1, B with indexes 0 to 3.
        stack.insert(stack.end(), n->children.rbegin(), n->children.rend());
    }
    d->orderValid = true;
}

int ConnectionTree::absoluteIndex(NodeId id) const {
    const Node* n = find(id);
    if (!n)
        return -1;
    buildOrder();
    return n->preIndex;
}

NodeId ConnectionTree::nodeAt(int index) const {
    buildOrder();
    if (index < 0 || index >= static_cast<int>(d->order.size()))
        return kNoNode;
    return d->order[size_t(index)]->id;
}

// Returns a copy of the ids, so a caller can change the tree while going through it. RootNode
// comes first; WriteConnectionFile drops it with mid(1).
QList<NodeId> ConnectionTree::preOrder() const {
    buildOrder();
    QList<NodeId> list;
    list.reserve(static_cast<qsizetype>(d->order.size()));
    for (const Node* n : d->order)
        list.append(n->id);
    return list;
}

QList<NodeId> ConnectionTree::subtree(NodeId id) const {
    QList<NodeId> list;
    visitSubtree(id, [&](NodeId node, const rVTNodeData&, int) { list.append(node); });
    return list;
}

// Visits in pre-order with the depth relative to `id`, which is 0. The stack holds plain node
// pointers, so `visit` must not remove nodes of this subtree.
void ConnectionTree::visitSubtree(
    NodeId id, const std::function<void(NodeId, const rVTNodeData&, int)>& visit) const {
    const Node* top = find(id);
    if (!top)
        return;
    struct Step {
        const Node* node;
        int depth;
    };
    std::vector<Step> stack{{top, 0}};
    while (!stack.empty()) {
        const Step step = stack.back();
        stack.pop_back();
        visit(step.node->id, step.node->data, step.depth);
        const auto& kids = step.node->children;
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            stack.push_back({*it, step.depth + 1});
    }
}

// Follows last children downwards without needing the order cache; in an empty tree the result is
// RootNode.
NodeId ConnectionTree::lastNode() const {
    const Node* n = find(root_);
    while (!n->children.empty())
        n = n->children.back();
    return n->id;
}

// The sets have no order of their own; this sorts their nodes by place in the tree, in whichever
// of three ways looks cheapest.
QList<NodeId> ConnectionTree::inPreOrder(const std::unordered_set<Node*>& nodes) const {
    QList<NodeId> list;
    if (nodes.empty())
        return list;
    list.reserve(static_cast<qsizetype>(nodes.size()));
    // A few nodes are put in order by their paths of rows, which needs no walk of the
    // whole tree; many are picked from the pre-order.
    constexpr size_t kFewNodes = 512;
    if (!d->orderValid && nodes.size() <= kFewNodes) {
        // The second child of RootNode's first child has the path {0, 1}, which sorts after {0}
        // and before {1}. No two nodes share a path, so the ids never decide.
        std::vector<std::pair<std::vector<int>, NodeId>> keyed;
        keyed.reserve(nodes.size());
        for (const Node* n : nodes) {
            std::vector<int> path;
            for (const Node* up = n; up->parent; up = up->parent)
                path.push_back(up->row);
            std::reverse(path.begin(), path.end());
            keyed.emplace_back(std::move(path), n->id);
        }
        // An ancestor's path is a prefix of its descendants' paths and sorts first.
        std::sort(keyed.begin(), keyed.end());
        for (const auto& entry : keyed)
            list.append(entry.second);
        return list;
    }
    buildOrder();
    // Sorting pays when the set is under an eighth of the tree: 100 of 1000 nodes are sorted,
    // while for 200 the whole order is scanned.
    if (nodes.size() * 8 < d->order.size()) {
        std::vector<const Node*> sorted(nodes.begin(), nodes.end());
        std::sort(sorted.begin(), sorted.end(),
                  [](const Node* a, const Node* b) { return a->preIndex < b->preIndex; });
        for (const Node* n : sorted)
            list.append(n->id);
    } else {
        for (Node* n : d->order)
            if (nodes.count(n))
                list.append(n->id);
    }
    return list;
}

bool ConnectionTree::isSelected(NodeId id) const {
    const Node* n = find(id);
    return n && n->selected;
}

// Changes flag and set together and returns whether anything changed. It leaves the observer to
// its callers, so that a list of nodes can be reported once.
bool ConnectionTree::markSelected(NodeId id, bool selected) {
    Node* n = find(id);
    if (!n || n->selected == selected)
        return false;
    n->selected = selected;
    if (selected)
        d->selected.insert(n);
    else
        d->selected.erase(n);
    return true;
}

void ConnectionTree::setSelected(NodeId id, bool selected) {
    if (markSelected(id, selected) && d->observer)
        d->observer->selectionChanged(id);
}

void ConnectionTree::setSelected(const QList<NodeId>& ids, bool selected) {
    bool changed = false;
    for (const NodeId id : ids)
        changed = markSelected(id, selected) || changed;
    if (changed && d->observer)
        d->observer->selectionReplaced();
}

void ConnectionTree::clearSelection() {
    if (d->selected.empty())
        return;
    // Clears the flags directly, since markSelected would erase from the set during the loop over
    // it.
    for (Node* n : d->selected)
        n->selected = false;
    d->selected.clear();
    if (d->observer)
        d->observer->selectionReplaced();
}

QList<NodeId> ConnectionTree::selectedNodes() const {
    return inPreOrder(d->selected);
}

int ConnectionTree::selectedCount() const {
    return static_cast<int>(d->selected.size());
}

// An id not in the tree clears the focus.
void ConnectionTree::setFocusedNode(NodeId id) {
    if (!contains(id))
        id = kNoNode;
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

// Reports each changed mark on its own, whereas cancelClipboardMarks clears them all with a single
// call.
void ConnectionTree::setClipboardMark(NodeId id, bool marked) {
    Node* n = find(id);
    if (!n || n->clipboardMark == marked)
        return;
    n->clipboardMark = marked;
    if (marked)
        d->marked.insert(n);
    else
        d->marked.erase(n);
    if (d->observer)
        d->observer->clipboardMarksChanged();
}

bool ConnectionTree::anyClipboardMark() const {
    return !d->marked.empty();
}

QList<NodeId> ConnectionTree::markedNodes() const {
    return inPreOrder(d->marked);
}

void ConnectionTree::cancelClipboardMarks() {
    if (d->marked.empty())
        return;
    for (Node* n : d->marked)
        n->clipboardMark = false;
    d->marked.clear();
    if (d->observer)
        d->observer->clipboardMarksChanged();
}

} // namespace organizer
