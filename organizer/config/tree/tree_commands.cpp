/*
 * Builds the tree and Edit commands and carries them out on the connection tree, the macro editors
 * or the line edits, whichever has the focus. The constructor also installs the guards that ask
 * about pending edits before a collapse or a focus change. A command typically changes the tree
 * through the organizer functions, then brings CurrentNode, the title, the selection display and
 * the command states into line. While a menu is open, the last control that had the focus stands
 * in for it, so commands chosen there still reach their target.
 */
#include "organizer/config/tree/tree_commands.h"

#include "organizer/config/command_icons.h"
#include "organizer/config/main_form.h"
#include "organizer/config/pages/node_pages_panel.h"
#include "organizer/config/tree/connection_tree_model.h"
#include "organizer/config/tree/tree_pane.h"
#include "organizer/core/run/colors.h"
#include "organizer/core/run/emulator.h"
#include "organizer/core/settings/settings_store.h"
#include "organizer/core/tree/node_rules.h"
#include "organizer/shared-ui/user_messages.h"
#include "platform/codec.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeView>

#include <Qsci/qsciscintilla.h>

namespace config {

using organizer::AddKind;
using organizer::Command;
using organizer::FocusControl;
using organizer::kNoNode;
using organizer::NodeId;
using platform::BoxButtons;
using platform::BoxKind;
using platform::BoxResult;

namespace {

// The controls of the pages that the Edit commands know, by their form names.
FocusControl controlOf(const QWidget* widget, const TreePane& pane) {
    // The order counts: the view itself is the tree, but a widget inside it is the name editor, so
    // the view is compared before its descendants. The form names are tried last.
    if (!widget)
        return FocusControl::Other;
    if (widget == pane.view())
        return FocusControl::Tree;
    if (pane.view()->isAncestorOf(widget) || pane.isNameEditor(widget))
        return FocusControl::NameEditor;
    // The keys are the widgets' object names, so renaming one there without changing it here drops
    // that control to Other, and the Edit commands lose it. The five option boxes share one value.
    static const QHash<QString, FocusControl> named{
        {QStringLiteral("Memo1"), FocusControl::MacroEditor},
        {QStringLiteral("Memo2"), FocusControl::PopupEditor},
        {QStringLiteral("edtMinute"), FocusControl::MinuteEdit},
        {QStringLiteral("edtHour"), FocusControl::HourEdit},
        {QStringLiteral("edtDayOfMonth"), FocusControl::DayOfMonthEdit},
        {QStringLiteral("edtMonth"), FocusControl::MonthEdit},
        {QStringLiteral("edtDayOfWeek"), FocusControl::DayOfWeekEdit},
        {QStringLiteral("cbSnippet"), FocusControl::OptionBox},
        {QStringLiteral("cbOrphan"), FocusControl::OptionBox},
        {QStringLiteral("cbSchedule"), FocusControl::OptionBox},
        {QStringLiteral("cbLogSession"), FocusControl::OptionBox},
        {QStringLiteral("cbHide"), FocusControl::OptionBox}};
    // The editors' own viewport children report their editor.
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (const auto it = named.find(w->objectName()); it != named.end())
            return *it;
    return FocusControl::Other;
}

// The menu bar and its menus take the keyboard focus only to be walked.
bool isMenu(const QWidget* widget) {
    return qobject_cast<const QMenuBar*>(widget) || qobject_cast<const QMenu*>(widget);
}

// The focus can lie on a child of the editor, so the climb starts at the widget itself and goes
// up. Null in gives null out.
QsciScintilla* editorOf(QWidget* widget) {
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* editor = qobject_cast<QsciScintilla*>(w))
            return editor;
    return nullptr;
}

} // namespace

