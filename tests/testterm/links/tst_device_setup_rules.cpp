/*
 * Checks the rules behind device setup as plain functions: values go in, and texts, records or
 * decisions come out. Most tests are tables, where a _data slot lists the cases and the slot of
 * the same name runs once for each row. No device or network is needed, as the local-network check
 * gets its ping and its question as functions that the test supplies and logs. The helpers at the
 * top build a record and a set of edits that differ from each other, so a field that was or was
 * not written can be told apart.
 */
#include "tests/support/wayfold_test.h"

#include "testterm/core/links/device_setup_rules.h"

#include <QHostAddress>

#include <cstring>

using namespace kestrum;

namespace {

// The record before an edit. Name, address, mask and port differ from goodEdits(), so each
// overwritten field shows; the MAC and raw_flags have no counterpart there and must survive.
nvudps_module sampleRecord() {
    nvudps_module r{};
    std::strcpy(r.mac, "00:20:4A:10:20:30");
    std::strcpy(r.ip, "10.1.2.3");
    std::strcpy(r.name, "old");
    std::strcpy(r.mask, "255.0.0.0");
    r.port = 10001;
    r.raw_flags = 0xC0;
    return r;
}

// Valid in every field, so a test can spoil a single one and know that the error comes from it.
DeviceEdits goodEdits() {
    DeviceEdits e;
    e.name = "Lab";
    e.ip = "192.168.1.77";
    e.port = "4001";
    e.mask = "255.255.255.0";
    e.gateway = "192.168.1.1";
    e.filter = "0.0.0.0";
    e.filterMask = "0.0.0.0";
    e.tea = true;
    e.dhcp = true;
    return e;
}

quint32 ip(int a, int b, int c, int d) {
    return quint32(a) << 24 | quint32(b) << 16 | quint32(c) << 8 | quint32(d);
}

// The text and the number have to describe the same address; nothing here derives one from the
// other.
LocalAdapter pcAt(const QString& address, quint32 number, quint32 mask) {
    return {address, QString(), QString(), number, mask};
}

} // namespace

// The UDP Setup tab's rules: polling texts, list texts, the setup record from the edits,
// the local-network decision and its question, the web address.
class DeviceSetupRulesTest : public QObject {
    Q_OBJECT
private slots:
    void searchPolling_data() {
        QTest::addColumn<int>("ticks");
        QTest::addColumn<bool>("finished");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("ticksAfter");
        // A poll counts down by one, so 608 afterwards means the countdown starts at 609. The
        // texts fit ten ticks to a second, taken after the step: 608 gives 60 seconds and 9 gives
        // 0.
        QTest::newRow("first tick") << kSearchTicks << false << int(PollOutcome::Waiting)
                                    << "Searching... remains 60 seconds" << 608;
        QTest::newRow("last second")
            << 10 << false << int(PollOutcome::Waiting) << "Searching... remains 0 seconds" << 9;
        QTest::newRow("last tick still counts")
            << 0 << false << int(PollOutcome::Waiting) << "Searching... remains 0 seconds" << -1;
        // Time runs out when the count is already below zero on entry, so a start at 0 still gets
        // one more look. The count goes on falling, here to -2.
        QTest::newRow("ran out") << -1 << false << int(PollOutcome::TimedOut)
                                 << "Searching... timed out after 60 seconds" << -2;
        // The timeout is decided before the finished flag, so a result that arrives too late does
        // not count.
        QTest::newRow("ran out even when finished")
            << -1 << true << int(PollOutcome::TimedOut) << "Searching... timed out after 60 seconds"
            << -2;
        // A finished poll uses up its tick as well, and its status is empty.
        QTest::newRow("finished") << 300 << true << int(PollOutcome::Finished) << "" << 299;
    }
    void searchPolling() {
        QFETCH(int, ticks);
        QFETCH(bool, finished);
        // searchPoll() changes ticks through its argument, so the last check below reads the value
        // after the call.
        const PollStep step = searchPoll(ticks, finished);
        QTEST(int(step.outcome), "outcome");
        QTEST(step.status, "status");
        QTEST(ticks, "ticksAfter");
    }

