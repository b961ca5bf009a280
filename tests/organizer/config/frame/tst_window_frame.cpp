// The window frame: the tree panel's Hide / Maximize / Restore states, the splitter drag
// and the toolbars' places kept in the settings.
#include "organizer/config/command_icons.h"
#include "organizer/config/config_windows.h"
#include "organizer/config/frame/insert_mode.h"
#include "organizer/config/frame/tree_panel_states.h"
#include "organizer/config/main_form.h"
#include "organizer/config/pages/node_pages_panel.h"
#include "organizer/config/pages/popup_page.h"
#include "organizer/config/settings/settings_form.h"
#include "organizer/config/tree/connection_tree_model.h"
#include "organizer/config/tree/tree_commands.h"
#include "organizer/config/tree/tree_pane.h"
#include "organizer/core/settings/settings_store.h"
#include "platform/registry.h"
#include "platform/widgets/icons.h"
#include "platform/widgets/message_box.h"
#include "tests/support/store_faults.h"
#include "tests/support/wayfold_test.h"

#include "tests/organizer/config/config_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTreeView>

#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <Qsci/qsciscintilla.h>

using namespace config;
using organizer::Command;

namespace {

// Writes one value under the organizer's settings key; the second constructor argument is true
// here and false in the reader below. QVERIFY returns only from this helper, so a refused write
// marks the test failed while its caller still runs on.
void storeInteger(const QString& name, int value) {
    platform::RegistryKey key(organizer::kOrganizerKeyPath, true);
    QVERIFY(key.writeInteger(name, value));
}
// Yields -1 when the value cannot be read, so a value that was never stored fails both the
// comparisons with 0, 1 or 2 and the "greater than 0" checks.
int storedInteger(const QString& name) {
    platform::RegistryKey key(organizer::kOrganizerKeyPath, false);
    return key.readInteger(name).valueOr(-1);
}

} // namespace

// Each test method builds its own windows through start() and holds them in a local, so they are
// gone before init() replaces buses_ for the next method. The static helpers work on the form
// passed in and keep no state of their own.
class WindowFrameTest : public QObject {
    Q_OBJECT

    std::unique_ptr<config_test::Buses> buses_;

    // Needs buses_ from init(), whose utility bus is handed to the windows. The launcher is
    // reported as running through the service hook. A window that is not exposed is only warned
    // about, because QVERIFY cannot be used in a function that returns a value. The caller owns
    // the result and must keep it while it uses the form.
    std::unique_ptr<ConfigWindows> start() {
        MainFormServices services;
        services.launcherRunning = [] { return true; };
        auto windows = createConfigWindows(buses_->utility, services);
        windows->MainForm->show();
        if (!QTest::qWaitForWindowExposed(windows->MainForm.get()))
            qWarning("window not exposed");
        return windows;
    }
    static QSplitter* splitterOf(TMainForm& form) {
        return form.findChild<QSplitter*>(QStringLiteral("Splitter"));
    }
    static QAction* command(TMainForm& form, Command id) { return form.commands().action(id); }
    // Puts a first-level node under the root and makes it the only selected one, the focused one
    // and the form's CurrentNode. Clearing the selection first matters when it is called in a
    // loop. It does not touch the pages or the commands: a test that needs those calls
    // ShowFocusedNode(), and CommandUpdate() for the menus, afterwards.
    static organizer::NodeId addFocused(TMainForm& form, const QByteArray& name) {
        organizer::rVTNodeData data;
        data.Name = name;
        data.Macro = "connect";
        data.Level = 1;
        const organizer::NodeId node = form.tree().addChild(form.tree().root(), data);
        form.tree().clearSelection();
        form.tree().setSelected(node, true);
        form.tree().setFocusedNode(node);
        form.CurrentNode = node;
        return node;
    }

private slots:
    // Tests close and destroy main windows while the test program goes on, so losing the last
    // window must not make Qt quit the application.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    // The folder and the settings key are prepared before the buses, and so before any window that
    // start() makes could read them.
    void init() {
        config_test::prepareProgramFolder();
        config_test::clearSettingsKey();
        buses_ = std::make_unique<config_test::Buses>();
    }
    void cleanup() { qunsetenv("WAYFOLD_PROGRAM_DIR"); }

