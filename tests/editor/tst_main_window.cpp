/*
 * Runs the whole main window and checks it from outside: start-up, ribbon, shortcuts and key tips,
 * editing, stored settings, files and closing. A typical test writes registry values or files,
 * calls start(), triggers commands or sends input events, and then compares the widgets, the
 * document or the registry. Settings are read when a window is built and stored when it closes, so
 * the order of writing, starting and closing matters, and restart() exists to take a test through
 * that cycle. The tests share one temporary folder and one registry key; init() deletes the key,
 * and cleanup() closes whatever window is left. Tests that look at the first moments of a window
 * build it themselves instead of calling start().
 */
#include "tests/editor/program_folder.h"
#include "tests/editor/window_fixture.h"
#include "tests/support/wayfold_test.h"

#include "editor/commands/editor_commands.h"
#include "editor/commands/memo_events.h"
#include "editor/commands/status_panels.h"
#include "editor/core/document.h"
#include "editor/core/editor_settings.h"
#include "editor/document/document_commands.h"
#include "editor/document/line_number_gutter.h"
#include "editor/main_form.h"
#include "editor/options/editor_options.h"
#include "editor/options/settings_dialog.h"
#include "editor/print/editor_printing.h"
#include "editor/ribbon/command_icons.h"
#include "editor/ribbon/ribbon_bar.h"
#include "editor/ribbon/ribbon_builder.h"
#include "editor/services/macro_services.h"
#include "organizer/shared-ui/editor_search.h"
#include "organizer/shared-ui/zymacro_highlighter.h"
#include "platform/registry.h"
#include "platform/widgets/icons.h"
#include "platform/widgets/message_box.h"
#include "tests/editor/settings_fixture.h"
#include "tests/support/store_faults.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolButton>

#include <Qsci/qsciscintilla.h>

using namespace zysedit;
namespace box_test = platform::box_test;

namespace {

// Unlike a check in the test body, a failed QVERIFY here returns from this helper alone, so the
// test goes on without its file. The folder must already exist, and an existing file is emptied
// first.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The visible quick-access buttons, by command name.
QStringList quickAccessButtons(RibbonBar* ribbon) {
    QStringList names;
    // isHidden() asks whether the button itself was hidden, so the result does not depend on the
    // window being on screen. Buttons without an action have no command name and are passed over.
    // The names come in child order, which lets callers compare the order as well.
    for (auto* button : ribbon->quickAccessToolbar()->findChildren<QToolButton*>()) {
        if (button->defaultAction() && !button->isHidden())
            names << button->defaultAction()->objectName();
    }
    return names;
}

// Counts a window's show and hide events and notes its frame when first shown.
class ShowsAndHides : public QObject {
public:
    int shows = 0;
    int hides = 0;
    bool framelessAtFirstShow = false;

protected:
    // The filter may be installed on widgets only, because the cast is not checked. The counter is
    // raised inside the condition, so it counts each show event while the frame flag is taken at
    // the first. Returning false lets the window handle the event as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show && shows++ == 0)
            framelessAtFirstShow = window->windowFlags() & Qt::FramelessWindowHint;
        if (event->type() == QEvent::Hide)
            ++hides;
        return false;
    }
};

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    // The window under test, owned here. A test that needs a second session closes it, resets the
    // pointer and builds another, so that the old window has stored its settings before the new
    // one reads them.
    std::unique_ptr<TfrmMain> form_;

    QAction* action(const char* name) { return form_->commands().action(name); }
    QsciScintilla* memo() { return form_->Memo1(); }

    void start(const QStringList& arguments = {}) {
        editor_test::startWindow(form_, arguments, true);
    }
    // The tabs get their groups when first shown: every page filled.
    void fillEveryTab() {
        // page() builds the groups of a tab that has not been shown yet, which saves switching
        // through the tabs. Tests that need a tab still unfilled must therefore look it up in
        // another way.
        for (const char* tab :
             {"tabHome", "tabParameters", "tabAppearance", "tabHelp", "tabPrintPreview"})
            QVERIFY(form_->Ribbon()->page(QString::fromLatin1(tab)));
    }
    // Closes the window as the user does; the document is not modified.
    void restart(const QStringList& arguments = {}) {
        // Closing stores the settings that the next window reads. With a modified document close()
        // would ask a question first, and a refused close fails here before the window is
        // destroyed.
        QVERIFY(form_->close());
        form_.reset();
        start(arguments);
    }

