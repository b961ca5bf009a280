#pragma once
// The tree's commands of the main window: the Connection menu and the Tree Commands
// toolbar (add child, add sibling, duplicate, delete, separator line, move, expand,
// collapse, select from root, apply), rename with its rules, drag and drop, the tree's
// clipboard and the Edit commands dispatched by the focused control, the apply
// question on collapse and focus change, and ShowSelectionState. The rules themselves
// are organizer/core/tree/tree_rules.h; this unit asks the questions and shows the results.
#include "organizer/core/tree/connection_tree.h"
#include "organizer/core/tree/tree_rules.h"

#include <QObject>
#include <QPointer>

class QAction;
class QMenu;

namespace config {

class TMainForm;

class TreeCommands : public QObject {
    Q_OBJECT
public:
    explicit TreeCommands(TMainForm& form);

    // Part of the Edit commands: which control has the focus (FocusedArea).
    int FocusedArea() const;
    // The control the commands act on: the one with the keyboard focus, or, while the
    // menu bar holds the focus (a menu opened or walked from the keyboard), the control
    // that had it before.
    QWidget* focusWidget() const;

    void AddTreeNode(organizer::AddKind kind);
    void deleteSelected();
    void moveUp();
    void moveDown();
    void expandAll();
    void collapseAll();
    void selectFromRoot();
    void renameSelected();
    void apply();
    // Edit commands by focused area.
    void editUndo();
    void editCut();
    void editCopy();
    void editPaste();
    void editSelectAll();
    void copyNodePath(bool branchPath);

    // The node name entered in the view's editor.
    // The name as typed in the name editor: refused when the file cannot hold it.
    void nameTyped(organizer::NodeId node, const QString& typed);
    void nodeNameEntered(organizer::NodeId node, const QByteArray& text);
    // The pages' state for the selection; returns the node to show, or NoNode.
    organizer::NodeId ShowSelectionState();

    // The apply question about CurrentNode: false on Cancel.
    bool askApply();

    bool CutPending() const { return cutPending_; }
    bool PasteInProgress() const { return pasteInProgress_; }
    organizer::NodeId ClipSourceNode() const { return clipSource_; }
    // The context menu ("popupMenu"), shared by the tree and the editors.
    QMenu* popupMenu() const { return popupMenu_; }
    // Fills the context menu's rows for the focus of the moment, as it opens.
    void preparePopupMenu();

private:
    void buildActions();
    void afterTreeChange();
    void setCutPending(bool pending);
    void putSelectionOnClipboard(bool cut);
    QByteArray emulatorColors() const;

    TMainForm& form_;
    QMenu* popupMenu_ = nullptr;
    bool cutPending_ = false;
    bool pasteInProgress_ = false;
    organizer::NodeId clipSource_ = organizer::kNoNode;
    QPointer<QWidget> workFocus_; // the last control of the window with the focus
};

} // namespace config
