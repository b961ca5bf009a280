/*
 * Presents the connection tree to Qt's views without keeping rows of its own: an index carries a
 * node id, and rows, parents and texts are asked of the tree on demand. Changes go the other way.
 * The tree calls the observer methods around each change, and these become Qt's begin/end row
 * calls or signals. A typed name and a finished drop are handed to the callbacks onRename and
 * onDropped. Dragging works on the tree's own selection, not on the indexes the view passes.
 */
#include "organizer/config/tree/connection_tree_model.h"

#include "organizer/core/common/service_routines.h"
#include "organizer/core/tree/tree_rules.h"
#include "platform/codec.h"

#include <QMimeData>

namespace config {

using organizer::kNoNode;
using organizer::NodeId;

// The top node's caption is composed once here, so it stays the same for the model's lifetime
// whatever name the root's data holds.
ConnectionTreeModel::ConnectionTreeModel(organizer::ConnectionTree& tree, QObject* parent)
    : QAbstractItemModel(parent), tree_(tree),
      rootText_(QStringLiteral("This computer (%1)")
                    .arg(platform::fromCodePage(organizer::LocalComputerName()))) {
    // The destructor detaches through the same reference, so the tree has to outlive the model.
    tree_.setObserver(this);
}

ConnectionTreeModel::~ConnectionTreeModel() {
    tree_.setObserver(nullptr);
}

// An id the tree no longer holds gives an invalid index. The root is answered before row() is
// asked, since its row is fixed at 0.
QModelIndex ConnectionTreeModel::indexOf(NodeId node) const {
    if (!tree_.contains(node))
        return {};
    if (tree_.isRoot(node))
        return createIndex(0, 0, quintptr(node));
    return createIndex(tree_.row(node), 0, quintptr(node));
}

NodeId ConnectionTreeModel::nodeOf(const QModelIndex& index) const {
    return index.isValid() ? NodeId(index.internalId()) : kNoNode;
}

// Under the invalid parent only row 0 exists, and it is the root: index(0, 0) is the root,
// index(1, 0) is invalid. The row's upper bound is left to tree_.child, whose kNoNode becomes an
// invalid index.
QModelIndex ConnectionTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0)
        return {};
    if (!parent.isValid())
        return row == 0 ? createIndex(0, 0, quintptr(tree_.root())) : QModelIndex();
    const NodeId child = tree_.child(nodeOf(parent), row);
    return child == kNoNode ? QModelIndex() : createIndex(row, 0, quintptr(child));
}

QModelIndex ConnectionTreeModel::parent(const QModelIndex& child) const {
    const NodeId node = nodeOf(child);
    if (node == kNoNode || tree_.isRoot(node))
        return {};
    return indexOf(tree_.parent(node));
}

int ConnectionTreeModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid())
        return 1;
    // Qt's convention is that only column 0 has children.
    if (parent.column() != 0)
        return 0;
    return tree_.childCount(nodeOf(parent));
}

int ConnectionTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

QVariant ConnectionTreeModel::data(const QModelIndex& index, int role) const {
    const NodeId node = nodeOf(index);
    // An index kept from before a removal can still carry the old id, so the tree is asked before
    // the node's data is read.
    if (node == kNoNode || !tree_.contains(node))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return tree_.isRoot(node) ? rootText_ : platform::fromCodePage(tree_.data(node).Name);
    // The root differs by role: display gives the composed caption, edit gives the stored name.
    case Qt::EditRole:
        return platform::fromCodePage(tree_.data(node).Name);
    case Qt::DecorationRole: {
        if (treeBusy_)
            return {};
        const int image = organizer::nodeImageIndex(tree_, node, cutPending_);
        // With no images set, size() is 0, so even image 0 fails the test and the row gets no
        // decoration.
        return image < images_.size() ? QVariant(images_.at(image)) : QVariant();
    }
    case kNodeIdRole:
        return QVariant::fromValue(node);
    default:
        return {};
    }
}

Qt::ItemFlags ConnectionTreeModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled;
    // RootNode is never renamed or dragged.
    if (!tree_.isRoot(nodeOf(index)))
        flags |= Qt::ItemIsEditable | Qt::ItemIsDragEnabled;
    return flags;
}

bool ConnectionTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const NodeId node = nodeOf(index);
    // The root is refused here as well as in flags(), because setData can be called without an
    // editor.
    if (role != Qt::EditRole || node == kNoNode || tree_.isRoot(node) || !onRename)
        return false;
    // True means the text was handed over, not that the name changed: the callback may still
    // refuse it. An accepted name shows up through nodeDataChanged.
    onRename(node, value.toString());
    return true;
}

void ConnectionTreeModel::setCutPending(bool pending) {
    if (cutPending_ == pending)
        return;
    cutPending_ = pending;
    clipboardMarksChanged();
}

QStringList ConnectionTreeModel::mimeTypes() const {
    return {QString::fromLatin1(kTreeDataMimeType)};
}

