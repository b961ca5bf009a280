// The tree window end to end in the offscreen main window: rename through the view's
// editor, drag and drop through the model's drop, the delete question, the context
// menu's rows and the status bar.
#include "organizer/config/config_windows.h"
#include "organizer/config/main_form.h"
#include "organizer/config/pages/node_pages_panel.h"
#include "organizer/config/tree/connection_tree_model.h"
#include "organizer/config/tree/tree_commands.h"
#include "organizer/config/tree/tree_pane.h"
#include "organizer/core/tree/tree_rules.h"
#include "platform/widgets/message_box.h"
#include "tests/organizer/config/config_fixture.h"
#include "tests/support/wayfold_test.h"

#include "organizer/core/tree/node_rules.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTreeView>

#include <Qsci/qsciscintilla.h>

using namespace config;
using organizer::Command;
using organizer::NodeId;
using platform::BoxResult;
namespace box_test = platform::box_test;

// Drives the connection tree in a main window that is built afresh for each test. init() puts A
// and B under the root and B1 under B, and keeps their ids in a_, b_ and b1_; cleanup() takes the
// windows down again. The tests act through the view, the model or the tree commands, then compare
// the tree's own data with the view, the status panels and the recorded message boxes. Answers to
// questions are queued before the step that asks them. QTRY checks run the event loop where focus,
// layout or the name editor may settle later.
class TreeWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<config_test::Buses> buses_;
    // Declared after buses_ because the windows are created on buses_->utility, so members
    // destroyed in reverse order let the windows go first.
    std::unique_ptr<ConfigWindows> windows_;
    // Not owned: it points into windows_ and is valid only from init() until cleanup() resets
    // that.
    TMainForm* form_ = nullptr;
    NodeId a_ = organizer::kNoNode, b_ = organizer::kNoNode, b1_ = organizer::kNoNode;

    // Appends a node below parent and gives it the level that matches its place, one more than the
    // parent's depth. With the root at depth 0, A and B get level 1 and B1 gets level 2.
    NodeId add(NodeId parent, const QByteArray& name, const QByteArray& macro = {}) {
        organizer::rVTNodeData data;
        data.Name = name;
        data.Macro = macro;
        data.Level = form_->tree().depth(parent) + 1;
        return form_->tree().addChild(parent, data);
    }
    // Makes node the single selected and focused one by writing the tree and CurrentNode directly.
    // This goes past the view's selection model, so it is no substitute for a user's focus change;
    // focusChangeAfterTheApplyQuestion() uses the selection model for that reason.
    void focusNode(NodeId node) {
        form_->tree().clearSelection();
        form_->tree().setSelected(node, true);
        form_->tree().setFocusedNode(node);
        form_->CurrentNode = node;
    }
    QByteArray name(NodeId node) { return form_->tree().data(node).Name; }

