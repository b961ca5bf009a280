#include "organizer/config/tree/tree_pane.h"

#include "organizer/config/tree/connection_tree_model.h"

#include <QItemSelectionModel>
#include <QScopedValueRollback>
#include <QSet>
#include <QTreeView>
#include <QVBoxLayout>

namespace config {

using organizer::NodeId;
using organizer::NoNode;

TreePane::TreePane(organizer::ConnectionTree& tree, QWidget* parent)
    : QWidget(parent), tree_(tree) {
    setObjectName(QStringLiteral("Panel2"));
    model_ = new ConnectionTreeModel(tree_, this);
    view_ = new QTreeView(this);
    view_->setObjectName(QStringLiteral("VT"));
    view_->setHeaderHidden(true);
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view_->setUniformRowHeights(true);
    view_->setModel(model_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);

    QItemSelectionModel* selection = view_->selectionModel();
    connect(selection, &QItemSelectionModel::selectionChanged, this, &TreePane::takeViewSelection);
    connect(selection, &QItemSelectionModel::currentChanged, this, &TreePane::takeViewSelection);
    const auto takeExpansion = [this](const QModelIndex& index, bool expanded) {
        if (fromTree_)
            return;
        const QScopedValueRollback guard(fromView_, true);
        tree_.setExpanded(model_->nodeOf(index), expanded);
    };
    connect(view_, &QTreeView::expanded, this,
            [takeExpansion](const QModelIndex& index) { takeExpansion(index, true); });
    connect(view_, &QTreeView::collapsed, this,
            [takeExpansion](const QModelIndex& index) { takeExpansion(index, false); });

    connect(model_, &ConnectionTreeModel::nodeSelectionChanged, this, &TreePane::showNodeSelection);
    connect(model_, &ConnectionTreeModel::nodeFocusChanged, this, &TreePane::showFocus);
    connect(model_, &ConnectionTreeModel::nodeExpansionChanged, this, &TreePane::showExpansion);
}

void TreePane::takeViewSelection() {
    if (fromTree_)
        return;
    const QScopedValueRollback guard(fromView_, true);
    QSet<NodeId> selected;
    for (const QModelIndex& index : view_->selectionModel()->selectedIndexes())
        selected.insert(model_->nodeOf(index));
    for (const NodeId id : tree_.selectedNodes())
        if (!selected.contains(id))
            tree_.setSelected(id, false);
    for (const NodeId id : selected)
        tree_.setSelected(id, true);
    const NodeId focused = model_->nodeOf(view_->selectionModel()->currentIndex());
    if (tree_.focusedNode() != focused)
        tree_.setFocusedNode(focused);
    emit viewSelectionTaken();
}

void TreePane::showNodeSelection(NodeId node) {
    if (fromView_)
        return;
    const QModelIndex index = model_->indexOf(node);
    if (!index.isValid())
        return;
    const QScopedValueRollback guard(fromTree_, true);
    view_->selectionModel()->select(index, tree_.isSelected(node) ? QItemSelectionModel::Select
                                                                  : QItemSelectionModel::Deselect);
}

void TreePane::showFocus(NodeId node) {
    if (fromView_)
        return;
    const QScopedValueRollback guard(fromTree_, true);
    view_->selectionModel()->setCurrentIndex(model_->indexOf(node), QItemSelectionModel::NoUpdate);
}

void TreePane::showExpansion(NodeId node) {
    if (fromView_)
        return;
    const QModelIndex index = model_->indexOf(node);
    if (!index.isValid())
        return;
    const QScopedValueRollback guard(fromTree_, true);
    view_->setExpanded(index, tree_.isExpanded(node));
}

void TreePane::syncViewFromTree() {
    const QScopedValueRollback guard(fromTree_, true);
    QItemSelection selection;
    for (const NodeId id : tree_.preOrder()) {
        const QModelIndex index = model_->indexOf(id);
        if (view_->isExpanded(index) != tree_.isExpanded(id))
            view_->setExpanded(index, tree_.isExpanded(id));
        if (tree_.isSelected(id))
            selection.select(index, index);
    }
    view_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    view_->selectionModel()->setCurrentIndex(model_->indexOf(tree_.focusedNode()),
                                             QItemSelectionModel::NoUpdate);
    view_->viewport()->update();
}

} // namespace config