private slots:
    // Deleting the key gives the next window its default settings. The program folder is set again
    // because some tests point it at a temporary directory of their own, which is gone when they
    // end.
    void init() {
        box_test::clear();
        editor_test::resetTriggers();
        platform::RegistryKey::deleteKey(kEditorKeyPath);
        editor_test::useProgramFolder(dir_.path());
    }
    // Some tests have already reset form_ when this runs, so closeWindow() has to cope with an
    // empty pointer.
    void cleanup() { editor_test::closeWindow(form_); }

    void startsWithTheDefaults() {
        start();
        // An unmodified document has no asterisk after its name; editingCommandsWork checks the
        // title with one.
        QCOMPARE(form_->windowTitle(), QStringLiteral("Noname.ZYS - ZYSEditor"));
        QVERIFY(form_->minimumWidth() >= 529 && form_->minimumHeight() >= 246);
        QVERIFY(!form_->document().modified());
        QVERIFY(form_->dxSBar()->modifiedButton()->isHidden());
        QCOMPARE(form_->dxSBar()->encodingButton()->text(), QStringLiteral("ANSI"));
        QCOMPARE(form_->dxSBar()->keyboardText(), QStringLiteral("INS"));
        // Lock keys that are on come before the insert state.
        form_->dxSBar()->setLockKeys({true, true, false});
        QCOMPARE(form_->dxSBar()->keyboardText(), QStringLiteral("CAPS  NUM  INS"));
        form_->dxSBar()->setLockKeys({});
        QCOMPARE(form_->Ribbon()->currentTab(), QStringLiteral("tabHome"));
        QCOMPARE(form_->Ribbon()->styleSheetName(), QStringLiteral("Blue2010"));
        // The default style is the 2010 one, which hides the Help tab; stylesSwitch shows it
        // coming back with another style.
        QVERIFY(!form_->Ribbon()->isTabVisible("tabHelp"));
        QVERIFY(!form_->Ribbon()->isTabVisible("tabPrintPreview"));
        QVERIFY(action("dxWordWrap")->isChecked());
        QCOMPARE(memo()->wrapMode(), QsciScintilla::WrapWord);
        QCOMPARE(form_->ribbonParts().zoomList->currentText(), QStringLiteral("100%"));
        QCOMPARE(memo()->tabWidth(), 4);
        QVERIFY(action("dxRibbonForm")->isChecked() && action("dxApplicationButton")->isEnabled());
        QCOMPARE(quickAccessButtons(form_->Ribbon()),
                 (QStringList{"dxSaveMacro", "dxQuickPrint", "dxUndo", "dxExecSel", "dxExec"}));
        // The empty editor offers neither New nor Select All nor Find.
        QVERIFY(!action("dxNewMacro")->isEnabled());
        QVERIFY(!action("dxSelectAll")->isEnabled());
        QVERIFY(!action("dxFind")->isEnabled());
        QVERIFY(!action("dxExec")->isEnabled());
    }

    // The window is shown once, already with the stored frame: showing it first and then
    // changing the frame makes the window system map a second window while the window
    // manager may still be placing the first one.
    void startShowsTheWindowOnceWithItsFrame_data() {
        QTest::addColumn<int>("ribbonForm");
        QTest::newRow("ribbon draws the frame") << 1;
        QTest::newRow("desktop's frame") << 0;
    }
    void startShowsTheWindowOnceWithItsFrame() {
        QFETCH(int, ribbonForm);
        platform::RegistryKey(kEditorKeyPath, true).writeInteger("RibbonForm", ribbonForm);
        // The window is built here and not by start(), since the filter must be in place before
        // the first show event. The registry value is already written at this point, because the
        // window reads it while starting.
        form_ = std::make_unique<TfrmMain>();
        ShowsAndHides seen;
        form_->installEventFilter(&seen);
        form_->start({});
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        // A second show or a hide may still be waiting in the event queue after the window is
        // exposed; handling it now brings it into the counts.
        QCoreApplication::processEvents();
        QCOMPARE(seen.shows, 1);
        QCOMPARE(seen.hides, 0);
        // The frame is checked twice: as it was at the first show and as it is now. A window that
        // was shown with the wrong frame and then corrected would pass the second check but not
        // this one.
        QCOMPARE(seen.framelessAtFirstShow, ribbonForm == 1);
        QCOMPARE(bool(form_->windowFlags() & Qt::FramelessWindowHint), ribbonForm == 1);
    }

    void tabsAndGroupsInTheirOrder() {
        start();
        action("dx2007Scheme")->trigger(); // every normal tab shown
        QTabBar* tabs = form_->Ribbon()->tabBar();
        QStringList titles;
        // QTabBar::count() includes hidden tabs, so this compares the full order of the tabs and
        // not which of them can be seen.
        for (int i = 0; i < tabs->count(); ++i)
            titles << tabs->tabText(i);
        QCOMPARE(titles,
                 (QStringList{"Home", "Macro Parameters", "Appearance", "Help", "Print Preview"}));
        // Returns the captions of the groups that lie directly on a tab's page, taking the first
        // label found in a group as its caption. Asking through page() fills the tab, so it need
        // not be shown first.
        const auto groups = [this](const char* tab) {
            QStringList names;
            QWidget* page = form_->Ribbon()->page(QString::fromLatin1(tab));
            for (auto* group : page->findChildren<RibbonGroup*>(Qt::FindDirectChildrenOnly))
                names << group->findChild<QLabel*>()->text();
            return names;
        };
        QCOMPARE(groups("tabHome"), (QStringList{"File", "Edit", "Search", "Run Macro"}));
        QCOMPARE(groups("tabAppearance"), (QStringList{"Editor", "Color Scheme and Style",
                                                       "Ribbon Options", "Quick Access Toolbar"}));
        QCOMPARE(groups("tabPrintPreview"), (QStringList{"Print", "Zoom", "Preview"}));
        QCOMPARE(form_->Ribbon()->keyTip("tabHelp"), QStringLiteral("?"));
        // Eight edits whose last is dxEdParam9 means that the numbering starts at 2: the first
        // macro parameter a user can enter is the second one.
        QCOMPARE(form_->ribbonParts().parameters.size(), 8);
        QCOMPARE(form_->ribbonParts().parameters.last()->objectName(),
                 QStringLiteral("dxEdParam9"));
    }

    // Only the Home tab is built at start; another gets its groups when first shown, with
    // the lists and edits that held their settings meanwhile, and its hints stay up as
    // long as the others.
    void tabsAreFilledWhenFirstShown() {
        start();
        RibbonBar* ribbon = form_->Ribbon();
        // Looks the page up by its object name instead of through page(), which would fill the tab
        // and make the counts of 0 below impossible.
        const auto groupsOf = [ribbon](const char* tab) {
            return ribbon->findChild<QWidget*>(QString::fromLatin1(tab))
                ->findChildren<RibbonGroup*>()
                .size();
        };
        QCOMPARE(groupsOf("tabHome"), 4);
        QCOMPARE(groupsOf("tabParameters"), 0);
        QCOMPARE(groupsOf("tabAppearance"), 0);
        // The edit exists although its tab has no groups yet. Text set now must still be there
        // once the tab is built, so filling has to place this edit and not create a new one.
        form_->ribbonParts().parameters.first()->setText(QStringLiteral("host1"));

        ribbon->setCurrentTab(QStringLiteral("tabParameters"));
        QCOMPARE(groupsOf("tabParameters"), 1);
        QLineEdit* param2 = form_->ribbonParts().parameters.first();
        QTRY_VERIFY(param2->isVisible());
        QCOMPARE(param2->text(), QStringLiteral("host1"));

        ribbon->setCurrentTab(QStringLiteral("tabAppearance"));
        QCOMPARE(groupsOf("tabAppearance"), 4);
        QTRY_VERIFY(form_->options().fontNameList()->isVisible());
        QVERIFY(form_->options().fontNameList()->count() > 0);
        QToolButton* wrap = nullptr;
        // The button is found by its action, as the ribbon's buttons are created when the tab is
        // filled. If none matches, the pointer stays null and the check after the loop fails
        // without using it.
        for (auto* button : ribbon->page("tabAppearance")->findChildren<QToolButton*>())
            if (button->defaultAction() == action("dxWordWrap"))
                wrap = button;
        QVERIFY(wrap && wrap->isVisible());
        // Sending the help event directly spares the test the hover delay. The duration is in
        // milliseconds, so hints stay up for 20 seconds; Qt's own default would read -1.
        QHelpEvent hint(QEvent::ToolTip, QPoint(2, 2), wrap->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(wrap, &hint);
        QCOMPARE(wrap->toolTipDuration(), 20000);
    }

    void everyCommandHasAPlace() {
        start();
        fillEveryTab();
        // Commands are also attached to the window itself, which gives a user nothing to click. A
        // command therefore counts as placed when some other object, such as a button or a menu,
        // holds it too. The tabs must be filled first, or commands on unopened tabs would seem to
        // have no place.
        for (QAction* each : form_->commands().actions()) {
            bool placed = false;
            for (QObject* holder : each->associatedObjects())
                placed = placed || holder != form_.get();
            QVERIFY2(placed, qPrintable(each->objectName()));
        }
    }

    // Every button of the ribbon, its quick access toolbar and its application menu shows
    // a picture, also on a desktop whose icon theme lacks the name: the suite bundles it.
    void everyButtonHasAPicture() {
        start();
        action("dx2007Scheme")->trigger(); // the Help tab and the application menu shown
        fillEveryTab();
        int buttons = 0;
        for (auto* button : form_->Ribbon()->findChildren<QToolButton*>()) {
            QAction* command = button->defaultAction();
            // Buttons that stand for no named command, such as one that merely opens a menu, have
            // no icon name to look up and are left out of the count.
            if (!command || command->objectName().isEmpty())
                continue;
            ++buttons;
            // The first check accepts a picture from any source, including the desktop's icon
            // theme. The second asks for the bundled one by name, so a missing picture is found
            // even on a machine whose theme has it.
            QVERIFY2(!button->icon().isNull(), qPrintable(command->objectName()));
            QVERIFY2(platform::hasBundledIcon(commandIconName(command->objectName())),
                     qPrintable(command->objectName()));
        }
        // Guards against an empty loop: if the search found few or no buttons, the checks above
        // would pass without having tested much.
        QVERIFY(buttons > 40);
        for (QAction* row : form_->ribbonParts().applicationMenu->actions()) {
            if (!row->isSeparator() && !row->objectName().isEmpty())
                QVERIFY2(!row->icon().isNull(), qPrintable(row->objectName()));
        }
    }

    void commandsByKey_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QKeySequence>("key");
        // The command name serves both as the row's title and as its data, so a failing row names
        // the command at once.
        const auto row = [](const char* name, QKeyCombination key) {
            QTest::newRow(name) << QString(name) << QKeySequence(key);
        };
        row("dxNewMacro", Qt::CTRL | Qt::Key_N);
        row("dxOpenMacro", Qt::CTRL | Qt::Key_O);
        row("dxSaveMacro", Qt::CTRL | Qt::Key_S);
        row("dxQuickPrint", Qt::CTRL | Qt::Key_P);
        row("dxSettings", Qt::ALT | Qt::Key_I);
        row("dxUndo", Qt::CTRL | Qt::Key_Z);
        row("dxRedo", Qt::CTRL | Qt::ALT | Qt::Key_Z);
        row("dxCut", Qt::CTRL | Qt::Key_X);
        row("dxCopy", Qt::CTRL | Qt::Key_C);
        row("dxPaste", Qt::CTRL | Qt::Key_V);
        row("dxSelectAll", Qt::CTRL | Qt::Key_A);
        row("dxFind", Qt::CTRL | Qt::Key_F);
        row("dxReplace", Qt::CTRL | Qt::Key_R);
        row("dxFindNext", QKeyCombination(Qt::Key_F3));
        row("dxFindPrevious", Qt::CTRL | Qt::Key_F3);
        row("dxExecSel", QKeyCombination(Qt::Key_F8));
        row("dxExec", QKeyCombination(Qt::Key_F9));
    }
    void commandsByKey() {
        QFETCH(QString, name);
        QFETCH(QKeySequence, key);
        start();
        // The keys go to the editor widget because it has bindings of its own for chords such as
        // Ctrl+Z, Ctrl+C and Ctrl+A. The test proves that the command gets the key although the
        // editor has the focus.
        memo()->setFocus();
        QTRY_VERIFY(memo()->hasFocus());
        QAction* command = form_->commands().action(name);
        QCOMPARE(command->shortcut(), key);
        command->setEnabled(true); // whatever the refresh says, the key must reach it
        // On the PDF printer Quick Print asks for a file: the question is cancelled.
        form_->printing().pdfFileDialog = [](const QString&) { return QString(); };
        // Exactly one signal is expected: none would mean that the editor kept the key or that two
        // commands share the shortcut, and two that the key ran the command twice.
        QSignalSpy triggered(command, &QAction::triggered);
        QTest::keySequence(memo(), key);
        QTRY_COMPARE(triggered.count(), 1);
    }

    // Text on the clipboard before the start: Paste is offered once the window shows.
    void pasteFollowsTheClipboardFromTheStart() {
        // The text is set before the window exists, so no clipboard change reaches it later. Paste
        // can be enabled here only if the window looks at the clipboard while starting.
        QApplication::clipboard()->setText(QStringLiteral("from before"));
        start();
        QVERIFY(action("dxPaste")->isEnabled());
        QApplication::clipboard()->clear();
        // The command follows a clipboard notice that may arrive through the event loop, hence the
        // waiting check.
        QTRY_VERIFY(!action("dxPaste")->isEnabled());
    }

    void editingCommandsWork() {
        start();
        memo()->setFocus();
        QTest::keyClicks(memo(), "abc");
        QVERIFY(form_->document().modified());
        QVERIFY(form_->windowTitle().startsWith("Noname.ZYS*"));
        QVERIFY(!form_->dxSBar()->modifiedButton()->isHidden());
        QVERIFY(action("dxNewMacro")->isEnabled() && action("dxSaveMacro")->isEnabled());
        // Columns are shown counting from 1, so the caret after three characters stands at column
        // 4.
        QCOMPARE(form_->dxSBar()->caretText(), QStringLiteral("Ln. 1   Col. 4"));
        QTest::keySequence(memo(), QKeySequence(Qt::CTRL | Qt::Key_A));
        QCOMPARE(memo()->selectedText(), QStringLiteral("abc"));
        // With the whole text selected there is nothing more to select, so the command switches
        // itself off, while Copy becomes available.
        QVERIFY(!action("dxSelectAll")->isEnabled());
        QVERIFY(action("dxCopy")->isEnabled());
        QTest::keySequence(memo(), QKeySequence(Qt::CTRL | Qt::Key_X));
        QCOMPARE(memo()->text(), QString());
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("abc"));
        QTRY_VERIFY(action("dxPaste")->isEnabled());
        QTest::keySequence(memo(), QKeySequence(Qt::CTRL | Qt::Key_V));
        QCOMPARE(memo()->text(), QStringLiteral("abc"));
        QTest::keySequence(memo(), QKeySequence(Qt::CTRL | Qt::Key_Z));
        QCOMPARE(memo()->text(), QString());
        QTest::keySequence(memo(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Z));
        QCOMPARE(memo()->text(), QStringLiteral("abc"));
        // New on the modified text: the question, answered No.
        box_test::answer(platform::BoxResult::No);
        action("dxNewMacro")->trigger();
        QCOMPARE(memo()->text(), QString());
        QVERIFY(!form_->document().modified());
        // New also empties the undo history; otherwise Undo could bring the discarded text into
        // the new document.
        QVERIFY(!memo()->isUndoAvailable());
    }

    void overwriteNeverJoinsLines() {
        start();
        memo()->setText("ab\r\ncd");
        memo()->setFocus();
        // The caret stands between "a" and "b". "X" overwrites "b" and "Y" then meets the end of
        // the line, where it is inserted: overwriting the line break would give "aXYcd" on one
        // line.
        memo()->setCursorPosition(0, 1);
        QTest::keyClick(memo(), Qt::Key_Insert);
        QCOMPARE(form_->dxSBar()->keyboardText(), QStringLiteral("OVR"));
        QVERIFY(!form_->memoEvents().insertState());
        QTest::keyClicks(memo(), "XY");
        QCOMPARE(memo()->text(), QStringLiteral("aXY\r\ncd"));
        // With a selection the typed character replaces the selection.
        memo()->setSelection(1, 0, 1, 2);
        QTest::keyClicks(memo(), "Z");
        QCOMPARE(memo()->text(), QStringLiteral("aXY\r\nZ"));
        QTest::keyClick(memo(), Qt::Key_Insert);
        QCOMPARE(form_->dxSBar()->keyboardText(), QStringLiteral("INS"));
        // Back in insert mode, a character typed before "a" pushes the line to the right instead
        // of replacing "a".
        memo()->setCursorPosition(0, 0);
        QTest::keyClicks(memo(), "1");
        QCOMPARE(memo()->text(), QStringLiteral("1aXY\r\nZ"));
    }

    // The ribbon paints the scheme's caption colour behind the tab row, the page in its
    // look (flat in 2010, a gradient in 2007) between two edge lines, and writes the title
    // and the group captions in the scheme's colours, also on a tab filled later.
    void ribbonPaintsTheSchemeAndLook_data() {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QString>("style");
        QTest::addColumn<int>("schemeValue");
        QTest::addColumn<int>("look");
        // The numbers are the scheme's value as ColorScheme and the year of the look. Scenic is a
        // style of its own but is painted with the 2010 look, so its row expects a flat page.
        QTest::newRow("blue 2010") << "dxBlueColorScheme"
                                   << "dx2010Scheme" << 1 << 2010;
        QTest::newRow("black 2007") << "dxBlackColorScheme"
                                    << "dx2007Scheme" << 2 << 2007;
        QTest::newRow("silver scenic") << "dxSilverColorScheme"
                                       << "dxScenicScheme" << 4 << 2010;
    }
    void ribbonPaintsTheSchemeAndLook() {
        QFETCH(QString, scheme);
        QFETCH(QString, style);
        QFETCH(int, schemeValue);
        QFETCH(int, look);
        start();
        action(qPrintable(style))->trigger();
        action(qPrintable(scheme))->trigger();
        // The expected colours come from ribbonLookOf() and not from fixed values, so the test
        // checks where each colour is painted and leaves the palette free to change.
        const RibbonLook colours = ribbonLookOf(ColorScheme(schemeValue), look);
        RibbonBar* ribbon = form_->Ribbon();
        const QImage shot = ribbon->grab().toImage();
        // The geometry of the tab bar's parent is used, not that of the bar, because the caption
        // colour fills the whole row. The sample lies two pixels inside its right edge.
        const QRect tabRow = ribbon->tabBar()->parentWidget()->geometry();
        QCOMPARE(shot.pixelColor(tabRow.right() - 2, tabRow.center().y()), colours.caption);
        auto* pages = ribbon->findChild<QWidget*>(QStringLiteral("ribbonPages"));
        const QRect page = pages->geometry();
        const int x = page.right() - 2;
        QCOMPARE(shot.pixelColor(x, page.top()), colours.pageEdge);
        QCOMPARE(shot.pixelColor(x, page.bottom()), colours.pageEdge);
        // The outermost rows of the page are the edge lines, so the page's own colour is read one
        // pixel further in, at the top and at the bottom.
        const QColor top = shot.pixelColor(x, page.top() + 1);
        const QColor bottom = shot.pixelColor(x, page.bottom() - 1);
        QCOMPARE(top, colours.page);
        if (look == 2007)
            QVERIFY(qAbs(bottom.red() - colours.pageEdge.red()) <= 2);
        else
            QCOMPARE(bottom, colours.page);
        // Collects the text colours of the group captions into a set. Comparing it with a set of
        // one colour shows in one step that there are captions and that they agree.
        const auto captionColours = [&] {
            QSet<QRgb> found;
            for (auto* label : pages->findChildren<QLabel*>(QStringLiteral("ribbonGroupCaption")))
                found << label->palette().color(QPalette::WindowText).rgb();
            return found;
        };
        QCOMPARE(captionColours(), QSet<QRgb>{colours.text.rgb()});
        // Switching the tab fills it after the scheme was chosen, so the new captions have to take
        // the current colours when they are built.
        ribbon->setCurrentTab(QStringLiteral("tabAppearance"));
        QCOMPARE(captionColours(), QSet<QRgb>{colours.text.rgb()});
        QCOMPARE(ribbon->findChild<QLabel*>(QStringLiteral("ribbonTitle"))
                     ->palette()
                     .color(QPalette::WindowText),
                 colours.tabText);
    }

    void stylesSwitch() {
        start();
        action("dx2007Scheme")->trigger();
        // The sheet name joins the colour scheme and the look's year. Changing one part keeps the
        // other, as the next steps show: Blue2007, then Silver2007, then Silver2010.
        QCOMPARE(form_->Ribbon()->styleSheetName(), QStringLiteral("Blue2007"));
        QVERIFY(form_->Ribbon()->isTabVisible("tabHelp"));
        QCOMPARE(form_->Ribbon()->applicationButton()->property("glyph").toString(),
                 QStringLiteral("RIBBONAPPGLYPH"));
        action("dxSilverColorScheme")->trigger();
        QCOMPARE(form_->Ribbon()->styleSheetName(), QStringLiteral("Silver2007"));
        action("dxScenicScheme")->trigger();
        QCOMPARE(form_->Ribbon()->styleSheetName(), QStringLiteral("Silver2010"));
        // Scenic shares the 2010 sheets with the Office 2010 style but keeps the Help tab, so the
        // tab's visibility cannot be derived from the sheet name.
        QVERIFY(form_->Ribbon()->isTabVisible("tabHelp"));
        // Office 2010: the Help tab goes, the application button opens the back stage.
        action("dx2010Scheme")->trigger();
        QVERIFY(!form_->Ribbon()->isTabVisible("tabHelp"));
        QTest::mouseClick(form_->Ribbon()->applicationButton(), Qt::LeftButton);
        QTRY_VERIFY(form_->backstage()->isVisible());
        QTest::keyClick(form_->backstage(), Qt::Key_Escape);
        QVERIFY(!form_->backstage()->isVisible());
        // The ribbon draws the frame only while Ribbon Form is down.
        QVERIFY(form_->windowFlags().testFlag(Qt::FramelessWindowHint));
        // Without the ribbon's frame the desktop draws one, and the application button command is
        // switched off with it. The second trigger restores both, which the steps after it rely
        // on.
        action("dxRibbonForm")->trigger();
        QVERIFY(!form_->windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(!action("dxApplicationButton")->isEnabled());
        action("dxRibbonForm")->trigger();
        QVERIFY(action("dxApplicationButton")->isEnabled());
        action("dxApplicationButton")->trigger();
        QVERIFY(form_->Ribbon()->applicationButton()->isHidden());
        // The quick access toolbar's position buttons follow its visibility.
        action("dxQuickAccessVisible")->trigger();
        // While the toolbar is hidden neither position is checked. The chosen position must be
        // remembered all the same: showing the toolbar again checks "above" as before.
        QVERIFY(!form_->Ribbon()->quickAccessVisible());
        QVERIFY(!action("dxQATAboveRibbon")->isEnabled());
        QVERIFY(!action("dxQATAboveRibbon")->isChecked() &&
                !action("dxQATBelowRibbon")->isChecked());
        action("dxQuickAccessVisible")->trigger();
        QVERIFY(action("dxQATAboveRibbon")->isChecked());
        action("dxQATBelowRibbon")->trigger();
        QVERIFY(form_->Ribbon()->quickAccessBelow());
        QVERIFY(!action("dxQATAboveRibbon")->isChecked());
        // Key tips select tabs.
        QTest::keySequence(form_.get(), QKeySequence(Qt::ALT | Qt::Key_A));
        QCOMPARE(form_->Ribbon()->currentTab(), QStringLiteral("tabAppearance"));
        QTest::keySequence(form_.get(), QKeySequence(Qt::ALT | Qt::Key_M));
        QCOMPARE(form_->Ribbon()->currentTab(), QStringLiteral("tabParameters"));
    }

    void keyTipsSelectTabs() {
        start();
        memo()->setFocus();
        // Alt pressed and released with no other key in between is what brings up the tips; a
        // chord such as Alt+A is a different path, tested in stylesSwitch.
        QTest::keyPress(memo(), Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(memo(), Qt::Key_Alt);
        QVERIFY(form_->Ribbon()->keyTipsShown());
        QVERIFY(form_->Ribbon()->findChild<QLabel*>("keyTip_tabAppearance"));
        // The Help tab is hidden in the Office 2010 style: no tip for it.
        QVERIFY(!form_->Ribbon()->findChild<QLabel*>("keyTip_tabHelp"));
        QTest::keyClick(memo(), Qt::Key_A);
        QCOMPARE(form_->Ribbon()->currentTab(), QStringLiteral("tabAppearance"));
        // The tab's commands show theirs now.
        QVERIFY(form_->Ribbon()->commandKeyTipsShown());
        QCOMPARE(memo()->text(), QString()); // the key did not reach the editor
        // Escape goes back to the tabs' tips, and once more hides them.
        QTest::keyClick(memo(), Qt::Key_Escape);
        // The tips have two levels, tabs and commands. Escape goes up one level at a time, so two
        // presses are needed from here, and the tab chosen on the way stays current.
        QVERIFY(form_->Ribbon()->keyTipsShown() && !form_->Ribbon()->commandKeyTipsShown());
        QTest::keyClick(memo(), Qt::Key_Escape);
        QVERIFY(!form_->Ribbon()->keyTipsShown());
        QCOMPARE(form_->Ribbon()->currentTab(), QStringLiteral("tabAppearance"));
    }

    // Every command of a tab has a key tip of its own, and typing it runs the command; a
    // tip of two letters waits for its second. F10 shows the tips as Alt does, and "F"
    // is the application button's.
    void keyTipsRunCommands() {
        start();
        memo()->setFocus();
        RibbonBar* ribbon = form_->Ribbon();
        QTest::keyClick(memo(), Qt::Key_F10);
        QVERIFY(ribbon->keyTipsShown());
        QCOMPARE(ribbon->shownKeyTip(ribbon->applicationButton()), QStringLiteral("F"));
        QTest::keyClick(memo(), Qt::Key_A);
        QVERIFY(ribbon->commandKeyTipsShown());
        for (const char* name : {"dxShowSpecialChars", "dxWordWrap", "dxSettings",
                                 "dxBlueColorScheme", "dxQATBelowRibbon"})
            QVERIFY2(!ribbon->shownKeyTip(action(name)).isEmpty(), name);
        // The tip is read from the ribbon and typed letter by letter, so the test holds for tips
        // of one or two letters and does not depend on which letters are assigned.
        const QString wrap = ribbon->shownKeyTip(action("dxWordWrap"));
        const bool before = action("dxWordWrap")->isChecked();
        for (const QChar c : wrap)
            QTest::keyClick(memo(), c.toLatin1());
        QCOMPARE(action("dxWordWrap")->isChecked(), !before);
        // Running a command ends the key tip mode by itself; otherwise the next typed letter would
        // be taken as a tip and not reach the editor.
        QVERIFY(!ribbon->keyTipsShown());
        QCOMPARE(memo()->text(), QString());
        // Alt with a tab's letter shows that tab's command tips at once.
        QTest::keySequence(form_.get(), QKeySequence(Qt::ALT | Qt::Key_H));
        QCOMPARE(ribbon->currentTab(), QStringLiteral("tabHome"));
        QVERIFY(ribbon->commandKeyTipsShown());
        QVERIFY(!ribbon->shownKeyTip(action("dxPrintPreview")).isEmpty());
        // The first Escape returns to the tabs' tips and the second leaves the mode.
        QTest::keyClick(memo(), Qt::Key_Escape);
        QTest::keyClick(memo(), Qt::Key_Escape);
        QVERIFY(!ribbon->keyTipsShown());
    }

    // Alt with a letter that no command takes types nothing.
    void altChordTypesNothing() {
        start();
        memo()->setFocus();
        for (const Qt::Key key : {Qt::Key_E, Qt::Key_Q, Qt::Key_W, Qt::Key_J})
            QTest::keyClick(memo(), key, Qt::AltModifier);
        QCOMPARE(memo()->text(), QString());
        // The plain letter proves that the editor had the focus and accepted keys, and that the
        // chords left no key tip mode behind. Without it, the empty text above would prove little.
        QTest::keyClick(memo(), Qt::Key_E);
        QCOMPARE(memo()->text(), QStringLiteral("e"));
    }

    // The caret panel is as wide as its longest text needs.
    void caretPanelFitsItsText() {
        start();
        StatusPanels* status = form_->dxSBar();
        auto* panel = status->findChild<QLabel*>("statusCaret");
        const int usual = panel->width();
        // A caret position this large gives a text wider than the panel's starting width, so the
        // panel must grow to hold the text and its margins on both sides.
        status->setCaretText(caretText(171328, 4096));
        QVERIFY(panel->width() >= panel->fontMetrics().horizontalAdvance(caretText(171328, 4096)) +
                                      panel->contentsMargins().left() +
                                      panel->contentsMargins().right());
        // It keeps that width for shorter texts, and never goes below its usual one.
        const int wide = panel->width();
        status->setCaretText(caretText(1, 1));
        // If the width shrank again with shorter texts, the panels beside it would jump about as
        // the caret moves.
        QCOMPARE(panel->width(), wide);
        QVERIFY(wide >= usual);
    }

    void layoutAndSettingsSurviveARestart() {
        start();
        QMenu* customize = form_->Ribbon()
                               ->quickAccessToolbar()
                               ->findChild<QToolButton*>("quickAccessMore")
                               ->menu();
        // The entries of this menu are toggles. Find is not on the default toolbar and Run is, so
        // these two steps add one button and remove another.
        customize->findChild<QAction*>("qat_dxFind")->trigger();
        customize->findChild<QAction*>("qat_dxExec")->trigger();
        action("dxQATBelowRibbon")->trigger();
        action("dxBlackColorScheme")->trigger();
        action("dxScenicScheme")->trigger();
        action("dxWordWrap")->trigger();
        action("dxShowSpecialChars")->trigger();
        // This setting is stored as soon as the command runs, before any close. The dereference
        // relies on the value being there.
        QCOMPARE(*platform::RegistryKey(kEditorKeyPath, false).readInteger("ShowSpecial"), 1);
        form_->ribbonParts().zoomList->setCurrentIndex(7);
        form_->move(40, 50);
        restart();
        QCOMPARE(form_->ribbonParts().zoomList->currentText(), QStringLiteral("300%"));
        // Find comes back between Undo and dxExecSel, not at the end where the user added it last:
        // the toolbar keeps a fixed order of commands.
        QCOMPARE(quickAccessButtons(form_->Ribbon()),
                 (QStringList{"dxSaveMacro", "dxQuickPrint", "dxUndo", "dxFind", "dxExecSel"}));
        QVERIFY(form_->Ribbon()->quickAccessBelow());
        QVERIFY(action("dxQATBelowRibbon")->isChecked());
        QCOMPARE(form_->Ribbon()->styleSheetName(), QStringLiteral("Black2010"));
        QVERIFY(action("dxScenicScheme")->isChecked());
        QVERIFY(!action("dxWordWrap")->isChecked());
        QCOMPARE(memo()->wrapMode(), QsciScintilla::WrapNone);
        QVERIFY(action("dxShowSpecialChars")->isChecked());
        QVERIFY(platform::RegistryKey::keyExists(kEditorKeyPath + "\\TfrmMain"));
        platform::RegistryKey key(kEditorKeyPath, false);
        // The stored numbers are those of the enumerations: 2 is the black scheme, as in the data
        // of ribbonPaintsTheSchemeAndLook, and 4 the Scenic style.
        QCOMPARE(*key.readInteger("ColorSchema"), 2);
        QCOMPARE(*key.readInteger("OfficeStyle"), 4);
    }

    void encodingMenus() {
        start();
        QMenu* menu = form_->documentCommands().encodingMenu();
        // The items are refreshed when the menu is about to open. Invoking the signal by name runs
        // that refresh without putting a menu on the screen.
        QMetaObject::invokeMethod(menu, "aboutToShow");
        // The item of the encoding in use is disabled, as choosing it would change nothing. After
        // the switch to UTF-8 the convert menu shows the same rule the other way round.
        QVERIFY(!action("dxEncANSI")->isEnabled());
        QVERIFY(action("dxEncUTF8")->isEnabled());
        action("dxEncUTF8")->trigger();
        QCOMPARE(form_->dxSBar()->encodingButton()->text(), QStringLiteral("UTF-8"));
        QVERIFY(form_->document().modified());
        QMetaObject::invokeMethod(form_->documentCommands().convertMenu(), "aboutToShow");
        QVERIFY(!action("dxToUTF8")->isEnabled());
        QVERIFY(action("dxToANSI")->isEnabled());
    }

    void defaultEncodingAppliesAtStart() {
        platform::RegistryKey(kEditorKeyPath, true).writeInteger("DefaultEncoding", 3);
        start();
        // The stored 3 selects big-endian UCS-2. Applying the default must not count as an edit,
        // or closing an untouched window would ask about saving.
        QCOMPARE(form_->document().encoding(), Encoding::Ucs2BigEndian);
        QVERIFY(!form_->document().modified());
    }

    void commandLineAndLoadLast() {
        const QString file = dir_.filePath("start.zys");
        writeFile(file, "\xEF\xBB\xBF"
                        "send 'x'\r\n");
        start({file});
        // The three leading bytes of the file are the UTF-8 byte order mark: they decide the
        // encoding shown in the status bar and are not part of the text.
        QCOMPARE(memo()->text(), QStringLiteral("send 'x'\r\n"));
        QCOMPARE(form_->windowTitle(), QStringLiteral("start.zys - ZYSEditor"));
        QCOMPARE(form_->dxSBar()->encodingButton()->text(), QStringLiteral("UTF-8"));
        QVERIFY(!form_->document().modified());
        form_->close();
        // The path is stored on closing and compared with the full path, while the title shows
        // just the file's name.
        QCOMPARE(QString::fromUtf8(
                     *platform::RegistryKey(kEditorKeyPath, false).readString("LastZYSFile")),
                 file);
        form_.reset();
        // "-UNINSTALL" is a file name here, and no such file exists: with LoadLast the most
        // recent file opens instead.
        platform::RegistryKey(kEditorKeyPath, true).writeInteger("LoadLast", 1);
        start({"-UNINSTALL"});
        QCOMPARE(form_->document().currentFile(), file);
        // Without LoadLast the editor starts empty.
        QVERIFY(form_->close());
        form_.reset();
        // Written after the window is closed, because closing stores LoadLast too and would
        // replace a value set earlier.
        platform::RegistryKey(kEditorKeyPath, true).writeInteger("LoadLast", 0);
        start({"-UNINSTALL"});
        QVERIFY(form_->document().currentFile().isEmpty());
        // Starting empty does not clear the list of recent files; the entry from the first session
        // is still in it.
        QCOMPARE(form_->document().recent().count(), 1);
    }

    void heldStoreAtStartIsNotWrittenOver() {
        // The user's settings as an earlier session left them.
        start();
        // A full session is run and closed first, so that the key holds a complete set of values.
        // Those changed below differ from what a fresh window would store by itself.
        QVERIFY(form_->close());
        form_.reset();
        {
            platform::RegistryKey key(kEditorKeyPath, false);
            QVERIFY(key.writeInteger("TAB2Space", 1));
            QVERIFY(key.writeInteger("SpacePerTAB", 2));
            QVERIFY(key.writeString("MRU", "/tmp/a.zys\r\n/tmp/b.zys"));
        }
        // The list is read back and kept as the store returns it, so the comparison at the end is
        // with the bytes that were really there.
        const QByteArray recent = *platform::RegistryKey(kEditorKeyPath, false).readString("MRU");
        const bool special =
            *platform::RegistryKey(kEditorKeyPath, false).readInteger("ShowSpecial");

        // The editor starts while another program holds the store.
        platform::RegistryKey::closeStore();
        wayfold_test::StoreHolder holder;
        QVERIFY(holder.start());
        start();
        const auto said = box_test::records();
        // One box for the whole failed read, not one for each setting that could not be loaded.
        QCOMPARE(said.size(), 1);
        QVERIFY2(said[0].text.contains("ZYSEdit could not read its settings"),
                 qPrintable(said[0].text));
        QVERIFY2(said[0].text.contains("database is locked"), qPrintable(said[0].text));
        // The store is free again; the user changes one setting and closes the editor.
        QVERIFY(holder.release());
        // The window runs on defaults because its read failed. Closing may store what the user
        // changed, here this one setting, but must not write those defaults over the values it
        // never saw.
        action("dxShowSpecialChars")->trigger();
        QVERIFY(form_->close());
        form_.reset();
        QCOMPARE(box_test::records().size(), 1); // saved without an error

        // The connection is closed once more so that the checks read what reached the store.
        platform::RegistryKey::closeStore();
        platform::RegistryKey key(kEditorKeyPath, false);
        // valueOr(-1) turns a value that is missing or unreadable into a plain mismatch, where a
        // dereference would need the value to be present.
        QCOMPARE(key.readInteger("TAB2Space").valueOr(-1), 1);
        QCOMPARE(key.readInteger("SpacePerTAB").valueOr(-1), 2);
        // The command was triggered once, so the stored value must be the opposite of what the
        // first session left.
        QCOMPARE(key.readInteger("ShowSpecial").valueOr(-1), special ? 0 : 1);
        QCOMPARE(key.readString("MRU").valueOr({}), recent);
    }

    void recentPaneOpensAndPins() {
        const QString file = dir_.filePath("recent.zys");
        writeFile(file, "r");
        // The value holds one path on a line, ended by a line break. Pinning adds "::" to the
        // path, as the comparison after the click shows.
        platform::RegistryKey(kEditorKeyPath, true).writeString("MRU", file.toUtf8() + "\r\n");
        start();
        QMenu* menu = form_->ribbonParts().applicationMenu;
        auto* pin = menu->findChild<QToolButton*>("recentPin0");
        QVERIFY(pin);
        // The pin is a picture, one for each state, never a character a font may lack.
        QVERIFY(pin->text().isEmpty());
        // The same icon is asked for both of its states at 16 pixels. Comparing the images makes
        // sure that a pinned entry can be told from an unpinned one by sight.
        const QImage unpinned = pin->icon().pixmap(16, QIcon::Normal, QIcon::Off).toImage();
        const QImage pinned = pin->icon().pixmap(16, QIcon::Normal, QIcon::On).toImage();
        QVERIFY(!unpinned.isNull() && !pinned.isNull());
        QVERIFY(unpinned != pinned);
        QCOMPARE(pin->accessibleName(), QStringLiteral("Pin recent.zys"));
        pin->click();
        // The pin is stored at once and does not wait for the window to close.
        QCOMPARE(*platform::RegistryKey(kEditorKeyPath, false).readString("MRU"),
                 file.toUtf8() + "::\r\n");
        menu->findChild<QToolButton*>("recentEntry0")->click();
        QTRY_COMPARE(form_->document().currentFile(), file);
        // Opening a file puts it in the recent list anew; its pin must survive that.
        QVERIFY(form_->document().recent().at(0).pin);
    }

    void dropOpensTheFirstFile() {
        start();
        const QString first = dir_.filePath("drop1.zys");
        writeFile(first, "one");
        QMimeData data;
        // The second file does not exist. If the window tried to open it as well, a box would
        // appear, so the empty records below show that just the first was used.
        data.setUrls({QUrl::fromLocalFile(first), QUrl::fromLocalFile(dir_.filePath("x.zys"))});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        // A drop follows an accepted drag, so the enter event is sent and checked before the drop.
        QApplication::sendEvent(form_.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form_.get(), &drop);
        QVERIFY(box_test::records().isEmpty());
        QCOMPARE(form_->document().currentFile(), first);
        QCOMPARE(memo()->text(), QStringLiteral("one"));
    }

    // What the start-up has to tell comes in a box once the window is shown, over it:
    // before it, the box would stand alone, with no window for the window manager to give
    // the focus back to when it closes.
    void startupBoxFollowsTheShownWindow() {
        QTemporaryDir program; // no key word file there
        // The variable is set directly, not through useProgramFolder(), so that the folder stays
        // empty and the warning about the key words is due.
        qputenv("WAYFOLD_PROGRAM_DIR", QFile::encodeName(program.path()));
        form_ = std::make_unique<TfrmMain>();
        form_->start({});
        QVERIFY(form_->isVisible());
        // Nothing has run the event loop since start() returned, so the box must still be waiting.
        // The next check lets the loop run until it comes.
        QVERIFY(box_test::records().isEmpty());
        QTRY_COMPARE(box_test::records().size(), 1);
        QVERIFY(box_test::last().text.startsWith(QStringLiteral("Error loading 'KeyFile.ini'")));
    }

    // With the shipped key words both editors highlight and no box appears; without the
    // file, or with one of four lines, both lose their highlighter, the warning says so,
    // keyword help knows no word, and the text still takes the settings' font.
    void keyFileDecidesHighlighting_data() {
        // "shipped" is a marker and not file content: it makes the test use the prepared program
        // folder. Other text is written to KeyFile.ini as it stands.
        QTest::addColumn<QByteArray>("keyFile"); // empty: no file
        QTest::addColumn<bool>("highlights");
        QTest::newRow("shipped") << QByteArray("shipped") << true;
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("four lines")
            << QByteArray("[COMMANDS]\r\nsendln=1\r\nwait=2\r\n[SYSVARS]") << false;
    }
    void keyFileDecidesHighlighting() {
        QFETCH(QByteArray, keyFile);
        QFETCH(bool, highlights);
        QTemporaryDir program;
        if (keyFile == "shipped")
            editor_test::useProgramFolder(program.path());
        else
            qputenv("WAYFOLD_PROGRAM_DIR", QFile::encodeName(program.path()));
        if (!keyFile.isEmpty() && keyFile != "shipped")
            writeFile(program.filePath("KeyFile.ini"), keyFile);
        // A size that is set on purpose shows at the end whether the font still arrives when there
        // is no highlighter to carry it.
        platform::RegistryKey(kEditorKeyPath, true).writeInteger("FontSize", 14);
        start();
        QsciScintilla* preview = form_->frmSettings().preview();
        if (highlights) {
            QVERIFY(box_test::records().isEmpty());
            QCOMPARE(memo()->lexer(), static_cast<QsciLexer*>(form_->ZYM()));
            QCOMPARE(preview->lexer(),
                     static_cast<QsciLexer*>(form_->frmSettings().previewHighlighter()));
            // A known word with a help number other than 0 shows that keyword help was loaded from
            // the same file; the failing rows expect 0 for the same word.
            QVERIFY(form_->macroServices().HelpContextOf(QStringLiteral("$user$")) != 0);
            return;
        }
        QCOMPARE(box_test::records().size(), 1);
        const platform::BoxRecord box = box_test::last();
        QCOMPARE(box.kind, platform::BoxKind::Warning);
        QCOMPARE(box.buttons, platform::BoxButtons::Ok);
        QCOMPARE(box.text,
                 QStringLiteral("Error loading 'KeyFile.ini' file.\rSyntax highlighting "
                                "and context sensitive help functions will be disabled."));
        QVERIFY(!memo()->lexer());
        QVERIFY(!preview->lexer());
        QCOMPARE(form_->macroServices().HelpContextOf(QStringLiteral("$user$")), 0);
        // Without a highlighter the editor's own font counts, so it is read directly and not from
        // a style.
        QCOMPARE(memo()->font().pointSize(), 14);
    }

    // A file opened at start is coloured from the first paint; an empty document gets its
    // highlighter after that paint. Either way the text ends in the settings' font and the
    // gutter is the one that font asks for.
    void highlighterAttachesBeforeATextIsShown_data() {
        QTest::addColumn<bool>("withFile");
        QTest::newRow("empty document") << false;
        QTest::newRow("file at start") << true;
    }
    void highlighterAttachesBeforeATextIsShown() {
        QFETCH(bool, withFile);
        QTemporaryDir program;
        editor_test::useProgramFolder(program.path());
        platform::RegistryKey(kEditorKeyPath, true).writeInteger("FontSize", 14);
        const QString file = dir_.filePath(QStringLiteral("shown.zym"));
        writeFile(file, "sendln 'one'\r\n; two\r\n");
        form_ = std::make_unique<TfrmMain>();
        form_->start(withFile ? QStringList{file} : QStringList{});
        // Checked right after start(), before the event loop runs: a file has its highlighter by
        // now, an empty document does not. startupComplete() then marks the point where both cases
        // must agree.
        QCOMPARE(memo()->lexer() != nullptr, withFile);
        QTRY_VERIFY(form_->startupComplete());
        QCOMPARE(memo()->lexer(), static_cast<QsciLexer*>(form_->ZYM()));
        // The highlighter draws with the fonts of the editor's styles, so the size is asked of
        // style 0 and not of the widget.
        QCOMPARE(int(memo()->SendScintilla(QsciScintillaBase::SCI_STYLEGETSIZE, 0UL)), 14);
        const int gutter = memo()->marginWidth(0);
        // Fitting the gutter again must change nothing. A different width would mean that it was
        // measured before the final font was set.
        fitLineNumberGutter(memo());
        QCOMPARE(memo()->marginWidth(0), gutter);
        // The window was not started through the fixture, so the test stops the timer and clears
        // the modified state itself before cleanup() closes the window.
        form_->runner().warningTimer().stop();
        form_->document().UpdateTitle(false);
    }

    // "Smart TABs" takes Tab to under the next word above, with tabs or, with "Replace TABs
    // with spaces", blanks; off, Tab is a plain tab. Backspace deletes one character either way.
    void smartTabsFollowTheSettings_data() {
        QTest::addColumn<bool>("smart");
        QTest::addColumn<bool>("spaces");
        QTest::addColumn<QString>("expected");
        // The word above starts at column 8 and a tab is 4 wide: two tabs or eight blanks reach
        // it. With the setting off, one step of 4 is made, as one tab or four blanks.
        QTest::newRow("smart") << true << false << "\t\t";
        QTest::newRow("smart with spaces") << true << true << "        ";
        QTest::newRow("off") << false << false << "\t";
        QTest::newRow("off with spaces") << false << true << "    ";
    }
    void smartTabsFollowTheSettings() {
        QFETCH(bool, smart);
        QFETCH(bool, spaces);
        QFETCH(QString, expected);
        platform::RegistryKey key(kEditorKeyPath, true);
        QVERIFY(key.writeInteger("SmartTabs", smart) && key.writeInteger("TAB2Space", spaces));
        start();
        memo()->setText(QStringLiteral("        sendln 'x'\r\n"));
        memo()->setCursorPosition(1, 0);
        memo()->setFocus();
        QTest::keyClick(memo(), Qt::Key_Tab);
        QCOMPARE(memo()->text(1), expected);
        memo()->setText(QStringLiteral("    if x\r\n        "));
        memo()->setCursorPosition(1, 8);
        QTest::keyClick(memo(), Qt::Key_Backspace);
        // Eight blanks become seven. A Backspace that followed the indentation would stop under
        // "if" at column 4 and leave four.
        QCOMPARE(memo()->text(1), QString(7, u' '));
    }

    void ctrlWheelStepsTheFontSize() {
        start();
        QComboBox* sizes = form_->options().fontSizeList();
        if (sizes->count() < 3)
            QSKIP("no fixed-pitch font with enough sizes on this machine");
        // Starting at the second size leaves room for one step in either direction.
        sizes->setCurrentIndex(1);
        memo()->setFocus();
        QTRY_VERIFY(memo()->hasFocus());
        // Sends one wheel event to the viewport, where the editor receives its mouse input. A
        // delta of 120 is one notch of an ordinary wheel, positive when turned away from the user.
        const auto wheel = [&](int delta, Qt::KeyboardModifiers mods) {
            QWheelEvent event(QPointF(5, 5), memo()->viewport()->mapToGlobal(QPointF(5, 5)),
                              QPoint(), QPoint(0, delta), Qt::NoButton, mods, Qt::NoScrollPhase,
                              false);
            QApplication::sendEvent(memo()->viewport(), &event);
        };
        wheel(120, Qt::ControlModifier);
        QCOMPARE(sizes->currentIndex(), 0);
        // The index went from 1 to 0 with the first notch; two notches the other way take it to 2,
        // so one notch moves one entry of the list.
        wheel(-120, Qt::ControlModifier);
        wheel(-120, Qt::ControlModifier);
        QCOMPARE(sizes->currentIndex(), 2);
        // The text is drawn in the styles' font.
        QCOMPARE(int(memo()->SendScintilla(QsciScintillaBase::SCI_STYLEGETSIZE, 0)),
                 sizes->currentText().toInt());
        // Shift held as well makes it another gesture, and the size stays where it was.
        wheel(-120, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(sizes->currentIndex(), 2);
    }

    void contextMenuOpensAtItsPlaces() {
        start();
        QMenu* menu = form_->ribbonParts().contextMenu;
        QVERIFY(menu->actions().contains(action("dxUndo")));
        QVERIFY(menu->actions().contains(form_->documentCommands().convertMenu()->menuAction()));
        memo()->setFocus();
        QTest::mouseClick(memo()->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(30, 20));
        QTRY_VERIFY(menu->isVisible());
        // The click point is carried from the viewport to the editor and from there to the window,
        // and the frame's corner is added. The viewport may be offset within the editor, so that
        // step cannot be left out.
        const QPoint editorAt = memo()->mapTo(form_.get(), QPoint(0, 0));
        const QPoint inEditor = memo()->viewport()->mapTo(memo(), QPoint(30, 20));
        QCOMPARE(contextMenuPoint(form_.get(), memo(), inEditor),
                 form_->frameGeometry().topLeft() + editorAt + inEditor);
        menu->close();
        // The conversion items follow the encoding when the menu opens.
        QVERIFY(!action("dxToANSI")->isEnabled());
        // The keyboard's menu key opens the same menu without a mouse position. It is closed each
        // time so that the next check does not find it still open.
        QTest::keyClick(memo(), Qt::Key_Menu);
        QTRY_VERIFY(menu->isVisible());
        menu->close();
    }

    void closeAsksAndStoresEverythingOnce() {
        start();
        QTest::keyClicks(memo(), "unsaved");
        // Cancel must stop the close: the window stays visible and its text is kept for the second
        // attempt below.
        box_test::answer(platform::BoxResult::Cancel);
        QVERIFY(!form_->close());
        QVERIFY(form_->isVisible());
        // A failing value does not keep the later close steps from running.
        QVERIFY(editor_test::failWritesOf("FontName"));
        // Clearing removes the cancelled question from the records, so the two boxes counted later
        // are the new question and the one error about the failed write.
        box_test::clear();
        box_test::answer(platform::BoxResult::No);
        QVERIFY(form_->close());
        const auto boxes = box_test::records();
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes.last().kind, platform::BoxKind::Error);
        QVERIFY(boxes.last().text.contains("FontName"));
        platform::RegistryKey key(kEditorKeyPath, false);
        // These values and keys belong to other steps of the close. Finding them shows that the
        // failed FontName was reported and the remaining steps still ran, and that close()
        // succeeded in spite of it.
        QVERIFY(key.valueExists("LoadLast"));
        QVERIFY(platform::RegistryKey::keyExists(kEditorKeyPath + "\\TfrmMain"));
        QVERIFY(platform::RegistryKey::keyExists(kEditorKeyPath + "\\Ribbon"));
        form_.reset();
    }
};

WAYFOLD_TEST(TestMainWindow)
#include "tst_main_window.moc"