    // The clipboard is left out while the windows are made (on X it is a question to
    // the program holding it); the commands still follow it once the window shows.
    void pasteFollowsTheClipboardFromTheStart() {
        // setMimeData() takes ownership of the object, so it is not deleted here. The clipboard is
        // filled before start(), which means no change signal can reach the form later: Paste
        // becomes enabled only if the form looks at the clipboard by itself.
        auto* data = new QMimeData;
        data->setData(QString::fromLatin1(ConnectionTreeModel::kTreeDataMimeType), "tree");
        QGuiApplication::clipboard()->setMimeData(data);
        auto windows = start();
        TMainForm& form = *windows->MainForm;
        QVERIFY(!form.starting());
        // The look at the clipboard may come after start() has returned, so the state is polled
        // while events run instead of being checked once.
        QTRY_VERIFY(command(form, Command::Paste)->isEnabled());
        // The clipboard outlives this method; emptied, it offers no tree data to the tests that
        // follow.
        QGuiApplication::clipboard()->clear();
    }

    // Walks one width through all three states: 180 is set, Hide remembers 180, Maximize still
    // remembers 180, and Restore applies 180 and drops the remembered value to 0. In each state
    // the command that leads to it is the disabled one, and every command is triggered while
    // enabled, since QAction::trigger() does nothing on a disabled action.
    void hideMaximizeRestoreKeepTheWidth() {
        auto windows = start();
        TMainForm& form = *windows->MainForm;
        TreePanelStates& states = form.treePanelStates();
        QVERIFY(!command(form, Command::TreeRestore)->isEnabled());
        states.setTreePanelWidth(180);
        // The splitter may settle its sizes only once events run, so the width is waited for
        // before Hide has to remember it.
        QTRY_COMPARE(states.treePanelWidth(), 180);

        command(form, Command::TreeHide)->trigger();
        QVERIFY(!form.treePane().isVisible());
        QVERIFY(form.nodePagesPanel().isVisible());
        QVERIFY(!command(form, Command::TreeHide)->isEnabled());
        QVERIFY(command(form, Command::TreeMaximize)->isEnabled());
        QVERIFY(command(form, Command::TreeRestore)->isEnabled());
        QCOMPARE(states.rememberedWidth(), 180);

        // Maximize after Hide keeps the width remembered first.
        command(form, Command::TreeMaximize)->trigger();
        QVERIFY(form.treePane().isVisible());
        QVERIFY(!form.nodePagesPanel().isVisible());
        QVERIFY(!command(form, Command::TreeMaximize)->isEnabled());
        // Had Maximize taken the width afresh, it would have recorded that of a hidden pane, and
        // Restore would have lost the 180.
        QCOMPARE(states.rememberedWidth(), 180);

        command(form, Command::TreeRestore)->trigger();
        QVERIFY(form.treePane().isVisible());
        QVERIFY(form.nodePagesPanel().isVisible());
        QTRY_COMPARE(states.treePanelWidth(), 180);
        // Zero stands for "nothing remembered", which goes together with Restore being disabled
        // again.
        QCOMPARE(states.rememberedWidth(), 0);
        QVERIFY(!command(form, Command::TreeRestore)->isEnabled());
        // The command update leaves the radio group's enabling alone.
        form.CommandUpdate();
        QVERIFY(command(form, Command::TreeHide)->isEnabled());
        QVERIFY(!command(form, Command::TreeRestore)->isEnabled());
    }

    // View > Page: the submenu follows the focused node; its items switch the page and
    // the active page's item is disabled.
    void pageMenuSwitchesPages() {
        auto windows = start();
        TMainForm& form = *windows->MainForm;
        QMenu* page = form.findChild<QMenu*>(QStringLiteral("mnPage"));
        QVERIFY(page);
        // The submenu has to be the first entry of View. value(0) gives a null pointer for an
        // empty menu, so the comparison fails instead of the test crashing.
        QCOMPARE(form.menu(organizer::MenuId::View)->actions().value(0), page->menuAction());
        form.CommandUpdate();
        QVERIFY(!page->menuAction()->isEnabled()); // only the top node
        addFocused(form, "host");
        // addFocused() has only marked the node in the tree. The pages take it over first, then
        // the command update derives the menu's state from it.
        form.ShowFocusedNode();
        form.CommandUpdate();
        QVERIFY(page->menuAction()->isEnabled());

        QTabWidget* pages = form.nodePages();
        // The order matters: an item's position in this list is the index of its page in the tab
        // widget.
        const QStringList items{"MnPageMacro", "MnPagePopup", "MnPageColors", "MnPageSchedule"};
        // No target repeats the page chosen just before, whose item would be disabled and could
        // not be triggered. The round ends on page 0, so each of the four pages is reached by a
        // real switch.
        for (int target : {2, 3, 1, 0}) {
            QAction* item = page->findChild<QAction*>(items[target]);
            QVERIFY(item);
            QVERIFY(item->isEnabled());
            item->trigger();
            QCOMPARE(pages->currentIndex(), target);
            // Exactly one item is disabled after a switch: with target 2, items 0, 1 and 3 are
            // enabled and item 2 is not.
            for (int other = 0; other < items.size(); ++other)
                QCOMPARE(page->findChild<QAction*>(items[other])->isEnabled(), other != target);
        }
    }