// Needs the form's tree pane, model, menus and toolbars to exist already, since it hooks into them
// and fills them at once. The callbacks hold this object's pointer.
TreeCommands::TreeCommands(TMainForm& form) : QObject(&form), form_(form) {
    ConnectionTreeModel* model = form_.treePane().model();
    model->currentNode = [this] { return form_.CurrentNode; };
    model->onRename = [this](NodeId node, const QString& text) { nameTyped(node, text); };
    model->onDropped = [this](const QList<NodeId>& placed) {
        // The dropped nodes carry the selection and the first of them the focus, so that
        // the next command acts on what the user just moved.
        organizer::ConnectionTree& tree = form_.tree();
        // Clearing comes first because setSelected adds to what is selected. The list has a first
        // element: the model reports a drop only when nodes were placed.
        tree.clearSelection();
        tree.setSelected(placed, true);
        tree.setFocusedNode(placed.first());
        form_.CurrentNode = placed.first();
        form_.UpdateWindowTitle(true);
        ShowSelectionState();
        form_.RequestCommandUpdate();
    };
    TreePane& pane = form_.treePane();
    // Answers whether a collapse may go ahead. During a busy tree everything may, even the root,
    // which the user cannot otherwise fold.
    pane.allowCollapse = [this](NodeId node) {
        if (form_.TreeBusy)
            return true;
        if (form_.tree().isRoot(node))
            return false;
        // A question is needed only when folding the node could take pending edits out of reach.
        // Then the answer to askApply decides, and Cancel keeps the node open.
        if (organizer::collapseAllowedWithoutQuestion(form_.tree(), node, form_.CurrentNode,
                                                      form_.NodeEditsPending()))
            return true;
        return askApply();
    };
    connect(&pane, &TreePane::nodeCollapsed, this, [this](NodeId node) {
        if (form_.TreeBusy)
            return;
        organizer::afterCollapse(form_.tree(), node);
        // The collapsed node becomes current, so commands don't go on acting on a node that is now
        // hidden beneath it.
        form_.CurrentNode = node;
        form_.RequestCommandUpdate();
    });
    pane.allowFocusChange = [this](NodeId, NodeId to) {
        // Edits pend for CurrentNode; without one there is nothing to apply.
        const NodeId current = form_.CurrentNode;
        // No question is asked when the focus stays on the current node, when nothing pends, or
        // when the current node is not a connection. The last test also covers a missing current
        // node, so askApply has a node to name.
        if (form_.TreeBusy || to == current || !form_.NodeEditsPending() ||
            !organizer::IsConnectionNode(form_.tree(), current))
            return true;
        return askApply();
    };
    connect(&pane, &TreePane::viewSelectionTaken, this, [this] {
        if (form_.TreeBusy)
            return;
        // The tree's focus has already been updated from the view by this point, so CurrentNode
        // only follows it.
        form_.CurrentNode = form_.tree().focusedNode();
    });
    // Every change of the focus within the window ends in a command update, at once:
    // the coalescing timer is for keys that walk the tree, and the commands of the
    // control just entered (Ctrl+I right after a name editor closed) must work now.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // Focus leaving the application, entering a menu or going to another window such as a
        // message box is ignored. That keeps workFocus_ on the last control of this form that was
        // really being worked in.
        if (!now || isMenu(now) || now->window() != &form_ || form_.TreeBusy)
            return;
        workFocus_ = now;
        form_.RequestCommandUpdate();
        // Outside the tree the request ran the update already; in it the update waits.
        if (form_.commandUpdateWaiting())
            form_.CommandUpdate();
    });
    buildActions();
}

// Gives the control a command should act on. While a menu has the focus, or a popup menu is open
// and nothing has it, that is the remembered control; without this, Copy from the Edit menu would
// find the menu instead of the editor.
QWidget* TreeCommands::focusWidget() const {
    QWidget* focus = QApplication::focusWidget();
    if (isMenu(focus) || (!focus && qobject_cast<QMenu*>(QApplication::activePopupWidget())))
        return workFocus_;
    return focus;
}

// The path is taken from the settings on each call, so a changed path counts for the next node
// added or renamed.
QByteArray TreeCommands::emulatorColors() const {
    return organizer::EmulatorIniColors(
        organizer::EmulatorIniPath(organizer::organizerSettings().Path2Zentyr));
}

