// What the connection tree keeps about each node's place (row, parent, depth, pre-order
// index, the selection and the cut/copy marks in order, whether the levels follow the
// depths) stays right through the tree commands: after every step of each script it
// is checked against the same facts worked out again from the children lists alone.
#include "organizer/core/tree/tree_rules.h"
#include "tests/organizer/core/tree/tree_fixture.h"
#include "tests/support/wayfold_test.h"

using namespace organizer;
using tree_test::Fixture;

namespace {

// The first fault found, or empty. The selection and the marks are asked first, while
// a structural step may have left the pre-order cache stale; then the places.
QString bookkeepingFault(const ConnectionTree& tree) {
    const QList<NodeId> selected = tree.selectedNodes();
    const QList<NodeId> marked = tree.markedNodes();

    QList<NodeId> order;
    // A node's depth is entered while its parent is handled, so it is known by the time the node
    // itself comes off the stack.
    QHash<NodeId, int> depthOf{{tree.root(), 0}};
    QList<NodeId> stack{tree.root()};
    while (!stack.isEmpty()) {
        const NodeId node = stack.takeLast();
        order.append(node);
        const QList<NodeId> kids = tree.children(node);
        for (int row = 0; row < kids.size(); ++row) {
            const NodeId kid = kids.at(row);
            const QByteArray name = tree.data(kid).Name;
            depthOf.insert(kid, depthOf.value(node) + 1);
            if (tree.parent(kid) != node)
                return "parent of " + name;
            if (tree.row(kid) != row)
                return QStringLiteral("row of %1: %2, not %3")
                    .arg(name)
                    .arg(tree.row(kid))
                    .arg(row);
            if (tree.child(node, row) != kid)
                return "child at the row of " + name;
            if (tree.previousSibling(kid) != (row > 0 ? kids.at(row - 1) : kNoNode))
                return "previous sibling of " + name;
            // value() falls back to kNoNode past the end of the list, so the last child is
            // expected to have no next sibling.
            if (tree.nextSibling(kid) != kids.value(row + 1, kNoNode))
                return "next sibling of " + name;
        }
        // The children are pushed last first, so that the first one is popped next and its whole
        // subtree is listed before its siblings. Pushed in plain order, the walk would give no
        // pre-order and the comparisons below would fail on a sound tree.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            stack.append(*it);
    }

    // Both lists are filled in pre-order, so comparing them with the tree's answers checks the
    // order as well as the membership.
    QList<NodeId> wantSelected;
    QList<NodeId> wantMarked;
    bool levelsFollow = true;
    for (const NodeId node : order) {
        if (tree.isSelected(node))
            wantSelected.append(node);
        if (tree.hasClipboardMark(node))
            wantMarked.append(node);
        if (tree.depth(node) != depthOf.value(node))
            return "depth of " + tree.data(node).Name;
        // The root takes part too, with depth 0. A level that differs from its depth is no fault
        // in itself: the tree's answer only has to match, be it true or false.
        levelsFollow = levelsFollow && tree.data(node).Level == depthOf.value(node);
    }
    if (selected != wantSelected || tree.selectedCount() != wantSelected.size())
        return QStringLiteral("selection");
    if (marked != wantMarked || tree.anyClipboardMark() != !wantMarked.isEmpty())
        return QStringLiteral("cut/copy marks");
    if (tree.levelsFollowDepth() != levelsFollow)
        return QStringLiteral("levels follow the depths: %1").arg(levelsFollow);
    if (tree.nodeCount() != order.size())
        return QStringLiteral("node count");
    // The walk starts from the root, so order has at least one entry and last() has something to
    // return, even after a clear.
    if (tree.preOrder() != order || tree.lastNode() != order.last())
        return QStringLiteral("pre-order");
    // Index to node and node to index are compared separately, since one may be right while the
    // other is stale.
    for (int i = 0; i < order.size(); ++i)
        if (tree.absoluteIndex(order.at(i)) != i || tree.nodeAt(i) != order.at(i))
            return "absolute index of " + tree.data(order.at(i)).Name;
    return {};
}

// "root" names RootNode; "_" stands for a blank in a name.
NodeId nodeNamed(const Fixture& f, QByteArray name) {
    // The name is taken by value because replace() changes it in place. A name missing from ids
    // gives the default id instead of an error, which is what the steps without a target word rely
    // on.
    return name == "root" ? f.tree.root() : f.ids.value(name.replace('_', ' '));
}

// Splitting an empty text still gives one empty name, so a step without names, such as
// "recompute", gets a list of one default id, not an empty list.
QList<NodeId> nodesNamed(const Fixture& f, const QByteArray& names) {
    QList<NodeId> nodes;
    for (const QByteArray& name : names.split(','))
        nodes.append(nodeNamed(f, name));
    return nodes;
}

// One step of a script: "<command> <names>[ <word> <name>]", the names comma-separated.
void runStep(Fixture& f, const QByteArray& step) {
    // Blanks separate the words, which is why a name with blanks is written with "_". "drop A1,C1
    // after D" gives the names in word 1, the place in word 2 and the target in word 3; value()
    // yields an empty text for a word that is not there.
    const QList<QByteArray> words = step.split(' ');
    const QByteArray command = words.value(0);
    const QList<NodeId> nodes = nodesNamed(f, words.value(1));
    const NodeId node = nodes.value(0);
    const NodeId target = nodeNamed(f, words.value(3));
    ConnectionTree& tree = f.tree;
    // AddTreeNode is not told which node to work on, so the node has to be selected before the
    // call.
    const auto add = [&](AddKind kind) {
        f.select({node});
        AddTreeNode(tree, kind, {}, "0:1");
    };
    // The moved nodes are read back from the tree's selection, so the names must be selected
    // first. A place other than "onto" or "before" counts as "after".
    const auto drop = [&](bool copy) {
        f.select(nodes);
        const QByteArray where = words.value(2);
        dropNodes(tree, selectedSubtreeTops(tree), target,
                  where == "onto"     ? AttachMode::LastChild
                  : where == "before" ? AttachMode::Before
                                      : AttachMode::After,
                  copy);
    };
    if (command == "select") {
        f.select(nodes);
    } else if (command == "child") {
        add(AddKind::Child);
    } else if (command == "sibling") {
        add(AddKind::Sibling);
    } else if (command == "duplicate") {
        add(AddKind::Duplicate);
    } else if (command == "separator") {
        add(AddKind::Separator);
    } else if (command == "delete") {
        f.select(nodes);
        deleteSelectedNodes(tree);
    } else if (command == "up") {
        moveUp(tree, node);
    } else if (command == "down") {
        moveDown(tree, node);
    } else if (command == "cut") {
        // The marks have to be set before the paste, because a cut paste moves the marked nodes;
        // the rules test gets the same move with an empty stream.
        f.select(nodes);
        markSelectionForClipboard(tree);
        pasteNodes(tree, target, saveSubtrees(tree, selectedSubtreeTops(tree)), true);
    } else if (command == "copy") {
        f.select(nodes);
        pasteNodes(tree, target, saveSubtrees(tree, selectedSubtreeTops(tree)), false);
    } else if (command == "mark") {
        f.select(nodes);
        markSelectionForClipboard(tree);
    } else if (command == "drop") {
        drop(false);
    } else if (command == "dropcopy") {
        drop(true);
    } else if (command == "remove") {
        // This goes straight to the tree and leaves the selection alone, so a script can remove a
        // branch that holds nodes selected or marked by earlier steps.
        tree.removeNode(node);
    } else if (command == "level") {
        // Writes the stored level and moves nothing, which is how a script brings levels and
        // depths apart.
        tree.modify(node, [&](rVTNodeData& d) { d.Level = words.value(2).toInt(); });
    } else if (command == "recompute") {
        recomputeLevels(tree, tree.root());
    } else if (command == "clear") {
        tree.clear();
    } else {
        QFAIL(qPrintable("unknown step " + step));
    }
    // New nodes become known by their names.
    for (const NodeId id : tree.preOrder())
        if (!f.ids.contains(tree.data(id).Name))
            f.ids.insert(tree.data(id).Name, id);
}

// Pairs of level and name in pre-order: a node hangs below the nearest earlier one with a lower
// level, so A2x (3) belongs to A2 (2). The same tree is written out as "start" in the table below.
const QList<std::pair<int, QByteArray>> kSample{{1, "A"},    {2, "A1"},  {2, "A2"}, {3, "A2x"},
                                                {1, "-sep"}, {1, "B"},   {1, "C"},  {2, "C1"},
                                                {2, "C2"},   {3, "C2x"}, {1, "D"}};

} // namespace

