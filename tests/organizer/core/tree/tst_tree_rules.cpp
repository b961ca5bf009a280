// The connection tree's rules: adding, renaming, deleting, moving, dropping, pasting,
// images, path texts and the selection state, as tables over small trees.
#include "organizer/core/tree/text_coding.h"
#include "organizer/core/tree/tree_rules.h"
#include "tests/organizer/core/tree/tree_fixture.h"
#include "tests/support/wayfold_test.h"

using namespace organizer;

using tree_test::Fixture;

namespace {

rVTNodeData nodeData(const QByteArray& name, const QByteArray& macro = {}) {
    rVTNodeData data;
    data.Name = name;
    data.Macro = macro;
    return data;
}

// Pairs of level and name in pre-order, which give A(A1,A2(A2x)),-sep,B. A2x is the one node on
// the third level, and "-sep" is a separator because of its leading hyphen.
const QList<std::pair<int, QByteArray>> kSample{{1, "A"},   {2, "A1"},   {2, "A2"},
                                                {3, "A2x"}, {1, "-sep"}, {1, "B"}};

} // namespace

class TreeRulesTest : public QObject {
    Q_OBJECT

private slots:
    // The kind column holds the numeric value of an AddKind, so the rows depend on the order of
    // that enum. An empty focused name stands for the root, and an empty shape means that the
    // command must be refused.
    void addTreeNode_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("focused");
        QTest::addColumn<QByteArray>("shape");
        QTest::addColumn<bool>("rename");
        const QByteArray unnamed = "Unnamed connection #1";
        QTest::newRow("child goes first")
            << 0 << QByteArray("A") << "A(" + unnamed + ",A1,A2(A2x)),-sep,B" << true;
        QTest::newRow("sibling right after")
            << 3 << QByteArray("A1") << "A(A1," + unnamed + ",A2(A2x)),-sep,B" << true;
        QTest::newRow("separator after") << 2 << QByteArray("A")
                                         << QByteArray("A(A1,A2(A2x)),----- "
                                                       "separator line -----,-"
                                                       "sep,B")
                                         << false;
        // The root has no place beside it, so the separator goes to the end of the top level.
        QTest::newRow("separator at root appends")
            << 2 << QByteArray() << QByteArray("A(A1,A2(A2x)),-sep,B,----- separator line -----")
            << false;
        // The copy stands right behind its original and takes the subtree along. Only the top of
        // the copy is renamed: the A2x inside has no namesake among its new siblings.
        QTest::newRow("duplicate a branch")
            << 1 << QByteArray("A2") << QByteArray("A(A1,A2(A2x),Copy of A2(A2x)),-sep,B") << false;
        // The original changes as well: "-sep" and its copy both end up with the standard
        // separator text, and no "Copy of" is put in front.
        QTest::newRow("duplicate a separator")
            << 1 << QByteArray("-sep")
            << QByteArray("A(A1,A2(A2x)),----- separator line -----,----- separator line -----,B")
            << false;
        QTest::newRow("no sibling of the root") << 3 << QByteArray() << QByteArray() << false;
        QTest::newRow("no child of a separator")
            << 0 << QByteArray("-sep") << QByteArray() << false;
    }
    void addTreeNode() {
        QFETCH(int, kind);
        QFETCH(QByteArray, focused);
        QFETCH(QByteArray, shape);
        QFETCH(bool, rename);
        Fixture f(kSample);
        // A gets colours other than the "9:9:9" passed to AddTreeNode, so that inherited values
        // can be told from the ones handed in.
        f.tree.modify(f["A"], [](rVTNodeData& d) {
            d.Colors = "1:2:3";
            d.Flags = nfLogSession;
        });
        f.select({focused.isEmpty() ? f.tree.root() : f.ids.value(focused)});
        const QString before = QString::fromLatin1(f.shape());
        const AddedNode added = AddTreeNode(f.tree, AddKind(kind), "", "9:9:9");
        // A refused command has to return kNoNode and leave the shape as it was. The return keeps
        // the checks below from asking about a node that was not added.
        if (shape.isEmpty()) {
            QCOMPARE(added.node, kNoNode);
            QCOMPARE(QString::fromLatin1(f.shape()), before);
            return;
        }
        QCOMPARE(f.shape(), shape);
        QCOMPARE(added.startRename, rename);
        // The new node replaces the earlier selection and takes the focus, so a rename can start
        // on it at once.
        QCOMPARE(f.tree.selectedNodes(), QList<NodeId>{added.node});
        QCOMPARE(f.tree.focusedNode(), added.node);
        QVERIFY(f.levelsConsistent());
        if (kind == 0) {
            // A child of a connection inherits its colours and Log session.
            QCOMPARE(f.tree.data(added.node).Colors, QByteArray("1:2:3"));
            QVERIFY(f.tree.data(added.node).hasFlag(nfLogSession));
            // The parent is opened so that the new first child can be seen. The other row with
            // kind 0 was refused and has returned above, so the parent here is A.
            QVERIFY(f.tree.isExpanded(f["A"]));
        }
    }

    // The result column has two meanings: the final name where the kind is Rename, otherwise the
    // message shown to the user.
    void rename_data() {
        QTest::addColumn<QByteArray>("node");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("result"); // message or final name
        using K = RenamePlan::Kind;
        // Blanks alone count as no name, as the text is trimmed before it is judged.
        QTest::newRow("blank") << QByteArray("A1") << QByteArray("   ") << int(K::Refused)
                               << QByteArray(kEmptyNameMessage);
        QTest::newRow("ampersand") << QByteArray("A1") << QByteArray("a&b") << int(K::Refused)
                                   << QByteArray(kAmpersandMessage);
        QTest::newRow("sibling's name") << QByteArray("A1") << QByteArray("A2") << int(K::Refused)
                                        << QByteArray(kNotUniqueMessage);
        // Siblings are compared with case, so "a2" may stand beside "A2".
        QTest::newRow("other case is fine")
            << QByteArray("A1") << QByteArray("a2") << int(K::Rename) << QByteArray("a2");
        // The check looks at the stored (trimmed, unescaped) name.
        QTest::newRow("trimmed equals sibling") << QByteArray("A1") << QByteArray("  A2 ")
                                                << int(K::Refused) << QByteArray(kNotUniqueMessage);
        // "%27" stands for an apostrophe, so the text is stored as "B's", the name that rename()
        // gives to A's sibling B before it plans.
        QTest::newRow("unescaped equals sibling")
            << QByteArray("A") << QByteArray("B%27s") << int(K::Refused)
            << QByteArray(kNotUniqueMessage);
        QTest::newRow("unescaped")
            << QByteArray("A1") << QByteArray("x%5Cy") << int(K::Rename) << QByteArray("x\\y");
        // A leading hyphen makes the name a separator's. A1 has no children, so the conversion is
        // possible, but it would lose data and therefore asks first.
        QTest::newRow("to separator asks")
            << QByteArray("A1") << QByteArray("-x") << int(K::AskConversion)
            << QByteArray("Connection 'A1' will be converted into separator line. All associated "
                          "data will be deleted.\r\rDo you want to continue?");
        // Refused outright instead of asked: a separator can hold no children, and A2 has A2x.
        QTest::newRow("separator with children refused")
            << QByteArray("A2") << QByteArray("--") << int(K::Refused)
            << QByteArray("Connection 'A2' cannot be replaced with separator line when it has at "
                          "least one child.");
    }
    void rename() {
        QFETCH(QByteArray, node);
        QFETCH(QByteArray, text);
        QFETCH(int, kind);
        QFETCH(QByteArray, result);
        Fixture f(kSample);
        // Only the stored name changes; ids still finds the node as "B". It has to happen before
        // the plan is made, since the plan compares the text with the names of the siblings.
        f.tree.modify(f["B"], [](rVTNodeData& d) { d.Name = "B's"; });
        // With false as the last argument a conversion into a separator is asked about and not
        // planned; renameConvertsBothWays passes true to go ahead without the question.
        const RenamePlan plan = planRename(f.tree, f.ids.value(node), text, false);
        QCOMPARE(int(plan.kind), kind);
        QCOMPARE(plan.kind == RenamePlan::Kind::Rename ? plan.name : plan.message, result);
    }

    void renameConvertsBothWays() {
        Fixture f(kSample);
        const NodeId a1 = f["A1"];
        f.tree.modify(a1, [](rVTNodeData& d) {
            d.Macro = "x";
            d.Flags = nfLogSession | nfSnippet;
        });
        // The typed "-" is not kept: the node gets the standard separator text, and its flags and
        // macro are emptied. The image 3 checked below is the one the images table expects for a
        // separator.
        applyRename(f.tree, a1, planRename(f.tree, a1, "-", true), "0:0:0");
        QCOMPARE(f.tree.data(a1).Name, QByteArray(kSeparatorLineName));
        QCOMPARE(f.tree.data(a1).Flags, quint8(0));
        QCOMPARE(f.tree.data(a1).ImageIndex, 3);
        QVERIFY(f.tree.data(a1).Macro.isEmpty());
        // Back into a connection: the parent's colours.
        f.tree.modify(f["A"], [](rVTNodeData& d) { d.Colors = "5:5:5"; });
        // The text is trimmed to "Host". The colours come from the parent A, "5:5:5", and not from
        // the "0:0:0" handed in, which is why A gets its own colours first.
        applyRename(f.tree, a1, planRename(f.tree, a1, " Host ", false), "0:0:0");
        QCOMPARE(f.tree.data(a1).Name, QByteArray("Host"));
        QCOMPARE(f.tree.data(a1).Colors, QByteArray("5:5:5"));
    }

    void deletionQuestion_data() {
        QTest::addColumn<QList<QByteArray>>("selected");
        QTest::addColumn<bool>("needed");
        QTest::addColumn<QByteArray>("text");
        // Three nodes are selected, but the separator is not counted, so the text speaks of 2
        // connections.
        QTest::newRow("two and a separator")
            << QList<QByteArray>{"A1", "-sep", "B"} << true
            << QByteArray("Deleting 2 connections. All descendant connections will be also "
                          "deleted.\rDo you want to continue?");
        // Nothing would be lost with a childless node that has no texts of its own, so no question
        // is needed and the text stays empty.
        QTest::newRow("leaf with no texts") << QList<QByteArray>{"B"} << false << QByteArray();
        QTest::newRow("with children")
            << QList<QByteArray>{"A2"} << true
            << QByteArray("Connection 'A2' with all descendants and associated data will be "
                          "deleted.\rDo you want to continue?");
        // A1 has no children, so the wording speaks of associated data alone. That data is the
        // macro deletionQuestion() gives to A1; without it this row would be like the one for B.
        QTest::newRow("with a macro")
            << QList<QByteArray>{"A1"} << true
            << QByteArray("Connection 'A1' with associated data will be deleted.\rDo you want "
                          "to continue?");
        QTest::newRow("only separators") << QList<QByteArray>{"-sep"} << false << QByteArray();
    }
    void deletionQuestion() {
        QFETCH(QList<QByteArray>, selected);
        QFETCH(bool, needed);
        QFETCH(QByteArray, text);
        Fixture f(kSample);
        f.tree.modify(f["A1"], [](rVTNodeData& d) { d.Macro = "connect"; });
        QList<NodeId> nodes;
        for (const QByteArray& name : selected)
            nodes << f.ids.value(name);
        f.select(nodes);
        const auto question = deletionQuestionFor(f.tree);
        // There is a result whenever something is selected, even if its needed is false. With
        // nothing selected there is none at all, as the end of this test checks.
        QVERIFY(question);
        QCOMPARE(question->needed, needed);
        QCOMPARE(question->text, text);
        // The one row with three nodes is the one with several connections, and there the question
        // is not marked as a warning.
        if (selected.size() == 3)
            QVERIFY(!question->warning);
        f.tree.clearSelection();
        QVERIFY(!deletionQuestionFor(f.tree));
    }

    void deleteFocusesTheParent() {
        Fixture f(kSample);
        // The selection has a node inside another selected one (A2x in A2) and one in a separate
        // place (B), so the deletion must cope with A2x and A2 going together.
        f.select({f["A2x"], f["A2"], f["B"]});
        const NodeId parent = deleteSelectedNodes(f.tree);
        // A2x's parent A2 goes too: the focus climbs to A.
        QCOMPARE(parent, f["A"]);
        QCOMPARE(f.shape(), QByteArray("A(A1),-sep"));
        // B's parent is the root, yet A alone is selected afterwards: the place of A2x decides,
        // not that of B.
        QCOMPARE(f.tree.selectedNodes(), QList<NodeId>{f["A"]});
    }

    void moves() {
        Fixture f(kSample);
        QVERIFY(!canMoveUp(f.tree, f["A"]));
        // A changes places with the separator; separators take up a row like other nodes. The move
        // of B after it passes A with its whole subtree in one step.
        QVERIFY(moveDown(f.tree, f["A"]));
        QCOMPARE(f.shape(), QByteArray("-sep,A(A1,A2(A2x)),B"));
        QVERIFY(moveUp(f.tree, f["B"]));
        QCOMPARE(f.shape(), QByteArray("-sep,B,A(A1,A2(A2x))"));
        // A is now the last of its level, so there is no sibling to change places with; the call
        // reports false. The root has no siblings at all.
        QVERIFY(!moveDown(f.tree, f["A"]));
        QVERIFY(!moveUp(f.tree, f.tree.root()));
    }

    // The first source of a row is also passed as the current node, the one under the drag.
    void dropRules_data() {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<int>("position");
        QTest::addColumn<QList<QByteArray>>("sources");
        QTest::addColumn<bool>("allowed");
        using P = DropPosition;
        QTest::newRow("onto another branch")
            << QByteArray("B") << int(P::Onto) << QList<QByteArray>{"A1"} << true;
        QTest::newRow("onto the current node")
            << QByteArray("A1") << int(P::Onto) << QList<QByteArray>{"A1"} << false;
        // A1 is already a child of A, so this drop is refused.
        QTest::newRow("onto the current's parent")
            << QByteArray("A") << int(P::Onto) << QList<QByteArray>{"A1"} << false;
        // Refused as a place to put children in, whereas the row below allows the place behind the
        // separator, which makes the node a sibling.
        QTest::newRow("onto a separator")
            << QByteArray("-sep") << int(P::Onto) << QList<QByteArray>{"A1"} << false;
        QTest::newRow("below a separator")
            << QByteArray("-sep") << int(P::Below) << QList<QByteArray>{"A1"} << true;
        // With several nodes dragged, none may land inside its own subtree.
        QTest::newRow("into another dragged node's subtree")
            << QByteArray("A2x") << int(P::Onto) << QList<QByteArray>{"A1", "A2"} << false;
        QTest::newRow("nowhere") << QByteArray("B") << int(P::Nowhere) << QList<QByteArray>{"A1"}
                                 << false;
    }
    // The rows hold names and not ids because the nodes exist only once the fixture is built here.
    void dropRules() {
        QFETCH(QByteArray, target);
        QFETCH(int, position);
        QFETCH(QList<QByteArray>, sources);
        QFETCH(bool, allowed);
        Fixture f(kSample);
        QList<NodeId> nodes;
        for (const QByteArray& name : sources)
            nodes << f.ids.value(name);
        QCOMPARE(
            dropAllowed(f.tree, f.ids.value(target), DropPosition(position), nodes.first(), nodes),
            allowed);
    }

    void attachModes() {
        using P = DropPosition;
        using A = AttachMode;
        QCOMPARE(dropAttachMode(P::Above, false, false), A::Before);
        QCOMPARE(dropAttachMode(P::Onto, false, false), A::LastChild);
        // The second argument says that the target is a separator. It cannot take children, so
        // Onto becomes After, the mode dropMovesAndCopies uses for its first drop.
        QCOMPARE(dropAttachMode(P::Onto, true, false), A::After);
        QCOMPARE(dropAttachMode(P::Below, false, false), A::After);
        // With Nowhere the third argument decides: true still gives a place, Before, while false
        // gives None and so no drop.
        QCOMPARE(dropAttachMode(P::Nowhere, false, true), A::Before);
        QCOMPARE(dropAttachMode(P::Nowhere, false, false), A::None);
    }

    void dropMovesAndCopies() {
        Fixture f(kSample);
        // Dropping a node onto a separator puts it after the separator.
        QCOMPARE(dropNodes(f.tree, {f["A1"]}, f["-sep"],
                           dropAttachMode(DropPosition::Onto, true, false), false)
                     .size(),
                 1);
        QCOMPARE(f.shape(), QByteArray("A(A2(A2x)),-sep,A1,B"));
        // A1 moved from the second level to the first, so its stored level had to change from 2 to
        // 1 with it.
        QVERIFY(f.levelsConsistent());
        // A copy beside an equal name is renamed.
        QCOMPARE(dropNodes(f.tree, {f["A1"]}, f["B"], AttachMode::After, true).size(), 1);
        QCOMPARE(f.shape(), QByteArray("A(A2(A2x)),-sep,A1,B,Copy of A1"));
        // Into the own subtree: refused, nothing changes.
        QVERIFY(dropNodes(f.tree, {f["A"]}, f["A2x"], AttachMode::LastChild, false).isEmpty());
        // A2x lies inside A, so the move would hang A below itself. The refusal has to come before
        // anything is detached, or the shape would differ.
        QCOMPARE(f.shape(), QByteArray("A(A2(A2x)),-sep,A1,B,Copy of A1"));
    }

    void cutCopyPaste() {
        Fixture f(kSample);
        // Copy: the selected subtrees become the target's first children.
        f.select({f["A2"]});
        // The stream is a copy of the subtree and does not depend on the nodes it was taken from,
        // so the same one can be pasted twice below.
        const QByteArray stream = saveSubtrees(f.tree, selectedSubtreeTops(f.tree));
        QCOMPARE(pasteNodes(f.tree, f["B"], stream, false).size(), 1);
        QCOMPARE(f.shape(), QByteArray("A(A1,A2(A2x)),-sep,B(A2(A2x))"));
        QVERIFY(f.levelsConsistent());
        // Pasting the same again beside it renames the later copy.
        pasteNodes(f.tree, f["B"], stream, false);
        // The second paste again goes in front and keeps the name A2. The one pasted before, now
        // behind it, becomes "Copy of A2", and its child keeps its name.
        QCOMPARE(f.shape(), QByteArray("A(A1,A2(A2x)),-sep,B(A2(A2x),Copy of A2(A2x))"));

        // Cut marks the subtree; a paste inside it is refused.
        Fixture g(kSample);
        g.select({g["A"]});
        markSelectionForClipboard(g.tree);
        // Only A was selected, but the mark reaches down to A2x. That is how a target inside the
        // cut branch can be recognised.
        QVERIFY(g.tree.hasClipboardMark(g["A2x"]));
        QVERIFY(pasteRefused(g.tree, g["A2x"], true));
        // The stream may be empty here, because a cut moves the marked nodes themselves and needs
        // no saved copy.
        QVERIFY(pasteNodes(g.tree, g["A2x"], {}, true).isEmpty());
        QCOMPARE(g.shape(), QByteArray("A(A1,A2(A2x)),-sep,B"));
        // Elsewhere the cut nodes move.
        QCOMPARE(pasteNodes(g.tree, g["B"], {}, true).size(), 1);
        // One node is returned above although four have moved, as only the tops are reported. The
        // marks go with the finished move, so a second paste would find nothing marked.
        QCOMPARE(g.shape(), QByteArray("-sep,B(A(A1,A2(A2x)))"));
        QVERIFY(!g.tree.anyClipboardMark());
        QVERIFY(g.levelsConsistent());
    }

    void brokenStreamInsertsNothing() {
        Fixture f(kSample);
        const QByteArray stream = saveSubtrees(f.tree, {f["A"]});
        // The cuts run from an empty stream over two short beginnings to one that lacks just its
        // last byte. Each must give no nodes, also where most of the subtree could already have
        // been read.
        for (const int cut : {0, 3, 10, int(stream.size()) - 1})
            QVERIFY(loadSubtrees(f.tree, stream.left(cut), f["B"], 0).isEmpty());
        // Asked of the tree itself, since an empty result alone would not show that some nodes had
        // been left behind under B.
        QCOMPARE(f.tree.childCount(f["B"]), 0);
    }

    // The rows fix which state wins when several apply: a separator (3) comes before hidden (4),
    // hidden before the kind of macro, and an empty macro (1) before snippet (2).
    void images_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("macro");
        QTest::addColumn<int>("flags");
        QTest::addColumn<QByteArray>("schedule");
        QTest::addColumn<int>("image");
        QTest::newRow("separator")
            << QByteArray("-x") << QByteArray("m") << int(nfHidden) << QByteArray() << 3;
        QTest::newRow("hidden") << QByteArray("n") << QByteArray("m") << int(nfHidden)
                                << QByteArray() << 4;
        // Blanks alone count as an empty macro, and the snippet flag does not change that.
        QTest::newRow("empty macro")
            << QByteArray("n") << QByteArray("  ") << int(nfSnippet) << QByteArray() << 1;
        QTest::newRow("snippet") << QByteArray("n") << QByteArray("m") << int(nfSnippet)
                                 << QByteArray() << 2;
        QTest::newRow("snippet orphan")
            << QByteArray("n") << QByteArray("m") << int(nfSnippet | nfOrphan) << QByteArray() << 5;
        QTest::newRow("normal") << QByteArray("n") << QByteArray("m") << 0 << QByteArray() << 6;
        QTest::newRow("orphan scheduled") << QByteArray("n") << QByteArray("m")
                                          << int(nfOrphan | nfScheduled) << QByteArray() << 9;
        // No flag is set here: the schedule text alone is enough to give the node a schedule's
        // image.
        QTest::newRow("legacy schedule")
            << QByteArray("n") << QByteArray("m") << 0 << QByteArray("=1 * * * *") << 8;
    }
    void images() {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, macro);
        QFETCH(int, flags);
        QFETCH(QByteArray, schedule);
        QFETCH(int, image);
        ConnectionTree tree;
        rVTNodeData data;
        data.Name = name;
        data.Macro = macro;
        data.Flags = quint8(flags);
        data.Schedule = schedule;
        const NodeId node = tree.addChild(tree.root(), data);
        QCOMPARE(nodeImageIndex(tree, node, false), image);
        // The mark alone changes nothing. The image is faded only if the node is marked and the
        // last argument is true, so both are checked in turn.
        tree.setClipboardMark(node, true);
        QCOMPARE(nodeImageIndex(tree, node, false), image);
        QCOMPARE(nodeImageIndex(tree, node, true), image + kFadedImageOffset);
        // The root keeps 0 even when fading is asked for.
        QCOMPARE(nodeImageIndex(tree, tree.root(), true), 0);
    }

    // The heights fit twice the point size, plus 2 from Vista on: 9 gives 20, 36 gives 74, and 7
    // before Vista gives 14. With icons the result is at least 18, so 5 points give 18 where the
    // formula alone gives 12.
    void rowHeight_data() {
        QTest::addColumn<int>("pointSize");
        QTest::addColumn<bool>("icons");
        QTest::addColumn<bool>("vista");
        QTest::addColumn<int>("height");
        QTest::newRow("9 pt with icons") << 9 << true << true << 20;
        QTest::newRow("8 pt with icons: the icons' minimum") << 8 << true << true << 18;
        QTest::newRow("8 pt without icons") << 8 << false << true << 18;
        QTest::newRow("5 pt without icons") << 5 << false << true << 12;
        QTest::newRow("5 pt with icons") << 5 << true << true << 18;
        QTest::newRow("7 pt before Vista without icons") << 7 << false << false << 14;
        QTest::newRow("9 pt before Vista with icons") << 9 << true << false << 18;
        QTest::newRow("36 pt") << 36 << true << true << 74;
    }
    void rowHeight() {
        QFETCH(int, pointSize);
        QFETCH(bool, icons);
        QFETCH(bool, vista);
        QFETCH(int, height);
        QCOMPARE(treeRowHeight(pointSize, icons,
                               vista ? organizer::WindowsGeneration::VistaAndLater
                                     : organizer::WindowsGeneration::BeforeVista),
                 height);
    }

    void pathTexts() {
        Fixture f({{1, "My Servers"}, {2, "web's"}});
        // The path with a blank and an apostrophe in its names comes in double quotes, while \A\B
        // below has none. The apostrophe stays as it is here, but branchPathText writes it as %27.
        QCOMPARE(nodePathText(f.tree, f["web's"]), QByteArray("\"\\My Servers\\web's\""));
        QCOMPARE(branchPathText(f.tree, f["web's"]), QByteArray("\"\\My Servers\\web%27s\""));
        Fixture g({{1, "A"}, {2, "B"}});
        QCOMPARE(nodePathText(g.tree, g["B"]), QByteArray("\\A\\B"));
        // The root has no path of its own, so the text is empty, without even a backslash.
        QCOMPARE(nodePathText(g.tree, g.tree.root()), QByteArray());
    }

    // The caption says why no node's data can be shown, so it is empty exactly in the row where
    // shows is true. The panel text is used for several nodes only, and its leading blank belongs
    // to it.
    void selectionState_data() {
        QTest::addColumn<QList<QByteArray>>("selected");
        QTest::addColumn<QByteArray>("panel");
        QTest::addColumn<QByteArray>("caption");
        QTest::addColumn<bool>("shows");
        QTest::newRow("none") << QList<QByteArray>{} << QByteArray()
                              << QByteArray("Node not selected") << false;
        QTest::newRow("root") << QList<QByteArray>{"root"} << QByteArray()
                              << QByteArray("Root node has no data") << false;
        QTest::newRow("separator") << QList<QByteArray>{"-sep"} << QByteArray()
                                   << QByteArray("Separator line has no data") << false;
        QTest::newRow("one") << QList<QByteArray>{"B"} << QByteArray() << QByteArray() << true;
        QTest::newRow("several") << QList<QByteArray>{"A", "B", "A1"}
                                 << QByteArray(" 3 nodes selected")
                                 << QByteArray("Multiple nodes selected") << false;
    }
    void selectionState() {
        QFETCH(QList<QByteArray>, selected);
        QFETCH(QByteArray, panel);
        QFETCH(QByteArray, caption);
        QFETCH(bool, shows);
        Fixture f(kSample);
        QList<NodeId> nodes;
        // The root is not looked up in ids but taken from the tree, so "root" needs a case of its
        // own.
        for (const QByteArray& name : selected)
            nodes << (name == "root" ? f.tree.root() : f.ids.value(name));
        f.select(nodes);
        const SelectionState state = computeSelectionState(f.tree);
        QCOMPARE(state.panelText, panel);
        QCOMPARE(state.caption, caption);
        // A single connection is its own shown node. In the other rows kNoNode is expected, which
        // also keeps first() from being called on the empty list.
        QCOMPARE(state.shownNode, shows ? nodes.first() : kNoNode);
    }

    void collapseGuard() {
        Fixture f(kSample);
        // Collapsing the root is not let through, even with no node shown and false as the last
        // argument.
        QVERIFY(!collapseAllowedWithoutQuestion(f.tree, f.tree.root(), kNoNode, false));
        QVERIFY(collapseAllowedWithoutQuestion(f.tree, f["A"], f["A2x"], false));
        // A2x lies inside A and would be hidden, so the last argument decides: false lets the
        // collapse through, true does not. B lies outside A, so there true does no harm.
        QVERIFY(!collapseAllowedWithoutQuestion(f.tree, f["A"], f["A2x"], true));
        QVERIFY(collapseAllowedWithoutQuestion(f.tree, f["A"], f["B"], true));
        // A2x would stay selected out of sight, so the collapse takes it out of the selection,
        // while B outside the branch stays. The focus goes to A without A being selected.
        f.select({f["A2x"], f["B"]});
        afterCollapse(f.tree, f["A"]);
        QCOMPARE(f.tree.selectedNodes(), QList<NodeId>{f["B"]});
        QCOMPARE(f.tree.focusedNode(), f["A"]);
        // The texts are compared byte for byte, including the two blanks before the quoted name.
        QCOMPARE(applyQuestion("Host"),
                 QByteArray("Do you want to apply the changes made to  'Host' ?"));
        QCOMPARE(discardEditsQuestion("Host"),
                 QByteArray("Do you want to discard all data assosiated with 'Host' ?"));
    }

    void hostileTreesStayFast() {
        // Deep, wide and equal names: the rules walk the tree without recursion and without
        // quadratic renaming, so this finishes well inside the test time-out.
        ConnectionTree tree;
        // Each node becomes the parent of the next, which gives a chain 3000 levels deep; a rule
        // that called itself once per level would need as many stack frames.
        NodeId deep = tree.root();
        for (int i = 0; i < 3000; ++i)
            deep = tree.addChild(deep, nodeData("same"));
        // With the top of the chain, 3001 siblings now share one name, so looking for a free name
        // afresh for each of them would be slow.
        for (int i = 0; i < 3000; ++i)
            tree.addChild(tree.root(), nodeData("same"));
        // nodeData sets no level, so the levels are worked out here before the commands run.
        recomputeLevels(tree, tree.root());
        // The chain was added first, so the child in row 0 is its top, and saving it takes all
        // 3000 levels.
        tree.setSelected(tree.child(tree.root(), 0), true);
        const QByteArray stream = saveSubtrees(tree, selectedSubtreeTops(tree));
        const QList<NodeId> pasted = pasteNodes(tree, tree.root(), stream, false);
        QCOMPARE(pasted.size(), 1);
        // The root, the chain, the wide level and the pasted copy of the chain. A copy cut short
        // at some depth would show here, as pasted has just the top.
        QCOMPARE(tree.nodeCount(), 1 + 3000 + 3000 + 3000);
        // A shown node means that the selection still comes down to a single connection after the
        // paste.
        QVERIFY(computeSelectionState(tree).shownNode != kNoNode);
    }
};

WAYFOLD_TEST(TreeRulesTest)
#include "tst_tree_rules.moc"
