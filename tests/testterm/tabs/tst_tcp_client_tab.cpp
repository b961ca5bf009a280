#include "tests/support/wayfold_test.h"
#include "tests/testterm/controls.h"
#include "tests/testterm/tabs/network_fixture.h"

#include "platform/icmp_socket.h"
#include "platform/safe_file.h"
#include "platform/widgets/message_box.h"
#include "tests/support/small_disk.h"
#include "testterm/core/links/test_pattern.h"
#include "testterm/core/panes/terminal.h"
#include "testterm/core/send/auth_code.h"
#include "testterm/core/window_messages.h"
#include "testterm/panes/pane_options.h"
#include "testterm/tabs/tcp_client_link.h"
#include "testterm/tabs/tcp_client_tab.h"
#include "testterm/tabs/udp_link.h"
#include "testterm/tabs/udp_tab.h"

#include <QBuffer>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkDatagram>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QUdpSocket>

using namespace kestrum;
using namespace network_test;
using control_test::find;
namespace box_test = platform::box_test;

// The TCP Client tab in the started program, against a device on 127.0.0.1.
class TcpClientTabTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TForm1> form;
    TcpClientTab* tab = nullptr;
    TcpClientLink* link = nullptr;

    QString paneText() const { return text(find<QPlainTextEdit>(*tab, "TCPClientRichEdit")); }
    void connectTo(const QString& port) {
        find<QLineEdit>(*tab, "TCPClientIPAddressEdit")->setText("127.0.0.1");
        find<QLineEdit>(*tab, "TCPClientPortEdit")->setText(port);
        find<QPushButton>(*tab, "TCPClientConnectDisconnectBitBtn")->click();
    }
    bool connectToDevice(LoopbackDevice& device) {
        connectTo(device.port());
        if (!device.accept())
            return false;
        return QTest::qWaitFor([&] { return link->isConnected(); }, kWaitMs);
    }
    // A file of `size` random bytes in the sandbox.
    static QString randomFile(const QString& name, qsizetype size, QByteArray* content) {
        content->resize(size);
        QRandomGenerator generator(size);
        for (char& byte : *content)
            byte = char(generator.bounded(256));
        QString path = wayfold_test::sandboxFolder() + '/' + name;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(*content) != size)
            return {};
        return path;
    }
    QString sendCount() const { return find<QLabel>(*tab, "TCPSendFilePanelCount")->text(); }

