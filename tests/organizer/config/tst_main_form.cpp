// The main window: creation and start-up load, the windows its menus make, theme changes
// and the launcher's update check.
#include "organizer/config/main_form.h"
#include "organizer/config/settings/settings_form.h"
#include "organizer/shared-ui/menu_font_widgets.h"
#include "organizer/shared-ui/zymacro_highlighter.h"
#include "platform/widgets/printers.h"
#include "tests/support/wayfold_test.h"

#include "tests/organizer/config/main_form_fixture.h"

#include <QComboBox>
#include <QDialog>
#include <QMenu>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>

#include <Qsci/qsciscintilla.h>

using namespace config;
using namespace main_form_test;
using organizer::Message;
using platform::BoxResult;
namespace box_test = platform::box_test;

// Checks how the main window starts and how it answers commands and theme changes. prepare() and
// tearDown() of the fixture run around every test, while start() is left to the test itself, so
// that services_, iconPointSize_ and stored settings can be set first and take part in the
// start-up. The windows that start() returns belong to the test function and are gone before
// tearDown(). Where a command opens a modal dialog, the checks run from timers inside that
// dialog's own event loop.
class MainFormTest : public QObject, private MainFormFixture {
    Q_OBJECT
private slots:
    void init() { prepare(); }
    void cleanup() { tearDown(); }

    void creationBuildsTheWindowShell() {
        // Set before start(); it is what the enabled restore item further down relies on.
        services_.configBackupExists = [] { return true; };
        auto windows = start();
        TMainForm& form = *windows->MainForm;
        // The default size, within the screen's work area.
        QCOMPARE(form.size(), TMainForm::kDefaultSize.boundedTo(
                                  QGuiApplication::primaryScreen()->availableGeometry().size()));
        QCOMPARE(form.schemaBox()->count(), 9);
        QCOMPARE(form.schemaBox()->currentIndex(), 0);
        QCOMPARE(form.colorElementBox()->count(), 5);
        QCOMPARE(form.colorElementBox()->itemText(4), QStringLiteral("URL"));
        QVERIFY(form.restoreConfigItem()->isEnabled());
        // The bars and menus are looked up by object name and type, and QVERIFY2 prints the name
        // of one that is not found.
        for (const char* bar : {"TBarFile", "TBarTree", "TBarEdit", "TBarAction"})
            QVERIFY2(form.findChild<QToolBar*>(QString::fromLatin1(bar)), bar);
        for (const char* menu :
             {"mnFile", "mnEdit", "mnSearch", "mnView", "mnConnection", "mnActions", "mnHelp"})
            QVERIFY2(form.findChild<QMenu*>(QString::fromLatin1(menu)), menu);
        QCOMPARE(form.nodePages()->count(), 4);
        QCOMPARE(form.baseFontSize(), 9);
        QVERIFY(box_test::records().isEmpty());
        // First start: the key did not exist and is complete now.
        QVERIFY(!storedString(QStringLiteral("Font1Name")).isEmpty());
        // With no file loaded the title shows a placeholder name, and no star, since nothing has
        // been changed.
        QCOMPARE(form.windowTitle(), QStringLiteral("Wayfold Configuration - [Noname.WFX]"));
    }

    // The information, about and print preview windows are made when their command first
    // shows them, as the main window's own windows, and the same window comes every time.
    void menuWindowsAreMadeOnFirstUse() {
        auto windows = start();
        TMainForm& form = *windows->MainForm;
        // made() only reports whether a window exists and does not create it, so all three must
        // still be null after start-up.
        QVERIFY(!windows->infoForm.made());
        QVERIFY(!windows->aboutForm.made());
        QVERIFY(!windows->PrintPreviewDlgForm.made());

        organizer::ConnectionTree& tree = form.tree();
        const organizer::NodeId node = tree.addChild(tree.root(), named("host"));
        tree.clearSelection();
        tree.setSelected(node, true);
        tree.setFocusedNode(node);
        form.CurrentNode = node;
        form.macroEditor()->setText(QStringLiteral("connect 'host'"));
        form.nodePages()->setCurrentIndex(0);

        // Notes the dialog's name and closes it on the next turn of its event loop. The dialog is
        // the timer's context, so the timer cannot fire after the dialog is destroyed. The string
        // behind shown must live until the command returns.
        const auto closeWhenShown = [](QDialog* dialog, QString* shown) {
            QTimer::singleShot(0, dialog, [dialog, shown] {
                *shown = dialog->objectName();
                dialog->reject();
            });
        };
        const auto run = [&](organizer::Command command) {
            QAction* action = form.commands().action(command);
            QVERIFY(action);
            // trigger() does nothing on a disabled action, so the action is enabled by hand first.
            action->setEnabled(true);
            action->trigger();
        };
        // The second round shows that the windows are reused: after both, the form still has
        // exactly one child of each type.
        for (int round = 0; round < 2; ++round) {
            QString info, about;
            // Queued before the command runs, because the command returns only once the dialog is
            // closed. If the timer never reached the dialog, info would stay empty and the
            // comparison below would fail.
            QTimer::singleShot(0, &form, [&] {
                QVERIFY(windows->infoForm.made());
                QCOMPARE(windows->infoForm->parentWidget(), &form);
                // Only "host" is counted; the root is not.
                QCOMPARE(windows->infoForm->valueOf(QStringLiteral("Number of Tree Nodes:")),
                         QStringLiteral("1"));
                closeWhenShown(windows->infoForm.made(), &info);
            });
            run(organizer::Command::Info);
            QCOMPARE(info, QStringLiteral("InfoForm"));
            QTimer::singleShot(0, &form,
                               [&] { closeWhenShown(windows->aboutForm.made(), &about); });
            form.findChild<QAction*>(QStringLiteral("MnAbout"))->trigger();
            QCOMPARE(about, QStringLiteral("AboutForm"));
        }
        QCOMPARE(form.findChildren<TInfoForm*>().size(), 1);
        QCOMPARE(form.findChildren<TAboutForm*>().size(), 1);

        // The backend is a local object that is installed by pointer, so it is taken out again
        // before the test ends.
        const platform::FixedPrinters printer({QStringLiteral("Ink")}, QStringLiteral("Ink"), true);
        platform::setPrinterBackend(&printer);
        // Starts at 0, so the final comparison with 1 also shows that the timer ran and found the
        // preview.
        int pages = 0;
        QTimer::singleShot(0, &form, [&] {
            TPrintPreviewDlgForm* preview = windows->PrintPreviewDlgForm.made();
            QVERIFY(preview);
            QCOMPARE(preview->parentWidget(), &form);
            pages = preview->preview()->pageCount();
            preview->reject();
        });
        run(organizer::Command::PrintPreview);
        platform::setPrinterBackend(nullptr);
        QCOMPARE(pages, 1);
    }

