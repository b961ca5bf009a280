// The macro editor's services in the main window: templates, completion, the variable
// hint, Import macro and help.
#include "organizer/config/config_windows.h"
#include "organizer/config/macro/macro_services.h"
#include "organizer/config/main_form.h"
#include "organizer/config/pages/node_pages_panel.h"
#include "organizer/core/common/instances.h"
#include "organizer/core/common/service_routines.h"
#include "organizer/core/macro/macro_compose.h"
#include "organizer/core/settings/settings_store.h"
#include "organizer/core/tree/text_coding.h"
#include "organizer/shared-ui/completion_popup.h"
#include "platform/help_viewer.h"
#include "platform/widgets/message_box.h"
#include "tests/support/wayfold_test.h"

#include "tests/organizer/config/config_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QListView>
#include <QMenu>

#include <Qsci/qsciscintilla.h>

using namespace config;
namespace box_test = platform::box_test;

// Every method starts from the state init() builds: a shown, active main form whose focused node
// "web one" is loaded into the macro editor, which has the keyboard focus. Message boxes, help and
// file dialogs are answered or recorded by test hooks.
class MacroServicesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<config_test::Buses> buses_;
    std::unique_ptr<ConfigWindows> windows_;
    // Borrowed from windows_ and set anew by each init(), so it is valid only between init() and
    // cleanup().
    TMainForm* form_ = nullptr;
    organizer::NodeId host_ = organizer::kNoNode;

    // The file is closed when the QFile goes out of scope. Files meant for the start, such as the
    // templates and the completion list, must be written before the windows are made.
    void writeFile(const QString& name, const QByteArray& text) {
        QFile file(config_test::programDir() + "/" + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QsciScintilla* editor() { return form_->macroEditor(); }

private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void init() {
        box_test::clear();
        platform::help_test::clear();
        config_test::prepareProgramFolder();
        config_test::clearSettingsKey();
        writeFile("zymacro.tpl", "[MACRO_TEMPLATE Login]\r\nconnect x\r\n"
                                 "[MACRO_TEMPLATE separator]\r\n[MACRO_TEMPLATE Wait]\r\nwait\r\n");
        // In each entry the part before "::" is what gets inserted and the part after it is what
        // the list shows; <CR> in the first part stands for a line break.
        writeFile("SynComp.pro", "sendln::\\style{+B}sendln\\style{-B} text\r\n"
                                 "send::send\r\nwait<CR>end::wait block\r\n");
        buses_ = std::make_unique<config_test::Buses>();
        MainFormServices services;
        services.launcherRunning = [] { return true; };
        windows_ = createConfigWindows(buses_->utility, services);
        form_ = windows_->MainForm.get();
        organizer::rVTNodeData data;
        data.Name = "web one";
        data.Level = 1;
        // The tree holds macros in encoded form, so the plain text is encoded before it is stored.
        data.Macro = organizer::UrlEncodeText("connect", true);
        host_ = form_->tree().addChild(form_->tree().root(), data);
        form_->tree().clearSelection();
        form_->tree().setSelected(host_, true);
        form_->tree().setFocusedNode(host_);
        form_->show();
        QApplication::setActiveWindow(form_);
        // Keyboard focus needs an active window, so this wait comes before the editor is given the
        // focus.
        QVERIFY(QTest::qWaitForWindowActive(form_));
        form_->ShowFocusedNode();
        editor()->setFocus();
        QTRY_VERIFY(editor()->hasFocus() || editor()->viewport()->hasFocus());
    }
    // The windows were made on top of the utility bus, so they go first.
    void cleanup() {
        windows_.reset();
        buses_.reset();
    }

    void templateMenuAndInsertion() {
        QMenu* menu = form_->macroServices().templateMenu();
        QVERIFY(menu->menuAction()->isEnabled());
        QStringList names;
        for (QAction* action : menu->actions())
            names << action->objectName();
        // The separator does not use up a template number: "Wait" is third in the menu but is
        // named MnTemplate2.
        QCOMPARE(names, (QStringList{"MnTemplate1", "TemplateSep2", "MnTemplate2"}));
        QCOMPARE(menu->actions().at(2)->text(), QString("Wait"));

        editor()->setText("ab");
        editor()->setCursorPosition(0, 1); // not in column 1: a line break first
        menu->actions().at(0)->trigger();
        // The caret stood between "a" and "b". A break ends the "a" line, the template's line
        // follows, and the "b" lands on a line of its own after an empty one.
        QCOMPARE(editor()->text(), QString("a\r\nconnect x\r\n\r\nb"));
        QVERIFY(form_->NodeEditsPending());
    }

    void completionPopup() {
        MacroServices& services = form_->macroServices();
        QCOMPARE(services.completion().itemCount(), 3);
        // Only the word in front of the caret filters the list: "se" fits sendln (0) and send (1)
        // but not wait (2). Down then moves to the second entry, and its text replaces the typed
        // "se".
        editor()->setText("x se");
        editor()->setCursorPosition(0, 4);
        QTest::keyClick(editor(), Qt::Key_Space, Qt::ControlModifier);
        QVERIFY(services.completion().isOpen());
        QCOMPARE(services.completion().shownItems(), (QList<int>{0, 1})); // "se" prefix
        QTest::keyClick(editor(), Qt::Key_Down);
        QTest::keyClick(editor(), Qt::Key_Return);
        QVERIFY(!services.completion().isOpen());
        QCOMPARE(editor()->text(), QString("x send"));

        // A typed "." opens the list a moment later; an entry with <CR> inserts lines.
        services.completion().setTriggerDelay(10);
        editor()->setText("");
        QTest::keyClicks(editor(), ".");
        QTRY_VERIFY(services.completion().isOpen());
        QTest::keyClicks(editor(), "wa");
        QTRY_COMPARE(services.completion().shownItems(), (QList<int>{2}));
        QTest::keyClick(editor(), Qt::Key_Tab);
        // The typed "wa" is replaced by the entry while the "." that opened the list stays, and
        // <CR> has become a line break.
        QCOMPARE(editor()->text(), QString(".wait\r\nend"));
    }

    void formattedItems() {
        const QList<zymacro::FormattedRun> runs =
            zymacro::parseFormattedText("\\color{clRed}\\style{+B}send\\style{-B}\\column{} text");
        // Commands make no runs of their own. Here the style and colour hold for "send", and
        // \column moves the text after it to column 1.
        QCOMPARE(runs.size(), 2);
        QCOMPARE(runs[0].text, QString("send"));
        QVERIFY(runs[0].bold);
        QCOMPARE(runs[0].color, QColor(Qt::red));
        QCOMPARE(runs[1].text, QString(" text"));
        QVERIFY(!runs[1].bold);
        QCOMPARE(runs[1].column, 1);
        // An unknown command is dropped together with its braces, while a backslash without braces
        // is kept as plain text.
        QCOMPARE(zymacro::plainFormattedText("\\unknown{x}a\\b"), QString("a\\b"));
    }

    void missingCompletionList() {
        form_->macroServices().loadCompletionList(config_test::programDir() + "/none.pro");
        QTest::keyClick(editor(), Qt::Key_Space, Qt::ControlModifier);
        // The message names SynComp.pro even though the path given was none.pro.
        QCOMPARE(box_test::last().text,
                 QString("SynComp.pro file not found. Completion Proposal is disabled."));
    }

    void variableHint() {
        MacroServices& services = form_->macroServices();
        QLabel* hint = form_->nodePagesPanel().hintLabel();
        // The fixture's key-word file names $USER$ as the organizer's variable.
        editor()->setText("login $USER$");
        // "login " takes positions 0 to 5 and the variable starts at 6, so position 8 lies inside
        // $USER$. The small offsets move the point from the character's corner into it.
        const QPoint at(
            int(editor()->SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0UL, 8L)) + 2,
            int(editor()->SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0UL, 8L)) + 4);
        QTest::mouseClick(editor()->viewport(), Qt::LeftButton, Qt::ControlModifier, at);
        QTRY_VERIFY(hint->isVisible());
        QCOMPARE(hint->text().trimmed(),
                 QString::fromLocal8Bit(organizer::upperCodePage(
                     organizer::organizerPath(organizer::CurrentUserName()))));
        QCOMPARE(services.VariableValue("$CONNECTION$"), QByteArray("web one"));
        // The node lies directly under the root, which does not count as a parent here.
        QCOMPARE(services.VariableValue("$PARENT$"), QByteArray("[Not set]"));
        // A press without Ctrl hides it.
        QTest::mouseClick(editor()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!hint->isVisible());
    }

    void importMacro() {
        writeFile("in.zys", "imported\r\nmacro");
        QString title;
        // The runner takes the place of showing the dialog: it notes the title and returns the
        // path as if the user had chosen it.
        form_->macroServices().setOpenDialogRunner([&](QFileDialog& dialog) {
            title = dialog.windowTitle();
            return config_test::programDir() + "/in.zys";
        });
        form_->macroServices().importMacroAction()->trigger();
        QCOMPARE(title, QString("Import macro from file"));
        QCOMPARE(editor()->text(), QString("imported\r\nmacro"));
        // An import cannot be undone in the editor, yet it counts as an edit of the node.
        QVERIFY(!editor()->isUndoAvailable());
        QVERIFY(form_->NodeEditsPending());
        // With edits pending, the question comes first; Cancel stops.
        box_test::answer(platform::BoxResult::Cancel);
        form_->macroServices().importMacroAction()->trigger();
        QCOMPARE(box_test::last().text,
                 QString("Do you want to apply the changes made to  'web one' ?"));
    }

    void help() {
        MacroServices& services = form_->macroServices();
        services.organizerHelpAction()->trigger();
        // value(0) gives an empty string when no help was shown, so the comparison fails cleanly.
        // The number after "#" selects the topic.
        QCOMPARE(platform::help_test::shown().value(0),
                 config_test::programDir() + "/Wayfold.chm#5000");
        // No emulator configured: its help file is missing.
        services.emulatorHelpAction()->trigger();
        QCOMPARE(box_test::last().text, QString("Help file 'zentyr.chm' not found."));
        // F1 in the editor shows the macro page's topic.
        QTest::keyClick(editor(), Qt::Key_F1);
        QCOMPARE(platform::help_test::shown().last(),
                 config_test::programDir() + "/Wayfold.chm#6050");
        QUrl opened;
        // Catches the address instead of opening a browser; returning true reports success.
        services.setUrlOpener([&](const QUrl& url) {
            opened = url;
            return true;
        });
        services.forumAction()->trigger();
        QCOMPARE(opened.scheme(), QString("https"));
        QCOMPARE(opened.path(), QString("/forum"));
    }
};

WAYFOLD_TEST(MacroServicesTest)
#include "tst_macro_services.moc"
