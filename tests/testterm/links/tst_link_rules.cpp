/*
 * Checks the rules that link windows and broadcast files rely on, mostly as tables of input and
 * expected result. The first class covers error numbers and texts, port entry, picking a code out
 * of the message pane, which controls each connection state enables, and the order in which a
 * datagram is handed on. The second follows a broadcast file from parsing through the target
 * address and the datagram to the label shown for its path. Message boxes are observed through the
 * records of platform::box_test. Each _data slot fills the rows for the slot named like it.
 */
#include "tests/support/wayfold_test.h"

#include "platform/socket_errors.h"
#include "platform/widgets/message_box.h"
#include "testterm/core/links/broadcast_file.h"
#include "testterm/core/links/code_from_pane.h"
#include "testterm/core/links/datagram_dispatch.h"
#include "testterm/core/links/link_errors.h"
#include "testterm/core/links/link_state.h"
#include "testterm/widgets/error_boxes.h"

#include <cerrno>

using namespace kestrum;

// Error numbers and texts, port boxes, where codes come from, connection states and the
// datagram routes.
class LinkRulesTest : public QObject {
    Q_OBJECT
private slots:
    // System error numbers differ between platforms, so they are mapped to the Winsock numbers
    // that the error texts are keyed on. A number without a counterpart passes through unchanged,
    // as ENOENT shows.
    void winsockNumbers_data() {
        QTest::addColumn<int>("systemError");
        QTest::addColumn<int>("winsock");
        QTest::newRow("aborted") << ECONNABORTED << 10053;
        QTest::newRow("broken pipe counts as aborted") << EPIPE << 10053;
        QTest::newRow("reset") << ECONNRESET << 10054;
        QTest::newRow("time-out") << ETIMEDOUT << 10060;
        QTest::newRow("refused") << ECONNREFUSED << 10061;
        QTest::newRow("host unreachable") << EHOSTUNREACH << 10065;
        QTest::newRow("network unreachable") << ENETUNREACH << 10051;
        QTest::newRow("address in use") << EADDRINUSE << 10048;
        QTest::newRow("would block") << EAGAIN << 10035;
        QTest::newRow("no counterpart keeps its number") << ENOENT << ENOENT;
    }
    void winsockNumbers() {
        QFETCH(int, systemError);
        QFETCH(int, winsock);
        QCOMPARE(platform::winsockError(systemError), winsock);
    }