class TreeBookkeepingTest : public QObject {
    Q_OBJECT

private slots:
    // Each row has the steps to run and the shape expected after the last one. In a shape,
    // brackets hold a node's children and commas separate siblings; the root is not written.
    void placesStayRightThroughCommands_data() {
        QTest::addColumn<QByteArrayList>("steps");
        QTest::addColumn<QByteArray>("shape");
        const QByteArray start = "A(A1,A2(A2x)),-sep,B,C(C1,C2(C2x)),D";
        QTest::newRow("nothing") << QByteArrayList{} << start;
        // A child goes in front of the existing ones, so #1 comes before C1, while a sibling goes
        // right behind its node, so #2 follows B.
        QTest::newRow("add child, then a sibling in the middle of a level")
            << QByteArrayList{"child C", "sibling B"}
            << QByteArray("A(A1,A2(A2x)),-sep,B,Unnamed connection #2,"
                          "C(Unnamed connection #1,C1,C2(C2x)),D");
        QTest::newRow("add, then delete what was added")
            << QByteArrayList{"sibling A1", "delete Unnamed_connection_#1"} << start;
        QTest::newRow("delete several, one inside another")
            << QByteArrayList{"delete A2x,B,C2"} << QByteArray("A(A1,A2),-sep,C(C1),D");
        QTest::newRow("move down and back up")
            << QByteArrayList{"down A1", "down B", "up A1", "up B"} << start;
        // Four moves take A from row 0 to row 4, the last of the level, and the fifth has no
        // effect. D, by then in row 3, changes places with C.
        QTest::newRow("move along the whole level")
            << QByteArrayList{"down A", "down A", "down A", "down A", "down A", "up D"}
            << QByteArray("-sep,B,D,C(C1,C2(C2x)),A(A1,A2(A2x))");
        // A cut node is pasted as the first child, so C2 comes back to C in front of C1 and not to
        // its old place behind it.
        QTest::newRow("cut into another branch and back")
            << QByteArrayList{"cut C2 to A1", "cut C2 to C"}
            << QByteArray("A(A1,A2(A2x)),-sep,B,C(C2(C2x),C1),D");
        QTest::newRow("cut several to the top level")
            << QByteArrayList{"cut A2x,C1,D to B", "cut B to A"}
            << QByteArray("A(B(A2x,C1,D),A1,A2),-sep,C(C2(C2x))");
        // The pasted A2 comes first and keeps its name, while the original behind it becomes "Copy
        // of A2". The name A2x still leads to the original node, as runStep does not replace known
        // names, so C lands in the renamed branch.
        QTest::newRow("copy pastes with renamed duplicates")
            << QByteArrayList{"copy A2 to A", "copy C to A2x"}
            << QByteArray("A(A2(A2x),A1,Copy of A2(A2x(C(C1,C2(C2x))))),-sep,B,C(C1,C2(C2x)),D");
        QTest::newRow("drop onto, before and after")
            << QByteArrayList{"drop D onto A1", "drop B before C2x", "drop A2 after -sep"}
            << QByteArray("A(A1(D)),-sep,A2(A2x),C(C1,C2(B,C2x))");
        // Names have to differ among siblings only: the copies under B stay A1 and C1 although the
        // originals stand on the top level.
        QTest::newRow("drop several, then copies of them")
            << QByteArrayList{"drop A1,C1 after D", "dropcopy A1,C1 onto B"}
            << QByteArray("A(A2(A2x)),-sep,B(A1,C1),C(C2(C2x)),D,A1,C1");
        QTest::newRow("duplicate and separator")
            << QByteArrayList{"duplicate C2", "separator A1", "duplicate -sep"}
            << QByteArray("A(A1," + QByteArray(kSeparatorLineName) + ",A2(A2x))," +
                          kSeparatorLineName + "," + kSeparatorLineName +
                          ",B,C(C1,C2(C2x),Copy of C2(C2x)),D");
        // The first two steps make the expected answer of levelsFollowDepth() false, and the cut
        // then moves a branch whose levels are off.
        QTest::newRow("levels off their depths, then recomputed")
            << QByteArrayList{"level C2x 7", "level A 0", "cut C2 to D", "recompute"}
            << QByteArray("A(A1,A2(A2x)),-sep,B,C(C1),D(C2(C2x))");
        // Removing C takes a marked node and the selected C1 away, removing A the marked A2 and
        // the selected A2x. D, outside both branches, stays.
        QTest::newRow("removing takes its selection and marks along")
            << QByteArrayList{"mark A2,C", "select A2x,C1,D", "remove C", "remove A"}
            << QByteArray("-sep,B,D");
        // The numbering starts again at #1 in the emptied tree. The last step can name that node
        // because runStep has entered it into ids.
        QTest::newRow("clear, then build again")
            << QByteArrayList{"select A1", "mark C", "clear", "child root",
                              "child Unnamed_connection_#1"}
            << QByteArray("Unnamed connection #1(Unnamed connection #2)");
    }
    void placesStayRightThroughCommands() {
        QFETCH(QByteArrayList, steps);
        Fixture f(kSample);
        // Checked before the first step too, so that a fault reported later belongs to the step it
        // names.
        QCOMPARE(bookkeepingFault(f.tree), QString());
        for (const QByteArray& step : steps) {
            runStep(f, step);
            // QFAIL inside runStep leaves runStep alone, so the failure has to be asked for here
            // to end the test.
            if (QTest::currentTestFailed())
                return;
            const QString fault = bookkeepingFault(f.tree);
            if (!fault.isEmpty())
                QFAIL(qPrintable("after " + step + ": " + fault));
        }
        QTEST(f.shape(), "shape");
    }

