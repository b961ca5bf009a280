// The command update as a table: which commands a window state enables, with the
// hints of the toggles and the context menu's visibility rules.
#include "organizer/core/tree/command_states.h"
#include "organizer/core/tree/text_coding.h"
#include "tests/support/wayfold_test.h"

using namespace organizer;

namespace {

// Fields other than the name and macro keep their defaults. Leaving the macro out gives a node
// with an empty one, which the branch and run-all cases below depend on.
rVTNodeData nodeData(const QByteArray& name, const QByteArray& macro = {}) {
    rVTNodeData data;
    data.Name = name;
    data.Macro = macro;
    return data;
}

// One tree serves all the cases: leaf has a macro of its own, a parent without one and a
// grandparent with one, while separator follows top at the top level. The expected values in
// rules_data() depend on this shape, so a node added or moved here can flip rows that seem
// unrelated.
struct Sample {
    ConnectionTree tree;
    NodeId top = kNoNode, mid = kNoNode, leaf = kNoNode, separator = kNoNode;
    Sample() {
        top = tree.addChild(tree.root(), nodeData("top", "timeout+5"));
        mid = tree.addChild(top, nodeData("mid"));
        leaf = tree.addChild(mid, nodeData("leaf", "connect"));
        separator = tree.addChild(tree.root(), nodeData("-"));
    }
    // Replaces the previous selection and focuses the first node of the list, so the order of the
    // list matters. With an empty list, value(0) yields a default NodeId where operator[] would go
    // out of bounds.
    void select(const QList<NodeId>& nodes) {
        tree.clearSelection();
        for (const NodeId node : nodes)
            tree.setSelected(node, true);
        tree.setFocusedNode(nodes.value(0));
    }
};

// The base state that the tests vary: tree focus, a macro text that is not blank and a valid
// emulator path. The snapshot holds a pointer, so the tree must outlive it, and a selection or
// macro changed afterwards is seen without building a new snapshot.
WindowSnapshot runnable(const ConnectionTree& tree) {
    WindowSnapshot snapshot;
    snapshot.tree = &tree;
    snapshot.area = 0;
    snapshot.macroTextBlank = false;
    snapshot.emulatorPathValid = true;
    return snapshot;
}

} // namespace

class CommandStatesTest : public QObject {
    Q_OBJECT

private slots:
    // Uses a plain snapshot, not runnable(), since nothing here depends on a macro or the
    // emulator.
    void onlyTheRoot() {
        ConnectionTree tree;
        tree.setSelected(tree.root(), true);
        tree.setFocusedNode(tree.root());
        WindowSnapshot snapshot;
        snapshot.tree = &tree;
        snapshot.area = 0;
        const CommandStates states = computeCommandStates(snapshot);
        QVERIFY(!stateOf(states, Command::New).enabled);
        QVERIFY(!stateOf(states, Command::SaveAs).enabled);
        QVERIFY(stateOf(states, Command::Open).enabled);
        QVERIFY(stateOf(states, Command::AddChild).enabled);
        // These commands act on a node below the root or place one beside it, so selecting the
        // root must not enable them.
        for (const Command command :
             {Command::DeleteSelected, Command::Copy, Command::Cut, Command::DuplicateSelected,
              Command::RenameSelected, Command::AddSibling})
            QVERIFY(!stateOf(states, command).enabled);
    }