void TreeCommands::buildActions() {
    QMenu* connection = form_.menu(organizer::MenuId::Connection);
    QToolBar* treeBar = form_.toolBar(organizer::ToolBarId::Tree);
    CommandTable& commands = form_.commands();
    // Makes one menu action and registers it in the command table under its Command, through which
    // its enabled state is later set. A null hint leaves Qt's default tooltip, which comes from
    // the caption. The action is returned so that onBar can put the same one on the toolbar.
    const auto add = [&](QMenu* menu, Command command, const char* name, const char* caption,
                         const QKeySequence& key, const char* hint, auto handler) {
        QAction* action = menu->addAction(QString::fromLatin1(caption));
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(key);
        if (hint)
            action->setToolTip(QString::fromLatin1(hint));
        connect(action, &QAction::triggered, this, handler);
        commands.add(command, action);
        return action;
    };
    const auto onBar = [&](QAction* action, const char* button) {
        treeBar->addAction(action);
        // The bar makes its own button for the action, so the button gets its object name
        // separately from the action.
        if (QWidget* widget = treeBar->widgetForAction(action))
            widget->setObjectName(QString::fromLatin1(button));
    };
    // The order of these calls is the order in the menu and on the bar. Entries wrapped in onBar
    // appear in both, so moving one moves its button as well.
    onBar(add(connection, Command::AddChild, "MnAddChild", "Add child", Qt::CTRL | Qt::Key_I,
              "Add child (Ctrl-I)", [this] { AddTreeNode(AddKind::Child); }),
          "BtnAddChild");
    onBar(add(connection, Command::AddSibling, "MnAddSibl", "Add sibling",
              Qt::CTRL | Qt::ALT | Qt::Key_I, "Add sibling (Ctrl-Alt-I)",
              [this] { AddTreeNode(AddKind::Sibling); }),
          "BtnAddSibl");
    add(connection, Command::DuplicateSelected, "MnDuplicate", "Duplicate selected",
        Qt::CTRL | Qt::ALT | Qt::Key_D, nullptr, [this] { AddTreeNode(AddKind::Duplicate); });
    onBar(add(connection, Command::DeleteSelected, "MnDelete", "Delete selected",
              Qt::CTRL | Qt::Key_Delete, "Delete selected (Ctrl+Delete)",
              &TreeCommands::deleteSelected),
          "BtnDelete");
    add(connection, Command::AddSeparator, "MnAddSeparator", "Add separator line",
        Qt::CTRL | Qt::Key_L, nullptr, [this] { AddTreeNode(AddKind::Separator); });
    treeBar->addSeparator();
    onBar(add(connection, Command::MoveUp, "MnUp", "Move up", Qt::CTRL | Qt::Key_U,
              "Move node up (Ctrl+U)", &TreeCommands::moveUp),
          "BtnUp");
    onBar(add(connection, Command::MoveDown, "MnDown", "Move down", Qt::CTRL | Qt::Key_D,
              "Move node down (Ctrl+D)", &TreeCommands::moveDown),
          "BtnDown");
    connection->addSeparator();
    add(connection, Command::ExpandAll, "MnExpandAll", "Expand all", {}, nullptr,
        &TreeCommands::expandAll);
    add(connection, Command::CollapseAll, "MnCollapseAll", "Collapse all", {}, nullptr,
        &TreeCommands::collapseAll);
    add(connection, Command::SelectFromRoot, "MnSelectFromRoot", "Select from root", {}, nullptr,
        &TreeCommands::selectFromRoot);
    // Goes into no menu here and has no key of its own. It is registered so that the context
    // menu's row has an action to trigger.
    QAction* rename = new QAction(QStringLiteral("Rename selected"), this);
    rename->setObjectName(QStringLiteral("MnRename"));
    connect(rename, &QAction::triggered, this, &TreeCommands::renameSelected);
    commands.add(Command::RenameSelected, rename);

    QMenu* edit = form_.menu(organizer::MenuId::Edit);
    add(edit, Command::Undo, "MnUndo", "Undo", Qt::CTRL | Qt::Key_Z, "Undo (Ctrl+Z)",
        &TreeCommands::editUndo);
    add(edit, Command::Cut, "MnCut", "Cut", Qt::CTRL | Qt::Key_X, "Cut (Ctrl+X)",
        &TreeCommands::editCut);
    add(edit, Command::Copy, "MnCopy", "Copy", Qt::CTRL | Qt::Key_C, "Copy (Ctrl+C)",
        &TreeCommands::editCopy);
    add(edit, Command::Paste, "MnPaste", "Paste", Qt::CTRL | Qt::Key_V, "Paste (Ctrl+V)",
        &TreeCommands::editPaste);
    add(edit, Command::SelectAll, "MnSelectAll", "Select All", Qt::CTRL | Qt::Key_A, nullptr,
        &TreeCommands::editSelectAll);
    // From the menu bar the path is that of the focused node. The context menu passes true instead
    // and gets the branch path of CurrentNode.
    add(edit, Command::CopyNodePath, "MnCopyNodePath", "Copy node path", {}, nullptr,
        [this] { copyNodePath(false); });
    // The shortcuts reach the editors and the tree alike; each command dispatches.
    for (const Command command :
         {Command::Undo, Command::Cut, Command::Copy, Command::Paste, Command::SelectAll})
        commands.action(command)->setShortcutContext(Qt::WindowShortcut);

    // The context menu has rows of its own, visible by the focus of the moment.
    popupMenu_ = new QMenu(&form_);
    popupMenu_->setObjectName(QStringLiteral("popupMenu"));
    connect(popupMenu_, &QMenu::aboutToShow, this, &TreeCommands::preparePopupMenu);
    QTreeView* view = form_.treeView();
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports this position in viewport coordinates, so the viewport has to do the
    // mapping. Mapping from the view would shift the menu by the frame and header.
    connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint& at) {
        popupMenu_->popup(view->viewport()->mapToGlobal(at));
    });
}

