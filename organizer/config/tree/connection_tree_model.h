#pragma once
// The connection tree as an item model for the tree view: one row per node, RootNode
// the only top-level row. It follows the tree through the tree's observer, row by row
// (inserts, removals and moves as they happen, never a reset), and passes the tree's
// selection, focus, expansion and cut/copy mark changes on as signals for the view.
#include "organizer/core/connection_tree.h"

#include <QAbstractItemModel>
#include <QString>

namespace config {

class ConnectionTreeModel : public QAbstractItemModel, public organizer::TreeObserver {
    Q_OBJECT
public:
    // Where an index keeps its node id (also its internal id).
    static constexpr int NodeIdRole = Qt::UserRole + 1;

    // Becomes the observer of `tree` (not owned) until destroyed.
    explicit ConnectionTreeModel(organizer::ConnectionTree& tree, QObject* parent = nullptr);
    ~ConnectionTreeModel() override;

    organizer::ConnectionTree& tree() const { return tree_; }
    QModelIndex indexOf(organizer::NodeId node) const;
    organizer::NodeId nodeOf(const QModelIndex& index) const;

    // The text of the top node, "This computer (<name>)".
    QString rootText() const { return rootText_; }

    // --- QAbstractItemModel ---
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    void nodeSelectionChanged(organizer::NodeId node);
    void nodeFocusChanged(organizer::NodeId node);
    void nodeExpansionChanged(organizer::NodeId node);
    void cutMarksChanged();

private:
    // --- TreeObserver ---
    void beginInsertNodes(organizer::NodeId parent, int row, int count) override;
    void endInsertNodes() override;
    void beginRemoveNodes(organizer::NodeId parent, int row, int count) override;
    void endRemoveNodes() override;
    void beginMoveNode(organizer::NodeId parent, int row, organizer::NodeId newParent,
                       int newRow) override;
    void endMoveNode() override;
    void nodeDataChanged(organizer::NodeId node) override;
    void selectionChanged(organizer::NodeId node) override;
    void focusChanged(organizer::NodeId node) override;
    void expansionChanged(organizer::NodeId node) override;
    void clipboardMarksChanged() override;

    organizer::ConnectionTree& tree_;
    QString rootText_;
    bool moveAsReset_ = false; // a move the view could not take row by row
};

} // namespace config