    // A row is the runnable() state plus at most one named change. Where a row expects false, the
    // rest of the state should allow the command, so that the named reason alone explains the
    // result. A new change word also needs a branch in rules(), because an unmatched word alters
    // nothing.
    void rules_data() {
        QTest::addColumn<QString>("node"); // selected and focused
        QTest::addColumn<int>("area");
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("enabled");
        // The command travels as an int and is cast back in rules(), so the column needs no
        // metatype for the enum.
        const auto row = [](const char* name, const char* node, int area, const char* change,
                            Command command, bool enabled) {
            QTest::newRow(name) << QString::fromLatin1(node) << area << QString::fromLatin1(change)
                                << int(command) << enabled;
        };
        row("run a leaf", "leaf", 0, "", Command::Run, true);
        row("run needs the emulator", "leaf", 0, "noemulator", Command::Run, false);
        row("run not a snippet", "leaf", 0, "snippet", Command::Run, false);
        row("run not a separator", "separator", 0, "", Command::Run, false);
        row("run not with a blank editor", "leaf", 0, "blank", Command::Run, false);
        // The parent mid has no macro, but the grandparent top has "timeout+5": one ancestor with
        // a macro is enough.
        row("branch of a leaf under a macro", "leaf", 0, "", Command::RunBranch, true);
        row("branch not for a top-level node", "top", 0, "", Command::RunBranch, false);
        // Here top is the one ancestor below the root, so blanking its macro leaves nothing for
        // the branch to run.
        row("branch not when ancestors are blank", "mid", 1, "topblank", Command::RunBranch, false);
        row("branch not for an orphan", "leaf", 0, "orphan", Command::RunBranch, false);
        row("branch to cursor", "leaf", 1, "", Command::RunBranchToCursor, true);
        row("move up needs a sibling before", "separator", 0, "", Command::MoveUp, true);
        row("move up not for the first", "top", 0, "", Command::MoveUp, false);
        // A sibling does follow top, the separator, so it is the area, 1 instead of 0, that turns
        // the command off.
        row("move down needs tree focus", "top", 1, "", Command::MoveDown, false);
        row("save follows the mark", "top", 0, "modified", Command::Save, true);
        row("save without a mark", "top", 0, "", Command::Save, false);
        row("apply with pending edits", "leaf", 1, "pending", Command::Apply, true);
        // In area 12 undo and copy stay off even though the control reports something to undo or a
        // selection, while pasting text is allowed.
        row("undo on an option box", "leaf", 12, "undo", Command::Undo, false);
        row("copy on an option box", "leaf", 12, "selection", Command::Copy, false);
        row("paste text on an option box", "leaf", 12, "text", Command::Paste, true);
        // With the focus in the tree, text on the clipboard does not count for Paste; node data
        // does, as the next row shows.
        row("paste text in the tree", "leaf", 0, "text", Command::Paste, false);
        row("paste nodes in the tree", "leaf", 0, "treedata", Command::Paste, true);
        row("undo in the editor", "leaf", 1, "undo", Command::Undo, true);
        row("child of a separator", "separator", 0, "", Command::AddChild, false);
        row("import connection while pending", "leaf", 0, "pending", Command::ImportConnection,
            false);
        row("select all in the tree", "leaf", 0, "", Command::SelectAll, true);
        row("select all of a wholly selected text", "leaf", 1, "wholly", Command::SelectAll, false);
        row("find on the macro page", "leaf", 1, "", Command::Find, true);
        row("find next needs a search text", "leaf", 1, "", Command::FindNext, false);
        row("page menu not for a separator", "separator", 0, "", Command::Page, false);
    }
    void rules() {
        QFETCH(QString, node);
        QFETCH(int, area);
        QFETCH(QString, change);
        QFETCH(int, command);
        QFETCH(bool, enabled);
        Sample s;
        const QHash<QString, NodeId> nodes{
            {"top", s.top}, {"mid", s.mid}, {"leaf", s.leaf}, {"separator", s.separator}};
        s.select({nodes.value(node)});
        WindowSnapshot snapshot = runnable(s.tree);
        snapshot.area = area;
        // Set for all rows, so that a text command is not refused merely for lack of text. The
        // "wholly" row then fails because of the full selection.
        snapshot.controlTextEmpty = false;
        // Most words set a field of the snapshot, but "topblank" edits the tree. Its macro is not
        // empty as bytes: it holds plus signs and an encoded line break, and must still count as
        // blank.
        if (change == "noemulator")
            snapshot.emulatorPathValid = false;
        else if (change == "snippet")
            snapshot.snippetChecked = true;
        else if (change == "blank")
            snapshot.macroTextBlank = true;
        else if (change == "orphan")
            snapshot.orphanChecked = true;
        else if (change == "topblank")
            s.tree.modify(s.top, [](rVTNodeData& d) { d.Macro = "+%0D%0A+"; });
        else if (change == "modified")
            snapshot.fileModified = true;
        else if (change == "pending")
            snapshot.editsPending = true;
        else if (change == "undo")
            snapshot.controlCanUndo = true;
        else if (change == "selection")
            snapshot.controlHasSelection = true;
        else if (change == "text")
            snapshot.clipboardHasText = true;
        else if (change == "treedata")
            snapshot.clipboardHasTreeData = true;
        else if (change == "wholly")
            snapshot.controlTextWhollySelected = true;
        QCOMPARE(stateOf(computeCommandStates(snapshot), Command(command)).enabled, enabled);
    }

