/*
 * Drives the launcher's main form from creation to closing, with the tray, the hot key, the
 * desktop, program starts and the message bus supplied by LauncherFixture. A test stores its
 * settings first, builds the fixture, calls FormCreate, and then sends messages or calls the form
 * directly. The outcome is read from what the fixture recorded (balloons, started programs,
 * messages) and from the recorded message boxes. Messages and timers need the event loop, so their
 * effects are awaited with the QTRY macros, and long timer intervals are shortened by the tests.
 */
#include "organizer/launcher/main_form.h"
#include "tests/organizer/launcher/launcher_fixture.h"
#include "tests/organizer/launcher/wfx_builder.h"
#include "tests/support/store_faults.h"

#include "organizer/core/update/version_info.h"
#include "platform/widgets/split_menu.h"

#include <QGuiApplication>
#include <QScopeGuard>
#include <QSignalSpy>

using namespace launcher;
using namespace launcher_test;
using organizer::Message;
using wfx_test::Rec;

class LauncherMainFormTest : public QObject {
    Q_OBJECT

    QByteArray listFile() {
        // The number that opens a record is its level in the tree, so this list has two entries
        // side by side and a load must give vtData two items.
        return wfx_test::writeFile("list.wfx", wfx_test::fileBytes({{1, "A", "a"}, {1, "B", "b"}}));
    }

private slots:
    void init() { resetSettings(); }

    void creationShowsIconWelcomeOnceAndStoresInstallPath() {
        {
            // The block destroys the first launcher before the second one is built. The settings
            // stay, and so the second launcher knows that the welcome was shown.
            LauncherFixture f;
            f.form->FormCreate();
            QVERIFY(f.tray.isVisible());
            QCOMPARE(f.tray.toolTip, QStringLiteral("Wayfold"));
            QCOMPARE(f.tray.balloons.size(), 1);
            QCOMPARE(f.tray.balloons[0].body, QStringLiteral("\r") + kWelcomeBalloonText);
            QVERIFY(f.tray.balloons[0].title.startsWith("Wayfold "));
            QCOMPARE(f.tray.balloons[0].timeoutMs, 10000);
            QVERIFY(f.form->timers.balloonHide.isActive());
            QVERIFY(f.form->timers.schedule.isActive());
            QVERIFY(f.form->timers.updateRetry.isActive());
            QCOMPARE(organizer::ReadSettingString("InstallPath"),
                     QFile::encodeName(f.programFolder + "/Wayfold"));
            // The ten fixed items come first.
            const QList<QAction*> actions = f.form->menu()->actions();
            // No list is loaded here, so the menu holds the fixed items alone. Items from a list
            // start at index 10, which menuItemsAfterTheFixedOnes relies on.
            QCOMPARE(actions.size(), 10);
            QCOMPARE(actions[0]->objectName(), QStringLiteral("pmnExit"));
            QCOMPARE(actions[1]->text(), QStringLiteral("Configure ..."));
            QVERIFY(!actions[2]->isVisible());
            QVERIFY(actions[3]->isSeparator());
            // Configure is the default item because no double-click action is stored and
            // dcaConfigure is the default. It is bold as the menu font is not.
            QCOMPARE(f.form->menu()->defaultAction(), actions[1]);
            QVERIFY(actions[1]->font().bold());
        }
        LauncherFixture again;
        again.form->FormCreate();
        QVERIFY(again.tray.balloons.isEmpty());
    }