namespace {

// The rows of the context menu in order: command, caption, key; Undefined separates.
struct PopupRow {
    // The key is kept here as well as in buildActions, so a changed shortcut has to be changed in
    // both tables.
    Command command;
    const char* caption;
    QKeySequence key;
};

} // namespace

// Runs each time the menu is about to show and builds its rows anew, so visibility and enabling
// match the focus and selection of that moment.
void TreeCommands::preparePopupMenu() {
    // The command update runs now (no waiting for its timer), then the rows follow it.
    form_.CommandUpdate();
    // The rows belong to the menu, so clearing deletes them together with their connections.
    popupMenu_->clear();
    const organizer::CommandStates states = form_.contextMenuStates();
    const std::initializer_list<std::initializer_list<PopupRow>> groups{
        {{Command::Undo, "Undo", Qt::CTRL | Qt::Key_Z},
         {Command::Cut, "Cut", Qt::CTRL | Qt::Key_X},
         {Command::Copy, "Copy", Qt::CTRL | Qt::Key_C},
         {Command::Paste, "Paste", Qt::CTRL | Qt::Key_V},
         {Command::SelectAll, "Select all", Qt::CTRL | Qt::Key_A},
         {Command::CopyNodePath, "Copy node path", {}}},
        {{Command::AddChild, "Add child", Qt::CTRL | Qt::Key_I},
         {Command::AddSibling, "Add sibling", Qt::CTRL | Qt::ALT | Qt::Key_I},
         {Command::RenameSelected, "Rename selected", Qt::Key_F2},
         {Command::DuplicateSelected, "Duplicate selected", Qt::CTRL | Qt::ALT | Qt::Key_D},
         {Command::DeleteSelected, "Delete selected", Qt::CTRL | Qt::Key_Delete},
         {Command::AddSeparator, "Add separator line", Qt::CTRL | Qt::Key_L},
         {Command::MoveUp, "Move up", Qt::CTRL | Qt::Key_U},
         {Command::MoveDown, "Move down", Qt::CTRL | Qt::Key_D}},
        {{Command::Run, "Run", Qt::Key_F9},
         {Command::RunBranch, "Run branch", Qt::CTRL | Qt::Key_F9},
         {Command::RunAllSelected, "Run all selected", Qt::Key_F11},
         {Command::Apply, "Apply changes", Qt::Key_F12}}};
    for (const auto& group : groups) {
        // No separator goes before the first group. If a whole group is hidden, QMenu folds the
        // neighbouring separators into one.
        if (!popupMenu_->isEmpty())
            popupMenu_->addSeparator();
        for (const PopupRow& row : group) {
            const organizer::CommandState& state = organizer::stateOf(states, row.command);
            QAction* item = popupMenu_->addAction(QString::fromLatin1(row.caption));
            item->setShortcut(row.key);
            item->setIcon(commandIcon(row.command));
            item->setVisible(state.visible);
            item->setEnabled(state.enabled);
            // A row does no work itself but triggers the registered action, so both menus run the
            // same handler. A command with no registered action gets a disabled row, whatever its
            // state says. Copy node path bypasses the action because it needs the other path form.
            QAction* target = form_.commands().action(row.command);
            if (row.command == Command::CopyNodePath)
                connect(item, &QAction::triggered, this, [this] { copyNodePath(true); });
            else if (target)
                connect(item, &QAction::triggered, target, &QAction::trigger);
            else
                item->setEnabled(false);
        }
    }
}