    // The snapshot is built once, before any selection, and follows the later ones through its
    // tree pointer.
    void runAllSelected() {
        Sample s;
        WindowSnapshot snapshot = runnable(s.tree);
        s.select({s.top, s.leaf});
        QVERIFY(stateOf(computeCommandStates(snapshot), Command::RunAllSelected).enabled);
        snapshot.editsPending = true;
        QVERIFY(!stateOf(computeCommandStates(snapshot), Command::RunAllSelected).enabled);
        snapshot.editsPending = false;
        s.select({s.top, s.mid}); // mid has no macro
        QVERIFY(!stateOf(computeCommandStates(snapshot), Command::RunAllSelected).enabled);
        // Top and leaf were accepted together above, so the root between them is what disables the
        // command.
        s.select({s.top, s.tree.root(), s.leaf});
        QVERIFY(!stateOf(computeCommandStates(snapshot), Command::RunAllSelected).enabled);
    }

    // The hint names what the next click will do, not the present state: a checked word wrap reads
    // "Turn wordwrap off", and the unchecked special characters read "Show".
    void toggleHints() {
        Sample s;
        WindowSnapshot snapshot = runnable(s.tree);
        snapshot.area = 1;
        snapshot.wordWrapChecked = true;
        const CommandStates states = computeCommandStates(snapshot);
        QCOMPARE(stateOf(states, Command::WordWrap).hint, QByteArray("Turn wordwrap off"));
        QCOMPARE(stateOf(states, Command::SpecialChars).hint,
                 QByteArray("Show special characters"));
        QVERIFY(stateOf(states, Command::WordWrap).enabled);
        // Word wrap is still checked, but with the focus in the tree the toggle is disabled.
        snapshot.area = 0;
        QVERIFY(!stateOf(computeCommandStates(snapshot), Command::WordWrap).enabled);
    }

    void contextMenuVisibility() {
        Sample s;
        WindowSnapshot snapshot = runnable(s.tree);
        s.select({s.top, s.leaf});
        CommandStates states = computeContextMenuStates(snapshot);
        QVERIFY(stateOf(states, Command::AddChild).visible);
        QVERIFY(!stateOf(states, Command::AddSeparator).visible); // two selected
        snapshot.area = 1;                                        // in the macro editor
        states = computeContextMenuStates(snapshot);
        // The selection is the same as before; the move to area 1 alone hides the commands that
        // act on nodes.
        for (const Command command :
             {Command::AddChild, Command::AddSibling, Command::RenameSelected,
              Command::DuplicateSelected, Command::DeleteSelected, Command::MoveUp,
              Command::MoveDown, Command::AddSeparator})
            QVERIFY(!stateOf(states, command).visible);
    }

    void helpers() {
        // Case is ignored and backslashes separate folders. The name must be the whole last part,
        // so a further suffix fails, and a folder of the same name fails even when the last part
        // matches.
        QVERIFY(emulatorPathNamesEmulator("C:\\Zentyr\\ZYVIEW.EXE"));
        QVERIFY(!emulatorPathNamesEmulator("/opt/zyview.exe.bak"));
        QVERIFY(!emulatorPathNamesEmulator("/zyview.exe/zyview.exe"));
        QCOMPARE(focusedAreaOf(FocusControl::NameEditor), 11);
        QCOMPARE(focusedAreaOf(FocusControl::OptionBox), 12);
        QCOMPARE(focusedAreaOf(FocusControl::DayOfWeekEdit), 10);
        QCOMPARE(focusedAreaOf(FocusControl::Other), -1);
        QCOMPARE(caretPositionText(3, 7), QByteArray("Ln. 3, Col. 7"));
        QCOMPARE(insertModeText(false), QByteArray("OVR"));
        const LockKeyTexts keys = lockKeyPanelTexts(true, false, true);
        QCOMPARE(keys.num, QByteArray("NUM"));
        QVERIFY(keys.caps.isEmpty());
        QCOMPARE(keys.scroll, QByteArray("SCROLL"));
        // The result is the width plus the movement, kept between 0 and the window width less the
        // splitter: 200 + 900 is cut to 700 - 3 = 697, 200 - 500 is raised to 0, and 200 + 50 =
        // 250 passes unchanged.
        QCOMPARE(clampTreePanelWidth(200, 900, 700, 3), 697);
        QCOMPARE(clampTreePanelWidth(200, -500, 700, 3), 0);
        QCOMPARE(clampTreePanelWidth(200, 50, 700, 3), 250);
    }
};

// Q_OBJECT in a .cpp file needs the .moc include that follows; without it the class's meta-object
// has no definition and linking fails.
WAYFOLD_TEST(CommandStatesTest)
#include "tst_command_states.moc"
