#pragma once
// The connection tree as an item model for the tree view: one row per node, RootNode
// the only top-level row. It follows the tree through the tree's observer, row by row
// (inserts, removals and moves as they happen, never a reset), and passes the tree's
// selection, focus, expansion and cut/copy mark changes on as signals for the view.
#include "organizer/core/tree/connection_tree.h"

#include <QAbstractItemModel>
#include <QIcon>
#include <QList>
#include <QString>

#include <functional>

namespace config {

class ConnectionTreeModel : public QAbstractItemModel, public organizer::TreeObserver {
    Q_OBJECT
public:
    // Where an index keeps its node id (also its internal id).
    static constexpr int kNodeIdRole = Qt::UserRole + 1;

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
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // --- drag and drop: the record stream of the dragged subtrees, in the tree's own type ---
    static constexpr char kTreeDataMimeType[] = "application/x-wayfold-tree-data";
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDropActions() const override;
    Qt::DropActions supportedDragActions() const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

    // The node images by image index (0-9 and the faded set 10-18); none when empty.
    void setImages(QList<QIcon> images) { images_ = std::move(images); }
    // Whether a cut is pending: marked nodes show faded images.
    void setCutPending(bool pending);
    // The window's CurrentNode, for the drop check.
    std::function<organizer::NodeId()> currentNode;
    // While set, node images are not computed (the tree is being loaded).
    void setTreeBusy(bool busy) { treeBusy_ = busy; }

    // The user typed `text` as the node's name; the window decides (rename rules).
    std::function<void(organizer::NodeId, const QString&)> onRename;
    // A drop landed: the dragged nodes moved or were copied to their new places.
    std::function<void(const QList<organizer::NodeId>&)> onDropped;

signals:
    void nodeSelectionChanged(organizer::NodeId node);
    // Many nodes at once: the selection is to be taken as a whole.
    void nodeSelectionReplaced();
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
    void selectionReplaced() override;
    void focusChanged(organizer::NodeId node) override;
    void expansionChanged(organizer::NodeId node) override;
    void clipboardMarksChanged() override;

    organizer::ConnectionTree& tree_;
    QString rootText_;
    bool moveAsReset_ = false; // a move the view could not take row by row
    QList<QIcon> images_;
    bool cutPending_ = false;
    bool treeBusy_ = false;
};

} // namespace config