// The number drives the Edit commands: 0 is the tree, 1 and 2 are the text editors, 6 to 11 are
// the line edits. Area 11 is treated apart, since a change there touches the window title and not
// the node's modified mark.
int TreeCommands::FocusedArea() const {
    return organizer::focusedAreaOf(controlOf(focusWidget(), form_.treePane()));
}

// --- adding and changing nodes ---

void TreeCommands::afterTreeChange() {
    // Common ending of commands that changed the tree. CurrentNode is read from the tree's focus,
    // so the focus must be set before this is called. The command update comes last, when the
    // current node and selection display are already right.
    form_.UpdateWindowTitle(true);
    form_.CurrentNode = form_.tree().focusedNode();
    ShowSelectionState();
    form_.RequestCommandUpdate();
}

void TreeCommands::AddTreeNode(AddKind kind) {
    organizer::ConnectionTree& tree = form_.tree();
    // A new child or sibling starts with an empty macro on the first page. Duplicates and
    // separators leave the pages alone.
    if (kind == AddKind::Child || kind == AddKind::Sibling) {
        form_.macroEditor()->clear();
        form_.nodePages()->setCurrentIndex(0);
    }
    // While this is set, nodeNameEntered tells planRename that the tree is busy, so names arriving
    // during the duplication are not handled like typed ones.
    pasteInProgress_ = kind == AddKind::Duplicate;
    const organizer::AddedNode added =
        organizer::AddTreeNode(tree, kind, QByteArray(), emulatorColors());
    pasteInProgress_ = false;
    if (added.node == kNoNode)
        return;
    form_.treeView()->scrollTo(form_.treePane().model()->indexOf(added.node),
                               QAbstractItemView::PositionAtCenter);
    afterTreeChange();
    // Renaming starts last: the node is scrolled into view and is the current one before its
    // editor opens.
    if (added.startRename)
        form_.treePane().startRename(added.node);
}

void TreeCommands::nameTyped(NodeId node, const QString& typed) {
    // A name the file cannot hold is refused before it is taken: converted, it would turn
    // into "?" without a word. A separator line keeps no typed text.
    if (!typed.trimmed().startsWith(QLatin1Char('-'))) {
        // Only the check uses the trimmed text; the name is passed on as typed. "  - x" counts as
        // a separator line because the blanks are cut before the dash is looked for, and it skips
        // this check.
        if (const auto refusal =
                organizer::codePageRefusal(QStringLiteral("Connection name"), typed.trimmed())) {
            organizer::showMessageText(&form_, BoxKind::Warning, *refusal);
            form_.RequestCommandUpdate();
            return;
        }
    }
    nodeNameEntered(node, platform::toCodePage(typed));
}

void TreeCommands::nodeNameEntered(NodeId node, const QByteArray& text) {
    organizer::ConnectionTree& tree = form_.tree();
    // First plans, then applies: the plan changes nothing, so a refusal or a No to the conversion
    // question returns with the old name still in the tree.
    const organizer::RenamePlan plan =
        organizer::planRename(tree, node, text, form_.TreeBusy || pasteInProgress_);
    using Kind = organizer::RenamePlan::Kind;
    switch (plan.kind) {
    case Kind::Refused:
        organizer::showMessage(&form_, BoxKind::Warning, plan.message);
        form_.RequestCommandUpdate();
        return;
    case Kind::AskConversion:
        // Only a clear Yes converts. Closing the box counts as No.
        if (organizer::showMessage(&form_, BoxKind::Warning, plan.message, BoxButtons::YesNo) !=
            BoxResult::Yes) {
            form_.RequestCommandUpdate();
            return;
        }
        break;
    case Kind::ConvertSeparator:
    case Kind::Rename:
        break;
    }
    organizer::applyRename(tree, node, plan, emulatorColors());
    // The pages are refreshed after the rename because it can change more than the name, as when a
    // connection becomes a separator.
    form_.ShowFocusedNode();
    form_.UpdateWindowTitle(true);
    form_.RequestCommandUpdate();
}