    // The same on one wide level, where a stale row would show at once: every node of
    // the level is checked after each step.
    void wideLevelKeepsEveryRow() {
        QList<std::pair<int, QByteArray>> nodes;
        for (int i = 0; i < 3000; ++i)
            nodes.append({1, "w" + QByteArray::number(i)});
        // Gives w2999 a child, so the two cuts of it move a branch and not just a leaf.
        nodes.append({2, "w2999a"});
        Fixture f(nodes);
        for (const QByteArray step :
             {"sibling w1500", "child w10", "delete w20", "down w1500", "up w2000",
              "cut w2999 to w5", "cut w2999 to w2998", "drop w100,w2500 onto w7",
              "drop w100 before w0", "dropcopy w2500 after w2998", "select w1,w2,w1000,w2997",
              "mark w3,w2996", "delete w1,w2,w1000,w2997", "remove w4"}) {
            runStep(f, step);
            const QString fault = bookkeepingFault(f.tree);
            if (!fault.isEmpty())
                QFAIL(qPrintable("after " + step + ": " + fault));
        }
        // w100 was dropped in front of w0, and the later steps change nothing before w0, so w0
        // stays in row 1.
        QCOMPARE(f.tree.row(f["w0"]), 1);
        QCOMPARE(f.tree.child(f.tree.root(), 0), f["w100"]);
        // The copy made by "dropcopy" has the same name, but ids keeps the node it knew first, so
        // this asks about the original, which stays under w7.
        QCOMPARE(f.tree.parent(f["w2500"]), f["w7"]);
    }
};

WAYFOLD_TEST(TreeBookkeepingTest)
#include "tst_tree_bookkeeping.moc"
