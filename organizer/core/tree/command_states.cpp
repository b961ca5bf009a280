/*
 * Decides which commands are enabled, visible and hinted, from a snapshot of the window and its
 * connection tree. factsOf condenses the tree into TreeFacts, and computeCommandStates combines
 * those facts with the focused area and the snapshot's flags. computeContextMenuStates starts from
 * that result and then overrides some entries. The functions change neither the snapshot nor the
 * tree, and snapshot.tree must point to a valid tree. Small helpers for status texts and the panel
 * width follow at the end.
 */
#include "organizer/core/tree/command_states.h"

#include "organizer/core/tree/text_coding.h"

#include <algorithm>

namespace organizer {

// The numbers are tested as ranges further down: 0 is the tree, 1 and 2 are editors, 6 to 11 are
// edit fields. Renumbering one would change which commands it gets. Any other control gives -1,
// which fails all of those tests.
int focusedAreaOf(FocusControl control) {
    switch (control) {
    case FocusControl::Tree:
        return 0;
    case FocusControl::MacroEditor:
        return 1;
    case FocusControl::PopupEditor:
        return 2;
    case FocusControl::MinuteEdit:
        return 6;
    case FocusControl::HourEdit:
        return 7;
    case FocusControl::DayOfMonthEdit:
        return 8;
    case FocusControl::MonthEdit:
        return 9;
    case FocusControl::DayOfWeekEdit:
        return 10;
    case FocusControl::NameEditor:
        return 11;
    case FocusControl::OptionBox:
        return 12;
    case FocusControl::Other:
        break;
    }
    return -1;
}

// The name has 10 characters, so its first occurrence must start 10 before the end. The test for
// at >= 0 is needed: a 9-character path without the name would otherwise compare -1 with 9 - 10
// and match.
bool emulatorPathNamesEmulator(const QByteArray& path) {
    const QByteArray lower = path.toLower();
    const qsizetype at = lower.indexOf("zyview.exe");
    return at >= 0 && at == lower.size() - qsizetype(sizeof("zyview.exe") - 1);
}

namespace {

bool isEditorArea(int area) {
    return area == 1 || area == 2;
}
bool isEditArea(int area) {
    return area >= 6 && area <= 11;
}

// The facts about the tree that several rules share.
struct TreeFacts {
    NodeId focused = kNoNode;
    bool hasFocused = false;
    bool focusedIsRoot = false;
    bool focusedIsSeparator = false;
    int selected = 0;
    bool one = false;
    bool rootSelected = false;
    int depth = 0;
};

// Each query about the focused node is guarded by hasFocused, so the tree is not asked for data of
// a node it lacks. The root is never reported as a separator, and the depth is 0 without a focused
// node.
TreeFacts factsOf(const ConnectionTree& tree) {
    TreeFacts facts;
    facts.focused = tree.focusedNode();
    facts.hasFocused = tree.contains(facts.focused);
    facts.focusedIsRoot = facts.hasFocused && tree.isRoot(facts.focused);
    facts.focusedIsSeparator =
        facts.hasFocused && !facts.focusedIsRoot && tree.data(facts.focused).isSeparator();
    facts.selected = tree.selectedCount();
    facts.one = facts.selected == 1;
    facts.rootSelected = tree.isSelected(tree.root());
    facts.depth = facts.hasFocused ? tree.depth(facts.focused) : 0;
    return facts;
}

// The macro is stored URL-encoded, so it is decoded before the test: "+%0D%0A" is not empty as
// stored but counts as blank.
bool macroBlank(const rVTNodeData& data) {
    return UrlDecodeText(data.Macro).trimmed().isEmpty();
}

// Starts at the parent and stops before the root, so neither the node's own macro nor one on the
// root counts.
bool branchHasMacroAncestor(const ConnectionTree& tree, NodeId node) {
    for (NodeId up = tree.parent(node); up != kNoNode && !tree.isRoot(up); up = tree.parent(up))
        if (!macroBlank(tree.data(up)))
            return true;
    return false;
}

// A single root, separator, snippet or node without a macro makes the answer false. An empty
// selection would give true, which is why the caller also asks for more than one selected node.
bool allSelectedRunnable(const ConnectionTree& tree) {
    const QList<NodeId> selected = tree.selectedNodes();
    return std::all_of(selected.begin(), selected.end(), [&](NodeId node) {
        const rVTNodeData& data = tree.data(node);
        return !tree.isRoot(node) && !data.isSeparator() && !data.Macro.isEmpty() &&
               !data.hasFlag(nfSnippet);
    });
}

// Replaces the hint as well, so leaving it out clears an earlier one. Visibility is not touched,
// which computeContextMenuStates depends on.
void set(CommandStates& states, Command command, bool enabled, QByteArray hint = {}) {
    CommandState& state = stateOf(states, command);
    state.enabled = enabled;
    state.hint = std::move(hint);
}

} // namespace

// In the tree this holds while fewer nodes are selected than exist. In a text control there must
// be text that is not yet wholly selected. Any other focus gives false.
bool CanSelectAll(const WindowSnapshot& snapshot) {
    const int area = snapshot.area;
    if (area == 0)
        return snapshot.tree->selectedCount() < snapshot.tree->nodeCount();
    if (isEditorArea(area) || isEditArea(area))
        return !snapshot.controlTextEmpty && !snapshot.controlTextWhollySelected;
    return false;
}

// Works out the states for the main window. Rules that share a condition use a named local, so
// changing one of those affects several commands.
CommandStates computeCommandStates(const WindowSnapshot& snapshot) {
    const ConnectionTree& tree = *snapshot.tree;
    const TreeFacts f = factsOf(tree);
    const int area = snapshot.area;
    const bool treeFocus = area == 0;
    CommandStates states;
    // Commands without a rule of their own stay enabled.
    for (CommandState& state : states)
        state.enabled = true;

    const bool rootHasChildren = tree.childCount(tree.root()) > 0;
    set(states, Command::New, rootHasChildren);
    set(states, Command::Open, true);
    set(states, Command::Save, snapshot.fileModified);
    set(states, Command::SaveAs, rootHasChildren);
    set(states, Command::MoveUp,
        treeFocus && f.one && f.hasFocused && tree.previousSibling(f.focused) != kNoNode);
    set(states, Command::MoveDown,
        treeFocus && f.one && f.hasFocused && tree.nextSibling(f.focused) != kNoNode);
    set(states, Command::DeleteSelected, treeFocus && f.selected >= 1 && !f.rootSelected);

    // Copy and Cut share one condition. In text controls it is a selection; in the tree it needs a
    // focused node and a selection without the root. Undo stays off in the tree.
    bool undo = false, copy = false, paste = false;
    if (isEditorArea(area) || isEditArea(area)) {
        undo = snapshot.controlCanUndo;
        copy = snapshot.controlHasSelection;
    } else if (area == 0) {
        copy = f.hasFocused && !f.rootSelected && f.selected >= 1;
    }
    // The tree takes only tree data and the text areas only text. The range ends at 12, so the
    // option box can paste although it gets neither Undo nor Copy.
    if (area == 0)
        paste = f.selected >= 1 && snapshot.clipboardHasTreeData;
    else if (area >= 1 && area <= 12)
        paste = snapshot.clipboardHasText;
    set(states, Command::Undo, undo);
    set(states, Command::Copy, copy);
    set(states, Command::Cut, copy);
    set(states, Command::Paste, paste);
    set(states, Command::WordWrap, area == 1,
        snapshot.wordWrapChecked ? "Turn wordwrap off" : "Turn wordwrap on");
    set(states, Command::SpecialChars, area == 1,
        snapshot.specialCharsChecked ? "Hide special characters" : "Show special characters");

    // The common condition for running: one ordinary node selected and focused, a macro with
    // content, not marked as a snippet, and a valid emulator path. The other single-node run
    // commands add to it.
    const bool run = f.hasFocused && !snapshot.macroTextBlank && f.one && !f.rootSelected &&
                     !snapshot.snippetChecked && !f.focusedIsSeparator && !f.focusedIsRoot &&
                     snapshot.emulatorPathValid;
    const bool runToCursor = run && !snapshot.macroTextBlank;
    // The cheap tests come first, so the ancestors are searched only when all of them hold.
    // f.depth is 0 without a focused node.
    const bool runBranch =
        run && !snapshot.orphanChecked && f.depth >= 2 && branchHasMacroAncestor(tree, f.focused);
    set(states, Command::Run, run);
    set(states, Command::RunToCursor, runToCursor);
    set(states, Command::RunBranch, runBranch);
    set(states, Command::RunBranchToCursor, runBranch && runToCursor);
    set(states, Command::RunAllSelected,
        !f.rootSelected && !snapshot.editsPending && f.selected > 1 && allSelectedRunnable(tree));
    // Apply also acts as a block further down: while it is possible, collapsing the tree,
    // selecting from the root and importing a connection are disabled.
    const bool apply = snapshot.editsPending && f.hasFocused;
    set(states, Command::Apply, apply);
    set(states, Command::AddChild, treeFocus && f.hasFocused && f.one && !f.focusedIsSeparator);
    set(states, Command::AddSibling, treeFocus && f.hasFocused && f.one && !f.focusedIsRoot);

    // Menu rows of their own.
    set(states, Command::SelectAll, CanSelectAll(snapshot));
    set(states, Command::CopyNodePath, snapshot.treePanelVisible);
    set(states, Command::Settings, true);
    // Searching needs page 0 visible with text in the macro. The next and previous commands also
    // need an earlier search text.
    const bool find = snapshot.activePage == 0 && !snapshot.macroTextBlank && snapshot.pagesVisible;
    set(states, Command::Find, find);
    set(states, Command::FindNext, find && snapshot.searchTextExists);
    set(states, Command::FindPrevious, find && snapshot.searchTextExists);
    set(states, Command::Replace, find);
    set(states, Command::Page,
        f.hasFocused && !f.focusedIsRoot && f.one && snapshot.pagesVisible &&
            !f.focusedIsSeparator);
    set(states, Command::DuplicateSelected,
        f.hasFocused && !f.focusedIsRoot && f.one && snapshot.treePanelVisible);
    set(states, Command::AddSeparator, treeFocus && f.one);
    set(states, Command::CollapseAll, snapshot.treePanelVisible && !apply);
    set(states, Command::ExpandAll, snapshot.treePanelVisible);
    set(states, Command::SelectFromRoot,
        snapshot.treePanelVisible && f.hasFocused && !f.focusedIsRoot && !apply);
    set(states, Command::ShowPopup, snapshot.pagesVisible && !snapshot.popupTextBlank);
    set(states, Command::RenameSelected,
        treeFocus && !snapshot.renameInProgress && f.hasFocused && !f.focusedIsRoot &&
            tree.isSelected(f.focused) && f.one);

    // Importing works on an empty macro, while exporting needs text. Exporting a connection has
    // two routes: a single node with both panels shown, even with pending edits, or several nodes
    // once nothing waits to be applied.
    const bool importMacro = snapshot.pagesVisible && snapshot.activePage == 0;
    set(states, Command::ImportMacro, importMacro);
    set(states, Command::ExportMacro, importMacro && !snapshot.macroTextBlank);
    set(states, Command::ImportMacroTemplate, importMacro);
    set(states, Command::ImportConnection, snapshot.treePanelVisible && !apply);
    set(states, Command::ExportConnection,
        (snapshot.treePanelVisible && f.one && snapshot.pagesVisible) ||
            (f.selected > 1 && !apply));
    return states;
}

// Keeps the main window's rules and tightens some for the popup menu. Node commands are hidden,
// not just disabled, when the tree lacks the focus.
CommandStates computeContextMenuStates(const WindowSnapshot& snapshot) {
    CommandStates states = computeCommandStates(snapshot);
    const ConnectionTree& tree = *snapshot.tree;
    const TreeFacts f = factsOf(tree);
    const bool treeFocus = snapshot.area == 0;
    // Visibility can be set before DuplicateSelected is recomputed below, since set() changes only
    // the enabled state and the hint.
    for (const Command command :
         {Command::AddChild, Command::AddSibling, Command::RenameSelected,
          Command::DuplicateSelected, Command::DeleteSelected, Command::MoveUp, Command::MoveDown})
        stateOf(states, command).visible = treeFocus;
    stateOf(states, Command::AddSeparator).visible = treeFocus && f.one;
    set(states, Command::DuplicateSelected, treeFocus && f.hasFocused && !f.focusedIsRoot && f.one);
    set(states, Command::CopyNodePath, snapshot.pagesVisible);
    return states;
}

// Prints the numbers as given, without an offset: 3 and 14 give "Ln. 3, Col. 14".
QByteArray caretPositionText(int line, int column) {
    return "Ln. " + QByteArray::number(line) + ", Col. " + QByteArray::number(column);
}

QByteArray insertModeText(bool insertMode) {
    return insertMode ? "INS" : "OVR";
}

// A key that is off yields empty text, which leaves its panel blank.
LockKeyTexts lockKeyPanelTexts(bool numLock, bool capsLock, bool scrollLock) {
    return {numLock ? "NUM" : "", capsLock ? "CAPS" : "", scrollLock ? "SCROLL" : ""};
}

// With a client width of 800 and a splitter of 4 the limit is 796: 200 + 700 gives 796, and 200 -
// 250 gives 0. The qMax keeps the upper bound from going below 0, which std::clamp does not allow.
int clampTreePanelWidth(int width, int offset, int clientWidth, int splitterWidth) {
    return std::clamp(width + offset, 0, qMax(0, clientWidth - splitterWidth));
}

} // namespace organizer