void TreeCommands::renameSelected() {
    const NodeId node = form_.tree().focusedNode();
    // startRename is kept from the root and from an empty focus, the same limit the model's flags
    // set for editing.
    if (node != kNoNode && !form_.tree().isRoot(node))
        form_.treePane().startRename(node);
}

// Tells the caller whether it may go on. Yes applies and No drops the modified mark, and both
// normally let it continue; Cancel or closing the box returns false with the edits still pending.
// CurrentNode must be a node of the tree, as its name goes into the question.
bool TreeCommands::askApply() {
    const QByteArray name = form_.tree().data(form_.CurrentNode).Name;
    switch (organizer::showMessage(&form_, BoxKind::Warning, organizer::applyQuestion(name),
                                   BoxButtons::YesNoCancel)) {
    case BoxResult::Yes:
        apply();
        // A text the file cannot hold was refused: the edits stay, and so does the node.
        return !form_.NodeEditsPending();
    case BoxResult::No:
        form_.SetNodeModified(false);
        return true;
    default:
        return false;
    }
}

void TreeCommands::apply() {
    // The handler is optional. With none installed there is nowhere to store the edits, so the
    // modified mark alone is cleared, and askApply then sees nothing pending.
    if (form_.services().applyNodeEdits)
        form_.services().applyNodeEdits();
    else
        form_.SetNodeModified(false);
    form_.RequestCommandUpdate();
}

void TreeCommands::deleteSelected() {
    organizer::ConnectionTree& tree = form_.tree();
    // A selection that includes the root is refused as a whole, even if other nodes are selected
    // with it.
    if (tree.selectedCount() == 0 || tree.isSelected(tree.root()))
        return;
    // Switched off while the message boxes are open, so a second Ctrl+Delete cannot start another
    // deletion. That is why the cancelled paths below request a command update: it works out the
    // state afresh.
    form_.commands().setEnabled(Command::DeleteSelected, false);
    if (form_.NodeEditsPending()) {
        // The user can meet two questions in a row: this one about losing the edits of
        // CurrentNode, then the one about the deletion. No to either leaves tree and edits
        // untouched.
        const QByteArray question =
            organizer::discardEditsQuestion(tree.data(form_.CurrentNode).Name);
        if (organizer::showMessage(&form_, BoxKind::Warning, question, BoxButtons::YesNo) !=
            BoxResult::Yes) {
            form_.RequestCommandUpdate();
            return;
        }
    }
    // Pending edits or not, the deletion itself is confirmed.
    const auto question = organizer::deletionQuestionFor(tree);
    // An empty result ends the command without deleting. A result with needed false goes straight
    // on to the deletion without a box.
    if (!question) {
        form_.RequestCommandUpdate();
        return;
    }
    if (question->needed &&
        organizer::showMessage(&form_, question->warning ? BoxKind::Warning : BoxKind::Confirmation,
                               question->text, BoxButtons::YesNo) != BoxResult::Yes) {
        form_.RequestCommandUpdate();
        return;
    }
    // The mark is cleared before the nodes go, so a focus change during the deletion cannot ask
    // whether to apply edits the user has just agreed to discard.
    form_.SetNodeModified(false);
    organizer::deleteSelectedNodes(tree);
    afterTreeChange();
}

void TreeCommands::moveUp() {
    // False means the node did not move, for instance with nothing above it. The title is then not
    // marked and the selection display stays.
    if (organizer::moveUp(form_.tree(), form_.tree().focusedNode()))
        afterTreeChange();
}

void TreeCommands::moveDown() {
    if (organizer::moveDown(form_.tree(), form_.tree().focusedNode()))
        afterTreeChange();
}

void TreeCommands::expandAll() {
    organizer::ConnectionTree& tree = form_.tree();
    // Nodes without children are skipped, as there is nothing to open. The walk starts at the
    // root, so the opened rows end up visible all the way down.
    for (const NodeId node : tree.subtree(tree.root()))
        if (tree.childCount(node) > 0)
            tree.setExpanded(node, true);
    // Opening rows above the focused node pushes it down, so it is brought back to the middle.
    form_.treeView()->scrollTo(form_.treePane().model()->indexOf(tree.focusedNode()),
                               QAbstractItemView::PositionAtCenter);
}