    void setupPolling_data() {
        QTest::addColumn<int>("ticks");
        QTest::addColumn<bool>("finished");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("status");
        // Unlike the search, a waiting setup gives no status text; words appear only when it runs
        // out of time.
        QTest::newRow("waiting") << kSetupTicks << false << int(PollOutcome::Waiting) << "";
        QTest::newRow("finished") << 50 << true << int(PollOutcome::Finished) << "";
        QTest::newRow("ran out") << -1 << false << int(PollOutcome::TimedOut)
                                 << "Sending settings... error";
    }
    void setupPolling() {
        QFETCH(int, ticks);
        QFETCH(bool, finished);
        // Takes a countdown and a finished flag like searchPoll(), but the table has no column for
        // the remaining count, so that is not checked here.
        const PollStep step = setupPoll(ticks, finished);
        QTEST(int(step.outcome), "outcome");
        QTEST(step.status, "status");
    }

    void listAndCountTexts() {
        QCOMPARE(deviceItemText(sampleRecord()), QString("00:20:4A:10:20:30 (10.1.2.3)"));
        QCOMPARE(devicesFoundText(0), QString("0 devices were found:"));
        QCOMPARE(devicesFoundText(12), QString("12 devices were found:"));
    }

    void namesAreCutOnCharacterBoundaries_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("bytes");
        QTest::newRow("short name whole") << "Lab bench" << 9;
        // Pins the limit: of 60 one-byte characters 50 remain.
        QTest::newRow("60 ASCII bytes") << QString(60, 'a') << 50;
        // 49 ASCII bytes and a two-byte character: the character would end at byte 51.
        QTest::newRow("two-byte character at the cut") << QString(49, 'a') + QString("é") << 49;
        // The euro sign takes three bytes in UTF-8: 16 of them make 48, and a 17th would end at
        // 51.
        QTest::newRow("three-byte characters") << QString(20, QChar(0x20AC)) << 48;
        // This character takes four bytes in UTF-8 and two QChars in a QString. After 48 letters
        // it would end at byte 52, so it is left out whole and not split in either form.
        QTest::newRow("four-byte character at the cut")
            << QString(48, 'a') + QString::fromUtf8("\xF0\x9F\x98\x80") << 48;
        // 48 letters and a two-byte character end exactly at byte 50, so nothing may be cut.
        QTest::newRow("exactly 50 bytes") << QString(48, 'a') + QString("é") << 50;
    }
    void namesAreCutOnCharacterBoundaries() {
        QFETCH(QString, name);
        const QByteArray cut = utf8Prefix(name, kDeviceNameBytes);
        QTEST(int(cut.size()), "bytes");
        // What remains must be the beginning of the name, unchanged, and not merely a text of the
        // right length.
        QVERIFY(name.startsWith(QString::fromUtf8(cut)));
        QCOMPARE(QString::fromUtf8(cut).toUtf8(), cut); // decodes without a broken character
    }

    void ports_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("port");
        QTest::newRow("data port") << "10001" << 10001;
        // Zero is a valid entry, which is why a refused text gives -1 and not 0.
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("highest") << "65535" << 65535;
        QTest::newRow("blanks around") << " 23 " << 23;
        // Must be refused and not wrapped: cut to 16 bits, 70000 would become port 4464.
        QTest::newRow("beyond 16 bits") << "70000" << -1;
        QTest::newRow("negative") << "-1" << -1;
        QTest::newRow("not a number") << "23a" << -1;
        QTest::newRow("empty") << "" << -1;
        // Qt's own number conversion accepts a leading plus, so the rule has to refuse it
        // separately.
        QTest::newRow("plus sign") << "+23" << -1;
    }
    void ports() {
        QFETCH(QString, text);
        QTEST(editedPort(text), "port");
    }

    void editsFillTheRecord() {
        nvudps_module r = sampleRecord();
        DeviceEdits e = goodEdits();
        // Longer than the limit, so the name's cut is tested along with the other fields.
        e.name = QString(60, 'n');
        // An empty result means success; otherwise the result is the message for the user.
        QCOMPARE(fillSetupRecord(e, r), QString());
        // Reads up to the terminating zero, so this also shows that the cut name was closed
        // properly over the old one.
        QCOMPARE(QByteArray(r.name), QByteArray(50, 'n'));
        QCOMPARE(QString(r.ip), QString("192.168.1.77"));
        QCOMPARE(QString(r.mask), QString("255.255.255.0"));
        QCOMPARE(QString(r.gateway), QString("192.168.1.1"));
        QCOMPARE(QString(r.ip_filter), QString("0.0.0.0"));
        QCOMPARE(QString(r.ip_filter_mask), QString("0.0.0.0"));
        QCOMPARE(int(r.port), 4001);
        QCOMPARE(int(r.tea_enable), 1);
        // goodEdits() does not touch this option or the next one, so both come out as 0, while the
        // two it switches on come out as 1.
        QCOMPARE(int(r.nvt_enable), 0);
        QCOMPARE(int(r.setup_enable), 0);
        QCOMPARE(int(r.dhcp_enable), 1);
        // What the edits do not name stays.
        QCOMPARE(QString(r.mac), QString("00:20:4A:10:20:30"));
        // The single enable fields have changed, but the raw flag byte is left alone when the
        // record is filled.
        QCOMPARE(int(r.raw_flags), 0xC0);
    }

    void aFieldInErrorWritesNothing_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("port beyond 16 bits")
            << "port"
            << "70000"
            << "\"70000\" is not a valid port: enter a number from 0 to 65535.";
        QTest::newRow("port not a number")
            << "port"
            << "4x"
            << "\"4x\" is not a valid port: enter a number from 0 to 65535.";
        QTest::newRow("address") << "ip"
                                 << "192.168.1.300"
                                 << "\"192.168.1.300\" is not a valid IP address for Module IP.";
        QTest::newRow("mask") << "mask"
                              << "255.255.255"
                              << "\"255.255.255\" is not a valid IP address for Module IP mask.";
        // An empty text is an error too, and is quoted in the message as an empty pair of quotes.
        QTest::newRow("empty gateway") << "gateway"
                                       << ""
                                       << "\"\" is not a valid IP address for Gateway.";
        QTest::newRow("filter") << "filter"
                                << "any"
                                << "\"any\" is not a valid IP address for IP Filter Address Range.";
        QTest::newRow("filter mask")
            << "filterMask"
            << "1.2.3.4.5"
            << "\"1.2.3.4.5\" is not a valid IP address for IP Filter MASK.";
    }
    void aFieldInErrorWritesNothing() {
        QFETCH(QString, field);
        QFETCH(QString, value);
        DeviceEdits e = goodEdits();
        // Picks the edit that the row names. The last branch takes any other word, so a misspelt
        // field in a new row would spoil the filter mask without notice.
        QString* target = field == "port"      ? &e.port
                          : field == "ip"      ? &e.ip
                          : field == "mask"    ? &e.mask
                          : field == "gateway" ? &e.gateway
                          : field == "filter"  ? &e.filter
                                               : &e.filterMask;
        *target = value;
        const nvudps_module before = sampleRecord();
        nvudps_module r = before;
        QTEST(fillSetupRecord(e, r), "message");
        // Compares the whole record, so fields that were valid must not have been written before
        // the faulty one was found: a bad filter mask still leaves the old name in place.
        QCOMPARE(std::memcmp(&r, &before, sizeof r), 0);
    }

    void localNetwork_data() {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("pc");
        QTest::addColumn<int>("pingAnswer");
        QTest::addColumn<bool>("userSaysYes");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("calls");
        const QString pc = "192.168.1.20";
        // In the rows that expect no check, the ping would stay silent and the user would say no.
        // A check made by mistake would therefore end in a refusal and show up in the calls.
        QTest::newRow("other networks are not checked")
            << "10.0.0.5" << pc << 1 << false << kLocalNetworkGoOn << QStringList();
        QTest::newRow("a PC outside 192.168 checks nothing")
            << "192.168.2.7"
            << "10.0.0.2" << 1 << false << kLocalNetworkGoOn << QStringList();
        QTest::newRow("inside the PC's network")
            << "192.168.1.99" << pc << 1 << false << kLocalNetworkGoOn << QStringList();
        // Three numbers are no address: the user is told at once, with no ping and no question.
        QTest::newRow("address in error") << "192.168.1" << pc << 1 << false
                                          << kLocalNetworkAddressInvalid << QStringList{"invalid"};
        // A ping result of 0 means the device answered, so it can be reached although it lies
        // outside the network, and no question follows.
        QTest::newRow("outside but answers")
            << "192.168.2.7" << pc << 0 << false << kLocalNetworkGoOn
            << QStringList{"ping 192.168.2.7"};
        QTest::newRow("outside, silent, user goes on")
            << "192.168.2.7" << pc << 1 << true << kLocalNetworkGoOn
            << QStringList{"ping 192.168.2.7", "confirm 192.168.1.X 192.168.2.7"};
        // -1 stands for a ping that could not be made. It is treated like silence: the user
        // decides.
        QTest::newRow("outside, no echo possible, user declines")
            << "192.168.2.7" << pc << -1 << false << kLocalNetworkDeclined
            << QStringList{"ping 192.168.2.7", "confirm 192.168.1.X 192.168.2.7"};
    }
    void localNetwork() {
        QFETCH(QString, device);
        QFETCH(QString, pc);
        QFETCH(int, pingAnswer);
        QFETCH(bool, userSaysYes);
        QStringList calls;
        LocalNetworkServices services;
        services.ping = [&](quint32 address) {
            calls << "ping " + QHostAddress(address).toString();
            return pingAnswer;
        };
        services.confirm = [&](const QString& network, const QString& address) {
            calls << "confirm " + network + " " + address;
            return userSaysYes;
        };
        services.addressInvalid = [&] { calls << "invalid"; };
        const quint32 pcNumber =
            pc.startsWith("192.168.1.") ? ip(192, 168, 1, 20) : ip(10, 0, 0, 2);
        QTEST(CheckLocalNetwork(device, pcAt(pc, pcNumber, ip(255, 255, 255, 0)), services),
              "result");
        // Compares the order as well: the ping has to come before the question.
        QTEST(calls, "calls");
    }

    void networkText_data() {
        QTest::addColumn<quint32>("address");
        QTest::addColumn<quint32>("mask");
        QTest::addColumn<QString>("text");
        QTest::newRow("/24") << ip(192, 168, 1, 20) << ip(255, 255, 255, 0) << "192.168.1.X";
        QTest::newRow("/16") << ip(192, 168, 7, 20) << ip(255, 255, 0, 0) << "192.168.0.X";
        // 37 masked with 240 is 32, and only its last digit is replaced, which leaves 3X.
        QTest::newRow("/28 keeps the network's digits")
            << ip(192, 168, 1, 37) << ip(255, 255, 255, 240) << "192.168.1.3X";
    }
    void networkText() {
        QFETCH(quint32, address);
        QFETCH(quint32, mask);
        // The namespace is needed because this slot has the same name and would hide the function.
        QTEST(kestrum::networkText(address, mask), "text");
    }

    void confirmationTextAndMarks() {
        const ConfirmText c = buildConfirmText("192.168.2.7", "192.168.1.X");
        QCOMPARE(c.text, QString("IP address 192.168.2.7 is out of your local network range "
                                 "192.168.1.X !\r\n\r\nPlease, choose 'No' and check address of "
                                 "your device or click on 'Yes' to continue.\r\n\r\nDo you want "
                                 "to continue?"));
        // Each mark is a start and a length within the finished text, so a change of wording must
        // move them too. Red covers what follows the shared "192.168." in the device's address.
        QCOMPARE(c.text.mid(c.red.start, c.red.length), QString("2.7"));
        QCOMPARE(c.text.mid(c.boldDevice.start, c.boldDevice.length), QString("192.168.2.7"));
        QCOMPARE(c.text.mid(c.boldNetwork.start, c.boldNetwork.length), QString("192.168.1.X"));
    }

    void webAddresses_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("url");
        // The port is written out even when it is 80, the default for http.
        QTest::newRow("device page") << "192.168.1.60" << 80 << "http://192.168.1.60:80";
        QTest::newRow("other port") << "10.0.0.5" << 8080 << "http://10.0.0.5:8080";
        QTest::newRow("blanks around the address") << " 10.0.0.5 " << 81 << "http://10.0.0.5:81";
        QTest::newRow("no port") << "10.0.0.5" << -1 << "";
        // Port 0 passes as an edited port but gives no web address.
        QTest::newRow("port 0") << "10.0.0.5" << 0 << "";
        // The text must be a bare address: a path or query in it would otherwise become part of
        // the link.
        QTest::newRow("a path is no address") << "10.0.0.5/x?y" << 80 << "";
        QTest::newRow("a host name is no address") << "evil.example" << 80 << "";
    }
    void webAddresses() {
        QFETCH(QString, host);
        QFETCH(int, port);
        const QUrl url = deviceWebAddress(host, port);
        // A refused address gives an invalid QUrl, turned into an empty text here to match the
        // empty column.
        QTEST(url.isValid() ? url.toString() : QString(), "url");
    }
};
WAYFOLD_TEST(DeviceSetupRulesTest)

#include "tst_device_setup_rules.moc"
