// The node pages inside the utility's main window: the selected node is shown, edited
// and applied with Apply changes (F12).
#include "organizer/config/config_windows.h"
#include "organizer/config/file/file_commands.h"
#include "organizer/config/main_form.h"
#include "organizer/config/pages/node_pages_panel.h"
#include "organizer/config/pages/option_boxes.h"
#include "organizer/config/pages/page_commands.h"
#include "organizer/config/pages/popup_page.h"
#include "organizer/config/pages/schedule_page.h"
#include "organizer/core/settings/settings_store.h"
#include "organizer/core/tree/node_rules.h"
#include "organizer/core/tree/text_coding.h"
#include "platform/registry.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/printers.h"
#include "tests/support/store_faults.h"
#include "tests/support/wayfold_test.h"

#include "tests/organizer/config/config_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QTabWidget>

#include <Qsci/qsciscintilla.h>

using namespace config;
namespace box_test = platform::box_test;

// Drives the real main window through its widgets and checks that a tree node's stored data and
// the page editors stay in step. Every test gets a new set of windows from init(), adds nodes to
// the tree, selects and focuses one and calls ShowFocusedNode() to fill the pages. Edits then
// travel back from the editors to the node when Apply runs, or stay pending when it refuses.
// Message boxes are read from the records of box_test, which init() empties first, so the counts
// in a test cover that test alone.
class PagesInWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<config_test::Buses> buses_;
    // Declared after buses_ so that it is destroyed first, the order cleanup() also follows. It
    // owns the form that form_ points to.
    std::unique_ptr<ConfigWindows> windows_;
    TMainForm* form_ = nullptr;