private slots:
    void init() {
        box_test::clear();
        form = startedWindow();
        tab = &form->tcpClientTab();
        link = tab->link.get();
    }
    void cleanup() { form.reset(); }

    void connectSendReceiveAndClose() {
        LoopbackDevice device;
        connectTo(device.port());
        QVERIFY(paneText().contains("Connecting to 127.0.0.1 ..."));
        QVERIFY(!find<QPushButton>(*tab, "TCPClientConnectDisconnectBitBtn")->isEnabled());
        QVERIFY(!find<QLineEdit>(*tab, "TCPClientIPAddressEdit")->isEnabled());
        QVERIFY(device.accept());
        QTRY_VERIFY_WITH_TIMEOUT(paneText().contains("Connected to 127.0.0.1"), kWaitMs);
        QCOMPARE(find<QPushButton>(*tab, "TCPClientConnectDisconnectBitBtn")->text(),
                 QString("Disconnect"));
        QVERIFY(find<QPushButton>(*tab, "TCPClientSendButton1")->isEnabled());
        QVERIFY(find<QPushButton>(*tab, "TCPClientTEAStartBitBtn")->isEnabled());

        find<QLineEdit>(*tab, "TCPClientSendEdit1")->setText("hello<CR>");
        find<QPushButton>(*tab, "TCPClientSendButton1")->click();
        QCOMPARE(device.take(6), QByteArray("hello\r"));
        find<QLineEdit>(*tab, "TCPClientSendEdit2")->setText("41 42");
        find<QCheckBox>(*tab, "TCPClientSendCheckBox2")->setChecked(true);
        form->pressSend(PageTcpClient, 1); // F2
        QCOMPARE(device.take(2), QByteArray("AB"));

        device.write("from device");
        QTRY_VERIFY_WITH_TIMEOUT(paneText().contains("from device"), kWaitMs);

        device.peer->disconnectFromHost();
        QTRY_VERIFY_WITH_TIMEOUT(paneText().contains("Connection closed"), kWaitMs);
        QCOMPARE(find<QPushButton>(*tab, "TCPClientConnectDisconnectBitBtn")->text(),
                 QString("Connect"));
        QVERIFY(find<QLineEdit>(*tab, "TCPClientIPAddressEdit")->isEnabled());
        QVERIFY(!find<QPushButton>(*tab, "TCPClientSendButton1")->isEnabled());
        QVERIFY(!find<QPushButton>(*tab, "TCPClientTEAStartBitBtn")->isEnabled());
    }

    // A stream of counted lines far larger than the window: the window ends with the
    // stream's last lines, whole and in order, the log holds every byte and the counter
    // says how many.
    void streamReachesThePaneTheLogAndTheCounter() {
        QByteArray stream;
        for (int i = 0; stream.size() < 6 * 1024 * 1024; ++i)
            stream += "line " + QByteArray::number(i).rightJustified(8, '0') +
                      " 0123456789 abcdefghijklmnopqrstuvwxyz\r\n";
        const QByteArray lastLine = stream.mid(stream.lastIndexOf("line "), 13);
        TTerminal& pane = *form->panes[PaneTcpClient];
        pane.LogFileName = wayfold_test::sandboxFolder() + "/stream.log";
        QVERIFY(startLog(pane));
        LoopbackDevice device;
        QVERIFY(connectToDevice(device));
        device.write(stream);
        device.peer->disconnectFromHost();
        QTRY_VERIFY_WITH_TIMEOUT(paneText().contains("Connection closed"), 60000);

        QCOMPARE(pane.LogBytes, qint64(stream.size()));
        // The window's counters show it at their next tick.
        QTRY_COMPARE_WITH_TIMEOUT(control_test::logBytesLabel(form.get(), pane)->text(),
                                  QString::number(stream.size()) + " bytes", kWaitMs);
        QVERIFY(stopLog(pane));
        QFile log(pane.LogFileName);
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll() == stream);

        // The trimmed line, a line cut at its start, then the stream's end as it was sent.
        const QString shown = paneText();
        QVERIFY2(shown.startsWith(TTerminal::kTrimmedLine.trimmed() + "\n"), qPrintable(shown));
        const qsizetype from = shown.indexOf("\nline ", TTerminal::kTrimmedLine.size());
        const qsizetype to = shown.indexOf("\nConnection closed");
        QVERIFY(from > 0 && to > from);
        QByteArray tail = shown.mid(from + 1, to - from).toLatin1();
        tail.replace("\n", "\r\n");
        QVERIFY(tail.size() > 2000);
        QVERIFY(stream.endsWith(tail));
        QVERIFY(tail.contains(lastLine));
    }

    void disconnectButtonCloses() {
        LoopbackDevice device;
        QVERIFY(connectToDevice(device));
        find<QPushButton>(*tab, "TCPClientConnectDisconnectBitBtn")->click();
        QVERIFY(paneText().contains("Connection closed"));
        QVERIFY(!link->isActive());
        QVERIFY(device.peer->waitForDisconnected(kWaitMs) ||
                device.peer->state() == QAbstractSocket::UnconnectedState);
    }

    void refusedPortGivesErrorLine() {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const QString port = QString::number(probe.serverPort());
        probe.close();
        connectTo(port);
        QTRY_VERIFY_WITH_TIMEOUT(paneText().contains("TCP connection error :10061"), kWaitMs);
        QVERIFY(find<QPushButton>(*tab, "TCPClientConnectDisconnectBitBtn")->isEnabled());
        QCOMPARE(find<QPushButton>(*tab, "TCPClientConnectDisconnectBitBtn")->text(),
                 QString("Connect"));
        QVERIFY(find<QLineEdit>(*tab, "TCPClientIPAddressEdit")->isEnabled());
        QVERIFY(box_test::records().isEmpty()); // no box for connection errors
    }

    void badPortsAreRefused_data() {
        QTest::addColumn<QString>("port");
        QTest::newRow("above 65535") << "65559";
        QTest::newRow("no number") << "telnet";
    }
    void badPortsAreRefused() {
        QFETCH(QString, port);
        connectTo(port);
        QCOMPARE(box_test::records().size(), 1);
        QCOMPARE(box_test::last().kind, platform::BoxKind::Error);
        QVERIFY(!link->isActive());
        QVERIFY(find<QPushButton>(*tab, "TCPClientConnectDisconnectBitBtn")->isEnabled());
        QVERIFY(!paneText().contains("Connecting to"));
    }

    void f1WhileClosedSendsNothing() {
        find<QLineEdit>(*tab, "TCPClientSendEdit1")->setText("data");
        form->pressSend(PageTcpClient, 0);
        QVERIFY(!paneText().contains("data"));
        QVERIFY(box_test::records().isEmpty());
    }

    void answersTheDevicesChallenge() {
        LoopbackDevice device;
        QVERIFY(connectToDevice(device));
        const QByteArray challenge = makeChallenge({1, 2, 3, 4, 5, 6, 7, 8});
        device.write(challenge);
        QTRY_VERIFY_WITH_TIMEOUT(paneText().endsWith(QString::fromLatin1(challenge)), kWaitMs);
        find<QPushButton>(*tab, "TCPClientTEAStartBitBtn")->click();
        QCOMPARE(find<QLineEdit>(*tab, "TCPClientAutEdit")->text(), QString::fromLatin1(challenge));
        const QByteArray expected =
            answerAuthCode(QByteArrayView(challenge), defaultAuthKey()).valueOr({});
        QCOMPARE(device.take(12), expected);
        QVERIFY(paneText().contains(QString::fromLatin1(expected) + "\n\n"));
    }

    void challengeErrors() {
        LoopbackDevice device;
        QVERIFY(connectToDevice(device));
        // A code box of 20 characters: only the first 12 count, and a bad checksum sends
        // nothing.
        find<QLineEdit>(*tab, "TCPClientAutEdit")->setText("AAAAAAAAAAAB12345678");
        find<QPushButton>(*tab, "TCPClientTEAStartBitBtn")->click();
        QCOMPARE(box_test::last().text, QString("Input string CRC error"));
        QCOMPARE(box_test::last().caption, QString("TEA authorization"));
        find<QLineEdit>(*tab, "TCPClientAutEdit")->setText("AAAAAAAAAAAA12345678");
        find<QLineEdit>(*tab, "TCPClientKeyEdit3")->setText("xyz");
        find<QPushButton>(*tab, "TCPClientTEAStartBitBtn")->click();
        QCOMPARE(box_test::records().size(), 2); // the key's conversion error
        find<QLineEdit>(*tab, "TCPClientKeyEdit3")->setText(authKeyTexts(defaultAuthKey())[2]);
        find<QPushButton>(*tab, "TCPClientTEAStartBitBtn")->click();
        QCOMPARE(device.take(12),
                 answerAuthCode(QByteArrayView("AAAAAAAAAAAA"), defaultAuthKey()).valueOr({}));
        QCOMPARE(box_test::records().size(), 2);
    }

    void shortPaneTextIsNotTaken() {
        LoopbackDevice device;
        QVERIFY(connectToDevice(device));
        find<QPlainTextEdit>(*tab, "TCPClientRichEdit")->clear();
        device.write("ABCDEFGHIJK"); // 11 characters
        QTRY_COMPARE_WITH_TIMEOUT(paneText(), QString("ABCDEFGHIJK"), kWaitMs);
        find<QPushButton>(*tab, "TCPClientTEAStartBitBtn")->click();
        QVERIFY(find<QLineEdit>(*tab, "TCPClientAutEdit")->text().isEmpty());
        // An empty code decodes to nine zero bytes, which pass the checksum: the answer to
        // the zero code goes out.
        QCOMPARE(device.take(12), answerAuthCode(QByteArrayView(""), defaultAuthKey()).valueOr({}));
    }

    void willEchoIsAnsweredWithDoEcho() {
        LoopbackDevice device;
        QVERIFY(connectToDevice(device));
        TTerminal* pane = form->pane(PaneTcpClient);
        pane->SetLocalEcho(true);
        device.write(QByteArray::fromHex("FFFB01"));
        QCOMPARE(device.take(3), QByteArray::fromHex("FFFD01"));
        QVERIFY(!pane->LocalEchoEnable);
    }

    void redirectsToUdp() {
        QUdpSocket module;
        QVERIFY(module.bind(QHostAddress::LocalHost, 0));
        UdpTab& udp = form->udpTab();
        find<QLineEdit>(udp, "UDPServerLocalPortEdit")->setText("0");
        find<QLineEdit>(udp, "UDPServerIPAddressEdit")->setText("127.0.0.1");
        find<QLineEdit>(udp, "UDPServerModulePortEdit")
            ->setText(QString::number(module.localPort()));
        find<QPushButton>(udp, "UDPServerOpenCloseBitBtn")->click();
        QVERIFY(udp.link->isOpen());

        LoopbackDevice device;
        QVERIFY(connectToDevice(device));
        find<QCheckBox>(*tab, "RedirectC2UDPCheckBox")->setChecked(true);
        device.write("to udp");
        QTRY_VERIFY_WITH_TIMEOUT(module.hasPendingDatagrams(), kWaitMs);
        QCOMPARE(module.receiveDatagram().data(), QByteArray("to udp"));
        QTRY_VERIFY_WITH_TIMEOUT(paneText().contains("to udp"), kWaitMs);
    }

    void receivesTestData() {
        QBuffer file;
        file.open(QIODevice::WriteOnly);
        QVERIFY(writeTestFile(file, 99));
        LoopbackDevice device;
        find<QLineEdit>(*tab, "TCPClientIPAddressEdit")->setText("127.0.0.1");
        find<QLineEdit>(*tab, "TCPClientPortEdit")->setText(device.port());
        find<QCheckBox>(*tab, "TestWithNVTCheckBox")
            ->setChecked(true); // the file is sent without FF doubling
        find<QPushButton>(*tab, "ReceivedTestDataButton")->click();
        QVERIFY(!find<QWidget>(*tab, "TestDataPanel")->isHidden());
        QVERIFY(!find<QPushButton>(*tab, "ReceivedTestDataButton")->isEnabled());
        QVERIFY(device.accept());
        QTRY_VERIFY_WITH_TIMEOUT(link->isConnected(), kWaitMs);
        QVERIFY(!find<QPushButton>(*tab, "TCPClientConnectDisconnectBitBtn")->isEnabled());
        // 100 records, a stray byte, and one record cut by the panel's Close.
        QByteArray stream = file.data().left(100 * kTestRecordSize) + "x";
        device.write(stream + file.data().mid(16 * 200, 9));
        QTRY_COMPARE_WITH_TIMEOUT(find<QLabel>(*tab, "TotalBytesLabel")->text(),
                                  QString::number(stream.size() + 9), kWaitMs);
        QCOMPARE(find<QLabel>(*tab, "PatternsLabel")->text(), QString("100"));
        QCOMPARE(find<QLabel>(*tab, "SearchPatternsLabel")->text(), QString("1"));
        QCOMPARE(find<QLabel>(*tab, "FailedCrcLabel")->text(), QString("0"));
        QVERIFY(!paneText().contains("#")); // the data went only to the checker

        find<QPushButton>(*tab, "TestDataCloseButton")->click();
        QVERIFY(find<QWidget>(*tab, "TestDataPanel")->isHidden());
        QVERIFY(!link->isActive());
        QVERIFY(find<QPushButton>(*tab, "TCPClientConnectDisconnectBitBtn")->isEnabled());
        QVERIFY(find<QPushButton>(*tab, "ReceivedTestDataButton")->isEnabled());

        // Started again, the checker searches for "#" first.
        find<QPushButton>(*tab, "ReceivedTestDataButton")->click();
        QVERIFY(device.accept());
        QTRY_VERIFY_WITH_TIMEOUT(link->isConnected(), kWaitMs);
        QCOMPARE(find<QLabel>(*tab, "PatternsLabel")->text(), QString("0"));
        device.write(file.data().mid(16 * 300 + 9, 7) + file.data().mid(16 * 301, 16));
        QTRY_COMPARE_WITH_TIMEOUT(find<QLabel>(*tab, "PatternsLabel")->text(), QString("1"),
                                  kWaitMs);
        QCOMPARE(find<QLabel>(*tab, "SearchPatternsLabel")->text(), QString("7"));
        find<QPushButton>(*tab, "TestDataCloseButton")->click();
    }

    void generatesTheTestFile() {
        QString path = wayfold_test::sandboxFolder() + "/TestData.tst";
        QString filter, suffix, name;
        link->chooseTestFile = [&](const QString& f, const QString& s, const QString& n) {
            filter = f;
            suffix = s;
            name = n;
            return path;
        };
        link->generateTestFile();
        QVERIFY(filter.startsWith("Test file (*.tst)"));
        QCOMPARE(name, QString("TestData"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray data = file.readAll();
        QCOMPARE(data.size(), qint64(kTestFileSize));
        TestPatternChecker checker;
        checker.reset();
        checker.feed(data, true);
        QCOMPARE(checker.patterns, quint32(kTestRecordCount));

        link->chooseTestFile = [](const QString&, const QString&, const QString&) {
            return QString("/nonexistent-folder/x.tst");
        };
        link->generateTestFile();
        QCOMPARE(box_test::last().text, QString("Can't create file '/nonexistent-folder/x.tst'."));
        QCOMPARE(box_test::last().caption, QString("Test file"));
    }

    void testFileOnAFullDiskKeepsTheOldOne() {
        WAYFOLD_SMALL_DISK(disk, 64);
        QVERIFY(disk.put("TestData.tst", "an older test file"));
        QVERIFY(disk.fill(16 * 1024));
        QString path = disk.filePath("TestData.tst");
        link->chooseTestFile = [&](const QString&, const QString&, const QString&) { return path; };
        link->generateTestFile();
        QCOMPARE(box_test::last().text,
                 "Can't write file '" + path + "'. " + platform::systemErrorText(ENOSPC) + ".");
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("an older test file"));
        QCOMPARE(disk.files(), QStringList{"TestData.tst"});
    }

    // The pane's "Send File..." with "FF" doubling, then the tab's sendFile() without: the
    // device receives every byte in order, and progress and end arrive.
    void sendsFilesToTheDevice() {
        QByteArray content;
        QString path = randomFile("send.bin", 100 * 1024, &content);
        QVERIFY(!path.isEmpty());
        QVERIFY(!tab->sendFile(path)); // not connected
        LoopbackDevice device;
        QVERIFY(connectToDevice(device));

        form->panes[PaneTcpClient]->DoubleEnable = true;
        tab->chooseSendFile = [&] { return path; };
        tab->fileCommands[0](); // Send File...
        QVERIFY(!find<QWidget>(*tab, "TCPSendFilePanel")->isHidden());
        QCOMPARE(find<QLabel>(*tab, "TCPSendFileNameLabel")->text(), path);
        QByteArray doubled = content;
        doubled.replace("\xFF", "\xFF\xFF");
        QVERIFY(doubled.size() > content.size());
        QVERIFY(device.take(doubled.size()) == doubled);
        QTRY_VERIFY_WITH_TIMEOUT(find<QWidget>(*tab, "TCPSendFilePanel")->isHidden(), kWaitMs);
        QCOMPARE(sendCount(), QString("%1/%2").arg(doubled.size()).arg(content.size()));
        QVERIFY(!tab->tcpSendFileThread);

        form->panes[PaneTcpClient]->DoubleEnable = false;
        QVERIFY(tab->sendFile(path));
        QVERIFY(device.take(content.size()) == content);
        QTRY_VERIFY_WITH_TIMEOUT(find<QWidget>(*tab, "TCPSendFilePanel")->isHidden(), kWaitMs);
        QCOMPARE(sendCount(), QString("%1/%1").arg(content.size()));
        QCOMPARE(form->panes[PaneTcpClient]->SendFileName, path);
        QVERIFY(box_test::records().isEmpty());
        QVERIFY(device.drain(200).isEmpty());
    }

    // A device that stops reading fills the connection; the send then ends by an abort or
    // by the dropped connection, each with its own end.
    void endsASendThatCannotGoOn_data() {
        QTest::addColumn<bool>("drop");
        QTest::newRow("abort") << false;
        QTest::newRow("connection dropped") << true;
    }
    void endsASendThatCannotGoOn() {
        QFETCH(bool, drop);
        QByteArray content;
        const QString path = randomFile("large.bin", 8 * 1024 * 1024, &content);
        QVERIFY(!path.isEmpty());
        LoopbackDevice device;
        QVERIFY(connectToDevice(device));
        device.peer->setReadBufferSize(4096);
        QVERIFY(tab->sendFile(path));
        QTRY_VERIFY_WITH_TIMEOUT(sendCount() != QString("0/%1").arg(content.size()), kWaitMs);
        if (drop)
            device.peer->abort();
        else
            tab->fileCommands[2](); // Abort
        QTRY_VERIFY_WITH_TIMEOUT(find<QWidget>(*tab, "TCPSendFilePanel")->isHidden(), kWaitMs);
        QVERIFY(!tab->tcpSendFileThread);
        QVERIFY(find<QProgressBar>(*tab, "TCPSendFilePanelBar")->value() < content.size());
        if (drop) {
            QCOMPARE(box_test::records().size(), 1);
            QCOMPARE(box_test::last().text, QString("TCP Conection was closed. File not send"));
            QCOMPARE(box_test::last().caption, QString("Send file"));
        } else {
            QVERIFY(box_test::records().isEmpty());
            QVERIFY(link->isConnected());
        }
    }

    // How the window reports each end of a send.
    void sendEndBoxes_data() {
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("box");
        QTest::newRow("file sent") << int(TcpSendEndOfFile) << QString();
        QTest::newRow("connection closed")
            << int(TcpSendConnectionClosed) << QString("TCP Conection was closed. File not send");
        QTest::newRow("aborted") << int(TcpSendStopped) << QString();
        QTest::newRow("read error")
            << int(TcpSendReadError) << QString("Can't read file. File not sent");
    }
    void sendEndBoxes() {
        QFETCH(int, end);
        QFETCH(QString, box);
        postWindowMessage(form.get(), UM_TCP_SEND_END, std::uintptr_t(end));
        QCoreApplication::processEvents();
        QCOMPARE(box_test::records().size(), box.isEmpty() ? 0 : 1);
        if (!box.isEmpty())
            QCOMPARE(box_test::last().text, box);
    }

    void pingsLoopback() {
        if (!platform::IcmpSocket::open(255))
            QSKIP("this machine allows neither ping sockets nor raw sockets");
        find<QLineEdit>(*tab, "TCPClientIPAddressEdit")->setText("127.0.0.1");
        find<QPushButton>(*tab, "TCPClientPingButton")->click();
        QVERIFY(paneText().contains("Sending ICMP ECHO REQUEST to module"));
        QVERIFY(paneText().contains("Received ICMP ECHO REPLY"));
    }

    void pingOfABadAddressTimesOutAtOnce() {
        find<QLineEdit>(*tab, "TCPClientIPAddressEdit")->setText("192.168.1.600");
        find<QPushButton>(*tab, "TCPClientPingButton")->click();
        QVERIFY(paneText().contains("Ping timeout"));
    }
};
WAYFOLD_TEST(TcpClientTabTest)

#include "tst_tcp_client_tab.moc"