QMimeData* ConnectionTreeModel::mimeData(const QModelIndexList&) const {
    // The tree's selection is what is dragged (the view's indexes are the same nodes).
    auto* data = new QMimeData;
    // Only the topmost selected nodes are saved, each with its subtree, so a selected child of a
    // selected parent is not written twice. The caller takes ownership of the returned object.
    data->setData(QString::fromLatin1(kTreeDataMimeType),
                  organizer::saveSubtrees(tree_, organizer::selectedSubtreeTops(tree_)));
    return data;
}

Qt::DropActions ConnectionTreeModel::supportedDropActions() const {
    return Qt::MoveAction | Qt::CopyAction;
}

Qt::DropActions ConnectionTreeModel::supportedDragActions() const {
    return Qt::MoveAction | Qt::CopyAction;
}

namespace {
// Where a view's drop (row in parent, or onto parent) lands in the tree's terms.
struct DropPlace {
    NodeId target = kNoNode;
    organizer::DropPosition position = organizer::DropPosition::Nowhere;
};
// Turns Qt's gap between rows into a neighbour and a side. With three children, row 1 means above
// child 1, row 3 means below child 2, and row -1 means onto the parent. A childless parent has no
// neighbour to name, so the drop goes onto it.
DropPlace placeOf(const ConnectionTreeModel& model, int row, const QModelIndex& parent) {
    const organizer::ConnectionTree& tree = model.tree();
    const NodeId parentNode = model.nodeOf(parent);
    if (parentNode == kNoNode)
        return {};
    if (row < 0)
        return {parentNode, organizer::DropPosition::Onto};
    const int count = tree.childCount(parentNode);
    if (count == 0)
        return {parentNode, organizer::DropPosition::Onto};
    if (row >= count)
        return {tree.child(parentNode, count - 1), organizer::DropPosition::Below};
    return {tree.child(parentNode, row), organizer::DropPosition::Above};
}
} // namespace

bool ConnectionTreeModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int row, int,
                                          const QModelIndex& parent) const {
    // The format only shows that the drag came in the tree's type. The nodes checked are the
    // current selection; the bytes are not read.
    if (!data || !data->hasFormat(QString::fromLatin1(kTreeDataMimeType)))
        return false;
    const DropPlace place = placeOf(*this, row, parent);
    return organizer::dropAllowed(tree_, place.target, place.position,
                                  currentNode ? currentNode() : kNoNode,
                                  organizer::selectedSubtreeTops(tree_));
}

bool ConnectionTreeModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row,
                                       int column, const QModelIndex& parent) {
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    const DropPlace place = placeOf(*this, row, parent);
    // The mode is settled before anything moves, from the side of the drop and whether the target
    // is a separator.
    const organizer::AttachMode mode =
        organizer::dropAttachMode(place.position, tree_.data(place.target).isSeparator(), false);
    const QList<NodeId> placed = organizer::dropNodes(tree_, organizer::selectedSubtreeTops(tree_),
                                                      place.target, mode, action == Qt::CopyAction);
    if (placed.isEmpty())
        return false;
    if (onDropped)
        onDropped(placed);
    // The nodes are moved already: the view must not remove the dragged rows.
    return false;
}

// --- the tree's changes ---

void ConnectionTreeModel::beginInsertNodes(NodeId parent, int row, int count) {
    // Qt wants the last row inclusive: row 2 with count 3 announces rows 2 to 4.
    beginInsertRows(indexOf(parent), row, row + count - 1);
}

void ConnectionTreeModel::endInsertNodes() {
    endInsertRows();
}

void ConnectionTreeModel::beginRemoveNodes(NodeId parent, int row, int count) {
    beginRemoveRows(indexOf(parent), row, row + count - 1);
}

void ConnectionTreeModel::endRemoveNodes() {
    endRemoveRows();
}

// newRow goes to Qt as the row to insert before, counted while the node is still in its old place:
// moving row 1 below row 2 of the same parent takes newRow 3.
void ConnectionTreeModel::beginMoveNode(NodeId parent, int row, NodeId newParent, int newRow) {
    // The tree refuses moves into a node's own subtree and skips moves to where the node
    // already is, the two cases an item model cannot move; a reset stays as the fallback.
    moveAsReset_ = !beginMoveRows(indexOf(parent), row, row, indexOf(newParent), newRow);
    if (moveAsReset_)
        beginResetModel();
}

void ConnectionTreeModel::endMoveNode() {
    // Must close whichever kind of change beginMoveNode opened, hence the remembered flag.
    if (moveAsReset_)
        endResetModel();
    else
        endMoveRows();
    moveAsReset_ = false;
}

void ConnectionTreeModel::nodeDataChanged(NodeId node) {
    const QModelIndex changed = indexOf(node);
    if (changed.isValid())
        emit dataChanged(changed, changed);
}

void ConnectionTreeModel::selectionChanged(NodeId node) {
    emit nodeSelectionChanged(node);
}

void ConnectionTreeModel::selectionReplaced() {
    emit nodeSelectionReplaced();
}

void ConnectionTreeModel::focusChanged(NodeId node) {
    emit nodeFocusChanged(node);
}

void ConnectionTreeModel::expansionChanged(NodeId node) {
    emit nodeExpansionChanged(node);
}

void ConnectionTreeModel::clipboardMarksChanged() {
    emit cutMarksChanged();
}

} // namespace config
