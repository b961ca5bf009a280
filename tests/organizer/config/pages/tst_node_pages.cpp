/*
 * Runs the node pages (macro, popup, colours, schedule) and the option boxes against a small tree
 * held in memory. A test sets the global settings, builds a PagesRig and calls ShowFocusedNode()
 * to load the focused node, then edits through real key presses, clicks and bar moves. The pages
 * report back through PagesWindow, whose flags show whether an edit is pending or the file has
 * changed. applyEdits() writes pending edits to the tree, where the tests read them back. Messages
 * to the user are recorded by box_test, which init() clears along with the settings.
 */
#include "tests/support/wayfold_test.h"

#include "organizer/config/pages/colors_page.h"
#include "organizer/config/pages/node_pages.h"
#include "organizer/config/pages/option_boxes.h"
#include "organizer/config/pages/popup_page.h"
#include "organizer/config/pages/schedule_page.h"
#include "organizer/core/settings/settings_store.h"
#include "organizer/core/tree/text_coding.h"
#include "organizer/core/tree/tree_window_seams.h"
#include "organizer/shared-ui/box_questions.h"

#include "platform/widgets/message_box.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <Qsci/qsciscintilla.h>

using namespace organizer;
using namespace config;
namespace box_test = platform::box_test;

namespace {

// The window side the pages talk to.
struct PagesWindow : TreeWindowSeams {
    // Set by the pages on an edit and cleared by an apply. The rig also feeds it back to them as
    // editsPending, so it decides whether a reload may replace the page contents.
    bool nodeModified = false;
    bool fileModified = false;
    int commandUpdates = 0;
    QByteArray status;
    ColorsPage* colors = nullptr;
    // Filled in by PagesRig once the pages exist. scheduleChecked() dereferences it, so no
    // schedule check may run before that.
    config::NodePages* pages = nullptr;
    void setNodeModified(bool m) override { nodeModified = m; }
    void setFileModified(bool m) override { fileModified = m; }
    void requestCommandUpdate() override { ++commandUpdates; }
    QByteArray statusPanelText() override { return status; }
    void setStatusPanelText(const QByteArray& t) override { status = t; }
    void scheduleChecked(const ScheduleCheck& check) override { pages->showCheckedSchedule(check); }
    // The rules' messages are boxes, as over the main window.
    platform::BoxResult ask(platform::BoxKind kind, const QByteArray& text,
                            platform::BoxButtons buttons) override {
        return organizer::BoxQuestions().ask(kind, text, buttons);
    }
};

// The four pages and the option boxes in a window of their own, over a small tree.
struct PagesRig {
    QWidget window;
    QTabWidget* tabs = new QTabWidget(&window);
    // Created without a parent, like the three pages below. addTab() in the constructor hands them
    // to the tab widget, so the window ends up owning them.
    QsciScintilla* memo1 = new QsciScintilla;
    PopupPage* popup = new PopupPage;
    ColorsPage* colors = new ColorsPage;
    SchedulePage* schedule = new SchedulePage;
    OptionBoxes* options = new OptionBoxes(&window);
    ConnectionTree tree;
    PagesWindow seams;
    config::NodePages* pages = nullptr;
    NodeId host = kNoNode;
    NodeId child = kNoNode;