    void startupLoadsLastFileAndSelectsStoredNode() {
        const QString file = copyFixture(QStringLiteral("servers.wfx"));
        // The path and the node index are stored before start(), which reads them while loading.
        storeString(QStringLiteral("LastWFXFile"), QFile::encodeName(file));
        storeInteger(QStringLiteral("SelectedNodeIndex"), 3);
        auto windows = start();
        TMainForm& form = *windows->MainForm;
        QCOMPARE(form.tree().nodeCount(), 4);
        QCOMPARE(form.windowTitle(), QStringLiteral("Wayfold Configuration - [servers.wfx]"));
        const organizer::NodeId mail = form.tree().nodeAt(3);
        QCOMPARE(form.tree().data(mail).Name, QByteArray("Mail"));
        QCOMPARE(form.CurrentNode, mail);
        QCOMPARE(form.tree().focusedNode(), mail);
        QCOMPARE(form.tree().selectedNodes(), QList<organizer::NodeId>{mail});
        // The index is set back to 0 in the settings once it has served to select the node.
        QCOMPARE(organizer::organizerSettings().SelectedNodeIndex, 0);
        // Filling the pages with the loaded node must not count as an edit.
        QVERIFY(!form.NodeEditsPending());
        QVERIFY(windows->SettingsForm->btnHelp()->isEnabled());
        QVERIFY(box_test::records().isEmpty());
        // Both highlighters have the key words.
        QCOMPARE(form.macroHighlighter()->GetKeywordHelpId("connect"), 10);
        QCOMPARE(windows->SettingsForm->ZYM4()->GetKeywordHelpId("connect"), 10);
    }

    // The percentage is the new point size over the one at start-up. listIndex is the entry the
    // settings form must show for the new size.
    void themeChangeRescalesMenus_data() {
        QTest::addColumn<int>("base");
        QTest::addColumn<int>("now");
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("listIndex");
        // 12 / 9 is 133.3 percent, which rounds to 133.
        QTest::newRow("9 to 12") << 9 << 12 << 133 << 7;
        // 9 / 8 is exactly 112.5 percent and goes to the even 112; rounding halves up would give
        // 113.
        QTest::newRow("8 to 9, half to even down") << 8 << 9 << 112 << 4;
        // 11 / 8 is exactly 137.5 percent, and here the even neighbour is the upper one, 138.
        QTest::newRow("8 to 11, half to even up") << 8 << 11 << 138 << 6;
        // 13 / 9 gives 144, but the list has no entry for 13, so nothing is selected in it.
        QTest::newRow("size not offered") << 9 << 13 << 144 << -1;
    }
    void themeChangeRescalesMenus() {
        QFETCH(int, base);
        QFETCH(int, now);
        QFETCH(int, percent);
        QFETCH(int, listIndex);
        // The size in force at start-up becomes the base, so it has to be set before start() and
        // changed only afterwards.
        iconPointSize_ = base;
        auto windows = start();
        TMainForm& form = *windows->MainForm;
        windows->SettingsForm->show();
        // Index 0 is not expected in any row, so a list that did not follow the theme change would
        // be noticed.
        windows->SettingsForm->cbFontSize()->setCurrentIndex(0);
        iconPointSize_ = now;
        QEvent theme(QEvent::ThemeChange);
        // sendEvent() handles the event before it returns, so the event may live on the stack and
        // the checks need no waiting.
        QApplication::sendEvent(&form, &theme);
        QCOMPARE(form.font().pointSize(), now);
        for (const char* name : {"mnFile", "mnHelp"})
            QCOMPARE(form.findChild<QMenu*>(QString::fromLatin1(name))
                         ->property(organizer::kMenuFontPercentProperty)
                         .toInt(),
                     percent);
        QCOMPARE(windows->SettingsForm->cbFontSize()->currentIndex(), listIndex);
        windows->SettingsForm->hide();
    }

    void checkForUpdatesAsksTheLauncher() {
        auto windows = start();
        // The spy listens on the launcher's end of the bus and is attached before the command is
        // triggered, so the message cannot be missed. Delivery may take a turn of the event loop,
        // hence the QTRY check.
        QSignalSpy atLauncher(&buses_->launcher, &organizer::OrganizerMessages::received);
        windows->MainForm->commands().action(organizer::Command::CheckForUpdates)->trigger();
        QTRY_COMPARE(atLauncher.size(), 1);
        QCOMPARE(atLauncher.first().at(0).value<Message>(), Message::Check4Updates);
        QCOMPARE(atLauncher.first().at(1).toLongLong(), 0);
    }
};

WAYFOLD_TEST(MainFormTest)
#include "tst_main_form.moc"
