// The main window: creation and start-up load, reactions to the suite's messages,
// theme changes and the close order.
#include "organizer/config/config_windows.h"
#include "organizer/config/main_form.h"
#include "organizer/config/settings/settings_form.h"
#include "organizer/core/connection_file.h"
#include "organizer/core/run_files.h"
#include "organizer/shared-ui/menu_font_widgets.h"
#include "organizer/shared-ui/zymacro_highlighter.h"
#include "platform/message_box.h"
#include "platform/printers.h"
#include "tests/support/wayfold_test.h"

#include "tests/organizer/config/config_fixture.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>

#include <Qsci/qsciscintilla.h>

using namespace config;
using organizer::Message;
using platform::BoxResult;
namespace box_test = platform::box_test;

namespace {

organizer::rVTNodeData named(const QByteArray& name) {
    organizer::rVTNodeData data;
    data.Name = name;
    return data;
}

QString copyFixture(const QString& name) {
    const QString target = wayfold_test::sandboxFolder() + QStringLiteral("/") + name;
    QFile::remove(target);
    QFile::copy(wayfold_test::fixturePath(QStringLiteral("wfx/") + name), target);
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

void storeString(const QString& name, const QByteArray& value) {
    platform::RegistryKey key(organizer::OrganizerKeyPath, true);
    key.writeString(name, value);
}
void storeInteger(const QString& name, int value) {
    platform::RegistryKey key(organizer::OrganizerKeyPath, true);
    key.writeInteger(name, value);
}
QByteArray storedString(const QString& name) {
    platform::RegistryKey key(organizer::OrganizerKeyPath, false);
    return key.readString(name).valueOr({});
}
int storedInteger(const QString& name) {
    platform::RegistryKey key(organizer::OrganizerKeyPath, false);
    return key.readInteger(name).valueOr(-1);
}

QString tempRunFolder() {
    return wayfold_test::sandboxFolder() + QStringLiteral("/home/.local/share/Wayfold/Temp_ZYS");
}

void touch(const QString& path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

} // namespace

class MainFormTest : public QObject {
    Q_OBJECT

    std::unique_ptr<config_test::Buses> buses_;
    MainFormServices services_;
    int launcherStarts_ = 0;
    bool launcherRuns_ = true;
    int iconPointSize_ = 9;

    std::unique_ptr<ConfigWindows> start() {
        return CreateConfigWindows(buses_->utility, services_);
    }

private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void init() {
        box_test::clear();
        config_test::prepareProgramFolder();
        config_test::clearSettingsKey();
        QDir(tempRunFolder()).removeRecursively();
        buses_ = std::make_unique<config_test::Buses>();
        launcherStarts_ = 0;
        launcherRuns_ = true;
        iconPointSize_ = 9;
        services_ = {};
        services_.iconTitleFont = [this] {
            QFont font(QStringLiteral("Sans"));
            font.setPointSize(iconPointSize_);
            return font;
        };
        services_.launcherRunning = [this] { return launcherRuns_; };
        services_.startLauncher = [this] { ++launcherStarts_; };
    }

    void cleanup() {
        buses_.reset();
        qunsetenv("WAYFOLD_PROGRAM_DIR");
    }

    void creationBuildsTheWindowShell() {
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
        QCOMPARE(form.windowTitle(), QStringLiteral("Wayfold Configuration - [Noname.WFX]"));
    }

    // The information, about and print preview windows are made when their command first
    // shows them, as the main window's own windows, and the same window comes every time.
    void menuWindowsAreMadeOnFirstUse() {
        auto windows = start();
        TMainForm& form = *windows->MainForm;
        QVERIFY(!windows->InfoForm.made());
        QVERIFY(!windows->AboutForm.made());
        QVERIFY(!windows->PrintPreviewDlgForm.made());

        organizer::ConnectionTree& tree = form.tree();
        const organizer::NodeId node = tree.addChild(tree.root(), named("host"));
        tree.clearSelection();
        tree.setSelected(node, true);
        tree.setFocusedNode(node);
        form.CurrentNode = node;
        form.macroEditor()->setText(QStringLiteral("connect 'host'"));
        form.nodePages()->setCurrentIndex(0);

        const auto closeWhenShown = [](QDialog* dialog, QString* shown) {
            QTimer::singleShot(0, dialog, [dialog, shown] {
                *shown = dialog->objectName();
                dialog->reject();
            });
        };
        const auto run = [&](organizer::Command command) {
            QAction* action = form.commands().action(command);
            QVERIFY(action);
            action->setEnabled(true);
            action->trigger();
        };
        for (int round = 0; round < 2; ++round) {
            QString info, about;
            QTimer::singleShot(0, &form, [&] {
                QVERIFY(windows->InfoForm.made());
                QCOMPARE(windows->InfoForm->parentWidget(), &form);
                QCOMPARE(windows->InfoForm->valueOf(QStringLiteral("Number of Tree Nodes:")),
                         QStringLiteral("1"));
                closeWhenShown(windows->InfoForm.made(), &info);
            });
            run(organizer::Command::Info);
            QCOMPARE(info, QStringLiteral("InfoForm"));
            QTimer::singleShot(0, &form,
                               [&] { closeWhenShown(windows->AboutForm.made(), &about); });
            form.findChild<QAction*>(QStringLiteral("MnAbout"))->trigger();
            QCOMPARE(about, QStringLiteral("AboutForm"));
        }
        QCOMPARE(form.findChildren<TInfoForm*>().size(), 1);
        QCOMPARE(form.findChildren<TAboutForm*>().size(), 1);

        const platform::FixedPrinters printer({QStringLiteral("Ink")}, QStringLiteral("Ink"), true);
        platform::setPrinterBackend(&printer);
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
        QCOMPARE(organizer::organizerSettings().SelectedNodeIndex, 0);
        QVERIFY(!form.NodeEditsPending());
        QVERIFY(windows->SettingsForm->btnHelp()->isEnabled());
        QVERIFY(box_test::records().isEmpty());
        // Both highlighters have the key words.
        QCOMPARE(form.macroHighlighter()->GetKeywordHelpId("connect"), 10);
        QCOMPARE(windows->SettingsForm->ZYM4()->GetKeywordHelpId("connect"), 10);
    }

    void configMessageComesToFront() {
        auto windows = start();
        TMainForm& form = *windows->MainForm;
        form.showMinimized();
        QSignalSpy front(&form, &TMainForm::broughtToFront);
        buses_->launcher.broadcast(Message::Config, 0);
        QTRY_COMPARE(front.size(), 1);
        QVERIFY(form.isVisible());
        QVERIFY(!form.isMinimized());
        QVERIFY(!(form.windowFlags() & Qt::WindowStaysOnTopHint));
        // Unknown codes do nothing.
        buses_->launcher.broadcast(Message::Config, 5);
        QTest::qWait(20);
        QCOMPARE(front.size(), 1);
    }

    void configMessageOpensFileToEdit() {
        auto windows = start();
        TMainForm& form = *windows->MainForm;
        const QString file = copyFixture(QStringLiteral("servers.wfx"));
        storeString(QStringLiteral("WFXFile2Edit"), QFile::encodeName(file));
        const int rereadBefore = buses_->sentByUtility(Message::RereadConfig);
        buses_->launcher.broadcast(Message::Config, 1);
        QTRY_COMPARE(form.tree().nodeCount(), 4);
        QCOMPARE(storedString(QStringLiteral("LastWFXFile")), QFile::encodeName(file));
        QVERIFY(organizer::organizerSettings().MRU.startsWith(QFile::encodeName(file)));
        QCOMPARE(buses_->sentByUtility(Message::RereadConfig), rereadBefore + 1);
        QCOMPARE(form.windowTitle(), QStringLiteral("Wayfold Configuration - [servers.wfx]"));
        QVERIFY(box_test::records().isEmpty());
    }

    void configMessageKeepsTreeWhenSaveIsCancelled() {
        auto windows = start();
        TMainForm& form = *windows->MainForm;
        form.tree().addChild(form.tree().root(), named("Unsaved"));
        form.UpdateWindowTitle(true);
        storeString(QStringLiteral("WFXFile2Edit"), QFile::encodeName(copyFixture("servers.wfx")));
        box_test::answer(BoxResult::Cancel);
        buses_->launcher.broadcast(Message::Config, 1);
        QTRY_COMPARE(box_test::records().size(), 1);
        QCOMPARE(box_test::last().text,
                 QStringLiteral("Do you want to save the changes made to Noname.WFX?"));
        QCOMPARE(form.tree().nodeCount(), 2);
        QVERIFY(form.FileModified());
    }

    void shutdownClosesThroughTheQuestions_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("pendingEdits");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("boxes");
        QTest::newRow("nothing to save") << "prefixed" << false << QList<int>{} << true << 0;
        QTest::newRow("bare name") << "bare" << false << QList<int>{} << true << 0;
        QTest::newRow("edits, Cancel keeps it")
            << "prefixed" << true << QList<int>{int(BoxResult::Cancel)} << false << 1;
        QTest::newRow("edits, No closes")
            << "prefixed" << true << QList<int>{int(BoxResult::No)} << true << 1;
    }
    void shutdownClosesThroughTheQuestions() {
        QFETCH(QString, message);
        QFETCH(bool, pendingEdits);
        QFETCH(QList<int>, answers);
        QFETCH(bool, closes);
        QFETCH(int, boxes);
        auto windows = start();
        TMainForm& form = *windows->MainForm;
        form.show();
        const organizer::NodeId node = form.tree().addChild(form.tree().root(), named("Host"));
        form.tree().setFocusedNode(node);
        form.SetNodeModified(pendingEdits);
        for (int answer : answers)
            box_test::answer(BoxResult(answer));
        QSignalSpy front(&form, &TMainForm::broughtToFront);
        QSignalSpy closed(&form, &TMainForm::formClosed);
        // The bare name is registered but never sent by the suite; a test sends it here.
        if (message == QLatin1String("bare")) {
            const auto id =
                buses_->launcherBus.registerMessage(QStringLiteral("WayfoldShutdownMessage"));
            buses_->launcherBus.broadcast(id, 0, 0);
        } else {
            buses_->launcher.broadcast(Message::Shutdown, 0, true);
        }
        if (closes) {
            QTRY_COMPARE(closed.size(), 1);
            QVERIFY(!form.isVisible());
        } else {
            QTRY_COMPARE(box_test::records().size(), boxes);
            QTest::qWait(20);
            QCOMPARE(closed.size(), 0);
            QVERIFY(form.isVisible());
            // Refused while the launcher is gone: the launcher is started again.
        }
        QCOMPARE(box_test::records().size(), boxes);
        if (boxes)
            QCOMPARE(box_test::records().first().text,
                     QStringLiteral("Do you want to apply the changes made to  'Host' ?"));
        QCOMPARE(front.size(), pendingEdits ? 1 : 0);
    }

    void refusedCloseStartsAMissingLauncher_data() {
        QTest::addColumn<bool>("launcherRuns");
        QTest::newRow("launcher gone") << false;
        QTest::newRow("launcher runs") << true;
    }
    void refusedCloseStartsAMissingLauncher() {
        QFETCH(bool, launcherRuns);
        auto windows = start();
        TMainForm& form = *windows->MainForm;
        form.show();
        form.UpdateWindowTitle(true);
        launcherRuns_ = launcherRuns;
        box_test::answer(BoxResult::Cancel);
        QVERIFY(!form.close());
        QCOMPARE(launcherStarts_, launcherRuns ? 0 : 1);
        QVERIFY(!form.TreeBusy);
        // A completed close never starts it.
        box_test::answer(BoxResult::No);
        QVERIFY(form.close());
        QCOMPARE(launcherStarts_, launcherRuns ? 0 : 1);
        QVERIFY(form.TreeBusy);
    }

    void shutdownWaitsForAnOpenModalBox() {
        auto windows = start();
        TMainForm& form = *windows->MainForm;
        form.show();
        QSignalSpy closed(&form, &TMainForm::formClosed);
        QDialog box(&form);
        box.setModal(true);
        box.show();
        QTRY_VERIFY(QApplication::activeModalWidget() == &box);
        buses_->launcher.broadcast(Message::Shutdown);
        QTest::qWait(150);
        QCOMPARE(closed.size(), 0);
        QVERIFY(form.isVisible());
        box.hide();
        QTRY_COMPARE(closed.size(), 1);
    }

    void closeOrder() {
        QDir().mkpath(tempRunFolder());
        const QStringList own{"~macroC1.zys", "~ZYiniC17.ini"};
        const QStringList others{"~macro1.zys", "~ZYini2.ini", "notes.txt"};
        for (const QString& name : own + others)
            touch(tempRunFolder() + QLatin1Char('/') + name);
        auto windows = start();
        // The start deleted the utility's run files already; make new ones.
        for (const QString& name : own) {
            QVERIFY(!QFile::exists(tempRunFolder() + QLatin1Char('/') + name));
            touch(tempRunFolder() + QLatin1Char('/') + name);
        }
        TMainForm& form = *windows->MainForm;
        form.show();
        form.workLists()[0] << QStringLiteral("line");
        organizer::organizerSettings().VarName = "Ann Example";
        const int rereadBefore = buses_->sentByUtility(Message::RereadConfig);
        QSignalSpy closed(&form, &TMainForm::formClosed);
        QVERIFY(form.close());
        QCOMPARE(closed.size(), 1);
        QVERIFY(!form.isVisible());
        QVERIFY(form.TreeBusy);
        QVERIFY(form.workListsFreed());
        QVERIFY(platform::RegistryKey::keyExists(organizer::OrganizerKeyPath +
                                                 QStringLiteral("\\TMainForm")));
        for (const QString& name : own)
            QVERIFY2(!QFile::exists(tempRunFolder() + QLatin1Char('/') + name), qPrintable(name));
        for (const QString& name : others)
            QVERIFY2(QFile::exists(tempRunFolder() + QLatin1Char('/') + name), qPrintable(name));
        // The settings are written when the window is destroyed, with one re-read.
        QVERIFY(storedString(QStringLiteral("VarName")).isEmpty());
        QCOMPARE(buses_->sentByUtility(Message::RereadConfig), rereadBefore);
        windows.reset();
        QCOMPARE(storedString(QStringLiteral("VarName")), QByteArray("Ann Example"));
        QCOMPARE(buses_->sentByUtility(Message::RereadConfig), rereadBefore + 1);
    }

    void closeKeepsTheLaunchersValues() {
        const QString first = copyFixture(QStringLiteral("servers.wfx"));
        storeString(QStringLiteral("LastWFXFile"), QFile::encodeName(first));
        storeInteger(QStringLiteral("SelectedNodeIndex"), 2);
        auto windows = start();
        // The launcher ran node 3 from its menu and switched files meanwhile.
        const QString second = copyFixture(QStringLiteral("names.wfx"));
        storeInteger(QStringLiteral("SelectedNodeIndex"), 3);
        storeString(QStringLiteral("LastWFXFile"), QFile::encodeName(second));
        organizer::organizerSettings().VarEmail = "ann@example.org";
        windows.reset();
        QCOMPARE(storedInteger(QStringLiteral("SelectedNodeIndex")), 3);
        QCOMPARE(storedString(QStringLiteral("LastWFXFile")), QFile::encodeName(second));
        QCOMPARE(storedString(QStringLiteral("VarEmail")), QByteArray("ann@example.org"));
    }

    void closeWritesAFileTheUtilityOpened() {
        auto windows = start();
        storeString(QStringLiteral("LastWFXFile"), "/launcher/old.wfx");
        const QString mine = copyFixture(QStringLiteral("servers.wfx"));
        QVERIFY(organizer::ReadConnectionFile(windows->MainForm->tree(), QFile::encodeName(mine),
                                              false, *windows->MainForm));
        windows.reset();
        QCOMPARE(storedString(QStringLiteral("LastWFXFile")), QFile::encodeName(mine));
    }

    void themeChangeRescalesMenus_data() {
        QTest::addColumn<int>("base");
        QTest::addColumn<int>("now");
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("listIndex");
        QTest::newRow("9 to 12") << 9 << 12 << 133 << 7;
        QTest::newRow("8 to 9, half to even down") << 8 << 9 << 112 << 4;
        QTest::newRow("8 to 11, half to even up") << 8 << 11 << 138 << 6;
        QTest::newRow("size not offered") << 9 << 13 << 144 << -1;
    }
    void themeChangeRescalesMenus() {
        QFETCH(int, base);
        QFETCH(int, now);
        QFETCH(int, percent);
        QFETCH(int, listIndex);
        iconPointSize_ = base;
        auto windows = start();
        TMainForm& form = *windows->MainForm;
        windows->SettingsForm->show();
        windows->SettingsForm->cbFontSize()->setCurrentIndex(0);
        iconPointSize_ = now;
        QEvent theme(QEvent::ThemeChange);
        QApplication::sendEvent(&form, &theme);
        QCOMPARE(form.font().pointSize(), now);
        for (const char* name : {"mnFile", "mnHelp"})
            QCOMPARE(form.findChild<QMenu*>(QString::fromLatin1(name))
                         ->property(organizer::MenuFontPercentProperty)
                         .toInt(),
                     percent);
        QCOMPARE(windows->SettingsForm->cbFontSize()->currentIndex(), listIndex);
        windows->SettingsForm->hide();
    }

    void checkForUpdatesAsksTheLauncher() {
        auto windows = start();
        QSignalSpy atLauncher(&buses_->launcher, &organizer::OrganizerMessages::received);
        windows->MainForm->commands().action(organizer::Command::CheckForUpdates)->trigger();
        QTRY_COMPARE(atLauncher.size(), 1);
        QCOMPARE(atLauncher.first().at(0).value<Message>(), Message::Check4Updates);
        QCOMPARE(atLauncher.first().at(1).toLongLong(), 0);
    }
};

WAYFOLD_TEST(MainFormTest)
#include "tst_main_form.moc"
