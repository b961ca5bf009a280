#pragma once
// The left pane of the main window: the tree panel ("Panel2") with the connection tree
// view ("VT") over the window's connection tree. The view and the tree keep one
// selection, focus and expansion: what the user does in the view goes into the tree,
// and what the organizer's routines change in the tree shows in the view. The pane
// asks its owner before a collapse or a focus change may happen (the apply question).
#include "organizer/core/tree/connection_tree.h"

#include <QModelIndex>
#include <QTimer>
#include <QWidget>

#include <functional>

class QTreeView;

namespace config {

class ConnectionTreeModel;
class RowDelegate;

class TreePane : public QWidget {
    Q_OBJECT
public:
    // The rename guard: a click that gives the tree the focus never starts a rename.
    static constexpr int kRenameGuardMs = 300;
    // The edit delay: a slow second click on the selected node opens the name editor
    // this long after its release (never before a double click could have come).
    static constexpr int kRenameDelayMs = 200;
    // Auto-expand while a drag hovers over a node.
    static constexpr int kAutoExpandMs = 200;
    // Ranges of the view's selection (before and after) from which a change of the
    // selection is shown by one repaint instead of range by range.
    static constexpr int kLargeSelectionChange = 64;

    TreePane(organizer::ConnectionTree& tree, QWidget* parent = nullptr);

    QTreeView* view() const { return view_; }
    ConnectionTreeModel* model() const { return model_; }
    // "Timer7": runs for a moment after the tree got the focus.
    QTimer& renameGuard() { return renameGuard_; }

    // Sets the view's expansion, selection and current row from the tree as a whole.
    void syncViewFromTree();
    // The tree's changes reach the view one by one as they happen; this paints the view
    // again and puts its selection and current row right where they differ from the
    // tree's. It costs what the selection holds, not what the tree holds.
    void repaintView();
    // Collapses every node but the root, in the tree and in the view at once: node by
    // node, the view would look for each hidden row among all the rows it shows.
    void collapseAll();
    // Starts the in-place rename of the node (F2).
    void startRename(organizer::NodeId node);
    bool renameInProgress() const;
    // Whether `widget` is (in) the name editor of the in-place rename.
    bool isNameEditor(const QWidget* widget) const;

    // The node images (TreeImages) or none; the view repaints at once.
    void setNodeIconsShown(bool shown);
    bool nodeIconsShown() const { return iconsShown_; }
    // Every row gets this height (0: the style's own).
    void setRowHeight(int height);
    int rowHeight() const;

    // Asked before the user collapses `node`; false keeps it expanded.
    std::function<bool(organizer::NodeId node)> allowCollapse;
    // Asked before the focus moves from `from` to `to`; false keeps it on `from`.
    std::function<bool(organizer::NodeId from, organizer::NodeId to)> allowFocusChange;

signals:
    // The user changed the selection or the current node in the view.
    void viewSelectionTaken();
    // The user collapsed a node (after the question allowed it).
    void nodeCollapsed(organizer::NodeId node);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void takeViewSelection();
    void takeExpansion(const QModelIndex& index, bool expanded);
    void showNodeSelection(organizer::NodeId node);
    void showFocus(organizer::NodeId node);
    void showExpansion(organizer::NodeId node);
    // The tree's selection and focused node into the view's selection and current row.
    void syncSelectionFromTree();
    // Runs `show` on the node's row, guarded as a change that comes from the tree; nothing
    // while the view itself is the source or when the node has no row.
    void showInView(organizer::NodeId node, const std::function<void(const QModelIndex&)>& show);

    organizer::ConnectionTree& tree_;
    ConnectionTreeModel* model_ = nullptr;
    QTreeView* view_ = nullptr;
    RowDelegate* delegate_ = nullptr;
    bool iconsShown_ = false;
    QTimer renameGuard_;
    // The selected nodes a node's expansion shows join the view's selection once the
    // expansions of a command are done.
    QTimer selectionSync_;
    bool fromView_ = false; // the view's change is being written into the tree
    bool fromTree_ = false; // the tree's change is being shown in the view
};

} // namespace config