    // 10053 and 10060 have a wording of their own; the other codes here share the general line
    // with the number appended.
    void errorLines_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("line");
        QTest::newRow("10053") << 10053 << "Connection refused by remote host";
        QTest::newRow("10060") << 10060 << "TCP connection timeout";
        QTest::newRow("10061") << 10061 << "TCP connection error :10061";
        QTest::newRow("10054") << 10054 << "TCP connection error :10054";
    }
    void errorLines() {
        QFETCH(int, code);
        QFETCH(QString, line);
        QCOMPARE(tcpErrorLine(code), line);
    }

    // Two refusals are told apart. Text made only of digits but above 65535 gets the range
    // message, even with 20 digits, which no 64-bit integer can hold. Anything else, "-1" and
    // empty text included, is not an integer at all. Blanks around the number are ignored, and 0
    // is accepted.
    void portNumbers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("port"); // -1: refused
        QTest::addColumn<QString>("error");
        QTest::newRow("telnet") << "23" << 23 << "";
        QTest::newRow("blanks around") << " 4023 " << 4023 << "";
        QTest::newRow("highest") << "65535" << 65535 << "";
        QTest::newRow("zero") << "0" << 0 << "";
        QTest::newRow("above 65535")
            << "65536" << -1 << "'65536' is not a valid port number (0 to 65535)";
        QTest::newRow("huge") << "99999999999999999999" << -1
                              << "'99999999999999999999' is not a valid port number (0 to 65535)";
        QTest::newRow("letters") << "23a" << -1 << "'23a' is not a valid integer value";
        QTest::newRow("empty") << "" << -1 << "'' is not a valid integer value";
        QTest::newRow("negative") << "-1" << -1 << "'-1' is not a valid integer value";
    }
    void portNumbers() {
        QFETCH(QString, text);
        QFETCH(int, port);
        QFETCH(QString, error);
        QString errorText;
        const auto parsed = parsePortNumber(text, &errorText);
        // Port 0 is valid, so a refusal is shown as -1 to keep the two apart. The error text must
        // stay empty on success.
        QCOMPARE(parsed ? int(*parsed) : -1, port);
        QCOMPARE(errorText, error);
    }

    void portBoxShowsConversionError() {
        // The records are shared between tests, so they are cleared before the count is taken.
        platform::box_test::clear();
        QVERIFY(!portNumberWithBox(nullptr, "70000"));
        QCOMPARE(platform::box_test::records().size(), 1);
        QCOMPARE(platform::box_test::last().caption, QString("Kestrum"));
        QCOMPARE(platform::box_test::last().kind, platform::BoxKind::Error);
        QVERIFY(portNumberWithBox(nullptr, "23"));
        // Still one record: the valid port 23 must not have opened a second box.
        QCOMPARE(platform::box_test::records().size(), 1);
    }

    // The client takes the last 12 characters. The Test Mode column fits a 12-character piece
    // starting 41 characters before the end, or at the beginning when the text is shorter. Below
    // 12 characters neither finds a code.
    void codeFromPane_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("testMode");
        QTest::newRow("11 characters: none") << "ABCDEFGHIJK"
                                             << ""
                                             << "";
        QTest::newRow("12 characters") << "ABCDEFGHIJKL"
                                       << "ABCDEFGHIJKL"
                                       << "ABCDEFGHIJKL";
        QTest::newRow("30 characters") << "0123456789ABCDEFGHIJKLMNOPQRST"
                                       << "IJKLMNOPQRST"
                                       << "0123456789AB";
        const QString challenge = "q1w2e3r4t5y6";
        const QString withReply =
            "Connected to 192.168.1.60\r\n" + challenge + "\r\nNVT: FF FA 2C 96 00 FF F0\r\n";
        // The challenge and the 29 characters behind it (two line ends and the 25 of the NVT line)
        // make 41, so the Test Mode code begins exactly at the challenge. The client gets the tail
        // of the reply line instead.
        QTest::newRow("challenge and one I/O reply") << withReply << "6 00 FF F0\r\n" << challenge;
        // Without a reply line after it the Test Mode tab picks message text.
        QTest::newRow("challenge last")
            << "Connected to 10.0.0.1\r\n" + challenge << challenge << "Connected to";
    }
    void codeFromPane() {
        QFETCH(QString, text);
        QFETCH(QString, client);
        QFETCH(QString, testMode);
        QCOMPARE(tcpClientCodeFromPane(text), client);
        QCOMPARE(testModeCodeFromPane(text), testMode);
    }

    // The write button needs both a connection and writeTogether, and the timer both a connection
    // and keep; the rows with the flags set but no connection show them off. While connecting,
    // everything is disabled, so neither a second attempt nor an edit of the address can start.
    void testModeStates_data() {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("writeTogether");
        QTest::addColumn<bool>("keep");
        QTest::addColumn<QString>("enabled"); // button, edits, send, pins, write, timer
        QTest::addColumn<QString>("caption");
        QTest::newRow("disconnected") << int(LinkState::Disconnected) << true << true << "110000"
                                      << "Connect";
        QTest::newRow("connecting") << int(LinkState::Connecting) << true << true << "000000"
                                    << "Connect";
        QTest::newRow("connected") << int(LinkState::Connected) << false << false << "101100"
                                   << "Disconnect";
        QTest::newRow("connected, write together, keep alive")
            << int(LinkState::Connected) << true << true << "101111"
            << "Disconnect";
    }
    void testModeStates() {
        QFETCH(int, state);
        QFETCH(bool, writeTogether);
        QFETCH(bool, keep);
        QFETCH(QString, enabled);
        QFETCH(QString, caption);
        const TestModeEnables c = testModeEnablesFor(LinkState(state), writeTogether, keep);
        const auto bit = [](bool b) { return b ? QChar('1') : QChar('0'); };
        // The flags are joined in the order of the column comment, so a mismatch shows at once
        // which control is wrong.
        QCOMPARE(QString() + bit(c.connectButton) + bit(c.addressEdits) + bit(c.sendControls) +
                     bit(c.pinControls) + bit(c.writeButton) + bit(c.keepAliveTimer),
                 enabled);
        QCOMPARE(c.caption, caption);
    }

    // While test data runs over a connection, even the connect button is off. The flag has no
    // effect once the link is closed, otherwise the user could not connect again.
    void tcpClientStates_data() {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("testData");
        QTest::addColumn<QString>("enabled"); // button, edits, send
        QTest::newRow("disconnected") << int(LinkState::Disconnected) << false << "110";
        QTest::newRow("connecting") << int(LinkState::Connecting) << false << "000";
        QTest::newRow("connected") << int(LinkState::Connected) << false << "101";
        QTest::newRow("connected for test data") << int(LinkState::Connected) << true << "000";
        QTest::newRow("closed during test data") << int(LinkState::Disconnected) << true << "110";
    }
    void tcpClientStates() {
        QFETCH(int, state);
        QFETCH(bool, testData);
        QFETCH(QString, enabled);
        const TcpClientEnables c = tcpClientEnablesFor(LinkState(state), testData);
        const auto bit = [](bool b) { return b ? QChar('1') : QChar('0'); };
        QCOMPARE(QString() + bit(c.connectButton) + bit(c.addressEdits) + bit(c.sendControls),
                 enabled);
    }

    // Echo, server and client each depend on their own flag, while the pane receives each datagram
    // and comes last.
    void datagramRoutes_data() {
        QTest::addColumn<bool>("echo");
        QTest::addColumn<bool>("server");
        QTest::addColumn<bool>("client");
        QTest::addColumn<QString>("calls");
        QTest::newRow("pane only") << false << false << false << "pane";
        QTest::newRow("echo") << true << false << false << "echo pane";
        QTest::newRow("all, in order") << true << true << true << "echo server client pane";
        QTest::newRow("client only") << false << false << true << "client pane";
    }
    void datagramRoutes() {
        QFETCH(bool, echo);
        QFETCH(bool, server);
        QFETCH(bool, client);
        QFETCH(QString, calls);
        QStringList log;
        const auto target = [&log](const char* name) {
            return [&log, name](QByteArrayView bytes) {
                // On a mismatch QCOMPARE returns from this lambda, so the name is not logged and
                // the order check below fails as well.
                QCOMPARE(bytes, QByteArrayView("datagram"));
                log << name;
            };
        };
        // The flags and the four targets are matched by position, so both lists must keep the
        // order echo, server, client, with the pane last.
        dispatchDatagram("datagram", {echo, server, client},
                         {target("echo"), target("server"), target("client"), target("pane")});
        QCOMPARE(log.join(' '), calls);
    }
};
WAYFOLD_TEST(LinkRulesTest)

