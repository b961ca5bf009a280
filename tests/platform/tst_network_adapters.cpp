/*
 * Tests the nmcli command lines for releasing and renewing a lease, the check on interface names,
 * and the system's adapter list and uptime. The lease commands get a callback that records each
 * call and returns an exit code chosen by the test, so success and failure can both be played
 * through.
 */
#include "platform/network_adapters.h"
#include "tests/support/wayfold_test.h"

#include <QThread>

// Lease commands are only ever run through a recording runner here: no test changes
// the machine's network.
class NetworkAdaptersTest : public QObject {
    Q_OBJECT

private slots:
    void nmcliArgumentLists() {
        QCOMPARE(platform::nmcliReleaseArguments(QStringLiteral("eth0")),
                 (QStringList{"--wait", "60", "device", "disconnect", "eth0"}));
        QCOMPARE(platform::nmcliRenewArguments(QStringLiteral("wlp2s0")),
                 (QStringList{"--wait", "60", "device", "connect", "wlp2s0"}));
    }

    // A dot is allowed for VLAN names, but a leading dash is refused because nmcli could take it
    // for an option.
    void interfaceNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("plain");
        QTest::newRow("eth0") << "eth0" << true;
        QTest::newRow("vlan") << "enp3s0.100" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("option") << "--help" << false;
        QTest::newRow("blank") << "eth0 lo" << false;
        QTest::newRow("control") << QString("eth\n0") << false;
        QTest::newRow("slash") << "../x" << false;
    }

    void interfaceNames() {
        QFETCH(QString, name);
        QFETCH(bool, plain);
        QCOMPARE(platform::isPlainInterfaceName(name), plain);
    }

    void commandsGoThroughTheRunner() {
        QList<QStringList> calls;
        int exitCode = 0;
        // Both locals are captured by reference, so they must outlive leases, and a later change
        // to exitCode applies to the next call.
        auto leases = platform::createNmcliLeaseCommands(
            [&](const QString& program, const QStringList& arguments) {
                calls << (QStringList{program} + arguments);
                return exitCode;
            });
        QVERIFY(leases->release(QStringLiteral("eth0")));
        // A nonzero exit code must come back as a failed renewal, although the command did run.
        exitCode = 10;
        QVERIFY(!leases->renew(QStringLiteral("eth0")));
        QVERIFY(!leases->release(QStringLiteral("-x"))); // never reaches the runner
        QCOMPARE(calls.size(), 2);
        QCOMPARE(calls[0], (QStringList{"nmcli", "--wait", "60", "device", "disconnect", "eth0"}));
        // The program name is element 0, which puts the verb after "device" at 4.
        QCOMPARE(calls[1].at(4), QStringLiteral("connect"));
    }

    void systemListAndUptime() {
        // Reading the list changes nothing; loopback is left out.
        QList<platform::NetworkAdapter> adapters;
        QVERIFY(platform::createSystemAdapterList()->read(adapters));
        for (const platform::NetworkAdapter& a : adapters) {
            // The system numbers interfaces from 1; 0 means no interface.
            QVERIFY(a.index != 0);
            QVERIFY(a.name != QLatin1String("lo"));
        }
        // The list filled above is reused on purpose: a failed read must also empty it.
        QVERIFY(!platform::createNoAdapterList()->read(adapters));
        QVERIFY(adapters.isEmpty());

        const qint64 first = platform::systemUptimeMs();
        QVERIFY(first > 0);
        QThread::msleep(20);
        // Asks for only half of the 20 ms slept, leaving slack for a coarse clock.
        QVERIFY(platform::systemUptimeMs() >= first + 10);
    }
};

WAYFOLD_TEST(NetworkAdaptersTest)
#include "tst_network_adapters.moc"
