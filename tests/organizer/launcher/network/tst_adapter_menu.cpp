/*
 * Drives the adapter submenu the way a user would and checks what comes out. A test fills the fake
 * adapter list, calls FormCreate(), then emits aboutToShow, which makes the form read the adapters
 * and rebuild the items. It then triggers items by object name and compares balloons, lease calls,
 * program starts or bus messages. The number in an item name is the zero-based row in the form's
 * table, not the adapter's interface index, so a row can mean another adapter after the menu is
 * reopened.
 */
#include "organizer/launcher/network/adapter_menu.h"
#include "platform/widgets/split_menu.h"
#include "tests/organizer/launcher/launcher_fixture.h"

using namespace launcher;
using namespace launcher_test;

// The adapter submenu of the launcher's form over fake adapters and lease commands.
class AdapterMenuTest : public QObject {
    Q_OBJECT

    static QString lastBalloon(const LauncherFixture& f) {
        // Without any balloon the result is an empty string, so a comparison fails cleanly instead
        // of calling last() on an empty list.
        return f.tray.balloons.isEmpty() ? QString() : f.tray.balloons.last().body;
    }

private slots:
    void init() {
        resetSettings();
        // Must follow the reset, which deletes the whole key and would take this value with it.
        QVERIFY(organizerKey().writeString("ShowWelcomeBalloon", "no"));
    }

    void everyAdapterIsListed() {
        LauncherFixture f;
        f.adapters.add(0, "ghost", {"10.0.0.99"}); // index 0: not an adapter
        for (int i = 1; i <= 10; ++i)
            f.adapters.add(quint32(i), QStringLiteral("eth%1").arg(i),
                           {QStringLiteral("10.0.0.%1").arg(i)});
        f.adapters.add(20, "wlan0", {"169.254.7.7"});
        f.form->FormCreate();
        QAction* submenu = f.form->fixedItem("pmnIPaddress");
        // The submenu stays hidden after FormCreate() and appears only once the menu is about to
        // open.
        QVERIFY(!submenu->isVisible());
        emit f.form->menu()->aboutToShow();
        QVERIFY(submenu->isVisible());
        // Twelve adapters were added and the one with index 0 is dropped, so 11 rows remain:
        // pmnIP0 is eth1 and pmnIP10 is wlan0.
        QCOMPARE(f.form->adapters().table().size(), 11);
        AdapterMenu& menu = f.form->adapterMenu();
        QVERIFY(menu.item("pmnIP10"));
        QVERIFY(!menu.item("pmnIP11"));
        QCOMPARE(menu.item("pmnIP0")->text(), QStringLiteral("Adapter eth1"));
        QVERIFY(platform::SplitMenu::isSplitButton(menu.item("pmnIP0")));
        // An adapter with an ordinary address is the opposite case to wlan0 below: it can be
        // released but not renewed.
        QVERIFY(menu.item("pmnIP0Release")->isEnabled());
        QVERIFY(!menu.item("pmnIP0Renew")->isEnabled());
        // A self-assigned address can be renewed but not released.
        QVERIFY(!menu.item("pmnIP10Release")->isEnabled());
        QVERIFY(menu.item("pmnIP10Renew")->isEnabled());

        // Opening the menu again lists the adapters anew, once each.
        f.adapters.adapters.removeLast();
        emit f.form->menu()->aboutToShow();
        // With wlan0 gone the rows run from 0 to 9, and the old item for row 10 must not linger.
        QVERIFY(!menu.item("pmnIP10"));
        QCOMPARE(f.form->adapters().table().size(), 10);

        // No adapter list: the submenu hides.
        f.adapters.available = false;
        emit f.form->menu()->aboutToShow();
        QVERIFY(!submenu->isVisible());
    }

    void showNICsOffHidesTheSubmenu() {
        // Written before the form is built. The adapter added below makes sure that the setting,
        // not an empty list, hides the submenu.
        QVERIFY(organizerKey().writeInteger("ShowNICs", 0));
        LauncherFixture f;
        f.adapters.add(1, "eth0", {"10.0.0.1"});
        f.form->FormCreate();
        emit f.form->menu()->aboutToShow();
        QVERIFY(!f.form->fixedItem("pmnIPaddress")->isVisible());
    }