class BroadcastFileTest : public QObject {
    Q_OBJECT
private slots:
    // Five names must be present, each followed by "=". IP, MASK, LOCALPORT and PORT end at the
    // line end, while DATA runs to the end of the text. Lines may come in any order.
    void parse_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QByteArray>("ip");
        QTest::addColumn<QByteArray>("mask");
        QTest::addColumn<QByteArray>("localPort");
        QTest::addColumn<QByteArray>("port");
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("plain lines")
            << QByteArray("IP=192.168.1.60\r\nMASK=255.255.255.0\r\nLOCALPORT=5000\r\n"
                          "PORT=6000\r\nDATA=reboot")
            << true << QByteArray("192.168.1.60") << QByteArray("255.255.255.0")
            << QByteArray("5000") << QByteArray("6000") << QByteArray("reboot");
        // Characters between a name and its "=" are skipped, as in "IP :=", and blanks around an
        // address are trimmed. DATA keeps its line ends, the last one included.
        QTest::newRow("DATA over two lines, blanks and text before =")
            << QByteArray("IP := 10.1.2.3 \nMASK\t=\t255.0.0.0\nLOCALPORT=1\nPORT=2\n"
                          "DATA=line one\r\nline two\r\n")
            << true << QByteArray("10.1.2.3") << QByteArray("255.0.0.0") << QByteArray("1")
            << QByteArray("2") << QByteArray("line one\r\nline two\r\n");
        // PORT is found although it lies inside the data, so the same bytes serve as the port and
        // as part of DATA.
        QTest::newRow("PORT last without line end, after DATA")
            << QByteArray("IP=1.2.3.4\nMASK=255.255.255.0\nLOCALPORT=7\nDATA=x\nPORT=99") << true
            << QByteArray("1.2.3.4") << QByteArray("255.255.255.0") << QByteArray("7")
            << QByteArray("99") << QByteArray("x\nPORT=99");
        // The PORT within LOCALPORT must not count, or the file would pass with 7 for both ports.
        QTest::newRow("PORT only inside LOCALPORT: not valid")
            << QByteArray("IP=1.2.3.4\nMASK=255.0.0.0\nLOCALPORT=7\nDATA=x") << false
            << QByteArray() << QByteArray() << QByteArray() << QByteArray() << QByteArray();
        QTest::newRow("no DATA: not valid")
            << QByteArray("IP=1.2.3.4\nMASK=255.0.0.0\nLOCALPORT=7\nPORT=8\n") << false
            << QByteArray() << QByteArray() << QByteArray() << QByteArray() << QByteArray();
        QTest::newRow("name without =: not valid")
            << QByteArray("IP=1.2.3.4\nMASK=255.0.0.0\nLOCALPORT=7\nPORT=8\nDATA") << false
            << QByteArray() << QByteArray() << QByteArray() << QByteArray() << QByteArray();
        // Names are searched in the text, not only at the start of a line. The IP in "SHIP" comes
        // first, so the address becomes "cargo" and the later IP line is not used. The parser does
        // not check that the value is an address.
        QTest::newRow("DATA before IP, holding the letters IP")
            << QByteArray("DATA=SHIP =cargo\nIP=1.2.3.4\nMASK=255.0.0.0\nLOCALPORT=7\nPORT=8")
            << true << QByteArray("cargo") << QByteArray("255.0.0.0") << QByteArray("7")
            << QByteArray("8")
            << QByteArray("SHIP =cargo\nIP=1.2.3.4\nMASK=255.0.0.0\nLOCALPORT=7\nPORT=8");
        // The explicit length 3 keeps the zero byte and "cd" in the input; without it the literal
        // would be empty and the row would test nothing.
        QTest::newRow("zero byte ends the text")
            << QByteArray("IP=1.2.3.4\nMASK=255.0.0.0\nLOCALPORT=7\nPORT=8\nDATA=ab") +
                   QByteArray("\0cd", 3)
            << true << QByteArray("1.2.3.4") << QByteArray("255.0.0.0") << QByteArray("7")
            << QByteArray("8") << QByteArray("ab");
        QByteArray longFile = "IP=1.2.3.4\nMASK=255.0.0.0\nLOCALPORT=7\nPORT=8\nDATA=";
        const qsizetype head = longFile.size();
        longFile += QByteArray(4000, 'z');
        // The limit covers the whole text, so the names and values in front use up part of it and
        // DATA keeps 2999 - head bytes.
        QTest::newRow("only the first 2999 bytes")
            << longFile << true << QByteArray("1.2.3.4") << QByteArray("255.0.0.0")
            << QByteArray("7") << QByteArray("8") << QByteArray(2999 - head, 'z');
        // DATA= and 3000 fill bytes already pass the limit, so the other four names lie behind it.
        QByteArray keyBeyond =
            "DATA=" + QByteArray(3000, 'y') + "\nIP=1.2.3.4\nMASK=255.0.0.0\nLOCALPORT=7\nPORT=8";
        QTest::newRow("keys beyond 2999 bytes are not seen")
            << keyBeyond << false << QByteArray() << QByteArray() << QByteArray() << QByteArray()
            << QByteArray();
    }
    void parse() {
        QFETCH(QByteArray, text);
        QFETCH(bool, valid);
        const auto file = parseBroadcastFile(text);
        QCOMPARE(file.has_value(), valid);
        // Rows marked not valid have empty placeholders in the other columns, and there is no
        // parsed file to compare them with.
        if (!valid)
            return;
        QTEST(file->ip, "ip");
        QTEST(file->mask, "mask");
        QTEST(file->localPort, "localPort");
        QTEST(file->port, "port");
        QTEST(file->data, "data");
    }

    void directedBroadcast_data() {
        QTest::addColumn<QByteArray>("ip");
        QTest::addColumn<QByteArray>("mask");
        QTest::addColumn<QString>("address"); // empty: refused
        QTest::newRow("/24") << QByteArray("192.168.1.60") << QByteArray("255.255.255.0")
                             << "192.168.1.255";
        QTest::newRow("/16") << QByteArray("192.168.1.60") << QByteArray("255.255.0.0")
                             << "192.168.255.255";
        QTest::newRow("loopback host")
            << QByteArray("127.0.0.1") << QByteArray("255.255.255.255") << "127.0.0.1";
        QTest::newRow("typo in IP")
            << QByteArray("192.168.1.600") << QByteArray("255.255.255.0") << "";
        QTest::newRow("typo in MASK")
            << QByteArray("192.168.1.60") << QByteArray("255.255.255") << "";
        QTest::newRow("letters") << QByteArray("a.b.c.d") << QByteArray("255.0.0.0") << "";
        QTest::newRow("empty mask") << QByteArray("10.0.0.1") << QByteArray() << "";
    }
    void directedBroadcast() {
        QFETCH(QByteArray, ip);
        QFETCH(QByteArray, mask);
        QFETCH(QString, address);
        const auto result = directedBroadcastAddress(ip, mask);
        if (address.isEmpty()) {
            QVERIFY(!result);
            return;
        }
        QVERIFY(result);
        // The first octet is in the highest byte, so shifting by 24 yields the leading number of
        // the dotted text.
        const quint32 a = *result;
        QCOMPARE(QString("%1.%2.%3.%4")
                     .arg(a >> 24)
                     .arg((a >> 16) & 255)
                     .arg((a >> 8) & 255)
                     .arg(a & 255),
                 address);
    }

    void datagram() {
        QCOMPARE(broadcastDatagram("reset\r\n"), QByteArray("<//broadcast/pellor/ttyS0>reset\r\n"));
        const QByteArray big = broadcastDatagram(QByteArray(5000, 'q'));
        // The limit includes the prefix: 26 bytes of it leave room for 2973 of the 5000 data
        // bytes.
        QCOMPARE(big.size(), 2999);
        QVERIFY(big.startsWith("<//broadcast/pellor/ttyS0>qqq"));
    }

    // Up to 35 characters the path stays whole. Beyond that the label is its first 10 characters,
    // " ... " and everything from the last slash on, so the file name remains readable. The
    // 36-character path shrinks to 10 + 5 + 15 = 30.
    void label_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("label");
        QTest::newRow("short") << "/home/u/cmd.brf"
                               << "/home/u/cmd.brf";
        QTest::newRow("35 characters") << "/home/user/broadcasts/abcdefghi.brf"
                                       << "/home/user/broadcasts/abcdefghi.brf";
        QTest::newRow("36 characters") << "/home/user/broadcasts/abcdefghij.brf"
                                       << "/home/user ... /abcdefghij.brf";
        QTest::newRow("long") << "/home/someone/projects/devices/commands/reboot.brf"
                              << "/home/some ... /reboot.brf";
    }
    void label() {
        QFETCH(QString, path);
        QFETCH(QString, label);
        QCOMPARE(broadcastFileLabel(path), label);
    }
};
WAYFOLD_TEST(BroadcastFileTest)

#include "tst_link_rules.moc"
