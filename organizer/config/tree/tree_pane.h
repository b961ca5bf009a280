#pragma once
// The left pane of the main window: the tree panel ("Panel2") with the connection tree
// view ("VT") over the window's connection tree. The view and the tree keep one
// selection, focus and expansion: what the user does in the view goes into the tree,
// and what the organizer's routines change in the tree shows in the view.
#include "organizer/core/connection_tree.h"

#include <QWidget>

class QTreeView;

namespace config {

class ConnectionTreeModel;

class TreePane : public QWidget {
    Q_OBJECT
public:
    TreePane(organizer::ConnectionTree& tree, QWidget* parent = nullptr);

    QTreeView* view() const { return view_; }
    ConnectionTreeModel* model() const { return model_; }

    // Sets the view's expansion, selection and current row from the tree as a whole.
    void syncViewFromTree();

signals:
    // The user changed the selection or the current node in the view.
    void viewSelectionTaken();

private:
    void takeViewSelection();
    void showNodeSelection(organizer::NodeId node);
    void showFocus(organizer::NodeId node);
    void showExpansion(organizer::NodeId node);

    organizer::ConnectionTree& tree_;
    ConnectionTreeModel* model_ = nullptr;
    QTreeView* view_ = nullptr;
    bool fromView_ = false; // the view's change is being written into the tree
    bool fromTree_ = false; // the tree's change is being shown in the view
};

} // namespace config