void TreeCommands::collapseAll() {
    organizer::ConnectionTree& tree = form_.tree();
    if (tree.childCount(tree.root()) == 0)
        return;
    // The view takes the focus before the nodes fold, so the commands are already those of the
    // tree.
    form_.treeView()->setFocus();
    form_.treePane().collapseAll();
}

void TreeCommands::selectFromRoot() {
    form_.treeView()->setFocus();
    organizer::SelectWithAncestors(form_.tree(), false, form_);
    form_.RequestCommandUpdate();
}

// --- Edit commands ---

void TreeCommands::setCutPending(bool pending) {
    // The flag is kept twice: here it tells a paste whether to move or copy, in the model it
    // selects the faded images. Set it through this method so that the two agree.
    cutPending_ = pending;
    form_.treePane().model()->setCutPending(pending);
}

void TreeCommands::editUndo() {
    QWidget* focus = focusWidget();
    const int area = FocusedArea();
    // The cast and the area must both fit. An editor outside areas 1 and 2, or a line edit outside
    // 6 to 11, is left alone, and with the tree focused nothing is undone.
    if (QsciScintilla* editor = editorOf(focus); editor && (area == 1 || area == 2)) {
        editor->undo();
        form_.SetNodeModified(true);
    } else if (auto* edit = qobject_cast<QLineEdit*>(focus); edit && area >= 6 && area <= 11) {
        edit->undo();
        // In area 11 the file counts as changed; in the other fields the current node does, which
        // makes its edits pending.
        area == 11 ? form_.UpdateWindowTitle(true) : form_.SetNodeModified(true);
    }
    form_.RequestCommandUpdate();
}

// The selected subtrees as the tree's clipboard record stream; the focused node is
// where they came from.
void TreeCommands::putSelectionOnClipboard(bool cut) {
    organizer::ConnectionTree& tree = form_.tree();
    auto* data = new QMimeData;
    // The stream is a snapshot: later changes to the nodes do not reach what a paste will insert.
    // The clipboard takes ownership of the data object.
    data->setData(QString::fromLatin1(ConnectionTreeModel::kTreeDataMimeType),
                  organizer::saveSubtrees(tree, organizer::selectedSubtreeTops(tree)));
    QGuiApplication::clipboard()->setMimeData(data);
    setCutPending(cut);
    clipSource_ = tree.focusedNode();
}

void TreeCommands::editCut() {
    QWidget* focus = focusWidget();
    const int area = FocusedArea();
    // A new cut or copy, even of text in an editor, first forgets where the last tree copy came
    // from and removes its marks.
    clipSource_ = kNoNode;
    form_.tree().cancelClipboardMarks();
    if (area == 0) {
        // The nodes are only marked and stay in the tree. They show faded until a paste takes them
        // out.
        organizer::markSelectionForClipboard(form_.tree());
        putSelectionOnClipboard(true);
        // The cut nodes leave the tree with the next paste: the file changes.
        form_.UpdateWindowTitle(true);
    } else if (QsciScintilla* editor = editorOf(focus); editor && (area == 1 || area == 2)) {
        editor->cut();
        form_.SetNodeModified(true);
    } else if (auto* edit = qobject_cast<QLineEdit*>(focus); edit && area >= 6 && area <= 11) {
        edit->cut();
        area == 11 ? form_.UpdateWindowTitle(true) : form_.SetNodeModified(true);
    }
    form_.RequestCommandUpdate();
}

void TreeCommands::editCopy() {
    QWidget* focus = focusWidget();
    const int area = FocusedArea();
    clipSource_ = kNoNode;
    form_.tree().cancelClipboardMarks();
    if (area == 0) {
        // Passing false also ends an earlier pending cut, so the nodes cut before stay where they
        // are. A copy changes nothing in the file, so neither the title nor the modified mark is
        // touched.
        putSelectionOnClipboard(false);
    } else if (QsciScintilla* editor = editorOf(focus); editor && (area == 1 || area == 2)) {
        editor->copy();
    } else if (auto* edit = qobject_cast<QLineEdit*>(focus); edit && area >= 6 && area <= 11) {
        edit->copy();
    }
    form_.RequestCommandUpdate();
}

