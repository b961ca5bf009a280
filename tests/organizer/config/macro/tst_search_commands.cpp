// The Search menu on the macro editor: its items' enabling, a replace run with the
// question before each replacement, Find Next and Find Previous from the caret.
#include "organizer/config/config_windows.h"
#include "organizer/config/macro/search_commands.h"
#include "organizer/config/main_form.h"
#include "organizer/shared-ui/search_dialogs.h"
#include "platform/widgets/message_box.h"
#include "tests/support/wayfold_test.h"

#include "tests/organizer/config/config_fixture.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

#include <Qsci/qsciscintilla.h>

using organizer::TConfirmReplaceDialog;
using organizer::TTextReplaceDialog;
using organizer::TTextSearchDialog;
namespace confirm_replace_test = organizer::confirm_replace_test;

using namespace config;
namespace box_test = platform::box_test;
using Answer = TConfirmReplaceDialog::Answer;

// Each test drives a fresh main form through its menu actions, with nobody at the keyboard. Search
// dialogs go to a runner that fills them in by code, and the question before each replacement is
// answered from a list queued through confirm_replace_test.
class SearchCommandsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<config_test::Buses> buses_;
    // Owns the form. It is made with buses_->utility, so cleanup() releases it before the buses.
    std::unique_ptr<ConfigWindows> windows_;
    // Borrowed from windows_ and valid only between init() and cleanup().
    TMainForm* form_ = nullptr;
    // Plays the user's typing in a search dialog. init() leaves the last value in place, so a test
    // that opens a dialog sets its own first.
    std::function<void(TTextSearchDialog&)> fill_;
    QStringList dialogCaptions_;

    // Finds an action by its object name. An unknown name gives null, which the callers
    // dereference unchecked, so a renamed menu item must be renamed here too.
    QAction* item(const char* name) {
        return form_->findChild<QAction*>(QString::fromLatin1(name));
    }
    QsciScintilla* editor() { return form_->macroEditor(); }
    QString selection() { return editor()->selectedText(); }
    int selectionLine() {
        int lineFrom = 0, indexFrom = 0, lineTo = 0, indexTo = 0;
        editor()->getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
        return lineFrom;
    }

