/*
 * Exercises ConnectionTree through its public calls: building and removing nodes, pre-order
 * positions, calls with stale ids, moves, and the selection, focus and clipboard marks. Each test
 * builds its own tree and compares node names or ids in pre-order, where a parent comes before its
 * children. Two tests also attach a LoggingObserver and compare its whole log at the end, so a
 * missing, extra or misplaced notice fails them. The observer is a local declared after the tree
 * and is destroyed first, which is why those tests detach it before they return.
 */
#include "tests/support/wayfold_test.h"

#include "organizer/core/tree/connection_tree.h"

using namespace organizer;

namespace {

rVTNodeData named(const QByteArray& name) {
    rVTNodeData d;
    d.Name = name;
    return d;
}

// Writes the root as "root" whatever its data holds, so that expected lists show where the walk
// starts.
QList<QByteArray> preOrderNames(const ConnectionTree& tree) {
    QList<QByteArray> list;
    for (NodeId id : tree.preOrder())
        list << (tree.isRoot(id) ? QByteArray("root") : tree.data(id).Name);
    return list;
}

// Logs rows and counts but no node ids, so a log proves the order and place of changes, not which
// node changed.
struct LoggingObserver : TreeObserver {
    QStringList log;
    void beginInsertNodes(NodeId, int row, int count) override {
        log << QString("insert %1 %2").arg(row).arg(count);
    }
    void beginRemoveNodes(NodeId, int row, int count) override {
        log << QString("remove %1 %2").arg(row).arg(count);
    }
    void beginMoveNode(NodeId, int row, NodeId, int newRow) override {
        log << QString("move %1 %2").arg(row).arg(newRow);
    }
    void nodeDataChanged(NodeId) override { log << "data"; }
    void selectionChanged(NodeId) override { log << "selection"; }
    void selectionReplaced() override { log << "selection replaced"; }
    void clipboardMarksChanged() override { log << "marks"; }
};

} // namespace

class TestConnectionTree : public QObject {
    Q_OBJECT
private slots:
    void structureAndOrder() {
        ConnectionTree tree;
        QCOMPARE(tree.nodeCount(), 1);
        QCOMPARE(tree.absoluteIndex(tree.root()), 0);
        QCOMPARE(tree.lastNode(), tree.root());
        const NodeId a = tree.addChild(tree.root(), named("a"));
        const NodeId c = tree.addChild(tree.root(), named("c"));
        const NodeId a2 = tree.addChild(a, named("a2"));
        const NodeId a1 = tree.insertChild(a, 0, named("a1"));
        // Row 1 lies between a and c, so c moves from row 1 to row 2.
        const NodeId b = tree.insertChild(tree.root(), 1, named("b"));
        QCOMPARE(preOrderNames(tree), (QList<QByteArray>{"root", "a", "a1", "a2", "b", "c"}));
        // Pre-order positions are now root 0, a 1, a1 2, a2 3, b 4 and c 5; position 6 is one past
        // the end and gives kNoNode.
        QCOMPARE(tree.absoluteIndex(a2), 3);
        QCOMPARE(tree.nodeAt(4), b);
        QCOMPARE(tree.nodeAt(6), kNoNode);
        QCOMPARE(tree.lastNode(), c);
        QCOMPARE(tree.parent(a1), a);
        QCOMPARE(tree.parent(tree.root()), kNoNode);
        QCOMPARE(tree.row(b), 1);
        QCOMPARE(tree.row(tree.root()), -1);
        QCOMPARE(tree.nextSibling(a1), a2);
        QCOMPARE(tree.previousSibling(a1), kNoNode);
        QVERIFY(tree.isAncestor(tree.root(), a2));
        // A node does not count as its own ancestor.
        QVERIFY(!tree.isAncestor(a2, a2));
        QCOMPARE(tree.depth(a2), 2);
        QCOMPARE(tree.subtree(a), (QList<NodeId>{a, a1, a2}));

        tree.removeNode(a);
        QVERIFY(!tree.contains(a1));
        QCOMPARE(preOrderNames(tree), (QList<QByteArray>{"root", "b", "c"}));
        // Removing a took a1 and a2 with it, so c drops from 5 to 2. A position kept from before
        // the removal would be wrong here.
        QCOMPARE(tree.absoluteIndex(c), 2);
        // Ids are never reused.
        const NodeId d = tree.addChild(c, named("d"));
        QVERIFY(d != a && d != a1 && d != a2);
        QCOMPARE(tree.absoluteIndex(d), 3);
        tree.clear();
        QCOMPARE(tree.nodeCount(), 1);
        QVERIFY(tree.contains(tree.root()));
    }

    // A caller may still hold the id of a removed node. Reads then give an empty name, 0 or -1,
    // and changes are refused without touching the tree.
    void unknownIdsAreHarmless() {
        ConnectionTree tree;
        const NodeId gone = tree.addChild(tree.root(), named("x"));
        tree.removeNode(gone);
        QCOMPARE(tree.data(gone).Name, QByteArray());
        QCOMPARE(tree.addChild(gone), kNoNode);
        QCOMPARE(tree.absoluteIndex(gone), -1);
        QCOMPARE(tree.childCount(gone), 0);
        QVERIFY(!tree.moveNode(gone, tree.root(), 0));
        tree.setSelected(gone, true);
        QCOMPARE(tree.selectedCount(), 0);
    }