void TreeCommands::editPaste() {
    QWidget* focus = focusWidget();
    const int area = FocusedArea();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    const QString treeType = QString::fromLatin1(ConnectionTreeModel::kTreeDataMimeType);
    organizer::ConnectionTree& tree = form_.tree();
    // Nodes are pasted only when the tree has the focus, the clipboard holds the tree's own type
    // and there is a node to paste at. Otherwise text is tried, which with the tree focused finds
    // no editor and does nothing.
    if (area == 0 && data && data->hasFormat(treeType) && tree.focusedNode() != kNoNode) {
        const NodeId target = tree.focusedNode();
        // Refused before anything changes, so the clipboard and a pending cut survive and the user
        // can choose another target.
        if (organizer::pasteRefused(tree, target, cutPending_)) {
            form_.RequestCommandUpdate();
            return;
        }
        pasteInProgress_ = true;
        // The source is closed for the duration of the paste, and its state is noted first so that
        // it can be reopened afterwards.
        const bool sourceExpanded = tree.isExpanded(clipSource_);
        if (sourceExpanded)
            tree.setExpanded(clipSource_, false);
        const QList<NodeId> pasted =
            organizer::pasteNodes(tree, target, data->data(treeType), cutPending_);
        // Cleared only after pasteNodes has read it. The first paste after a cut moves the nodes;
        // a second paste of the same stream then adds copies.
        setCutPending(false);
        pasteInProgress_ = false;
        // Reopening covers the source and everything below it.
        if (sourceExpanded)
            for (const NodeId node : tree.subtree(clipSource_))
                tree.setExpanded(node, true);
        tree.setExpanded(target, true);
        // The target takes the focus before afterTreeChange, which makes the focused node current.
        // So after a paste the current node is the target, not a pasted node.
        tree.setFocusedNode(target);
        if (!pasted.isEmpty())
            afterTreeChange();
    } else if (data && data->hasText()) {
        if (QsciScintilla* editor = editorOf(focus); editor && (area == 1 || area == 2)) {
            editor->paste();
            form_.SetNodeModified(true);
        } else if (auto* edit = qobject_cast<QLineEdit*>(focus); edit && area >= 6 && area <= 11) {
            edit->paste();
            area == 11 ? form_.UpdateWindowTitle(true) : form_.SetNodeModified(true);
        }
    }
    form_.RequestCommandUpdate();
}

void TreeCommands::editSelectAll() {
    QWidget* focus = focusWidget();
    const int area = FocusedArea();
    if (area == 0) {
        organizer::ConnectionTree& tree = form_.tree();
        // Pending edits first raise the apply question; Cancel keeps the selection.
        if (form_.NodeEditsPending() && !askApply())
            return;
        // The root is part of this selection, so Delete does nothing after Select All in the tree.
        tree.setSelected(tree.preOrder(), true);
    } else if (QsciScintilla* editor = editorOf(focus)) {
        // No area check here, unlike cut and paste: selecting changes no text, so a QsciScintilla
        // or line edit in any area may do it.
        editor->selectAll();
    } else if (auto* edit = qobject_cast<QLineEdit*>(focus)) {
        edit->selectAll();
    }
    form_.RequestCommandUpdate();
}

void TreeCommands::copyNodePath(bool branchPath) {
    const organizer::ConnectionTree& tree = form_.tree();
    const QByteArray path = branchPath ? organizer::branchPathText(tree, form_.CurrentNode)
                                       : organizer::nodePathText(tree, tree.focusedNode());
    // Replaces what the clipboard held, so a node stream put there by an earlier Cut or Copy can
    // no longer be pasted.
    QGuiApplication::clipboard()->setText(platform::fromCodePage(path));
}

// Works the state out from the tree's selection each time and keeps none of it. The caption goes
// through the code page conversion, while the panel text is passed as it is. The returned node is
// the one the selection state names as shown; callers that only want the display refreshed ignore
// it.
NodeId TreeCommands::ShowSelectionState() {
    const organizer::SelectionState state = organizer::computeSelectionState(form_.tree());
    form_.setStatusPanelText(state.panelText);
    form_.nodePagesPanel().setSelectionCaption(platform::fromCodePage(state.caption));
    return state.shownNode;
}

} // namespace config