private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void init() {
        box_test::clear();
        confirm_replace_test::clear();
        config_test::prepareProgramFolder();
        config_test::clearSettingsKey();
        buses_ = std::make_unique<config_test::Buses>();
        MainFormServices services;
        services.launcherRunning = [] { return true; };
        windows_ = createConfigWindows(buses_->utility, services);
        form_ = windows_->MainForm.get();
        // A connection node is selected: the pages show (the top node has none).
        organizer::ConnectionTree& tree = form_->tree();
        const organizer::NodeId host = tree.addChild(tree.root());
        tree.modify(host, [](organizer::rVTNodeData& data) { data.Name = "host"; });
        // Selection and focus are separate states in the tree. Clearing first leaves the host as
        // the sole selected node, then it gets the focus as well.
        tree.clearSelection();
        tree.setSelected(host, true);
        tree.setFocusedNode(host);
        form_->ShowFocusedNode();
        dialogCaptions_.clear();
        // Takes the place of a modal run, which would wait for a user. The fields are filled
        // before OK is clicked, because the click ends the dialog and sets the result returned
        // here.
        form_->searchCommands().search().setDialogRunner([this](TTextSearchDialog& dialog) {
            dialogCaptions_ << dialog.windowTitle();
            if (fill_)
                fill_(dialog);
            dialog.btnOK->click();
            return dialog.result();
        });
    }

    void cleanup() {
        windows_.reset();
        form_ = nullptr;
        buses_.reset();
        qunsetenv("WAYFOLD_PROGRAM_DIR");
    }

    void startupSearchesFromTheCaret() {
        QVERIFY(form_->searchCommands().search().options().fromCaret);
    }

    void itemsFollowPageTextAndStoredSearch() {
        QMenu* menu = form_->menu(organizer::MenuId::Search);
        const auto states = [&] {
            // Stands for the user opening the menu, so the items are read after their refresh. The
            // list order is Find, Find Next, Find Previous, Replace.
            emit menu->aboutToShow();
            return QList<bool>{item("MnFind")->isEnabled(), item("MnFindNext")->isEnabled(),
                               item("MnFindPrevious")->isEnabled(), item("MnReplace")->isEnabled()};
        };
        QCOMPARE(states(), (QList<bool>{false, false, false, false})); // blank text
        editor()->setText(QStringLiteral("  \n"));
        QCOMPARE(states(), (QList<bool>{false, false, false, false}));
        editor()->setText(QStringLiteral("send 'abc'\n"));
        QCOMPARE(states(), (QList<bool>{true, false, false, true})); // no search text yet
        // Stores a search text without running a dialog. That alone turns on Find Next and Find
        // Previous.
        form_->searchCommands().search().options().findText = QStringLiteral("abc");
        QCOMPARE(states(), (QList<bool>{true, true, true, true}));
        form_->nodePages()->setCurrentIndex(1); // the Popup page
        QCOMPARE(states(), (QList<bool>{false, false, false, false}));
    }

    void replaceThroughTheMenuAsksBeforeEachReplacement() {
        editor()->setText(QStringLiteral("send 'abc'\nwait 'abc'\nsend 'abc'\n"));
        editor()->setCursorPosition(0, 0);
        fill_ = [](TTextSearchDialog& dialog) {
            dialog.setSearchFor(QStringLiteral("abc"));
            // The runner passes the base type. The cast holds because this test triggers only
            // MnReplace, whose dialog has the replacement field.
            static_cast<TTextReplaceDialog&>(dialog).setReplaceWith(QStringLiteral("xyz"));
        };
        confirm_replace_test::answer({Answer::Yes, Answer::No, Answer::Yes});
        emit form_->menu(organizer::MenuId::Search)->aboutToShow();
        QVERIFY(item("MnReplace")->isEnabled());
        item("MnReplace")->trigger();

        QCOMPARE(dialogCaptions_, QStringList{QStringLiteral("Replace text")});
        QCOMPARE(editor()->text(), QStringLiteral("send 'xyz'\nwait 'abc'\nsend 'xyz'\n"));
        QCOMPARE(confirm_replace_test::questions().size(), 3);
        QCOMPARE(confirm_replace_test::questions().first(),
                 QStringLiteral("Replace this occurence of \"abc\"?"));
        QVERIFY(box_test::records().isEmpty());
        // The search is stored: Find Next is offered now.
        QVERIFY(item("MnFindNext")->isEnabled());
    }

    void findNextAndPreviousContinueFromTheCaret() {
        editor()->setText(QStringLiteral("one abc\ntwo abc\nthree abc\n"));
        editor()->setCursorPosition(0, 0);
        fill_ = [](TTextSearchDialog& dialog) { dialog.setSearchFor(QStringLiteral("abc")); };
        item("MnFind")->trigger();
        QCOMPARE(dialogCaptions_, QStringList{QStringLiteral("Search Text")});
        QCOMPARE(selection(), QStringLiteral("abc"));
        QCOMPARE(selectionLine(), 0);
        item("MnFindNext")->trigger();
        QCOMPARE(selectionLine(), 1);
        item("MnFindNext")->trigger();
        QCOMPARE(selectionLine(), 2);
        item("MnFindPrevious")->trigger();
        QCOMPARE(selectionLine(), 1);
        QVERIFY(box_test::records().isEmpty());

        // Past the last match: the warning, and the selection collapses.
        item("MnFindNext")->trigger();
        item("MnFindNext")->trigger();
        QCOMPARE(box_test::records().size(), 1);
        QCOMPARE(box_test::last().text, QStringLiteral("Search string not found"));
        QVERIFY(selection().isEmpty());
    }
};

WAYFOLD_TEST(SearchCommandsTest)
#include "tst_search_commands.moc"
