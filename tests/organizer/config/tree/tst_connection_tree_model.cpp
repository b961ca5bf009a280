// The tree view's item model follows the connection tree row by row: Qt's model tester
// checks every insert, removal, move and data change, and the view keeps its selection,
// focus and expansion in step with the tree's.
#include "organizer/config/tree/connection_tree_model.h"
#include "organizer/config/tree/tree_images.h"
#include "organizer/config/tree/tree_pane.h"
#include "organizer/core/tree/connection_file.h"
#include "organizer/core/tree/tree_rules.h"
#include "organizer/core/tree/tree_window_seams.h"
#include "tests/support/wayfold_test.h"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QTreeView>

using namespace config;
using organizer::ConnectionTree;
using organizer::NodeId;

namespace {

// The other fields keep their defaults; callers that need a macro, flags or a level set them on
// the result.
organizer::rVTNodeData named(const QByteArray& name) {
    organizer::rVTNodeData data;
    data.Name = name;
    return data;
}

// Lists the direct children in row order, so one comparison checks both which nodes are there and
// where they stand.
QStringList childTexts(const ConnectionTreeModel& model, const QModelIndex& parent) {
    QStringList texts;
    for (int row = 0; row < model.rowCount(parent); ++row)
        texts << model.index(row, 0, parent).data().toString();
    return texts;
}

} // namespace

// The first two tests drive a bare model and watch its signals. The later ones go through
// TreePane, which joins tree, model and view, and check both directions: changes made in the tree
// must show in the view, and changes made in the view must reach the tree. Each test builds its
// own tree, so they do not depend on one another.
class ConnectionTreeModelTest : public QObject {
    Q_OBJECT

private slots:
    void followsEveryChangeRowByRow() {
        ConnectionTree tree;
        ConnectionTreeModel model(tree);
        // Attached before the first change, because it checks the model's signals as they arrive.
        // In this mode an inconsistency is reported as a failure of the running test.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Must still be empty at the end: a reset would give the right rows too, but would cost
        // the view its selection and expansion.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy moves(&model, &QAbstractItemModel::rowsMoved);

        QCOMPARE(model.rowCount(), 1);
        const QModelIndex top = model.index(0, 0);
        // The rest of the text depends on the machine, so the check stops at the opening bracket.
        QVERIFY(top.data().toString().startsWith(QStringLiteral("This computer (")));
        const NodeId a = tree.addChild(tree.root(), named("A"));
        const NodeId b = tree.addChild(tree.root(), named("B"));
        // Index 0 puts C ahead of the two nodes already there, giving C, A, B.
        const NodeId c = tree.insertChild(tree.root(), 0, named("C"));
        const NodeId a1 = tree.addChild(a, named("A1"));
        tree.addChild(a, named("A2"));
        // Five nodes were added one at a time, so five signals are due, one for each.
        QCOMPARE(inserts.size(), 5);
        QCOMPARE(childTexts(model, top), (QStringList{"C", "A", "B"}));
        QCOMPARE(childTexts(model, model.indexOf(a)), (QStringList{"A1", "A2"}));

        // Moves: down, up, into another parent, out again.
        QVERIFY(tree.moveNode(c, tree.root(), -1));
        QCOMPARE(childTexts(model, top), (QStringList{"A", "B", "C"}));
        QVERIFY(tree.moveNode(b, tree.root(), 0));
        QCOMPARE(childTexts(model, top), (QStringList{"B", "A", "C"}));
        QVERIFY(tree.moveNode(a1, b, 0));
        QCOMPARE(childTexts(model, model.indexOf(b)), QStringList{"A1"});
        // B takes its child A1 along. A now holds A2 and B, with A1 below B, which is what makes
        // the refused move further down a move into A's own subtree.
        QVERIFY(tree.moveNode(b, a, -1));
        QCOMPARE(childTexts(model, top), (QStringList{"A", "C"}));
        // Four accepted moves give four move signals, whether or not the parent changed.
        QCOMPARE(moves.size(), 4);
        // A move into its own subtree is refused and reaches nobody.
        QVERIFY(!tree.moveNode(a, a1, 0));
        QCOMPARE(moves.size(), 4);

        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        tree.modify(c, [](organizer::rVTNodeData& data) { data.Name = "C renamed"; });
        QCOMPARE(changed.size(), 1);
        QCOMPARE(model.indexOf(c).data().toString(), QStringLiteral("C renamed"));
        // The way from node to index and back must end at the same node.
        QCOMPARE(model.nodeOf(model.indexOf(c)), c);

        // Takes A2, B and A1 away with A, so the renamed C is the one child left under the top
        // row.
        tree.removeNode(a);
        QCOMPARE(childTexts(model, top), QStringList{"C renamed"});
        tree.clear();
        // Clearing removes what lies below the root, while the root's own row stays.
        QCOMPARE(model.rowCount(top), 0);
        QCOMPARE(resets.size(), 0);
    }