    void moves() {
        ConnectionTree tree;
        const NodeId a = tree.addChild(tree.root(), named("a"));
        const NodeId b = tree.addChild(tree.root(), named("b"));
        const NodeId c = tree.addChild(tree.root(), named("c"));
        const NodeId a1 = tree.addChild(a, named("a1"));
        LoggingObserver observer;
        tree.setObserver(&observer);
        // The destination row is counted while a is still in its old place. In [a, b, c], row 3 is
        // the gap after c; row 2 would be the gap before c.
        QVERIFY(tree.moveNode(a, tree.root(), 3)); // to the end, Qt's destination row
        QCOMPARE(tree.children(tree.root()), (QList<NodeId>{b, c, a}));
        QVERIFY(tree.moveNode(c, tree.root(), 0));
        QCOMPARE(tree.children(tree.root()), (QList<NodeId>{c, b, a}));
        // Row -1 appends. The observer gets the resolved row instead: b leaves row 1 of the root
        // for row 0 of the childless a1, hence "move 1 0".
        QVERIFY(tree.moveNode(b, a1, -1));
        QCOMPARE(preOrderNames(tree), (QList<QByteArray>{"root", "c", "a", "a1", "b"}));
        QVERIFY(!tree.moveNode(a, b, 0)); // into its own subtree
        QVERIFY(!tree.moveNode(tree.root(), a, 0));
        // The two refused moves add nothing; a notice goes out only for a move that takes place.
        QCOMPARE(observer.log, (QStringList{"move 0 3", "move 1 0", "move 1 0"}));
        tree.setObserver(nullptr);
    }

    void selectionFocusAndMarks() {
        ConnectionTree tree;
        const NodeId a = tree.addChild(tree.root(), named("a"));
        const NodeId b = tree.addChild(a, named("b"));
        const NodeId c = tree.addChild(tree.root(), named("c"));
        LoggingObserver observer;
        tree.setObserver(&observer);
        tree.setSelected(c, true);
        tree.setSelected(b, true);
        tree.setSelected(b, true);
        QCOMPARE(tree.selectedNodes(), (QList<NodeId>{b, c})); // pre-order
        tree.setFocusedNode(b);
        tree.setClipboardMark(a, true);
        tree.setClipboardMark(b, true);
        QVERIFY(tree.anyClipboardMark());
        // Takes b along with a. The selection of b, the focus on it and both marks go too, leaving
        // only c selected.
        tree.removeNode(a);
        QCOMPARE(tree.selectedCount(), 1);
        QCOMPARE(tree.focusedNode(), kNoNode);
        QVERIFY(!tree.anyClipboardMark());
        tree.setClipboardMark(c, true);
        tree.cancelClipboardMarks();
        QVERIFY(!tree.hasClipboardMark(c));
        tree.clearSelection();
        QCOMPARE(tree.selectedCount(), 0);
        tree.clearSelection(); // nothing to clear, nothing to hear
        // A list is one change with one "selection replaced", and the root may be part of it.
        tree.setSelected(QList<NodeId>{c, tree.root()}, true);
        QCOMPARE(tree.selectedNodes(), (QList<NodeId>{tree.root(), c}));
        tree.setSelected(QList<NodeId>{c}, true); // no change
        tree.setData(c, named("c2"));
        // The removal appears only as "remove 0 1": the count covers a alone, not its subtree, and
        // the lost selection and marks get no entry. The two "marks" after it come from marking c
        // and cancelling. Selecting b twice, clearing an empty selection and selecting c again
        // leave no trace.
        QCOMPARE(observer.log,
                 (QStringList{"selection", "selection", "marks", "marks", "remove 0 1", "marks",
                              "marks", "selection replaced", "selection replaced", "data"}));
        tree.setObserver(nullptr);
    }

    void indexStaysRightWhileAppending() {
        // The reader appends each node as the last in pre-order and asks its index.
        ConnectionTree tree;
        NodeId parent = tree.root();
        for (int i = 1; i <= 2000; ++i) {
            const NodeId id = tree.addChild(parent, named("n"));
            QCOMPARE(tree.absoluteIndex(id), i);
            // Builds chains of three: node 1 under the root, 2 under 1, 3 under 2, then 4 under
            // the root again. Each new node is therefore last in pre-order and its index equals i.
            parent = (i % 3 == 0) ? tree.root() : id;
        }
        // A node inserted in the middle shifts the ones after it.
        const NodeId first = tree.child(tree.root(), 0);
        const NodeId mid = tree.insertChild(first, 0, named("m"));
        // The first node is at 1, so its new first child is at 2 and the last node moves from 2000
        // to 2001.
        QCOMPARE(tree.absoluteIndex(mid), 2);
        QCOMPARE(tree.absoluteIndex(tree.lastNode()), 2001);
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is declared in this source
// file and not in a header.
WAYFOLD_TEST(TestConnectionTree)
#include "tst_connection_tree.moc"
