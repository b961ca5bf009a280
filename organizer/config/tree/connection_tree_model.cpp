#include "organizer/config/tree/connection_tree_model.h"

#include "organizer/core/service_routines.h"
#include "platform/codec.h"

namespace config {

using organizer::NodeId;
using organizer::NoNode;

ConnectionTreeModel::ConnectionTreeModel(organizer::ConnectionTree& tree, QObject* parent)
    : QAbstractItemModel(parent), tree_(tree),
      rootText_(QStringLiteral("This computer (%1)")
                    .arg(platform::fromCodePage(organizer::LocalComputerName()))) {
    tree_.setObserver(this);
}

ConnectionTreeModel::~ConnectionTreeModel() {
    tree_.setObserver(nullptr);
}

QModelIndex ConnectionTreeModel::indexOf(NodeId node) const {
    if (!tree_.contains(node))
        return {};
    if (tree_.isRoot(node))
        return createIndex(0, 0, quintptr(node));
    return createIndex(tree_.row(node), 0, quintptr(node));
}

NodeId ConnectionTreeModel::nodeOf(const QModelIndex& index) const {
    return index.isValid() ? NodeId(index.internalId()) : NoNode;
}

QModelIndex ConnectionTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0)
        return {};
    if (!parent.isValid())
        return row == 0 ? createIndex(0, 0, quintptr(tree_.root())) : QModelIndex();
    const NodeId child = tree_.child(nodeOf(parent), row);
    return child == NoNode ? QModelIndex() : createIndex(row, 0, quintptr(child));
}

QModelIndex ConnectionTreeModel::parent(const QModelIndex& child) const {
    const NodeId node = nodeOf(child);
    if (node == NoNode || tree_.isRoot(node))
        return {};
    return indexOf(tree_.parent(node));
}

int ConnectionTreeModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid())
        return 1;
    if (parent.column() != 0)
        return 0;
    return tree_.childCount(nodeOf(parent));
}

int ConnectionTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

QVariant ConnectionTreeModel::data(const QModelIndex& index, int role) const {
    const NodeId node = nodeOf(index);
    if (node == NoNode || !tree_.contains(node))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return tree_.isRoot(node) ? rootText_ : platform::fromCodePage(tree_.data(node).Name);
    case NodeIdRole:
        return QVariant::fromValue(node);
    default:
        return {};
    }
}

Qt::ItemFlags ConnectionTreeModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// --- the tree's changes ---

void ConnectionTreeModel::beginInsertNodes(NodeId parent, int row, int count) {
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

void ConnectionTreeModel::beginMoveNode(NodeId parent, int row, NodeId newParent, int newRow) {
    // The tree refuses moves into a node's own subtree and skips moves to where the node
    // already is, the two cases an item model cannot move; a reset stays as the fallback.
    moveAsReset_ = !beginMoveRows(indexOf(parent), row, row, indexOf(newParent), newRow);
    if (moveAsReset_)
        beginResetModel();
}

void ConnectionTreeModel::endMoveNode() {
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