    // The tree scrolls by whole rows: after scrolling and after a resize the top row
    // starts at the top of the view.
    void treeScrollsByWholeRows() {
        auto windows = start();
        TMainForm& form = *windows->MainForm;
        for (int i = 0; i < 60; ++i)
            addFocused(form, "host " + QByteArray::number(i));
        QTreeView* view = form.treePane().view();
        view->expandAll();
        // The scroll range is known only after the view has laid out its rows, so the test waits
        // for it before moving the bar.
        QTRY_VERIFY(view->verticalScrollBar()->maximum() > 5);
        for (int step : {3, 7}) {
            view->verticalScrollBar()->setValue(step);
            // Pixel row 1 lies in whichever row covers the top of the view. If that row were cut
            // off by, say, 5 pixels, its rectangle would start at -5 instead of 0.
            const QModelIndex top = view->indexAt(QPoint(2, 1));
            QVERIFY(top.isValid());
            QCOMPARE(view->visualRect(top).top(), 0);
        }
        // A new height could leave the view scrolled to the middle of a row. The resize is laid
        // out through events, hence the polling in the check.
        form.resize(form.width(), form.height() - 37);
        QTRY_COMPARE(view->visualRect(view->indexAt(QPoint(2, 1))).top(), 0);
    }

    // With "Enable TABs" off, Tab in the macro editor and in the pop-up editor moves the
    // focus on instead of typing (Shift+Tab back).
    void tabKeyFollowsEnableTabs_data() {
        // One column picks the editor and the other the key, so the four rows cover both
        // directions in both editors. The keys are cast to int because the data's type must match
        // the column's type exactly.
        QTest::addColumn<bool>("popup");
        QTest::addColumn<int>("key");
        QTest::newRow("macro editor, Tab") << false << int(Qt::Key_Tab);
        QTest::newRow("macro editor, Shift+Tab") << false << int(Qt::Key_Backtab);
        QTest::newRow("pop-up editor, Tab") << true << int(Qt::Key_Tab);
        QTest::newRow("pop-up editor, Shift+Tab") << true << int(Qt::Key_Backtab);
    }
    // The same key press is judged three times: with the setting as loaded at the start, with it
    // reversed through the settings window, and with it put back. Both values are therefore tested
    // whatever the default is.
    void tabKeyFollowsEnableTabs() {
        QFETCH(bool, popup);
        QFETCH(int, key);
        auto windows = start();
        TMainForm& form = *windows->MainForm;
        addFocused(form, "host");
        form.ShowFocusedNode();
        QsciScintilla* editor =
            popup ? form.nodePagesPanel().popupPage()->editor() : form.macroEditor();
        // A widget on a hidden page cannot take the focus, so the pop-up page is made current
        // first.
        if (popup)
            form.nodePagesPanel().pages()->setCurrentWidget(form.nodePagesPanel().popupPage());
        // Returns true when the editor kept the key, that is when its text changed or the focus
        // stayed. False needs both an unchanged text and a lost focus, so the result can be
        // compared directly with AllowTAB.
        const auto typeTab = [&] {
            // The settings window may have been the active one just before; without an active main
            // window the editor would not get the focus.
            form.activateWindow();
            editor->setFocus();
            if (!QTest::qWaitFor([&] { return editor->hasFocus(); }))
                qWarning("the editor did not take the focus");
            // The caret stands behind four blanks, so Shift+Tab has an indentation to act on as
            // well as Tab.
            editor->setText(QStringLiteral("    indented"));
            editor->setCursorPosition(0, 4);
            const QString before = editor->text();
            // Qt reports Shift+Tab as Key_Backtab with the Shift modifier still set, so the click
            // sends both.
            QTest::keyClick(editor, Qt::Key(key),
                            key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            return editor->text() != before || editor->hasFocus();
        };
        QCOMPARE(typeTab(), organizer::organizerSettings().AllowTAB);

        TSettingsForm& settings = *windows->SettingsForm;
        settings.show();
        auto* allowTab = settings.findChild<QCheckBox*>(QStringLiteral("cbAllowTAB"));
        QVERIFY(allowTab);
        const bool stored = allowTab->isChecked();
        // Starting with the opposite value makes a single click the right change in each pass. If
        // the box is checked at first, the passes run with false and then true.
        for (bool allow : {!stored, stored}) {
            if (!settings.isVisible())
                settings.show();
            allowTab->click();
            QCOMPARE(allowTab->isChecked(), allow);
            // The click on the box alone is not the change under test; Apply has to carry it into
            // organizerSettings(), which the next line reads back.
            settings.btnApply()->click();
            QCOMPARE(organizer::organizerSettings().AllowTAB, allow);
            settings.hide();
            QCOMPARE(typeTab(), allow);
            if (!allow)
                QVERIFY(!editor->hasFocus());
        }
    }

    // "Smart TABs" in the macro editor: Tab to under the next word of the line above,
    // Backspace at an indentation's end back to the level above; off, both plain.
    void smartTabsFollowTheSettings() {
        auto windows = start();
        TMainForm& form = *windows->MainForm;
        addFocused(form, "host");
        form.ShowFocusedNode();
        QsciScintilla* editor = form.macroEditor();
        TSettingsForm& settings = *windows->SettingsForm;
        // Clicks only when the state differs, so it can be called for every run without flipping a
        // box that is already right. A real click is used so that whatever is connected to it runs
        // too.
        const auto check = [&](const char* name, bool on) {
            auto* box = settings.findChild<QCheckBox*>(QLatin1String(name));
            QVERIFY(box);
            if (box->isChecked() != on)
                box->click();
        };
        // Sets all three boxes on each call, so a run does not depend on the one before. "TAB to
        // spaces" stays off because the expected indentation below is built with tab characters.
        const auto keys = [&](bool smart) {
            settings.show();
            check("cbAllowTAB", true);
            check("cbTAB2Space", false);
            check("cbSmartTAB", smart);
            settings.btnApply()->click();
            settings.hide();
            // Read after Apply, since the expected text depends on the width in force at that
            // moment.
            const int width = editor->tabWidth();
            editor->setText(QStringLiteral("        sendln 'x'\r\n"));
            editor->setCursorPosition(1, 0);
            QTest::keyClick(editor, Qt::Key_Tab);
            // Smart Tab fills up to column 8 with whole tabs and then blanks: a width of 4 gives
            // two tabs, a width of 3 gives two tabs and two blanks. The plain key types one tab.
            QCOMPARE(editor->text(1), smart ? QString(8 / width, u'\t') + QString(8 % width, u' ')
                                            : QStringLiteral("\t"));
            // The caret ends an indentation of eight below one of four. Smart Backspace goes back
            // to four blanks in one press, while the plain key removes one and leaves seven.
            editor->setText(QStringLiteral("    if x\r\n        "));
            editor->setCursorPosition(1, 8);
            QTest::keyClick(editor, Qt::Key_Backspace);
            QCOMPARE(editor->text(1), smart ? QStringLiteral("    ") : QString(7, u' '));
        };
        keys(true);
        keys(false);
    }

    // expectedChange is added to a starting width of 200, so 40 gives 240 and -50 gives 150. Two
    // rows are exceptions: with toRightEdge the change is ignored, and -1 is a marker for an
    // expected width of 0, not a change by one pixel.
    void splitterDragFollowsThePointerWithinTheWindow_data() {
        QTest::addColumn<int>("move");
        QTest::addColumn<bool>("toRightEdge"); // expected width: the client width limit
        QTest::addColumn<int>("expectedChange");
        QTest::newRow("right") << 40 << false << 40;
        QTest::newRow("left") << -50 << false << -50;
        QTest::newRow("beyond the right edge") << 5000 << true << 0;
        QTest::newRow("beyond the left edge") << -5000 << false << -1;
    }
    void splitterDragFollowsThePointerWithinTheWindow() {
        QFETCH(int, move);
        QFETCH(bool, toRightEdge);
        QFETCH(int, expectedChange);
        auto windows = start();
        TMainForm& form = *windows->MainForm;
        TreePanelStates& states = form.treePanelStates();
        QSplitter* splitter = splitterOf(form);
        states.setTreePanelWidth(200);
        QTRY_COMPARE(states.treePanelWidth(), 200);
        // QSplitter numbers a handle by the widget to its right, and the one at index 0 is always
        // hidden, so 1 is the handle between the first two widgets.
        QWidget* handle = splitter->handle(1);
        const QPoint grip(1, handle->height() / 2);
        QTest::mousePress(handle, Qt::LeftButton, {}, grip);
        // A move starts SplitterTimer; the width follows when it has fired.
        QMouseEvent moved(QEvent::MouseMove, QPointF(grip + QPoint(move, 0)),
                          handle->mapToGlobal(QPointF(grip + QPoint(move, 0))), Qt::NoButton,
                          Qt::LeftButton, Qt::NoModifier);
        // Kept as a screen point before the move is sent, because the handle travels with the
        // panel and the same local point would later lie elsewhere on the screen.
        const QPoint pointer = handle->mapToGlobal(grip + QPoint(move, 0));
        QApplication::sendEvent(handle, &moved);
        int expected = 200 + expectedChange;
        // The handle still has to fit beside the panel: a splitter 800 wide with a handle of 5
        // limits the panel to 795.
        if (toRightEdge)
            expected = splitter->width() - splitter->handleWidth();
        if (expectedChange == -1)
            expected = 0;
        QTRY_COMPARE(states.treePanelWidth(), expected);
        // The release applies at once and ends the drag: a later move changes nothing.
        // (at the screen point of the last move, where the handle has moved meanwhile)
        QTest::mouseRelease(handle, Qt::LeftButton, {}, handle->mapFromGlobal(pointer));
        // Compared without waiting, since the release must not leave the width to the timer.
        QCOMPARE(states.treePanelWidth(), expected);
        QMouseEvent after(QEvent::MouseMove, QPointF(grip + QPoint(30, 0)),
                          handle->mapToGlobal(QPointF(grip + QPoint(30, 0))), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(handle, &after);
        // While a drag is on, a move starts this timer. Finding it idle right after the move
        // therefore shows that the drag has ended, without waiting for a width that should not
        // change.
        QVERIFY(!form.findChild<QTimer*>(QStringLiteral("SplitterTimer"))->isActive());
        QCOMPARE(states.treePanelWidth(), expected);
    }

    // The mode belongs to the form, not to an editor: Insert pressed in one editor switches both,
    // and the panel shows the mode only while a field that uses it has the focus.
    void insertKeyTogglesBothEditorsAndThePanel() {
        auto windows = start();
        TMainForm& form = *windows->MainForm;
        addFocused(form, "Mail");
        form.ShowFocusedNode();
        QsciScintilla* macro = form.macroEditor();
        auto* popup = form.findChild<QsciScintilla*>(QStringLiteral("Memo2"));
        QLabel* panel = form.statusPanel(kInsertModePanel);
        macro->setFocus();
        QTRY_COMPARE(panel->text(), QStringLiteral("INS"));
        QTest::keyClick(macro, Qt::Key_Insert);
        QVERIFY(!form.InsertMode);
        QCOMPARE(panel->text(), QStringLiteral("OVR"));
        // The pop-up editor follows although its page is not in front and the key went to the
        // macro editor.
        QVERIFY(macro->overwriteMode());
        QVERIFY(popup->overwriteMode());
        // Typing replaces the character after the caret.
        macro->setText(QStringLiteral("abc"));
        macro->setCursorPosition(0, 0);
        QTest::keyClicks(macro, QStringLiteral("X"));
        QCOMPARE(macro->text(), QStringLiteral("Xbc"));
        // Leaving the editor clears the panel; a schedule edit shows it again.
        form.treeView()->setFocus();
        QTRY_COMPARE(panel->text(), QString());
        auto* minute = form.findChild<QLineEdit*>(QStringLiteral("edtMinute"));
        // The field can take the focus only when its page, index 3, is the current one.
        form.nodePages()->setCurrentIndex(3);
        minute->setFocus();
        QTRY_COMPARE(panel->text(), QStringLiteral("OVR"));
        // Insert in the pop-up editor switches back for both.
        form.nodePages()->setCurrentIndex(1);
        popup->setFocus();
        // The focus must have arrived before the key is sent, as the panel is checked right
        // afterwards without waiting.
        QTRY_VERIFY(popup->hasFocus());
        QTest::keyClick(popup, Qt::Key_Insert);
        QVERIFY(form.InsertMode);
        QVERIFY(!macro->overwriteMode());
        QCOMPARE(panel->text(), QStringLiteral("INS"));
    }

    // "X" is typed in front of "Mail": inserting gives "XMail", and overwriting replaces the "M"
    // and gives "Xail".
    void nameEditorOverwritesInOverwriteMode_data() {
        QTest::addColumn<bool>("insertMode");
        QTest::addColumn<QString>("result");
        QTest::newRow("insert") << true << "XMail";
        QTest::newRow("overwrite") << false << "Xail";
    }
    void nameEditorOverwritesInOverwriteMode() {
        QFETCH(bool, insertMode);
        QFETCH(QString, result);
        auto windows = start();
        TMainForm& form = *windows->MainForm;
        addFocused(form, "Mail");
        // The mode is set before renaming starts, so the name editor has to take it from the form
        // when it opens.
        form.InsertMode = insertMode;
        form.treeView()->setFocus();
        form.treeCommands().renameSelected();
        QLineEdit* editor = nullptr;
        // The assignment sits inside the condition, so every retry searches again until the view
        // has created its editor.
        QTRY_VERIFY((editor = form.treePane().findChild<QLineEdit*>()) != nullptr &&
                    editor->isVisible());
        // A selected name would be replaced by the typed character in either mode, which would
        // hide the difference.
        editor->deselect();
        editor->setCursorPosition(0);
        QTest::keyClicks(editor, QStringLiteral("X"));
        QCOMPARE(editor->text(), result);
        // Escape ends the editing without a rename before the windows are destroyed.
        QTest::keyClick(editor, Qt::Key_Escape);
    }

    void toolbarPlacesComeFromAndGoToTheSettings() {
        // The Editor toolbar on a second row, the Action toolbar hidden.
        storeInteger(QStringLiteral("TBarEditDockRow"), 2);
        storeInteger(QStringLiteral("TBarEditDockPos"), 0);
        storeInteger(QStringLiteral("TBActionVisible"), 0);
        // The values have to be stored by now, because the toolbars are expected in their places
        // as soon as start() returns.
        auto windows = start();
        TMainForm& form = *windows->MainForm;
        QToolBar* file = form.toolBar(organizer::ToolBarId::File);
        QToolBar* edit = form.toolBar(organizer::ToolBarId::Edit);
        QToolBar* action = form.toolBar(organizer::ToolBarId::Action);
        // A break in front of the Editor toolbar starts its new row; the File toolbar has none and
        // stays in the first.
        QVERIFY(form.toolBarBreak(edit));
        QVERIFY(!form.toolBarBreak(file));
        QVERIFY(action->isHidden());
        QVERIFY(!action->toggleViewAction()->isChecked());
        QTRY_VERIFY(edit->y() > file->y());

        // The user shows the Action toolbar again and hides the Tree toolbar.
        action->toggleViewAction()->trigger();
        // Triggering toggles the visibility, so the Tree toolbar, shown until now, becomes hidden.
        form.toolBar(organizer::ToolBarId::Tree)->toggleViewAction()->trigger();
        QVERIFY(form.close());
        // The settings are read only after the form has closed and the windows are gone, when all
        // that is stored on the way out has been written.
        windows.reset();
        QCOMPARE(storedInteger(QStringLiteral("TBActionVisible")), 1);
        QCOMPARE(storedInteger(QStringLiteral("TBTreeVisible")), 0);
        // Rows count from 1 and positions from 0: the Editor toolbar keeps the row 2 it was loaded
        // with, and the File toolbar is first in row 1.
        QCOMPARE(storedInteger(QStringLiteral("TBarEditDockRow")), 2);
        QCOMPARE(storedInteger(QStringLiteral("TBarFileDockRow")), 1);
        QCOMPARE(storedInteger(QStringLiteral("TBarFileDockPos")), 0);
        QVERIFY(storedInteger(QStringLiteral("TreeWidth")) > 0);
    }

    // The window's place is stored as it closes: a write the store refuses is told as
    // every failed settings write is, naming the value, and the window still closes.
    void refusedPlacementWriteAtCloseIsTold_data() {
        QTest::addColumn<QString>("value");
        QTest::newRow("the position") << QStringLiteral("NormPos");
        QTest::newRow("the window state") << QStringLiteral("ShowCmd");
    }
    // Makes the store refuse one value while the form closes, then expects exactly one error box
    // that names this value and gives the store's reason, and a window that is closed all the
    // same.
    void refusedPlacementWriteAtCloseIsTold() {
        QFETCH(QString, value);
        auto windows = start();
        TMainForm& form = *windows->MainForm;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Set only after the windows are up, so that nothing written during the start is hit. The
        // name is passed in lower case, while the box is expected to show it in its usual
        // spelling.
        QVERIFY(wayfold_test::failStoreWritesOf(value.toLower().toLatin1(), "disk full"));
        // A failed check returns from the method early. The guard restores the writes on that path
        // too, so that the fault does not leak into later tests.
        const auto restore = qScopeGuard([] { wayfold_test::restoreStoreWrites(); });
        platform::box_test::clear();
        QVERIFY(form.close());
        QVERIFY(form.isHidden());
        const auto boxes = platform::box_test::records();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.last().kind, platform::BoxKind::Error);
        QVERIFY2(boxes.last().text.startsWith(
                     QStringLiteral("The settings could not be saved (the write of \"%1\" failed).")
                         .arg(value)),
                 qPrintable(boxes.last().text));
        QVERIFY2(boxes.last().text.contains(QStringLiteral("disk full")),
                 qPrintable(boxes.last().text));
        windows.reset();
        // The other settings of the close were stored.
        QVERIFY(storedInteger(QStringLiteral("TreeWidth")) > 0);
    }

    // The toolbars show pictures with their captions as hints (Apply shows its caption
    // too), so that all four fit a 1280-pixel-wide window without an overflow button.
    void toolbarsShowPicturesAndFit() {
        auto windows = start();
        TMainForm& form = *windows->MainForm;
        form.resize(1280, 800);
        QTRY_COMPARE(form.width(), 1280);
        // The ids are cast from a plain counter, which relies on the toolbar enumeration running
        // from 0 without gaps.
        for (std::size_t id = 0; id < organizer::kToolBarCount; ++id) {
            QToolBar* bar = form.toolBar(organizer::ToolBarId(id));
            QVERIFY(bar->isVisible());
            for (QAction* item : bar->actions()) {
                // A separator is drawn by a widget that is not a tool button and has no picture,
                // so the checks below do not apply to it.
                if (item->isSeparator())
                    continue;
                auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(item));
                QVERIFY2(button, qPrintable(item->objectName()));
                QVERIFY2(!button->icon().isNull(), qPrintable(item->objectName()));
                QVERIFY2(!item->toolTip().isEmpty(), qPrintable(item->objectName()));
                const bool apply = item == command(form, Command::Apply);
                QCOMPARE(button->toolButtonStyle(),
                         apply ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
            }
            // This is the object name Qt gives its overflow button. It may be missing, or exist
            // but stay hidden while everything fits; both count as a pass.
            auto* overflow = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
            QTRY_VERIFY2(!overflow || !overflow->isVisible(), qPrintable(bar->objectName()));
        }
        QCOMPARE(command(form, Command::Apply)->iconText(), QStringLiteral("Apply"));
    }

    // Every picture a command names is bundled, so a desktop without an icon theme shows
    // the same pictures.
    void everyCommandPictureIsBundled() {
        for (std::size_t k = 0; k < organizer::kCommandCount; ++k) {
            // An empty name marks a command without a picture, which is skipped.
            const QString name = commandIconName(Command(k));
            if (!name.isEmpty())
                QVERIFY2(platform::hasBundledIcon(name), qPrintable(name));
        }
        // Bundled files alone do not prove that the actions use them, so a few commands of a real
        // form are checked for an icon as well.
        auto windows = start();
        for (const Command each : {Command::New, Command::Print, Command::Find, Command::Settings,
                                   Command::RunBranch, Command::ExpandAll, Command::Close})
            QVERIFY(!command(*windows->MainForm, each)->icon().isNull());
    }
};

// The include after this line brings in the meta-object code, which a Q_OBJECT class needs when it
// is defined in a .cpp file.
WAYFOLD_TEST(WindowFrameTest)
#include "tst_window_frame.moc"
