/*
 * Feeds canned text to the platform code and compares what comes back. One group covers systemctl
 * output and the call that asks for it, with lambdas in place of the process runner so that no
 * real service is queried. The other builds a route table from hand-made rows and looks up an
 * interface's gateway in it. The last test alone reads the real machine, so it checks just what
 * must hold on any host.
 */
#include "tests/support/wayfold_test.h"

#include "platform/local_adapter.h"
#include "platform/service_state.h"

#include <QtEndian>

namespace {

// The route table's text for one address, as this machine's kernel prints it.
QByteArray routeHex(quint32 address) {
    return QByteArray::number(qToBigEndian(address), 16).rightJustified(8, '0').toUpper();
}

QByteArray routeTable(const QList<QByteArray>& lines) {
    QByteArray table = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\n";
    for (const QByteArray& line : lines)
        table += line + "\n";
    return table;
}

} // namespace

// Whether a service runs (systemctl through a fake runner) and the default gateway read
// from the kernel's route table.
class ServiceAndAdapterTest : public QObject {
    Q_OBJECT
private slots:
    // Expected states: 1 is active, 0 is loaded but not active, -2 is a service that does not
    // exist and -1 is no usable answer.
    void serviceStates_data() {
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<int>("state");
        QTest::newRow("running") << QByteArray("LoadState=loaded\nActiveState=active\n") << 1;
        QTest::newRow("stopped") << QByteArray("LoadState=loaded\nActiveState=inactive\n") << 0;
        // The two properties are swapped here, so the parser may not rely on their order.
        QTest::newRow("starting is not running")
            << QByteArray("ActiveState=activating\nLoadState=loaded\n") << 0;
        // ActiveState alone would give 0, so LoadState has to win.
        QTest::newRow("no such service")
            << QByteArray("LoadState=not-found\nActiveState=inactive\n") << -2;
        QTest::newRow("nothing printed") << QByteArray() << -1;
    }
    void serviceStates() {
        QFETCH(QByteArray, output);
        QTEST(platform::serviceStateFromOutput(output), "state");
    }

    void serviceIsAskedWithAnArgumentList() {
        QString program;
        QStringList arguments;
        const auto running = [&](const QString& p, const QStringList& a) {
            program = p;
            arguments = a;
            return std::optional<QByteArray>("LoadState=loaded\nActiveState=active\n");
        };
        QCOMPARE(platform::ServiceRunning("NVK_Config_Service", running), 1);
        QCOMPARE(program, QString("systemctl"));
        QCOMPARE(arguments.last(), QString("NVK_Config_Service.service"));
        // The "--" ends the options, so systemctl takes whatever follows as a unit name.
        QCOMPARE(arguments.at(arguments.size() - 2), QString("--"));
        // No systemd to ask (the program is missing or cannot reach its manager).
        const auto failing = [](const QString&, const QStringList&) {
            return std::optional<QByteArray>();
        };
        QCOMPARE(platform::ServiceRunning("NVK_Config_Service", failing), -1);
        // A name that could read as an option or a pattern is never passed on.
        bool asked = false;
        const auto recording = [&](const QString&, const QStringList&) {
            asked = true;
            return std::optional<QByteArray>();
        };
        // Such names give the same -2 as a service that is not found, and the runner is not called
        // at all.
        QCOMPARE(platform::ServiceRunning("--all", recording), -2);
        QCOMPARE(platform::ServiceRunning("a b*", recording), -2);
        QVERIFY(!asked);
    }

    void defaultGateway_data() {
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<QString>("interfaceName");
        QTest::addColumn<QString>("gateway");
        const quint32 gw = 0xC0A80101; // 192.168.1.1
        const QByteArray net = "eth0\t" + routeHex(0xC0A80100) + "\t00000000\t0001\t0\t0\t0";
        // A default route has destination 0 and flags 0003, up (1) plus gateway (2). The net row
        // above has only the up flag and no gateway. Both rows stop after Metric, so a row without
        // Mask and MTU must still be read.
        const QByteArray def = "eth0\t00000000\t" + routeHex(gw) + "\t0003\t0\t0\t0";
        QTest::newRow("default route") << routeTable({net, def}) << "eth0"
                                       << "192.168.1.1";
        QTest::newRow("other interface's default") << routeTable({net, def}) << "wlan0"
                                                   << "";
        QTest::newRow("no default route") << routeTable({net}) << "eth0"
                                          << "";
        // Flag 0002 names a gateway but lacks the up bit, so the row must not count.
        QTest::newRow("route that is down")
            << routeTable({"eth0\t00000000\t" + routeHex(gw) + "\t0002\t0\t0\t0"}) << "eth0"
            << "";
        QTest::newRow("broken line skipped") << routeTable({"eth0\tzz", def}) << "eth0"
                                             << "192.168.1.1";
        QTest::newRow("empty table") << QByteArray() << "eth0"
                                     << "";
    }
    void defaultGateway() {
        QFETCH(QByteArray, table);
        QFETCH(QString, interfaceName);
        QTEST(platform::defaultGatewayFromRouteTable(table, interfaceName), "gateway");
    }

    void localAdapterIsNeverLoopback() {
        // Whatever this machine has, the loopback interface never counts.
        if (const auto adapter = platform::readLocalAdapter()) {
            QVERIFY(!adapter->ip.startsWith("127."));
            QVERIFY(adapter->ip != "0.0.0.0");
            QVERIFY(!adapter->mask.isEmpty());
        }
    }
};
WAYFOLD_TEST(ServiceAndAdapterTest)

#include "tst_service_and_adapter.moc"