private slots:
    // The tests create and destroy a main window each. Qt would otherwise ask the application to
    // quit when the last one closes, which could end the event loop that later waits rely on.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void init() {
        box_test::clear();
        config_test::prepareProgramFolder();
        config_test::clearSettingsKey();
        buses_ = std::make_unique<config_test::Buses>();
        // QTest calls init() before each test function, so the name singles out the one that needs
        // preset values. They go in before the windows exist, and that test looks for them as tab
        // width 7, no wrapping, and visible white space and line ends.
        if (QByteArray(QTest::currentTestFunction()) == "pagesAreMadeForTheFirstNodeShown") {
            // Editor settings that the pages take when they are made.
            platform::RegistryKey key(organizer::kOrganizerKeyPath, true);
            QVERIFY(key.writeInteger(QStringLiteral("SpacePerTAB"), 7));
            QVERIFY(key.writeInteger(QStringLiteral("WordWrap"), 0));
            QVERIFY(key.writeInteger(QStringLiteral("ShowSpecial"), 1));
        }
        MainFormServices services;
        // A constant answer keeps the tests independent of which programs happen to run on the
        // machine.
        services.launcherRunning = [] { return true; };
        windows_ = createConfigWindows(buses_->utility, services);
        form_ = windows_->MainForm.get();
    }
    void cleanup() {
        // The windows were created over buses_->utility, so they have to go before the buses.
        // form_ is not valid again until the next init().
        windows_.reset();
        buses_.reset();
    }

    // The window opens with the caption for the root node and no pages made; the first
    // node with data makes them, with the stored editor settings, and every unit that
    // works on them (search, Page menu, insert mode) then does.
    void pagesAreMadeForTheFirstNodeShown() {
        form_->show();
        QApplication::setActiveWindow(form_);
        QVERIFY(QTest::qWaitForWindowActive(form_));
        form_->RequestCommandUpdate();
        NodePagesPanel& panel = form_->nodePagesPanel();
        // Showing the window and asking for a command update must not be enough to build the
        // pages.
        QVERIFY(!panel.isBuilt());
        const auto* caption = panel.findChild<QLabel*>(QStringLiteral("Panel1Caption"));
        QVERIFY(caption && caption->isVisible());
        QCOMPARE(caption->text(), QStringLiteral("Root node has no data"));
        const auto action = [this](const char* name) {
            return form_->findChild<QAction*>(QString::fromLatin1(name));
        };
        QVERIFY(!action("MnFind")->isEnabled());
        // The menu item of the page in front is disabled and the other one enabled. The end of
        // this test sees them swap once the popup page, index 1, is chosen.
        QVERIFY(!action("MnPageMacro")->isEnabled());
        QVERIFY(action("MnPagePopup")->isEnabled());
        QVERIFY(!action("MnPrintPreview")->isEnabled());
        // Checked a second time because the menu state was worked out in between, which must not
        // build the pages either.
        QVERIFY(!panel.isBuilt());

        organizer::ConnectionTree& tree = form_->tree();
        organizer::rVTNodeData data;
        data.Name = "Host";
        data.Level = 1;
        // The node holds its macro URL-encoded, while the editor shows plain text, so the
        // comparison with "connect host" below also covers the decoding.
        data.Macro = organizer::UrlEncodeText("connect host", true);
        const organizer::NodeId host = tree.addChild(tree.root(), data);
        // Clearing first leaves the host as the only selected node. The tree calls set selection
        // and focus, and the pages are checked only after ShowFocusedNode().
        tree.clearSelection();
        tree.setSelected(host, true);
        tree.setFocusedNode(host);
        form_->ShowFocusedNode();
        QVERIFY(panel.isBuilt());
        QVERIFY(!caption->isVisible());
        QsciScintilla* memo1 = form_->macroEditor();
        QTRY_VERIFY(memo1->isVisible());
        QCOMPARE(memo1->text(), QString("connect host"));
        QCOMPARE(memo1->tabWidth(), 7);
        QCOMPARE(memo1->wrapMode(), QsciScintilla::WrapNone);
        QCOMPARE(memo1->whitespaceVisibility(), QsciScintilla::WsVisible);
        QVERIFY(memo1->eolVisibility());

        form_->RequestCommandUpdate();
        // RequestCommandUpdate() may take effect later through the event loop, so the result is
        // waited for and not read at once.
        QTRY_VERIFY(action("MnFind")->isEnabled());
        // Emitting the signal by hand runs whatever refreshes the File menu without popping it up.
        // Print preview may stay disabled on a machine that has no printer.
        emit form_->menu(organizer::MenuId::File)->aboutToShow();
        QVERIFY(action("MnPrintPreview")->isEnabled() || !platform::PrinterAvailable());
        action("MnPagePopup")->trigger();
        QCOMPARE(form_->nodePages()->currentIndex(), 1);
        QVERIFY(!action("MnPagePopup")->isEnabled());
        QVERIFY(action("MnPageMacro")->isEnabled());

        // The Insert key in the macro editor switches the window's mode.
        form_->nodePages()->setCurrentIndex(0);
        // The starting mode is read and not assumed. If it was insert, the key must leave
        // InsertMode false and the editor in overwrite mode; if not, the reverse.
        const bool insert = form_->InsertMode;
        memo1->setFocus();
        QTRY_VERIFY(memo1->hasFocus());
        QTest::keyClick(memo1, Qt::Key_Insert);
        QCOMPARE(form_->InsertMode, !insert);
        QCOMPARE(memo1->overwriteMode(), insert);
    }

    void showEditApply() {
        organizer::ConnectionTree& tree = form_->tree();
        organizer::rVTNodeData data;
        data.Name = "Host";
        data.Level = 1;
        data.Macro = organizer::UrlEncodeText("connect host", true);
        data.Schedule = "0 12 * * 1";
        // The flag, not the schedule text, is what the Scheduled check box is expected to mirror.
        data.Flags = organizer::nfScheduled;
        const organizer::NodeId host = tree.addChild(tree.root(), data);
        tree.clearSelection();
        tree.setSelected(host, true);
        tree.setFocusedNode(host);
        form_->show();
        QApplication::setActiveWindow(form_);
        QVERIFY(QTest::qWaitForWindowActive(form_));
        form_->ShowFocusedNode();

        NodePagesPanel& panel = form_->nodePagesPanel();
        QsciScintilla* memo1 = form_->macroEditor();
        QCOMPARE(memo1->text(), QString("connect host"));
        QVERIFY(panel.optionBoxes()->scheduled()->isChecked());
        QAction* apply = form_->pageCommands().applyAction();
        // Filling the pages from the node must not count as an edit, or Apply would be enabled
        // before the user did anything.
        QVERIFY(!apply->isEnabled());

        memo1->setFocus();
        QTRY_VERIFY(memo1->hasFocus() || memo1->viewport()->hasFocus());
        // The caret goes to the end first, so the typed " now" is appended and gives "connect host
        // now".
        memo1->SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
        QTest::keyClicks(memo1, " now");
        QTRY_VERIFY(form_->NodeEditsPending());
        QCOMPARE(form_->statusPanel(2)->text(), QString("Modified"));
        QVERIFY(apply->isEnabled());

        // A schedule typo: applied with its correction, and the user is told.
        panel.schedulePage()->setFields({"", "12", "*", "*", "1"});
        // The key goes to the window and not to the editor, so Apply is reached through its
        // shortcut.
        QTest::keyClick(form_, Qt::Key_F12);
        QTRY_VERIFY(!form_->NodeEditsPending());
        QCOMPARE(organizer::UrlDecodeText(tree.data(host).Macro), QByteArray("connect host now"));
        // The empty first field becomes 59 and the other four stay, so the node gets "59 12 * *
        // 1". The page must show the corrected value as well, or it would differ from the node
        // just applied.
        QCOMPARE(tree.data(host).Schedule, QByteArray("59 12 * * 1"));
        QCOMPARE(panel.schedulePage()->fields().value(0), QByteArray("59"));
        QVERIFY(form_->fileModified());
        QVERIFY(!apply->isEnabled());
        QCOMPARE(box_test::records().size(), 1);
        QVERIFY(box_test::last().text.startsWith("Schedule: 2 invalid entries corrected."));
    }

    // A macro or popup text with characters the code page lacks is refused at Apply:
    // the node keeps its texts, the editor what was typed, the edits stay pending, and
    // the apply question before another node is shown keeps the node (as Cancel does).
    void applyRefusesTextsTheFileCannotHold_data() {
        // The flag picks which editor is typed into, and the subject is the name the refusal text
        // uses for it.
        QTest::addColumn<bool>("popup");
        QTest::addColumn<QString>("subject");
        QTest::newRow("macro") << false << "Macro";
        QTest::newRow("popup message") << true << "Popup message";
    }
    void applyRefusesTextsTheFileCannotHold() {
        QFETCH(bool, popup);
        QFETCH(QString, subject);
        organizer::ConnectionTree& tree = form_->tree();
        organizer::rVTNodeData data;
        data.Name = "Host";
        data.Level = 1;
        data.Macro = organizer::UrlEncodeText("connect host", true);
        const organizer::NodeId host = tree.addChild(tree.root(), data);
        // The same data is reused under a second name. Macro is left alone, so data.Macro still
        // equals the host's stored text when it is compared after the refusal.
        data.Name = "Other";
        tree.addChild(tree.root(), data);
        tree.clearSelection();
        tree.setSelected(host, true);
        tree.setFocusedNode(host);
        form_->CurrentNode = host;
        form_->show();
        QApplication::setActiveWindow(form_);
        QVERIFY(QTest::qWaitForWindowActive(form_));
        form_->ShowFocusedNode();

        NodePagesPanel& panel = form_->nodePagesPanel();
        QsciScintilla* editor = popup ? panel.popupPage()->editor() : form_->macroEditor();
        const QString typed = QString::fromUtf8("sendln 'Привет'");
        // Typed by the user: the editor's page is shown and the editor has the focus.
        QTabWidget* pages = form_->nodePages();
        // The page is found by asking which one contains the editor, so the same loop serves both
        // rows without fixed page numbers.
        for (int i = 0; i < pages->count(); ++i)
            if (pages->widget(i)->isAncestorOf(editor))
                pages->setCurrentIndex(i);
        editor->setFocus();
        QTRY_VERIFY(editor->hasFocus() || editor->viewport()->hasFocus());
        editor->setText(typed);
        QTRY_VERIFY(form_->NodeEditsPending());
        QTest::keyClick(form_, Qt::Key_F12);
        QTRY_COMPARE(box_test::records().size(), 1);
        QCOMPARE(box_test::last().kind, platform::BoxKind::Warning);
        // The expected text comes from codePageRefusal() itself, so the wording is not repeated
        // here. It must return a value for this input, since the result is dereferenced.
        QCOMPARE(box_test::last().text, *organizer::codePageRefusal(subject, typed));
        QCOMPARE(tree.data(host).Macro, data.Macro);
        QVERIFY(tree.data(host).PopupText.isEmpty());
        QCOMPARE(editor->text(), typed);
        QVERIFY(form_->NodeEditsPending());
        QVERIFY(!form_->fileModified());

        // New and Open ask the apply question first; Yes there is refused again, and the
        // tree, the node and the typed text stay.
        box_test::clear();
        // The answer is set beforehand because the question comes up inside PromptAndClearTree(),
        // which returns only after it is dealt with.
        box_test::answer(platform::BoxResult::Yes);
        QVERIFY(!form_->fileCommands().PromptAndClearTree());
        // The first box is the question and the second the refusal that follows Yes. A false
        // return means the tree was not cleared.
        QCOMPARE(box_test::records().size(), 2);
        QVERIFY(box_test::records().at(0).text.startsWith("Do you want to apply the changes"));
        QCOMPARE(box_test::last().text, *organizer::codePageRefusal(subject, typed));
        // The root, Host and Other make 3.
        QCOMPARE(tree.nodeCount(), 3);
        QCOMPARE(tree.focusedNode(), host);
        QCOMPARE(editor->text(), typed);
        QVERIFY(form_->NodeEditsPending());
    }

    // The editor toggles store their value at once: a write the store refuses is told as
    // every failed settings write is, and the toggle still applies to the editor.
    void refusedToggleWriteIsTold_data() {
        // The command travels as an int, a type QTest columns take without registration, and is
        // cast back before the action is looked up.
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("value");
        QTest::newRow("word wrap")
            << int(organizer::Command::WordWrap) << QStringLiteral("WordWrap");
        QTest::newRow("special characters")
            << int(organizer::Command::SpecialChars) << QStringLiteral("ShowSpecial");
    }
    void refusedToggleWriteIsTold() {
        QFETCH(int, command);
        QFETCH(QString, value);
        // The fault is limited to one value, named in lower case, so other settings writes go on
        // as usual.
        QVERIFY(wayfold_test::failStoreWritesOf(value.toLower().toLatin1(), "disk full"));
        // QVERIFY and QCOMPARE return from the function on failure. The guard lifts the fault on
        // those paths too, or it would carry over into the next row.
        const auto restore = qScopeGuard([] { wayfold_test::restoreStoreWrites(); });
        // The toggles work on the macro editor of a node shown, while it has the focus.
        organizer::ConnectionTree& tree = form_->tree();
        organizer::rVTNodeData data;
        data.Name = "Host";
        data.Level = 1;
        const organizer::NodeId host = tree.addChild(tree.root(), data);
        tree.setSelected(host, true);
        tree.setFocusedNode(host);
        form_->show();
        QApplication::setActiveWindow(form_);
        QVERIFY(QTest::qWaitForWindowActive(form_));
        form_->ShowFocusedNode();
        QsciScintilla* memo1 = form_->macroEditor();
        memo1->setFocus();
        QTRY_VERIFY(memo1->hasFocus() || memo1->viewport()->hasFocus());
        QAction* toggle = form_->commands().action(organizer::Command(command));
        // Called directly and not requested, so the action's state can be checked on the next line
        // without waiting.
        form_->CommandUpdate();
        QVERIFY(toggle->isEnabled());
        // Taking the state first makes the check hold whichever way the toggle starts.
        const bool before = toggle->isChecked();
        toggle->trigger();
        QCOMPARE(toggle->isChecked(), !before);
        QCOMPARE(box_test::records().size(), 1);
        QCOMPARE(box_test::last().kind, platform::BoxKind::Error);
        const QString text = box_test::last().text;
        // For the first row the text must begin with: The settings could not be saved (the write
        // of "WordWrap" failed). The reason handed to failStoreWritesOf() has to appear somewhere
        // in it too.
        QVERIFY2(text.startsWith(
                     QStringLiteral("The settings could not be saved (the write of \"%1\" failed).")
                         .arg(value)),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("disk full")), qPrintable(text));
    }
};

WAYFOLD_TEST(PagesInWindowTest)
#include "tst_pages_in_window.moc"