    void releaseAndRenewReportTheAdapterActedOn() {
        LauncherFixture f;
        f.adapters.add(1, "eth0", {"10.0.0.1"});
        f.adapters.add(2, "eth1", {"10.0.0.2", "192.168.5.2"});
        f.adapters.add(3, "eth2", {});
        f.form->FormCreate();
        emit f.form->menu()->aboutToShow();
        AdapterMenu& menu = f.form->adapterMenu();

        menu.item("pmnIP1Release")->trigger();
        QCOMPARE(f.leases.calls, QStringList{"release eth1"});
        QCOMPARE(lastBalloon(f), QStringLiteral("\rIP Release Result: Completed successfully.\r\r"
                                                "Adapter eth1 IP=0.0.0.0"));
        QCOMPARE(menu.item("pmnIP1Release")->text(), QStringLiteral("Release IP"));
        QCOMPARE(f.form->trayImage(), 0);

        // The first adapter goes away before the third is renewed: the balloon names
        // the adapter that was renewed, although the refreshed table has no third entry.
        f.adapters.adapters.removeFirst();
        // The menu is not reopened after the removal, so this item still stands for eth2, although
        // a fresh read puts eth2 in row 1.
        menu.item("pmnIP2Renew")->trigger();
        QCOMPARE(f.leases.calls.last(), QStringLiteral("renew eth2"));
        QCOMPARE(lastBalloon(f), QStringLiteral("\rIP Renew Result: Completed Successfully.\r\r"
                                                "Adapter eth2 IP=10.9.0.1"));

        f.leases.failing = {"eth1"};
        // Reopening renumbers the rows: eth1 is now row 0. It has no address since its release, so
        // its renew item is enabled; trigger() does nothing on a disabled action.
        emit f.form->menu()->aboutToShow();
        menu.item("pmnIP0Renew")->trigger(); // eth1, released above
        QCOMPARE(lastBalloon(f),
                 QStringLiteral("\rIP Renew Result: FAILED.\r\rAdapter eth1 IP=0.0.0.0"));
    }

    void releaseAllAndRenewAll() {
        LauncherFixture f;
        f.adapters.add(1, "eth0", {"10.0.0.1"});
        f.adapters.add(2, "eth1", {"10.0.0.2"});
        f.form->FormCreate();
        emit f.form->menu()->aboutToShow();
        AdapterMenu& menu = f.form->adapterMenu();
        // Both actions are fetched once and used again after the menu is reopened below, so a
        // rebuild must keep these two objects.
        QAction* releaseAll = menu.item("pmnIPReleaseAll");
        QAction* renewAll = menu.item("pmnIPRenewAll");
        QCOMPARE(releaseAll->text(), QStringLiteral("Release All IP-s"));

        f.leases.failing = {"eth1"};
        releaseAll->trigger();
        QCOMPARE(f.leases.calls, (QStringList{"release eth0", "release eth1"}));
        QCOMPARE(lastBalloon(f),
                 QStringLiteral("\rRelease All IP-s Result: Partially Successful.\r"
                                "\rAdapter eth0 IP=0.0.0.0\rAdapter eth1 IP=10.0.0.2"));
        // The caption is shorter after the first run, while the balloon keeps the longer wording.
        QCOMPARE(releaseAll->text(), QStringLiteral("Release All"));

        f.leases.failing.clear();
        renewAll->trigger();
        QCOMPARE(lastBalloon(f),
                 QStringLiteral("\rRenew All IP-s Result: Completed Successfully.\r"
                                "\rAdapter eth0 IP=10.9.0.1\rAdapter eth1 IP=10.9.0.1"));
        QCOMPARE(renewAll->text(), QStringLiteral("Renew All"));

        f.leases.failing = {"eth0", "eth1"};
        renewAll->trigger();
        QVERIFY(lastBalloon(f).startsWith("\rRenew All IP-s Result: Completed"));
        // The list is empty but still readable, unlike the case where `available` is false;
        // releasing all then reports that no adapters can be detected.
        f.adapters.adapters.clear();
        emit f.form->menu()->aboutToShow();
        releaseAll->trigger();
        QCOMPARE(lastBalloon(f), QStringLiteral("\rNetwork adapters can not be detected."));
    }

    // Walks one item through three outcomes in turn: no companion file gives a message box, an
    // executable file is started, and a companion already running gets a bus message instead.
    void detailsCompanion() {
        LauncherFixture f;
        // Index 5 in row 0 keeps the two numbers apart: the companion must be given 5, the
        // interface index.
        f.adapters.add(5, "eth0", {"10.0.0.1"});
        f.form->FormCreate();
        emit f.form->menu()->aboutToShow();
        QAction* item = f.form->adapterMenu().item("pmnIP0");
        item->trigger();
        QCOMPARE(platform::box_test::last().text, QString::fromLatin1(kCompanionMissingText));

        QFile companion(f.programFolder + "/Wayfoldi");
        QVERIFY(companion.open(QIODevice::WriteOnly));
        companion.write("#!/bin/sh\n");
        companion.close();
        // Creating the file does not make it executable, so the owner's execute bit is added to
        // the permissions it already has.
        companion.setPermissions(companion.permissions() | QFile::ExeOwner);
        item->trigger();
        QCOMPARE(f.started.last().arguments, (QStringList{"-show", "5"}));

        f.running << QStringLiteral("wayfoldi.exe");
        item->trigger();
        // The message name starts with "tester", the user name the fixture gave to its messages
        // object, and lParam carries the interface index.
        QCOMPARE(f.bus->sent().last().name, QStringLiteral("testerWayfoldIPMessage"));
        QCOMPARE(f.bus->sent().last().lParam, 5);
    }
};

WAYFOLD_TEST(AdapterMenuTest)
#include "tst_adapter_menu.moc"