private slots:
    // Each test destroys its main window. Under Qt's default the closing of the last window may
    // make the application quit, while later tests still need a running event loop.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    // Runs before every test function and every data row, so no row sees the boxes, settings or
    // nodes of the one before. The message box records, program folder and settings key are reset
    // before the windows are created.
    void init() {
        box_test::clear();
        config_test::prepareProgramFolder();
        config_test::clearSettingsKey();
        buses_ = std::make_unique<config_test::Buses>();
        MainFormServices services;
        // A fixed answer, so the result does not depend on what is running on the test machine.
        services.launcherRunning = [] { return true; };
        windows_ = createConfigWindows(buses_->utility, services);
        form_ = windows_->MainForm.get();
        a_ = add(form_->tree().root(), "A", "connect");
        b_ = add(form_->tree().root(), "B");
        b1_ = add(b_, "B1");
        // B is opened so that B1 has a visible row from the start.
        form_->tree().setExpanded(b_, true);
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_));
    }

    // The windows go before the buses they were created with. The environment variable belongs to
    // the whole process and would otherwise outlast the test.
    void cleanup() {
        windows_.reset();
        buses_.reset();
        qunsetenv("WAYFOLD_PROGRAM_DIR");
    }

    // Each row types a text over the name "A" of a_. The name column is what the tree must hold
    // afterwards, and an empty message means the text is accepted without a box.
    void renameThroughTheEditor_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("new name") << "Host" << QByteArray("Host") << QString();
        // B already sits beside A under the root, so the rename is refused and a_ keeps "A".
        QTest::newRow("sibling's name refused")
            << "B" << QByteArray("A") << QString::fromLatin1(organizer::kNotUniqueMessage);
        QTest::newRow("blank refused")
            << "  " << QByteArray("A") << QString::fromLatin1(organizer::kEmptyNameMessage);
        // Characters the file's code page lacks are refused, never stored as "?".
        QTest::newRow("Cyrillic refused")
            << QString::fromUtf8("Сервер-1") << QByteArray("A")
            << *organizer::codePageRefusal(QStringLiteral("Connection name"),
                                           QString::fromUtf8("Сервер-1"));
        // The part before the emoji would fit the code page, but one character that does not is
        // enough to refuse the whole name. The expected text is read through the returned
        // optional, which must hold a value for this input.
        QTest::newRow("emoji refused")
            << QString::fromUtf8("Host 😀") << QByteArray("A")
            << *organizer::codePageRefusal(QStringLiteral("Connection name"),
                                           QString::fromUtf8("Host 😀"));
        // The name is stored in the single-byte code page, so é becomes the one byte E9 rather
        // than the two bytes of UTF-8.
        QTest::newRow("Western accents taken")
            << QString::fromUtf8("Café") << QByteArray("Caf\xE9") << QString();
    }
    void renameThroughTheEditor() {
        QFETCH(QString, typed);
        QFETCH(QByteArray, name);
        QFETCH(QString, message);
        focusNode(a_);
        form_->treeView()->setFocus();
        form_->treeCommands().renameSelected();
        QLineEdit* editor = nullptr;
        // The editor is looked up again on each try, since it need not exist yet when
        // renameSelected() returns.
        QTRY_VERIFY((editor = form_->treePane().findChild<QLineEdit*>()) != nullptr &&
                    editor->isVisible());
        editor->setText(typed);
        QTest::keyClick(editor, Qt::Key_Return);
        // Waits for the rename to end before reading the name; from here on the editor pointer is
        // not used again.
        QTRY_VERIFY(!form_->treePane().renameInProgress());
        // The fetched column hides the helper of the same name, hence this->.
        QCOMPARE(this->name(a_), name);
        if (message.isEmpty()) {
            QVERIFY(box_test::records().isEmpty());
            QVERIFY(form_->fileModified());
            // A modified file shows as a star just before the closing bracket of the title.
            QVERIFY(form_->windowTitle().endsWith(QStringLiteral("*]")));
        } else {
            QCOMPARE(box_test::records().size(), 1);
            QCOMPARE(box_test::last().text, message);
            QVERIFY(!form_->fileModified());
        }
    }

    // The user goes from a node with pending edits to another one and answers the apply
    // question: the focus lands on the node the user went to, whatever the answer did to
    // the view meanwhile (an apply repaints it from the tree).
    void focusChangeAfterTheApplyQuestion_data() {
        // The answer travels through the table as an int and is turned back into a BoxResult when
        // it is queued.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("moved");
        QTest::newRow("Yes applies and moves") << int(BoxResult::Yes) << true;
        QTest::newRow("No drops the edits and moves") << int(BoxResult::No) << true;
        QTest::newRow("Cancel stays") << int(BoxResult::Cancel) << false;
    }
    void focusChangeAfterTheApplyQuestion() {
        QFETCH(int, answer);
        QFETCH(bool, moved);
        QTreeView* view = form_->treeView();
        ConnectionTreeModel* model = form_->treePane().model();
        view->setFocus();
        view->selectionModel()->setCurrentIndex(model->indexOf(a_),
                                                QItemSelectionModel::ClearAndSelect);
        // Nothing is pending yet, so this first move asks no question. The single record checked
        // further down therefore belongs to the move to B.
        QTRY_COMPARE(form_->CurrentNode, a_);
        form_->nodePagesPanel().showFocusedNode();
        form_->macroEditor()->setText(QStringLiteral("connect 'a.example:23'"));
        form_->SetNodeModified(true);
        QVERIFY(form_->NodeEditsPending());
        // Queued first, because the question is asked while setCurrentIndex() is still running;
        // the checks after it do not wait.
        box_test::answer(BoxResult(answer));
        view->selectionModel()->setCurrentIndex(model->indexOf(b_),
                                                QItemSelectionModel::ClearAndSelect);
        QCOMPARE(box_test::records().size(), 1);
        const NodeId expected = moved ? b_ : a_;
        // Four holders of the focus must agree: the tree's focused node, CurrentNode, the view's
        // current index and the tree's selection. After Cancel the view too must be back on A,
        // although its selection model had been told to go to B.
        QCOMPARE(form_->tree().focusedNode(), expected);
        QCOMPARE(form_->CurrentNode, expected);
        QCOMPARE(model->nodeOf(view->currentIndex()), expected);
        QCOMPARE(form_->tree().selectedNodes(), QList<NodeId>{expected});
        // Yes and No both end the pending state, one by applying and the other by dropping the
        // edits. Only Cancel leaves it standing.
        QCOMPARE(form_->NodeEditsPending(), !moved);
        // The macro is stored encoded: the space becomes +, the quotes %27, the dot %2E and the
        // colon %3A.
        if (answer == int(BoxResult::Yes))
            QCOMPARE(form_->tree().data(a_).Macro, QByteArray("connect+%27a%2Eexample%3A23%27"));
    }

    // The name editor lies over its row in the pane (beside the view, so that a screen
    // reader reaches it), named, and moves with the row when the view scrolls.
    void nameEditorLiesOverItsRow() {
        // Enough rows to make the view scroll. B1 stays child 0 and "host 0" becomes child 1, so
        // child 10 is "host 9".
        for (int i = 0; i < 80; ++i)
            add(b_, "host " + QByteArray::number(i));
        const NodeId target = form_->tree().child(b_, 10);
        focusNode(target);
        QTreeView* view = form_->treeView();
        view->setFocus();
        form_->treeCommands().renameSelected();
        QLineEdit* editor = nullptr;
        QTRY_VERIFY((editor = form_->treePane().findChild<QLineEdit*>()) != nullptr &&
                    editor->isVisible() && editor->hasFocus());
        QCOMPARE(editor->parentWidget(), &form_->treePane());
        QCOMPARE(editor->accessibleName(), QStringLiteral("Node name"));
        QCOMPARE(editor->text(), QStringLiteral("host 9"));
        // visualRect() answers in viewport coordinates while the editor is placed in the pane, so
        // the row's corner is mapped before the two are compared. It is computed anew on each call
        // and so follows the scrolling.
        const auto rowTop = [&] {
            const QRect row = view->visualRect(form_->treePane().model()->indexOf(target));
            return view->viewport()->mapTo(&form_->treePane(), row.topLeft()).y();
        };
        QTRY_COMPARE(editor->geometry().top(), rowTop());
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() + 3);
        QTRY_COMPARE(editor->geometry().top(), rowTop());
        // The viewport's rectangle is relative to the view, so it is shifted by the view's
        // position to reach the pane's coordinates. The editor must lie wholly inside it and not
        // cover the header or scroll bar.
        QVERIFY(view->viewport()->geometry().translated(view->pos()).contains(editor->geometry()));
        // Escape ends the rename without storing anything.
        QTest::keyClick(editor, Qt::Key_Escape);
        QTRY_VERIFY(!form_->treePane().renameInProgress());
        QCOMPARE(name(target), QByteArray("host 9"));
    }

    // Collapse all closes every node but the root, in the tree and in the view; the
    // selected nodes it hides stay selected and show so again after Expand all.
    void collapseAllKeepsTheRootAndTheSelection() {
        organizer::ConnectionTree& tree = form_->tree();
        const NodeId c = add(tree.root(), "C");
        const NodeId c1 = add(c, "C1");
        const NodeId c11 = add(c1, "C11");
        form_->treeCommands().expandAll();
        QTreeView* view = form_->treeView();
        ConnectionTreeModel* model = form_->treePane().model();
        QTRY_VERIFY(view->isExpanded(model->indexOf(c1)));
        focusNode(c11);
        // The two selected nodes sit in different branches, C11 two levels below C and B1 directly
        // below B, so collapsing has to hide both.
        tree.setSelected(b1_, true);
        // The selection was changed only in the tree; the view shows it after a repaint.
        form_->treePane().repaintView();
        QCOMPARE(view->selectionModel()->selectedIndexes().size(), 2);

        form_->treeCommands().collapseAll();
        QVERIFY(tree.isExpanded(tree.root()));
        QVERIFY(view->isExpanded(model->indexOf(tree.root())));
        for (const NodeId node : {b_, c, c1}) {
            QVERIFY(!tree.isExpanded(node));
            QVERIFY(!view->isExpanded(model->indexOf(node)));
        }
        // The tree holds the real selection and keeps both nodes. The view selects only rows it
        // can show, so its own list is empty until the branches open again.
        QCOMPARE(tree.selectedNodes().size(), 2);
        QVERIFY(view->selectionModel()->selectedIndexes().isEmpty());

        form_->treeCommands().expandAll();
        QTRY_COMPARE(view->selectionModel()->selectedIndexes().size(), 2);
        QCOMPARE(model->nodeOf(view->currentIndex()), c11);
    }

    // The new node comes first among B's children, ahead of the existing B1, which is why it is
    // found at index 0. It takes the focus, and the file already counts as modified while its name
    // editor is still open.
    void addChildStartsARename() {
        focusNode(b_);
        form_->treeView()->setFocus();
        form_->commands().action(Command::AddChild)->setEnabled(true);
        form_->treeCommands().AddTreeNode(organizer::AddKind::Child);
        const NodeId added = form_->tree().child(b_, 0);
        QCOMPARE(name(added), QByteArray("Unnamed connection #1"));
        QCOMPARE(form_->tree().focusedNode(), added);
        QTRY_VERIFY(form_->treePane().renameInProgress());
        QVERIFY(form_->fileModified());
    }

    void dragAndDropMovesAndRefuses() {
        ConnectionTreeModel* model = form_->treePane().model();
        focusNode(a_);
        // mimeData() hands over a new object that the caller owns, so each one is deleted here
        // after its last use.
        QMimeData* data = model->mimeData({model->indexOf(a_)});
        // Onto B: A becomes its last child.
        QVERIFY(model->canDropMimeData(data, Qt::MoveAction, -1, 0, model->indexOf(b_)));
        // The drop returns false although the node has moved. Qt's item view takes an accepted
        // move as its cue to remove the source rows, which here would hit a node that the tree has
        // already put in its new place.
        QVERIFY(!model->dropMimeData(data, Qt::MoveAction, -1, 0, model->indexOf(b_)));
        QCOMPARE(form_->tree().children(b_), (QList<NodeId>{b1_, a_}));
        // The level follows the move: from 1 under the root to 2 under B.
        QCOMPARE(form_->tree().data(a_).Level, 2);
        QVERIFY(form_->fileModified());
        delete data;
        // B into its own child: refused.
        focusNode(b_);
        data = model->mimeData({model->indexOf(b_)});
        QVERIFY(!model->canDropMimeData(data, Qt::MoveAction, -1, 0, model->indexOf(b1_)));
        delete data;
        // A copy lands as "Copy of" beside its original.
        focusNode(b1_);
        data = model->mimeData({model->indexOf(b1_)});
        form_->CurrentNode = organizer::kNoNode;
        // B now holds B1 and A, so row 2 means after the last child, and the copy is found at that
        // same index.
        model->dropMimeData(data, Qt::CopyAction, 2, 0, model->indexOf(b_));
        QCOMPARE(name(form_->tree().child(b_, 2)), QByteArray("Copy of B1"));
        delete data;
    }

    // The answers are given in the order the questions come, and boxes is how many questions must
    // have been asked.
    void deleteAsksAsTheRulesSay_data() {
        QTest::addColumn<bool>("pending");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<int>("boxes");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("No keeps it") << false << QList<int>{int(BoxResult::No)} << 1 << false;
        QTest::newRow("Yes deletes") << false << QList<int>{int(BoxResult::Yes)} << 1 << true;
        // Pending edits: the discard question, then the deletion is still confirmed.
        QTest::newRow("pending, both Yes")
            << true << QList<int>{int(BoxResult::Yes), int(BoxResult::Yes)} << 2 << true;
        // Agreeing to discard the edits does not yet delete anything: the second answer decides,
        // and B stays.
        QTest::newRow("pending, confirmation No")
            << true << QList<int>{int(BoxResult::Yes), int(BoxResult::No)} << 2 << false;
    }
    void deleteAsksAsTheRulesSay() {
        QFETCH(bool, pending);
        QFETCH(QList<int>, answers);
        QFETCH(int, boxes);
        QFETCH(bool, deleted);
        focusNode(b_);
        form_->SetNodeModified(pending);
        for (const int answer : answers)
            box_test::answer(BoxResult(answer));
        form_->treeCommands().deleteSelected();
        QCOMPARE(box_test::records().size(), boxes);
        if (pending)
            QCOMPARE(box_test::records().first().text,
                     QStringLiteral("Do you want to discard all data assosiated with 'B' ?"));
        // The confirmation is the last box in every row; without pending edits it is also the only
        // one.
        QCOMPARE(box_test::last().text,
                 QStringLiteral("Connection 'B' with all descendants and associated data will be "
                                "deleted.\rDo you want to continue?"));
        QCOMPARE(form_->tree().contains(b_), !deleted);
        if (deleted) {
            // The selection falls back to the root, so it never refers to the deleted node.
            QCOMPARE(form_->tree().selectedNodes(), QList<NodeId>{form_->tree().root()});
            QVERIFY(form_->fileModified());
        }
    }

    void contextMenuFollowsTheFocus() {
        focusNode(a_);
        // A keeps the focus while B joins the selection, which makes two selected nodes.
        form_->tree().setSelected(b_, true);
        form_->treeView()->setFocus();
        // The menu's rows depend on which widget has the focus, so it must have arrived before the
        // menu is prepared.
        QTRY_VERIFY(form_->treeView()->hasFocus());
        QMenu* menu = form_->treeCommands().popupMenu();
        form_->treeCommands().preparePopupMenu();
        // Finds a row by its caption, hidden rows included, because actions() lists them too. It
        // returns null for an unknown caption, so the captions used below must match the menu's
        // exactly.
        const auto row = [menu](const QString& caption) -> QAction* {
            for (QAction* action : menu->actions())
                if (action->text() == caption)
                    return action;
            return nullptr;
        };
        QVERIFY(row(QStringLiteral("Add child"))->isVisible());
        QVERIFY(!row(QStringLiteral("Add separator line"))->isVisible()); // two selected
        QVERIFY(!row(QStringLiteral("Add child"))->isEnabled());          // two selected
        QVERIFY(row(QStringLiteral("Delete selected"))->isEnabled());
        // In the macro editor the tree rows are hidden.
        form_->macroEditor()->setFocus();
        QTRY_VERIFY(form_->macroEditor()->hasFocus());
        // Visibility is worked out only when the menu is prepared, so this has to run again after
        // the focus moved.
        form_->treeCommands().preparePopupMenu();
        QVERIFY(!row(QStringLiteral("Add child"))->isVisible());
        QVERIFY(!row(QStringLiteral("Rename selected"))->isVisible());
        QVERIFY(row(QStringLiteral("Undo"))->isVisible());
    }

    void statusBarShowsTheSelectionAndTheMarks() {
        focusNode(a_);
        form_->tree().setSelected(b1_, true);
        form_->ShowSelectionState();
        QCOMPARE(form_->statusPanel(0)->text(), QStringLiteral(" 2 nodes selected"));
        QCOMPARE(form_->nodePagesPanel().selectionCaption(),
                 QStringLiteral("Multiple nodes selected"));
        // isVisibleTo() asks whether the pages are hidden relative to the form, whatever the state
        // of the form itself.
        QVERIFY(!form_->nodePages()->isVisibleTo(form_));
        focusNode(a_);
        form_->ShowSelectionState();
        QVERIFY(form_->statusPanel(0)->text().isEmpty());
        QVERIFY(form_->nodePages()->isVisibleTo(form_));
        form_->SetNodeModified(true);
        QCOMPARE(form_->statusPanel(2)->text(), QStringLiteral("Modified"));
        form_->SetNodeModified(false);
        QVERIFY(form_->statusPanel(2)->text().isEmpty());
        // The caret position of the focused editor.
        form_->macroEditor()->setText(QStringLiteral("one\ntwo"));
        form_->macroEditor()->setFocus();
        // The editor counts lines and columns from 0 and the panel from 1, so position (1, 2)
        // reads "Ln. 2, Col. 3".
        form_->macroEditor()->setCursorPosition(1, 2);
        QTRY_VERIFY(form_->macroEditor()->hasFocus());
        form_->CommandUpdate();
        QCOMPARE(form_->statusPanel(1)->text(), QStringLiteral("Ln. 2, Col. 3"));
    }

    void cutAndPasteMovesASubtree() {
        focusNode(b_);
        form_->treeView()->setFocus();
        QTRY_VERIFY(form_->treeView()->hasFocus());
        form_->treeCommands().editCut();
        QVERIFY(form_->treeCommands().CutPending());
        // Cutting B marks its descendants as well, and the nodes stay in the tree until they are
        // pasted.
        QVERIFY(form_->tree().hasClipboardMark(b1_));
        // Not into its own subtree.
        focusNode(b1_);
        // The refused paste leaves B under the root and the cut still pending, so the paste into A
        // below works without a second cut.
        form_->treeCommands().editPaste();
        QCOMPARE(form_->tree().parent(b_), form_->tree().root());
        focusNode(a_);
        form_->treeCommands().editPaste();
        QCOMPARE(form_->tree().parent(b_), a_);
        // Levels are renewed through the whole subtree: A is 1, B becomes 2 and B1 becomes 3.
        QCOMPARE(form_->tree().data(b1_).Level, 3);
        QVERIFY(form_->fileModified());
    }
};

// The class with Q_OBJECT is defined in this source file, so moc's output is included at the end,
// after the full definition.
WAYFOLD_TEST(TreeWindowTest)
#include "tst_tree_window.moc"