    // The launcher stores what it learns at creation (the welcome shown, where it is
    // installed): a write the store refuses is told as every failed settings write is.
    void refusedWriteAtCreationIsTold_data() {
        QTest::addColumn<QString>("value");
        QTest::newRow("the welcome shown") << QStringLiteral("ShowWelcomeBalloon");
        QTest::newRow("the install path") << QStringLiteral("InstallPath");
    }
    void refusedWriteAtCreationIsTold() {
        QFETCH(QString, value);
        QVERIFY(platform::RegistryKey("Software\\Probe", true).writeInteger("x", 1));
        // The fault is set for one value name at a time, in lower case, while the box must show
        // the name as the code spells it.
        QVERIFY(wayfold_test::failStoreWritesOf(value.toLower().toLatin1(), "disk full"));
        // A failing check returns from the test at once. The guard restores the writes on that way
        // out too, so later tests do not inherit the fault.
        const auto restore = qScopeGuard([] { wayfold_test::restoreStoreWrites(); });
        platform::box_test::clear();
        LauncherFixture f;
        f.form->FormCreate();
        QVERIFY(f.tray.isVisible());
        const auto boxes = platform::box_test::records();
        // Exactly one box: the launcher's other write at creation succeeds, and the refused one is
        // not told twice.
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].kind, platform::BoxKind::Error);
        QVERIFY2(boxes[0].text.startsWith(
                     QStringLiteral("The settings could not be saved (the write of \"%1\" failed).")
                         .arg(value)),
                 qPrintable(boxes[0].text));
        QVERIFY2(boxes[0].text.contains(QStringLiteral("disk full")), qPrintable(boxes[0].text));
    }

    // The balloon, the pop-up and the viewer show one version text.
    void versionShownAsTheViewerShowsIt_data() {
        QTest::addColumn<QByteArray>("stamp");
        QTest::addColumn<QString>("shown");
        QTest::newRow("1.0.0.0") << QByteArray("1.0.0.0") << QStringLiteral("1");
        QTest::newRow("2.0.0.7") << QByteArray("2.0.0.7") << QStringLiteral("2.7");
        QTest::newRow("4.64.2.0") << QByteArray("4.64.2.0") << QStringLiteral("4.64.2");
    }
    void versionShownAsTheViewerShowsIt() {
        QFETCH(QByteArray, stamp);
        QFETCH(QString, shown);
        LauncherFixture f;
        QFile exe(f.programFolder + "/Wayfold");
        QVERIFY(exe.open(QIODevice::WriteOnly));
        // The version is found as marked text in the program file itself. A hex escape in C++
        // takes in all hex digits that follow, so it ends here only because W is not one.
        exe.write("\x01WAYFOLD-FILE-VERSION=" + stamp + "\x01");
        // Closing flushes the stamp to disk. FormCreate reads the file right after this.
        exe.close();
        f.form->FormCreate();
        QCOMPARE(f.tray.balloons.size(), 1);
        QCOMPARE(f.tray.balloons[0].title, "Wayfold " + shown);
        const auto version = organizer::ReadFileVersion(QFile::encodeName(exe.fileName()));
        QCOMPARE(
            QString::fromLatin1(organizer::VersionText(version, organizer::VersionVariant::Viewer)),
            shown);
    }

    void startupModeWaitsForTheDelay() {
        // Step "1" stands for 5000 ms, the interval checked below.
        QVERIFY(organizerKey().writeString("StartupDelay", "1"));
        LauncherStartState start;
        start.startupMode = true;
        LauncherFixture f(start);
        f.form->FormCreate();
        QVERIFY(f.tray.isVisible());
        QVERIFY(f.form->timers.startupDelay.isActive());
        QCOMPARE(f.form->timers.startupDelay.interval(), 5000);
        // During the delay the tray icon is already there, but the scheduler and the update check
        // must not run yet.
        QVERIFY(!f.form->timers.schedule.isActive());
        QVERIFY(!f.form->timers.updateRetry.isActive());
        // Setting the interval of a running timer restarts it with the new value, so the test need
        // not wait five seconds.
        f.form->timers.startupDelay.setInterval(1);
        QTRY_VERIFY(f.form->timers.schedule.isActive());
        QVERIFY(f.form->timers.updateRetry.isActive());
        QVERIFY(!f.form->timers.startupDelay.isActive());
    }

    // With no StartupDelay stored the delay is 0. The timers must then start within FormCreate,
    // since no delay timer will fire to start them later.
    void startupModeWithoutDelayStartsTheTimers() {
        LauncherStartState start;
        start.startupMode = true;
        LauncherFixture f(start);
        f.form->FormCreate();
        QVERIFY(!f.form->timers.startupDelay.isActive());
        QVERIFY(f.form->timers.schedule.isActive());
    }

    void ownShutdownIsIgnoredOthersClose() {
        LauncherFixture f;
        f.form->FormCreate();
        QSignalSpy closed(f.form.get(), &LauncherMainForm::closed);
        // Sent through the launcher's own messenger. The last argument adds its identity, by which
        // the launcher tells its own shutdown message from that of another program.
        f.messages->broadcast(Message::Shutdown, 0, true); // carries its own identity
        // Waiting for the utility to get the message shows that it has gone round. Without this
        // the next check could pass simply because nothing had been delivered yet.
        QTRY_COMPARE(f.utilityGot.size(), 1);              // delivered to everybody
        QVERIFY(!f.form->isClosed());
        f.utility->broadcast(Message::Shutdown);
        QTRY_VERIFY(f.form->isClosed());
        QCOMPARE(closed.size(), 1);
        // Its own end-of-life broadcast carries its identity.
        const auto sent = f.bus->sent();
        QVERIFY(!sent.isEmpty());
        QCOMPARE(sent.last().name, QStringLiteral("testerWayfoldShutdownMessage"));
        // Closing sends a Shutdown to the others. The identity in wParam lets the sender ignore it
        // when it comes back.
        QCOMPARE(sent.last().wParam, f.bus->identity());
    }

    void bareShutdownCloses() {
        LauncherFixture f;
        f.form->FormCreate();
        f.utility->broadcast(Message::ShutdownBare);
        QTRY_VERIFY(f.form->isClosed());
    }

    // Kill comes from another launcher. If this one sent its usual Shutdown while closing, the
    // message would bear a foreign identity for that other launcher and close it too.
    void killClosesWithoutShutdownBroadcast() {
        LauncherFixture f;
        f.form->FormCreate();
        f.otherLauncher->broadcast(Message::Kill);
        QTRY_VERIFY(f.form->isClosed());
        QVERIFY(!f.form->broadcastShutdownOnExit());
        for (const auto& s : f.bus->sent())
            QVERIFY(!s.name.contains("Shutdown"));
    }

    void secondLauncherMessages() {
        const QByteArray file = listFile();
        LauncherFixture f;
        f.form->FormCreate();
        f.form->timers.reloadDelay.setInterval(20);
        // The icon is hidden and the scheduler stopped on purpose, so the checks below prove that
        // the message brings both back.
        f.tray.setVisible(false);
        f.form->timers.schedule.stop();
        f.otherLauncher->broadcast(Message::Wayfold, 1);
        // The welcome balloon from FormCreate is the first of the two.
        QTRY_COMPARE(f.tray.balloons.size(), 2);
        QCOMPARE(f.tray.balloons.last().body, QStringLiteral("\r") + kAlreadyRunningBalloonText);
        QVERIFY(f.tray.isVisible());
        QVERIFY(f.form->timers.schedule.isActive());

        QVERIFY(organizer::WriteSettingString("LastWFXFile", file));
        // The setting is written before the message, because the reload takes the file name from
        // the store. The value 3 asks for a reload, where 1 only brought the launcher back into
        // view.
        f.otherLauncher->broadcast(Message::Wayfold, 3);
        QTRY_COMPARE(f.form->reloadCount(), 1);
        QCOMPARE(f.form->vtData().size(), 2);
        QCOMPARE(f.tray.balloons.last().body,
                 QStringLiteral("\rSuccessfully loaded file list.wfx"));

        // An empty file is enough: the form needs the utility to exist, and the fixture records
        // the start instead of running it.
        QFile utility(f.programFolder + "/Wayfoldc");
        QVERIFY(utility.open(QIODevice::WriteOnly));
        utility.close();
        // The value 6 asks for the configuration utility and a reload. The utility is started
        // without waiting for the reload delay, and the count then goes from 1 to 2.
        f.otherLauncher->broadcast(Message::Wayfold, 6);
        QTRY_COMPARE(f.started.size(), 1); // Configure at once
        QCOMPARE(f.started[0].arguments, (QStringList{"-open", QString::fromLocal8Bit(file)}));
        QTRY_COMPARE(f.form->reloadCount(), 2);
    }

    void storeHeldAtTheStartIsReadAgainAtAReread() {
        {
            // Stored before the store is locked. The launcher must first miss these values and
            // then find them at the re-read.
            platform::RegistryKey key(organizer::kOrganizerKeyPath, true);
            QVERIFY(key.writeInteger("Counter", 57));
            QVERIFY(key.writeInteger("NoPopups", 1));
        }
        platform::RegistryKey::closeStore();
        wayfold_test::StoreHolder holder;
        QVERIFY(holder.start());
        platform::box_test::clear();
        LauncherFixture f;
        f.form->FormCreate();
        // The stored 1 could not be read, so the default applies and the launcher still starts.
        QVERIFY(!f.form->settings().NoPopups);
        const auto said = platform::box_test::records();
        QCOMPARE(said.size(), 1);
        QVERIFY2(said[0].text.contains("Wayfold could not read its settings"),
                 qPrintable(said[0].text));
        QVERIFY2(said[0].text.contains("database is locked"), qPrintable(said[0].text));

        // The utility wrote the settings and asks for a re-read: the launcher reads them.
        QVERIFY(holder.release());
        f.utility->broadcast(Message::RereadConfig);
        QTRY_COMPARE(f.form->reloadCount(), 1);
        QVERIFY(f.form->settings().NoPopups);
        QCOMPARE(f.form->settings().RunCounter, 57);
        QCOMPARE(platform::RegistryKey::readFailure(), QString());
        // Still the one box from the start: the successful re-read clears the failure and tells
        // nothing more.
        QCOMPARE(platform::box_test::records().size(), 1);
    }

    void rereadsWithinTheDelayGiveOneReload() {
        LauncherFixture f;
        f.form->FormCreate();
        f.utility->broadcast(Message::RereadConfig);
        QTRY_VERIFY(f.form->timers.reloadDelay.isActive());
        // Taken before the second request. A restarted timer would have more time left than this.
        const int first = f.form->timers.reloadDelay.remainingTime();
        f.utility->broadcast(Message::RereadConfig);
        // Delivers the second request now. Otherwise the check below would look at the timer
        // before the request had arrived.
        QCoreApplication::processEvents();
        // The second request did not restart the running delay.
        QVERIFY(f.form->timers.reloadDelay.remainingTime() <= first);
        QTRY_COMPARE(f.form->reloadCount(), 1);
        QVERIFY(!f.form->timers.reloadDelay.isActive());
        QCOMPARE(f.form->trayImage(), 0);
    }

    void updateCheckRequest() {
        LauncherFixture f;
        int checks = 0;
        // Set before FormCreate, so a check started by the creation itself would be counted as
        // well. The message has to lead to exactly one call.
        f.form->onUpdateCheck = [&checks] { ++checks; };
        f.form->FormCreate();
        f.utility->broadcast(Message::Check4Updates);
        QTRY_COMPARE(checks, 1);
        QCOMPARE(f.tray.balloons.last().body, QStringLiteral("\r") + kCheckingUpdatesBalloonText);
    }

    void configure() {
        LauncherFixture f;
        // The cases follow one another on one form: utility missing, started, refused by the
        // system, already running. Each builds on the state the one before it left.
        QFile::remove(f.programFolder + "/Wayfoldc");
        f.form->FormCreate();
        f.form->configure();
        QCOMPARE(platform::box_test::last().text, QString::fromLatin1(kConfigUtilityMissingText));
        QVERIFY(f.started.isEmpty());

        QFile utility(f.programFolder + "/Wayfoldc");
        QVERIFY(utility.open(QIODevice::WriteOnly));
        utility.close();
        f.form->configure();
        QCOMPARE(f.started.size(), 1);
        QCOMPARE(f.started[0].program, f.programFolder + "/Wayfoldc");
        // No list is loaded, so the utility is asked for a new file instead of being given a path.
        QCOMPARE(f.started[0].arguments, (QStringList{"-open", "-new_file"}));

        // A utility the system will not start is told with the system's reason.
        f.startFailure = QStringLiteral("Permission denied");
        platform::box_test::clear();
        f.form->configure();
        // The fixture records the attempt even though it fails, hence 2.
        QCOMPARE(f.started.size(), 2);
        QCOMPARE(platform::box_test::records().size(), 1);
        QCOMPARE(platform::box_test::last().kind, platform::BoxKind::Error);
        QCOMPARE(platform::box_test::last().text,
                 QStringLiteral("Wayfold failed to start \"%1/Wayfoldc\".\r\rPermission denied")
                     .arg(f.programFolder));
        f.startFailure.clear();
        // Drops the failed attempt, so the count is 1 again and the next check shows that nothing
        // further was started.
        f.started.removeLast();

        // With the utility running, configure sends it a Config message and does not start it a
        // second time.
        f.running.insert("wayfoldc.exe");
        f.form->configure();
        QCOMPARE(f.started.size(), 1);
        QTRY_COMPARE(f.utilityGot.size(), 1);
        QCOMPARE(f.utilityGot[0], qMakePair(Message::Config, qint64(0)));
    }

    void editAfterStartConfigures() {
        // Made before the fixture, because FormCreate itself starts the utility. The path is
        // spelled out since f.programFolder is not available yet.
        QFile utilityFile(wayfold_test::sandboxFolder() + "/programs/Wayfoldc");
        QDir().mkpath(wayfold_test::sandboxFolder() + "/programs");
        QVERIFY(utilityFile.open(QIODevice::WriteOnly));
        utilityFile.close();
        QVERIFY(organizer::WriteSettingString("LastWFXFile", listFile()));
        LauncherStartState start;
        start.editAfterStart = true;
        LauncherFixture f(start);
        f.form->FormCreate();
        QCOMPARE(f.started.size(), 1);
        QCOMPARE(f.started[0].arguments.value(0), QStringLiteral("-open"));
        QVERIFY(f.started[0].arguments.value(1).endsWith("list.wfx"));
    }

    void failedLoadAfterStartWithArgumentsForgetsTheFile() {
        const QByteArray bad =
            wfx_test::writeFile("bad.wfx", wfx_test::fileBytes({{1, "A", "a"}}, 5));
        QVERIFY(organizer::WriteSettingString("LastWFXFile", bad));
        // Turns the welcome off, so the balloon counted below can only be the one about the failed
        // load.
        QVERIFY(organizer::WriteSettingString("ShowWelcomeBalloon", "no"));
        LauncherStartState start;
        start.startupArgCount = 2;
        LauncherFixture f(start);
        f.form->FormCreate();
        QVERIFY(f.form->vtData().isEmpty());
        QCOMPARE(f.tray.balloons.size(), 1);
        QCOMPARE(f.tray.balloons[0].body, QStringLiteral("\rError reading file bad.wfx"));
        // The name is emptied in the store as well, so the next start does not run into the same
        // file again.
        QCOMPARE(organizer::ReadSettingString("LastWFXFile"), QByteArray());
    }

    void missingFileWarns() {
        QVERIFY(organizer::WriteSettingString("ShowWelcomeBalloon", "no"));
        LauncherFixture f;
        f.form->FormCreate();
        // A file that is not there is told in a warning box, whereas one that exists but cannot be
        // read gives a balloon, as in the test above.
        QVERIFY(f.form->LoadConnectionArray("/nowhere/gone.wfx") == false);
        QCOMPARE(platform::box_test::last().text,
                 QStringLiteral("File /nowhere/gone.wfx not found."));
        QCOMPARE(platform::box_test::last().kind, platform::BoxKind::Warning);
    }

    // No notification area: after a while the user is told once, in a box; the launcher
    // keeps running with its hot key and scheduler. A tray that appears in time: no box.
    void withoutNotificationAreaTellsOnceAndKeepsRunning_data() {
        QTest::addColumn<bool>("trayAppears");
        QTest::newRow("no tray host") << false;
        QTest::newRow("tray host starts a moment later") << true;
    }
    void withoutNotificationAreaTellsOnceAndKeepsRunning() {
        QFETCH(bool, trayAppears);
        QVERIFY(organizerKey().writeInteger("HotKeyValue", 0x4000 + 'W'));
        LauncherFixture f;
        f.tray.available = false;
        // Shortened before FormCreate, so the wait for a tray uses the short interval from its
        // start.
        f.form->timers.trayWait.setInterval(5);
        f.form->FormCreate();
        // No event loop has run since FormCreate, so the wait timer has not fired yet and the tray
        // counts as appearing in time.
        if (trayAppears)
            f.tray.available = true;
        QTRY_VERIFY(!f.form->timers.trayWait.isActive());
        const auto boxes = platform::box_test::records();
        QCOMPARE(boxes.size(), trayAppears ? 0 : 1);
        if (!trayAppears) {
            QCOMPARE(boxes[0].text, QString::fromLatin1(kNoNotificationAreaText));
            QCOMPARE(boxes[0].kind, platform::BoxKind::Warning);
        }
        QVERIFY(!f.form->isClosed());
        QVERIFY(f.form->timers.schedule.isActive());
        QCOMPARE(f.hotKey.hotKey(), 0x4000u + 'W');
        // A reload does not tell again.
        f.form->timers.reloadDelay.setInterval(5);
        f.utility->broadcast(Message::RereadConfig);
        QTRY_COMPARE(f.form->reloadCount(), 1);
        // Compared with the earlier number and not with a constant, since it is 0 in one row and 1
        // in the other.
        QCOMPARE(platform::box_test::records().size(), boxes.size());
    }

    void hotKeyFollowsTheSetting() {
        QVERIFY(organizerKey().writeInteger("HotKeyValue", 0x4000 + 'W'));
        LauncherFixture f;
        f.form->FormCreate();
        f.form->timers.reloadDelay.setInterval(20);
        QCOMPARE(f.hotKey.hotKey(), 0x4000u + 'W');
        QVERIFY(organizerKey().writeInteger("HotKeyValue", 0x8000 + 0x24));
        f.utility->broadcast(Message::RereadConfig);
        QTRY_COMPARE(f.form->reloadCount(), 1);
        QCOMPARE(f.hotKey.hotKey(), 0x8000u + 0x24);
        // One registration at creation and one for the changed value. The reload after this must
        // leave the count at 2.
        QCOMPARE(f.hotKey.registrations, 2);
        // The same value on the next reload grabs nothing anew.
        f.utility->broadcast(Message::RereadConfig);
        QTRY_COMPARE(f.form->reloadCount(), 2);
        QCOMPARE(f.hotKey.registrations, 2);
    }

    void menuItemsAfterTheFixedOnes() {
        // Five records give three items at the top level, as "web" and "child" lie one level
        // deeper. "-----" becomes a separator.
        QVERIFY(organizer::WriteSettingString(
            "LastWFXFile",
            wfx_test::writeFile("menu.wfx",
                                wfx_test::fileBytes({{1, "Servers", "connect"},
                                                     {2, "web", "login"},
                                                     {1, "-----"},
                                                     {1, "Snip", "s", organizer::nfSnippet},
                                                     {2, "child", "c"}}))));
        QVERIFY(organizerKey().writeInteger("HideIcons", 1));
        QVERIFY(organizerKey().writeInteger("Font2Bold", 1));
        QVERIFY(organizerKey().writeString("DblClickActionStr", "start Zentyr"));
        LauncherFixture f;
        f.form->FormCreate();
        // The second round checks the menu after RebuildTrayMenu. If the old items were not
        // removed, there would be 16 actions and not 10 + 3 = 13.
        for (int round = 0; round < 2; ++round) { // a rebuild replaces the items
            const QList<QAction*> actions = f.form->menu()->actions();
            QCOMPARE(actions.size(), 13);
            // The number in the name is the record's place in the list, counted from 0 with
            // separators and children included. So "Snip", the fourth record, is M_3.
            QCOMPARE(actions[10]->objectName(), QStringLiteral("M_0"));
            QVERIFY(platform::SplitMenu::isSplitButton(actions[10]));
            QCOMPARE(actions[10]->menu()->actions().size(), 1);
            QCOMPARE(actions[10]->menu()->actions()[0]->objectName(), QStringLiteral("M_1"));
            QCOMPARE(actions[10]->menu()->actions()[0]->data().toInt(), 2);
            QVERIFY(actions[11]->isSeparator());
            QCOMPARE(actions[12]->objectName(), QStringLiteral("M_3"));
            // "Snip" is followed by a deeper record just as "Servers" is, but a snippet gets no
            // split button.
            QVERIFY(!platform::SplitMenu::isSplitButton(actions[12]));
            for (QAction* a : {actions[10], actions[12]}) {
                QVERIFY(!a->isIconVisibleInMenu());
                QVERIFY(a->font().bold());
            }
            // The default item is marked in the opposite weight of the menu font.
            QCOMPARE(f.form->menu()->defaultAction(), f.form->fixedItem("pmnZentyr"));
            // Font2Bold makes the other items bold, so the default item stands out by not being
            // bold.
            QVERIFY(!f.form->fixedItem("pmnZentyr")->font().bold());
            QVERIFY(f.form->fixedItem("pmnExit")->font().bold());
            f.form->RebuildTrayMenu();
        }
    }

    void themeChangeScalesTheMenuFont() {
        LauncherFixture f;
        f.form->FormCreate();
        const QFont original = QGuiApplication::font();
        QFont doubled = original;
        // QFontInfo gives the size really in use. QFont::pointSize() would be -1 for a font whose
        // size was set in pixels.
        doubled.setPointSize(QFontInfo(original).pointSize() * 2);
        QGuiApplication::setFont(doubled);
        QTRY_COMPARE(f.form->settings().menuFont.sizePercent, 200);
        QGuiApplication::setFont(original);
        // Going back halves the font, and 200 has to return to 100.
        QTRY_COMPARE(f.form->settings().menuFont.sizePercent, 100);
    }

    void desktopDoubleClickActions_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("call");
        QTest::newRow("show desktop") << QByteArray("show desktop") << "desktop";
        QTest::newRow("screen saver") << QByteArray("start screensaver") << "saver";
        QTest::newRow("lock") << QByteArray("lock the screen (W2K and XP)") << "lock";
    }
    void desktopDoubleClickActions() {
        QFETCH(QByteArray, line);
        QFETCH(QString, call);
        QVERIFY(organizerKey().writeString("DblClickActionStr", line));
        LauncherFixture f;
        f.form->FormCreate();
        // The signal is emitted directly, so the action runs within this call and the result can
        // be compared without waiting.
        emit f.tray.doubleClicked();
        // The whole list is compared, so a second call or a different desktop action would fail
        // the test too.
        QCOMPARE(f.desktop.calls, QStringList{call});
    }
};

WAYFOLD_TEST(LauncherMainFormTest)
#include "tst_main_form.moc"