    PagesRig() {
        tabs->addTab(memo1, "Macro");
        tabs->addTab(popup, "Popup");
        tabs->addTab(colors, "Colors");
        tabs->addTab(schedule, "Schedule");
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(tabs);
        layout->addWidget(options);
        rVTNodeData d;
        d.Level = 1;
        d.Name = "Host";
        // Macro and popup texts are stored URL-encoded in a node, so the line break survives as
        // part of one value. The tests compare against the decoded form.
        d.Macro = UrlEncodeText("connect host\r\nwait", true);
        d.PopupText = UrlEncodeText("Hello there", true);
        d.Schedule = "5 10 * * 1,7";
        d.Flags = nfScheduled | nfLogSession;
        d.LastUpdated = "Monday, 05-Jan-2009 14:03:22";
        host = tree.addChild(tree.root(), d);
        // The child reuses the host's record, so it keeps the same macro, popup text and flags.
        // Only the level, name, colours and schedule differ, which leaves it marked as scheduled
        // with an empty schedule.
        d.Level = 2;
        d.Name = "Child";
        d.Colors = kBuiltInSchemas[5].colors;
        d.Schedule = "";
        child = tree.addChild(host, d);
        tree.setFocusedNode(host);

        NodePagesWiring wiring;
        wiring.tree = &tree;
        wiring.window = &seams;
        wiring.showSelectionState = [this] { return tree.focusedNode(); };
        // Closes the loop with the seams: an edit sets nodeModified, and the pages then see it
        // here as a pending edit.
        wiring.editsPending = [this] { return seams.nodeModified; };
        wiring.insertMode = [] { return true; };
        pages = new config::NodePages(tabs, memo1, nullptr, popup, colors, schedule, options,
                                      wiring, &window);
        seams.pages = pages;
        window.resize(900, 700);
        window.show();
        // Keyboard focus is given only inside an active window, so focus() and the key presses in
        // the tests depend on this wait.
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    // Focus can arrive after setFocus() has returned, so this polls for it. Keys sent earlier
    // could miss the widget's focus handling.
    void focus(QWidget* widget) {
        widget->setFocus();
        QTRY_VERIFY(widget->hasFocus());
    }
};

// An emulator folder whose "zentyr.ini" has colours of its own.
QByteArray emulatorWithColors() {
    const QString dir = wayfold_test::sandboxFolder() + "/zentyr";
    QDir().mkpath(dir);
    QFile exe(dir + "/zyview.exe");
    exe.open(QIODevice::WriteOnly);
    QFile ini(dir + "/zentyr.ini");
    ini.open(QIODevice::WriteOnly);
    ini.write("[Zentyr]\r\nVTColor=1,2,3,4,5,6\r\nVTBoldColor=7,8,9,10,11,12\r\n"
              "VTBlinkColor=13,14,15,16,17,18\r\nVTReverseColor=19,20,21,22,23,24\r\n"
              "URLColor=25,26,27,28,29,30\r\n");
    return (dir + "/zyview.exe").toLocal8Bit();
}

} // namespace

class NodePagesTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        box_test::clear();
        // The settings are global to the process. Without this reset, NoPopups or
        // UseSameBackGround set by one test would reach the next.
        organizerSettings() = OrganizerSettings();
    }

    void loadsTheFocusedNode() {
        // Set before the rig is built, so the pages meet the emulator path from the start.
        organizerSettings().Path2Zentyr = emulatorWithColors();
        PagesRig rig;
        rig.pages->ShowFocusedNode();
        QCOMPARE(rig.memo1->text(), QString("connect host\r\nwait"));
        QCOMPARE(rig.popup->editor()->text(), QString("Hello there"));
        QCOMPARE(rig.schedule->fields(), (QList<QByteArray>{"5", "10", "*", "*", "1,7"}));
        QVERIFY(!rig.schedule->verifyButton()->isEnabled());
        QVERIFY(rig.schedule->scheduleShown());
        QVERIFY(rig.options->logSession()->isChecked());
        QVERIFY(rig.options->scheduled()->isChecked());
        // The stored stamp "Monday, 05-Jan-2009 14:03:22" is split at its last space and joined
        // again with "at".
        QCOMPARE(rig.seams.status,
                 QByteArray(" Node last updated on Monday, 05-Jan-2009 at 14:03:22"));
        // No colours of its own: the emulator's, and the schema box says so.
        QCOMPARE(rig.colors->colorSetText(),
                 QByteArray("1:2:3:4:5:6:7:8:9:10:11:12:13:14:15:16:17:18:19:20:21:22:23:24:"
                            "25:26:27:28:29:30"));
        QCOMPARE(rig.colors->schemaBox()->currentText(), QString(kEmulatorSchemaName));
        QVERIFY(!rig.seams.nodeModified); // loading is no edit

        // A node with a built-in schema and no schedule text.
        rig.tree.setFocusedNode(rig.child);
        rig.pages->ShowFocusedNode();
        QCOMPARE(rig.colors->schemaBox()->currentText(), QString(kBuiltInSchemas[5].name));
        // An empty schedule is shown as the default fields, not as five blank ones.
        QCOMPARE(rig.schedule->fields(), defaultScheduleFields());
    }

    void editsArePendingUntilApplied() {
        PagesRig rig;
        rig.pages->ShowFocusedNode();
        rig.focus(rig.memo1);
        // Moves the caret behind "wait", so the typed marker is appended to the macro instead of
        // landing in front of it.
        rig.memo1->SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
        QTest::keyClicks(rig.memo1, " $SNIPPET$");
        QTRY_VERIFY(rig.seams.nodeModified);
        QVERIFY(rig.seams.commandUpdates > 0);

        // Pending edits are never overwritten by a reload.
        rig.tree.setFocusedNode(rig.child);
        // The focused node is now the child, but nodeModified is still set, so the editor keeps
        // the host's edited text.
        rig.pages->ShowFocusedNode();
        QVERIFY(rig.memo1->text().endsWith("$SNIPPET$"));
        rig.tree.setFocusedNode(rig.host);

        // The marker is turned into a flag: " $SNIPPET$" goes, together with its leading space,
        // and the stored macro equals the one loaded. The host began with nfLogSession, which the
        // snippet flag drives out.
        rig.pages->applyEdits();
        const rVTNodeData& d = rig.tree.data(rig.host);
        QCOMPARE(UrlDecodeText(d.Macro), QByteArray("connect host\r\nwait"));
        QVERIFY(d.hasFlag(nfSnippet));
        QVERIFY(!d.hasFlag(nfLogSession)); // never for a snippet
        QVERIFY(!rig.seams.nodeModified);
        QVERIFY(rig.seams.fileModified);
        // The marker left the editor, and the boxes follow the snippet.
        QVERIFY(!rig.memo1->text().contains("$SNIPPET$"));
        QVERIFY(rig.options->snippet()->isChecked());
        QVERIFY(!rig.options->logSession()->isEnabled());
    }

    void emptyMacroDisablesTheBoxes() {
        PagesRig rig;
        rig.pages->ShowFocusedNode();
        rig.focus(rig.memo1);
        rig.memo1->selectAll();
        // Deleting through a key press makes this a user edit. The host had logSession and
        // scheduled ticked, so the loop below checks that those ticks are removed as well as the
        // boxes disabled.
        QTest::keyClick(rig.memo1, Qt::Key_Delete);
        QTRY_VERIFY(rig.seams.nodeModified);
        for (QCheckBox* box : {rig.options->snippet(), rig.options->logSession(),
                               rig.options->orphan(), rig.options->scheduled()}) {
            QVERIFY2(!box->isEnabled(), qPrintable(box->objectName()));
            QVERIFY2(!box->isChecked(), qPrintable(box->objectName()));
        }
        // Hidden does not depend on there being a macro, so it alone stays available.
        QVERIFY(rig.options->hidden()->isEnabled());
        QVERIFY(!rig.schedule->scheduleShown());
    }

    void scheduleFieldInput() {
        PagesRig rig;
        rig.pages->ShowFocusedNode();
        rig.tabs->setCurrentWidget(rig.schedule);
        ScheduleFieldEdit* minute = rig.schedule->field(sfMinute);
        rig.focus(minute);
        minute->selectAll();
        // Of the five keys only the star remains: it replaces the digit and comma typed before it,
        // and the letter and space leave no trace.
        QTest::keyClicks(minute, "5a ,*");
        QCOMPARE(minute->text(), QString("*"));
        QCOMPARE(minute->cursorPosition(), 1);
        QVERIFY(rig.seams.nodeModified);
        QVERIFY(rig.schedule->verifyButton()->isEnabled());

        // Pasted text is cleaned at once.
        ScheduleFieldEdit* hour = rig.schedule->field(sfHour);
        rig.focus(hour);
        hour->selectAll();
        QGuiApplication::clipboard()->setText(" 1, 2\tx3 ");
        hour->paste();
        // Spaces, the tab and the x are dropped while digits and commas stay, so the 2 and the 3
        // close up into 23.
        QCOMPARE(hour->text(), QString("1,23"));

        // Left empty, a field becomes "*".
        hour->clear();
        // Moving the focus away is what fills the empty field. Until then it may stay blank while
        // the user types.
        rig.focus(rig.schedule->field(sfMonth));
        QCOMPARE(hour->text(), QString("*"));
    }

    void verifyValues() {
        PagesRig rig;
        rig.pages->ShowFocusedNode();
        rig.tabs->setCurrentWidget(rig.schedule);
        // Two entries are out of range: 60 in the first field is lowered to 59, and 0 in the third
        // is raised to 1. The valid 0 beside the 60 is kept.
        rig.schedule->setFields({"0,60", "12", "0", "*", "*"});
        // The fields were set by code, not typed, so the button is enabled by hand. A disabled
        // button would ignore the click.
        rig.schedule->verifyButton()->setEnabled(true);
        QTest::mouseClick(rig.schedule->verifyButton(), Qt::LeftButton);
        QCOMPARE(box_test::records().size(), 1);
        QCOMPARE(box_test::last().text, QString("2 invalid entries corrected."));
        QCOMPARE(box_test::last().kind, platform::BoxKind::Information);
        QVERIFY(!rig.schedule->verifyButton()->isEnabled());
        QCOMPARE(rig.schedule->fields(), (QList<QByteArray>{"0,59", "12", "1", "*", "*"}));

        QTest::mouseClick(rig.schedule->verifyButton(), Qt::LeftButton); // disabled: nothing
        QCOMPARE(box_test::records().size(), 1);
        rig.schedule->verify(false); // the apply's check says nothing
        QCOMPARE(box_test::records().size(), 1);
    }

    void applyReportsScheduleCorrections() {
        PagesRig rig;
        rig.pages->ShowFocusedNode();
        rig.tabs->setCurrentWidget(rig.schedule);
        ScheduleFieldEdit* minute = rig.schedule->field(sfMinute);
        rig.focus(minute);
        minute->selectAll();
        QTest::keyClick(minute, Qt::Key_Backspace);
        QVERIFY(rig.seams.nodeModified);
        // With the focus still in the field, the change to "*" on leaving has not happened, so the
        // apply's check meets an empty entry. It becomes 59, both in the stored schedule and in
        // the field, and the message counts two corrections for it.
        rig.pages->applyEdits(); // F12 keeps the focus in the empty field
        QCOMPARE(rig.tree.data(rig.host).Schedule, QByteArray("59 10 * * 1,7"));
        QCOMPARE(minute->text(), QString("59"));
        QCOMPARE(box_test::records().size(), 1);
        QVERIFY(box_test::last().text.startsWith("Schedule: 2 invalid entries corrected."));
    }

    void sameBackgroundBars() {
        organizerSettings().UseSameBackGround = true;
        PagesRig rig;
        rig.pages->ShowFocusedNode();
        rig.tabs->setCurrentWidget(rig.colors);
        // The bars edit one attribute and one side at a time. This choice and the click below aim
        // them at the background of bold.
        rig.colors->attributeBox()->setCurrentIndex(cpBold);
        QTest::mouseClick(rig.colors->backgroundChoice(), Qt::LeftButton);
        QVERIFY(rig.colors->backgroundChoice()->isChecked());
        // A copy, taken before the bar moves, so the reverse background can be compared with its
        // old value.
        const ColorTable before = rig.colors->table();
        rig.colors->bar(ccGreen)->setValue(77);
        const ColorTable& t = rig.colors->table();
        // One bar move on bold sets the green background of these four attributes to 77. Reverse
        // is left out of the sharing, as the next check shows.
        for (int pair : {cpNormal, cpBold, cpBlink, cpUrl})
            QCOMPARE(int(t[colorOffset(pair, cpBackground, ccGreen)]), 77);
        QCOMPARE(t[colorOffset(cpReverse, cpBackground, ccGreen)],
                 before[colorOffset(cpReverse, cpBackground, ccGreen)]);
        QVERIFY(rig.seams.nodeModified);

        // Clicking a sample chooses its attribute; the bars show its channels.
        QTest::mouseClick(rig.colors->sample(cpReverse), Qt::LeftButton);
        QCOMPARE(rig.colors->attributeBox()->currentIndex(), int(cpReverse));
        // The background choice is still ticked from before, so the bar shows the background's
        // green and not the text colour's.
        QCOMPARE(rig.colors->bar(ccGreen)->value(),
                 int(t[colorOffset(cpReverse, cpBackground, ccGreen)]));

        rig.pages->applyEdits();
        QCOMPARE(rig.tree.data(rig.host).Colors, ColorSetText(rig.colors->table()));
    }

    void disabledPagesAndShowPopup() {
        organizerSettings().NoPopups = true;
        organizerSettings().NoColors = true;
        PagesRig rig;
        rig.pages->ShowFocusedNode();
        // A widget on a tab that is not current counts as invisible. The page must be brought
        // forward first, or the check on the hidden editor would pass for the wrong reason.
        rig.tabs->setCurrentWidget(rig.popup);
        QVERIFY(rig.popup->disabledLabel()->isVisible());
        QCOMPARE(rig.popup->disabledLabel()->text(), QString("Popups are disabled"));
        QVERIFY(!rig.popup->editor()->isVisible());
        rig.tabs->setCurrentWidget(rig.colors);
        QVERIFY(!rig.colors->group()->isVisible());
        QCOMPARE(rig.colors->disabledLabel()->text(), QString("Color support is disabled"));

        // Works even with popups disabled. The box shows the node's text, a carriage return and
        // then the prompt, with a Cancel button beside Ok.
        rig.pages->showPopup();
        QCOMPARE(box_test::last().text, QString("Hello there\rPress Ok to continue."));
        QCOMPARE(box_test::last().buttons, platform::BoxButtons::OkCancel);
    }
};

WAYFOLD_TEST(NodePagesTest)
#include "tst_node_pages.moc"