    void readingAFileInsertsRowsWithoutReset() {
        ConnectionTree tree;
        ConnectionTreeModel model(tree);
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        organizer::TreeWindowSeams window;
        QVERIFY(organizer::ReadConnectionFile(
            tree, QFile::encodeName(wayfold_test::fixturePath(QStringLiteral("wfx/levels.wfx"))),
            false, window));
        // Guards the comparison below: a file that gave next to nothing would otherwise pass with
        // matching small counts.
        QVERIFY(tree.nodeCount() > 2);
        int rows = 0;
        // A std::function, because the lambda has to call itself by name. The walk starts at the
        // invisible parent, so the root's row is counted too and the sum can be compared with
        // nodeCount().
        std::function<void(const QModelIndex&)> count = [&](const QModelIndex& parent) {
            for (int row = 0; row < model.rowCount(parent); ++row) {
                ++rows;
                count(model.index(row, 0, parent));
            }
        };
        count({});
        QCOMPARE(rows, tree.nodeCount());
        QCOMPARE(resets.size(), 0);
    }

    // The picture the model hands out for each node kind, faded while a cut is pending
    // on a marked node; none at all while the images are hidden.
    void imagePerNodeKind_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("macro");
        QTest::addColumn<int>("flags");
        QTest::addColumn<QByteArray>("schedule");
        QTest::addColumn<bool>("cut");
        // Position in TreeImages(). The cut rows expect the plain picture's position plus nine: a
        // connection goes from 6 to 15 and a separator from 3 to 12.
        QTest::addColumn<int>("image");
        using organizer::nfHidden, organizer::nfOrphan, organizer::nfScheduled,
            organizer::nfSnippet;
        QTest::newRow("separator")
            << QByteArray("-x") << QByteArray("m") << 0 << QByteArray() << false << 3;
        QTest::newRow("hidden") << QByteArray("n") << QByteArray("m") << int(nfHidden)
                                << QByteArray() << false << 4;
        // The macro is a single space, so this row requires a macro of nothing but blanks to count
        // as empty.
        QTest::newRow("empty macro")
            << QByteArray("n") << QByteArray(" ") << 0 << QByteArray() << false << 1;
        QTest::newRow("snippet") << QByteArray("n") << QByteArray("m") << int(nfSnippet)
                                 << QByteArray() << false << 2;
        QTest::newRow("orphan snippet") << QByteArray("n") << QByteArray("m")
                                        << int(nfSnippet | nfOrphan) << QByteArray() << false << 5;
        QTest::newRow("connection")
            << QByteArray("n") << QByteArray("m") << 0 << QByteArray() << false << 6;
        QTest::newRow("orphan") << QByteArray("n") << QByteArray("m") << int(nfOrphan)
                                << QByteArray() << false << 7;
        QTest::newRow("scheduled")
            << QByteArray("n") << QByteArray("m") << int(nfScheduled) << QByteArray() << false << 8;
        // The scheduled flag is not set here, yet the picture is the one for an orphan with a
        // schedule: the text in the schedule field is enough by itself.
        QTest::newRow("orphan, old schedule text")
            << QByteArray("n") << QByteArray("m") << int(nfOrphan) << QByteArray("=1 * * * *")
            << false << 9;
        QTest::newRow("cut connection")
            << QByteArray("n") << QByteArray("m") << 0 << QByteArray() << true << 15;
        // Orphan and scheduled together give 9, and the pending cut adds nine to make 18, the
        // highest position used in the table.
        QTest::newRow("cut orphan, scheduled")
            << QByteArray("n") << QByteArray("m") << int(nfOrphan | nfScheduled) << QByteArray()
            << true << 18;
        // The macro is empty as well, but the leading dash decides first: the result is 3 plus 9,
        // not the faded form of the empty-macro picture.
        QTest::newRow("cut separator")
            << QByteArray("-") << QByteArray() << 0 << QByteArray() << true << 12;
    }
    void imagePerNodeKind() {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, macro);
        QFETCH(int, flags);
        QFETCH(QByteArray, schedule);
        QFETCH(bool, cut);
        QFETCH(int, image);
        ConnectionTree tree;
        TreePane pane(tree);
        ConnectionTreeModel* model = pane.model();
        organizer::rVTNodeData data = named(name);
        data.Macro = macro;
        data.Flags = quint8(flags);
        data.Schedule = schedule;
        const NodeId node = tree.addChild(tree.root(), data);
        // The node is marked in all rows, cut or not. The rows without a pending cut therefore
        // show that the mark alone does not fade the picture.
        tree.setClipboardMark(node, true);
        model->setCutPending(cut);
        const auto iconOf = [&](NodeId id) {
            return model->indexOf(id).data(Qt::DecorationRole).value<QIcon>();
        };

        // A new pane starts with the pictures hidden, and the model then hands out a null icon.
        QVERIFY(!pane.nodeIconsShown());
        QVERIFY(iconOf(node).isNull());
        pane.setNodeIconsShown(true);
        const QList<QIcon>& images = TreeImages();
        // One picture for the root, then a plain and a faded set of equal size. With the step of
        // nine that the rows expect, this makes 19, positions 0 to 18.
        QCOMPARE(images.size(), 2 * organizer::kFadedImageOffset + 1);
        // QIcon has no comparison operator. Copies of one icon share a cache key, so equal keys
        // mean the same picture from the list.
        QCOMPARE(iconOf(node).cacheKey(), images.at(image).cacheKey());
        QVERIFY(!iconOf(node).pixmap(kTreeImageSize).isNull());
        // RootNode shows the computer and is never faded.
        QCOMPARE(iconOf(tree.root()).cacheKey(), images.at(0).cacheKey());
        pane.setNodeIconsShown(false);
        QVERIFY(iconOf(node).isNull());
        QVERIFY(iconOf(tree.root()).isNull());
    }

    void everyRowTakesTheRowHeight() {
        ConnectionTree tree;
        TreePane pane(tree);
        const NodeId a = tree.addChild(tree.root(), named("A"));
        tree.addChild(a, named("A1"));
        // Both parents are opened because a row hidden under a collapsed parent has an empty
        // visual rectangle, whose height could not match.
        tree.setExpanded(tree.root(), true);
        tree.setExpanded(a, true);
        pane.resize(200, 300);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        // First a tall row and then a low one, so the height has to shrink again as well as grow.
        // The retrying comparison leaves the view time to lay itself out.
        for (const int height : {31, 12}) {
            pane.setRowHeight(height);
            for (const NodeId node : tree.preOrder())
                QTRY_COMPARE(pane.view()->visualRect(pane.model()->indexOf(node)).height(), height);
        }
    }

    void viewAndTreeKeepOneSelection() {
        ConnectionTree tree;
        TreePane pane(tree);
        QTreeView* view = pane.view();
        ConnectionTreeModel* model = pane.model();
        const NodeId a = tree.addChild(tree.root(), named("A"));
        const NodeId b = tree.addChild(tree.root(), named("B"));
        const NodeId b1 = tree.addChild(b, named("B1"));

        // The tree's routines change it: the view shows it.
        tree.setExpanded(tree.root(), true);
        tree.setExpanded(b, true);
        QVERIFY(view->isExpanded(model->indexOf(b)));
        tree.setSelected(a, true);
        tree.setFocusedNode(a);
        QVERIFY(view->selectionModel()->isSelected(model->indexOf(a)));
        QCOMPARE(view->selectionModel()->currentIndex(), model->indexOf(a));

        // The user changes it: the tree takes it.
        QSignalSpy taken(&pane, &TreePane::viewSelectionTaken);
        // The selection and the current row are changed in separate calls. NoUpdate in the second
        // moves the current row without touching the selection, so the tree has to take over each
        // of them.
        view->selectionModel()->select(model->indexOf(b1), QItemSelectionModel::ClearAndSelect);
        view->selectionModel()->setCurrentIndex(model->indexOf(b1), QItemSelectionModel::NoUpdate);
        QCOMPARE(tree.selectedNodes(), QList<NodeId>{b1});
        QCOMPARE(tree.focusedNode(), b1);
        // The two changes above may be announced together or apart, so the number is left open.
        QVERIFY(taken.size() >= 1);
        view->collapse(model->indexOf(b));
        QVERIFY(!tree.isExpanded(b));

        // A whole-tree sync puts back what was changed behind the view's back. A selected
        // node under a collapsed one stays the tree's; the view selects it once it shows.
        view->selectionModel()->blockSignals(true);
        view->selectionModel()->clearSelection();
        view->selectionModel()->blockSignals(false);
        pane.syncViewFromTree();
        QCOMPARE(tree.selectedNodes(), QList<NodeId>{b1});
        // Opening B makes B1 visible, and its selection must then appear in the view. The check
        // retries, so this may happen after control returns to the event loop.
        tree.setExpanded(b, true);
        QTRY_VERIFY(view->selectionModel()->isSelected(model->indexOf(b1)));
        QCOMPARE(tree.selectedNodes(), QList<NodeId>{b1});
    }

    // The tree's commands reach the view as they happen: after each one the view's
    // expansion, selection and current row are the tree's already, with no walk over
    // the tree to put them right.
    void viewFollowsTheCommandsAsTheyHappen() {
        ConnectionTree tree;
        TreePane pane(tree);
        QTreeView* view = pane.view();
        ConnectionTreeModel* model = pane.model();
        QAbstractItemModelTester tester(model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        pane.resize(200, 300);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        // Gives the data a level one below the parent's depth, so the stored level agrees with the
        // node's place when the commands work on it.
        const auto add = [&](NodeId parent, const QByteArray& name) {
            organizer::rVTNodeData data = named(name);
            data.Level = tree.depth(parent) + 1;
            return tree.addChild(parent, data);
        };
        tree.setExpanded(tree.root(), true);
        const NodeId a = add(tree.root(), "A");
        add(a, "A1");
        const NodeId a2 = add(a, "A2");
        const NodeId b = add(tree.root(), "B");
        const NodeId c = add(tree.root(), "C");
        add(c, "C1");
        // Clearing first leaves exactly one node selected, and focusing the same node makes it the
        // current row, so each command starts from a known state.
        const auto select = [&](NodeId node) {
            tree.clearSelection();
            tree.setSelected(node, true);
            tree.setFocusedNode(node);
        };
        // Returns the first difference found, or an empty text when view and tree agree. Expansion
        // and selection are compared node by node, the current row once at the end.
        const auto viewDiffers = [&]() -> QString {
            for (const NodeId node : tree.preOrder()) {
                const QModelIndex index = model->indexOf(node);
                const QString name = QString::fromLatin1(tree.data(node).Name);
                if (view->isExpanded(index) != tree.isExpanded(node))
                    return "expansion of " + name;
                if (view->selectionModel()->isSelected(index) != tree.isSelected(node))
                    return "selection of " + name;
            }
            if (model->nodeOf(view->selectionModel()->currentIndex()) != tree.focusedNode())
                return QStringLiteral("current row");
            return {};
        };
        // The steps run in this order on one tree, and each starts from what the one before left.
        // A step that uses a, b or c must therefore stand before the one that deletes it; C, for
        // instance, receives the paste and is deleted later.
        const QList<std::pair<const char*, std::function<void()>>> steps{
            {"add a child",
             [&] {
                 select(a);
                 organizer::AddTreeNode(tree, organizer::AddKind::Child, {}, {});
             }},
            {"add a sibling",
             [&] {
                 select(b);
                 organizer::AddTreeNode(tree, organizer::AddKind::Sibling, {}, {});
             }},
            {"move down",
             [&] {
                 select(b);
                 organizer::moveDown(tree, b);
             }},
            {"cut and paste",
             [&] {
                 // The marks come from the selection, so A2 has to be selected before marking. The
                 // paste then works from the marks and not from the selection.
                 select(a2);
                 organizer::markSelectionForClipboard(tree);
                 organizer::pasteNodes(tree, c, {}, true);
                 select(c);
             }},
            {"drop",
             [&] {
                 select(b);
                 organizer::dropNodes(tree, {b}, a, organizer::AttachMode::LastChild, false);
             }},
            {"collapse",
             [&] {
                 // The drop before this aimed B at A's last place, so the collapse closes the
                 // branch that took it.
                 tree.setExpanded(a, false);
                 organizer::afterCollapse(tree, a);
             }},
            {"delete",
             [&] {
                 select(c);
                 organizer::deleteSelectedNodes(tree);
             }},
            {"open another file",
             [&] {
                 // The same pane and model stay in use while the nodes are replaced, so nothing in
                 // the view may still refer to the old ones.
                 tree.clear();
                 organizer::TreeWindowSeams window;
                 organizer::ReadConnectionFile(
                     tree,
                     QFile::encodeName(wayfold_test::fixturePath(QStringLiteral("wfx/levels.wfx"))),
                     false, window);
                 // The file test above requires more than two nodes of this same file, so this
                 // position exists. The node is selected before its parent is opened, so the view
                 // has to show the selection once the row appears.
                 select(tree.nodeAt(2));
                 tree.setExpanded(tree.parent(tree.nodeAt(2)), true);
             }},
        };
        for (const auto& [what, step] : steps) {
            step();
            // Checked straight after the step with no event loop in between, so a delayed update
            // would fail here. The second check, after the repaint, makes sure that painting does
            // not undo the agreement.
            QVERIFY2(viewDiffers().isEmpty(),
                     qPrintable(QString::fromLatin1(what) + ": " + viewDiffers()));
            pane.repaintView();
            QVERIFY2(viewDiffers().isEmpty(), what);
        }
    }

    // A selection the view lost behind the tree's back comes back on repaint, a run of
    // neighbouring siblings as one range.
    void repaintPutsTheSelectionBack() {
        ConnectionTree tree;
        TreePane pane(tree);
        QItemSelectionModel* selection = pane.view()->selectionModel();
        tree.setExpanded(tree.root(), true);
        QList<NodeId> level;
        for (int i = 0; i < 50; ++i)
            level << tree.addChild(tree.root(), named("n" + QByteArray::number(i)));
        // Thirty neighbours starting at position 10, so n10 to n39 are selected, and the focus at
        // n20 lies inside the run.
        for (const NodeId node : level.mid(10, 30))
            tree.setSelected(node, true);
        tree.setFocusedNode(level.at(20));
        // Blocked so that the pane does not pass the loss on to the tree. clear() drops the
        // current index along with the selection, so the repaint has to restore both.
        selection->blockSignals(true);
        selection->clear();
        selection->blockSignals(false);
        pane.repaintView();
        QCOMPARE(selection->selectedIndexes().size(), 30);
        // Thirty selected rows in a single range: putting them back one by one would give the same
        // rows but could leave many ranges.
        QCOMPARE(selection->selection().size(), 1);
        QCOMPARE(pane.model()->nodeOf(selection->currentIndex()), level.at(20));
        // Position 39 is the last one inside the run and 40 the first outside, so a range that is
        // one row too short or too long fails.
        QVERIFY(selection->isSelected(pane.model()->indexOf(level.at(39))));
        QVERIFY(!selection->isSelected(pane.model()->indexOf(level.at(40))));
    }
};

// The class is declared in a .cpp file, so its moc output has to be included below for the
// Q_OBJECT code to be built.
WAYFOLD_TEST(ConnectionTreeModelTest)
#include "tst_connection_tree_model.moc"
