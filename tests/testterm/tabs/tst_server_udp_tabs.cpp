#include "tests/support/wayfold_test.h"
#include "tests/testterm/controls.h"
#include "tests/testterm/tabs/network_fixture.h"

#include "platform/stream_socket.h"
#include "platform/widgets/message_box.h"
#include "testterm/core/panes/terminal.h"
#include "testterm/core/send/auth_code.h"
#include "testterm/tabs/tcp_client_link.h"
#include "testterm/tabs/tcp_client_tab.h"
#include "testterm/tabs/tcp_server_link.h"
#include "testterm/tabs/tcp_server_tab.h"
#include "testterm/tabs/udp_link.h"
#include "testterm/tabs/udp_tab.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkDatagram>
#include <QPushButton>
#include <QUdpSocket>

#include <sys/socket.h>

using namespace kestrum;
using namespace network_test;
using control_test::find;
namespace box_test = platform::box_test;

namespace {
// A client of the tab's server on 127.0.0.1.
struct Client {
    explicit Client(quint16 port) { socket.connectToHost(QHostAddress::LocalHost, port); }
    bool connected() { return socket.waitForConnected(kWaitMs); }
    QByteArray take(qsizetype count) {
        QElapsedTimer timer;
        timer.start();
        while (buffer.size() < count && timer.elapsed() < kWaitMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            if (socket.bytesAvailable() || socket.waitForReadyRead(10))
                buffer += socket.readAll();
        }
        QByteArray bytes = buffer.left(count);
        buffer.remove(0, bytes.size());
        return bytes;
    }
    QByteArray drain(int ms) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            if (socket.bytesAvailable() || socket.waitForReadyRead(10))
                buffer += socket.readAll();
        }
        QByteArray bytes;
        bytes.swap(buffer);
        return bytes;
    }
    bool closedByServer() {
        return QTest::qWaitFor(
            [this] {
                socket.waitForReadyRead(10);
                buffer += socket.readAll();
                return socket.state() == QAbstractSocket::UnconnectedState;
            },
            kWaitMs);
    }
    void write(const QByteArray& bytes) {
        socket.write(bytes);
        socket.flush();
    }
    QTcpSocket socket;
    QByteArray buffer;
};

quint16 freeUdpPort() {
    QUdpSocket probe;
    probe.bind(QHostAddress::AnyIPv4, 0);
    return probe.localPort();
}
} // namespace

// The TCP Server tab with several loopback clients.
class TcpServerTabTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TForm1> form;
    TcpServerTab* tab = nullptr;
    TcpServerLink* link = nullptr;

    QString count() const { return find<QLabel>(*tab, "TCPServerClientsCountLabel")->text(); }
    QString status() const { return text(find<QPlainTextEdit>(*tab, "TCPServerStatusRichEdit")); }
    quint16 listen() {
        find<QLineEdit>(*tab, "TCPServerPortEdit")->setText("0");
        find<QPushButton>(*tab, "TCPServerListenCloseBitBtn")->click();
        return link->ServerSocket1.serverPort();
    }

private slots:
    void init() {
        box_test::clear();
        form = startedWindow();
        tab = &form->tcpServerTab();
        link = tab->link.get();
    }
    void cleanup() { form.reset(); }

    void clientsComeAndGo() {
        const quint16 port = listen();
        QVERIFY(link->isListening());
        QCOMPARE(find<QPushButton>(*tab, "TCPServerListenCloseBitBtn")->text(), QString("Close"));
        QVERIFY(!find<QLineEdit>(*tab, "TCPServerPortEdit")->isEnabled());
        Client a(port);
        QVERIFY(a.connected());
        QTRY_COMPARE_WITH_TIMEOUT(count(), QString("1"), kWaitMs);
        QVERIFY(status().contains(":  127.0.0.1 Client connected"));
        Client b(port);
        QVERIFY(b.connected());
        QTRY_COMPARE_WITH_TIMEOUT(count(), QString("2"), kWaitMs);

        // Sends reach every client.
        find<QLineEdit>(*tab, "TCPServerSendEdit1")->setText("all");
        form->pressSend(PageTcpServer, 0);
        QCOMPARE(a.take(3), QByteArray("all"));
        QCOMPARE(b.take(3), QByteArray("all"));

        a.socket.disconnectFromHost();
        QTRY_COMPARE_WITH_TIMEOUT(count(), QString("1"), kWaitMs);
        // A reset by the client is an error: one red line, counted off once.
        const linger hard{1, 0};
        ::setsockopt(int(b.socket.socketDescriptor()), SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        b.socket.abort();
        QTRY_COMPARE_WITH_TIMEOUT(count(), QString("0"), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(status().contains("127.0.0.1 Client error"), kWaitMs);
        QTest::qWait(100);
        QCOMPARE(count(), QString("0"));
    }

    void clientClosedConnectionIsGreenAndCountedOnce() {
        const quint16 port = listen();
        Client a(port);
        QVERIFY(a.connected());
        QTRY_COMPARE_WITH_TIMEOUT(count(), QString("1"), kWaitMs);
        QCOMPARE(link->clientSockets().size(), 1);
        link->ClientError(link->clientSockets().first(), 10053);
        QVERIFY(status().contains("127.0.0.1 Client closed connection"));
        QCOMPARE(count(), QString("0"));
        QVERIFY(a.closedByServer());
        QCOMPARE(count(), QString("0"));
    }

    void closingEndsAllClients() {
        const quint16 port = listen();
        Client a(port), b(port);
        QVERIFY(a.connected() && b.connected());
        QTRY_COMPARE_WITH_TIMEOUT(count(), QString("2"), kWaitMs);
        find<QPushButton>(*tab, "TCPServerListenCloseBitBtn")->click();
        QCOMPARE(count(), QString("0"));
        QCOMPARE(status().count("All connections closed"), 1);
        QVERIFY(a.closedByServer() && b.closedByServer());
        QCOMPARE(count(), QString("0"));
        QCOMPARE(find<QPushButton>(*tab, "TCPServerListenCloseBitBtn")->text(), QString("Listen"));
        QVERIFY(find<QLineEdit>(*tab, "TCPServerPortEdit")->isEnabled());
    }

    void statusWindowKeepsTheLastLines() {
        const quint16 port = listen();
        for (int i = 0; i < 23; ++i) {
            Client c(port);
            QVERIFY(c.connected());
            QTRY_COMPARE_WITH_TIMEOUT(count(), QString("1"), kWaitMs);
            c.socket.disconnectFromHost();
            QTRY_COMPARE_WITH_TIMEOUT(count(), QString("0"), kWaitMs);
        }
        QCOMPARE(find<QPlainTextEdit>(*tab, "TCPServerStatusRichEdit")->document()->blockCount(),
                 21);
        QCOMPARE(status().count("Client connected"), 21);
    }

    void echoesToTheSender() {
        const quint16 port = listen();
        find<QCheckBox>(*tab, "TCPServerEchoCheckBox")->setChecked(true);
        Client a(port), b(port);
        QVERIFY(a.connected() && b.connected());
        QTRY_COMPARE_WITH_TIMEOUT(count(), QString("2"), kWaitMs);
        a.write("echo me");
        QCOMPARE(a.take(7), QByteArray("echo me"));
        QVERIFY(b.drain(200).isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(
            text(find<QPlainTextEdit>(*tab, "TCPServerRecievedRichEdit")).contains("echo me"),
            kWaitMs);
    }

    void portInUseFails() {
        QTcpServer holder;
        QVERIFY(holder.listen(QHostAddress::AnyIPv4, 0));
        find<QLineEdit>(*tab, "TCPServerPortEdit")->setText(QString::number(holder.serverPort()));
        find<QPushButton>(*tab, "TCPServerListenCloseBitBtn")->click();
        QVERIFY(!link->isListening());
        QVERIFY(box_test::last().text.startsWith("TCP Server listen failed!\n\n"));
        QVERIFY(find<QPushButton>(*tab, "TCPServerListenCloseBitBtn")->isEnabled());
    }

    void authorization_data() {
        QTest::addColumn<QString>("answer"); // "right", "split", "wrong", "none"
        QTest::newRow("right") << "right";
        QTest::newRow("right, split over two writes") << "split";
        QTest::newRow("wrong") << "wrong";
        QTest::newRow("silent client") << "none";
    }
    void authorization() {
        QFETCH(QString, answer);
        link->challengeTimeoutMs = 500;
        find<QCheckBox>(*tab, "TCPServerAuthCheckBox")->setChecked(true);
        find<QCheckBox>(*tab, "TCPServerEchoCheckBox")->setChecked(true);
        const quint16 port = listen();
        Client a(port);
        QVERIFY(a.connected());
        const QByteArray challenge = a.take(12);
        QCOMPARE(challenge.size(), 12);
        QVERIFY(text(find<QPlainTextEdit>(*tab, "TCPServerSentRichEdit"))
                    .contains(QString::fromLatin1(challenge)));
        const QByteArray right =
            answerAuthCode(QByteArrayView(challenge), defaultAuthKey()).valueOr({});
        // Before it answers the client gets no sends.
        find<QLineEdit>(*tab, "TCPServerSendEdit1")->setText("secret");
        form->pressSend(PageTcpServer, 0);
        if (answer == "right") {
            a.write(right + "after");
        } else if (answer == "split") {
            a.write(right.left(5));
            QVERIFY(a.drain(200).isEmpty()); // half an answer is neither echoed
            a.write(right.mid(5));
        } else if (answer == "wrong") {
            QByteArray wrong = right;
            wrong[0] = wrong[0] == 'A' ? 'B' : 'A';
            a.write(wrong);
        }
        if (answer == "wrong" || answer == "none") {
            QVERIFY(a.closedByServer());
            QTRY_COMPARE_WITH_TIMEOUT(count(), QString("0"), kWaitMs);
            QVERIFY(!a.buffer.contains("secret"));
            return;
        }
        if (answer == "right")
            QCOMPARE(a.take(5), QByteArray("after")); // data after the answer is echoed
        QVERIFY(!a.drain(700).contains("secret"));    // still connected after the time-out
        QCOMPARE(a.socket.state(), QAbstractSocket::ConnectedState);
        form->pressSend(PageTcpServer, 0);
        QCOMPARE(a.take(6), QByteArray("secret"));
    }

    void cursorDecode() {
        const quint16 port = listen();
        Client a(port);
        QVERIFY(a.connected());
        a.write("x\xe9");
        QTRY_VERIFY_WITH_TIMEOUT(
            text(find<QPlainTextEdit>(*tab, "TCPServerRecievedRichEdit")).contains(QChar(0xE9)),
            kWaitMs);
        QTextCursor cursor = find<QPlainTextEdit>(*tab, "TCPServerRecievedRichEdit")->textCursor();
        cursor.setPosition(int(text(find<QPlainTextEdit>(*tab, "TCPServerRecievedRichEdit"))
                                   .indexOf(QChar(0xE9))) +
                           1);
        find<QPlainTextEdit>(*tab, "TCPServerRecievedRichEdit")->setTextCursor(cursor);
        QCOMPARE(find<QLineEdit>(*tab, "TCPServerDecodeHexEdit")->text(), QString("E9"));
        QCOMPARE(find<QLineEdit>(*tab, "TCPServerDecodeDecimalEdit")->text(), QString("233"));
        find<QLineEdit>(*tab, "TCPServerDecodeDecInputEdit")->setText("A");
        QTest::keyClick(find<QLineEdit>(*tab, "TCPServerDecodeDecInputEdit"), Qt::Key_B);
        QCOMPARE(find<QLineEdit>(*tab, "TCPServerDecodeHexEdit")->text(), QString("41"));
        QCOMPARE(find<QLineEdit>(*tab, "TCPServerDecodeDecimalEdit")->text(), QString("65"));
    }

    void sendWithoutClientsShowsNothing() {
        listen();
        find<QLineEdit>(*tab, "TCPServerSendEdit1")->setText("nobody");
        form->pressSend(PageTcpServer, 0);
        QVERIFY(!text(find<QPlainTextEdit>(*tab, "TCPServerSentRichEdit")).contains("nobody"));
    }
};
WAYFOLD_TEST(TcpServerTabTest)

// The UDP tab, its redirections and the broadcast, on 127.0.0.1 only.
class UdpTabTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TForm1> form;
    UdpTab* tab = nullptr;
    UdpLink* link = nullptr;
    std::unique_ptr<QUdpSocket> module;

    quint16 open() {
        const quint16 local = freeUdpPort();
        find<QLineEdit>(*tab, "UDPServerLocalPortEdit")->setText(QString::number(local));
        find<QLineEdit>(*tab, "UDPServerIPAddressEdit")->setText("127.0.0.1");
        find<QLineEdit>(*tab, "UDPServerModulePortEdit")
            ->setText(QString::number(module->localPort()));
        find<QPushButton>(*tab, "UDPServerOpenCloseBitBtn")->click();
        return local;
    }
    QByteArray moduleReceives() {
        if (!QTest::qWaitFor([this] { return module->hasPendingDatagrams(); }, kWaitMs))
            return {};
        return module->receiveDatagram().data();
    }
    QString writeFile(const QByteArray& content) {
        QString path = wayfold_test::sandboxFolder() + "/command.brf";
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(content);
        return path;
    }

private slots:
    void init() {
        box_test::clear();
        form = startedWindow();
        tab = &form->udpTab();
        link = tab->link.get();
        module = std::make_unique<QUdpSocket>();
        QVERIFY(module->bind(QHostAddress::LocalHost, 0));
    }
    void cleanup() {
        form.reset();
        module.reset();
    }

    void openSendReceiveClose() {
        find<QLineEdit>(*tab, "UDPServerSendEdit1")->setText("before");
        form->pressSend(PageUdp, 0); // closed: nothing
        const quint16 local = open();
        QVERIFY(link->isOpen());
        QVERIFY(text(find<QPlainTextEdit>(*tab, "UDPServerRecievedRichEdit"))
                    .contains("UDP socket created"));
        QCOMPARE(find<QPushButton>(*tab, "UDPServerOpenCloseBitBtn")->text(), QString("Close"));
        QVERIFY(!find<QLineEdit>(*tab, "UDPServerLocalPortEdit")->isEnabled());
        find<QLineEdit>(*tab, "UDPServerSendEdit1")->setText("hello");
        form->pressSend(PageUdp, 0);
        QCOMPARE(moduleReceives(), QByteArray("hello"));
        QVERIFY(!module->hasPendingDatagrams()); // "before" was never sent
        QVERIFY(text(find<QPlainTextEdit>(*tab, "UDPServerSentRichEdit")).contains("hello"));

        for (const QByteArray& d : {QByteArray("one"), QByteArray("two"), QByteArray("three")})
            module->writeDatagram(d, QHostAddress::LocalHost, local);
        QTRY_VERIFY_WITH_TIMEOUT(
            text(find<QPlainTextEdit>(*tab, "UDPServerRecievedRichEdit")).contains("onetwothree"),
            kWaitMs);

        find<QPushButton>(*tab, "UDPServerOpenCloseBitBtn")->click();
        QVERIFY(!link->isOpen());
        QVERIFY(text(find<QPlainTextEdit>(*tab, "UDPServerRecievedRichEdit"))
                    .contains("UDP socket deleted"));
        QVERIFY(find<QLineEdit>(*tab, "UDPServerLocalPortEdit")->isEnabled());
    }

    void portInUseFailsToOpen() {
        QUdpSocket holder;
        QVERIFY(holder.bind(QHostAddress::AnyIPv4, 0));
        find<QLineEdit>(*tab, "UDPServerLocalPortEdit")
            ->setText(QString::number(holder.localPort()));
        find<QPushButton>(*tab, "UDPServerOpenCloseBitBtn")->click();
        QVERIFY(!link->isOpen());
        QCOMPARE(box_test::records().size(), 1);
        QCOMPARE(find<QPushButton>(*tab, "UDPServerOpenCloseBitBtn")->text(), QString("Listen"));
        QVERIFY(find<QLineEdit>(*tab, "UDPServerLocalPortEdit")->isEnabled());
    }

    void echoGoesToTheModuleNotTheSender() {
        const quint16 local = open();
        find<QCheckBox>(*tab, "UDPServerEchoCheckBox")->setChecked(true);
        QUdpSocket other;
        QVERIFY(other.bind(QHostAddress::LocalHost, 0));
        other.writeDatagram("ping", QHostAddress::LocalHost, local);
        QCOMPARE(moduleReceives(), QByteArray("ping"));
        QVERIFY(!other.waitForReadyRead(200));
    }

    void redirectsToBothTcpTabs() {
        open();
        const quint16 local =
            quint16(find<QLineEdit>(*tab, "UDPServerLocalPortEdit")->text().toUInt());
        // The TCP server with one client.
        TcpServerTab& server = form->tcpServerTab();
        find<QLineEdit>(server, "TCPServerPortEdit")->setText("0");
        find<QPushButton>(server, "TCPServerListenCloseBitBtn")->click();
        Client serverClient(server.link->ServerSocket1.serverPort());
        QVERIFY(serverClient.connected());
        QTRY_COMPARE_WITH_TIMEOUT(server.link->clientsCount(), 1, kWaitMs);
        // The TCP client connected to a device.
        LoopbackDevice device;
        TcpClientTab& client = form->tcpClientTab();
        find<QLineEdit>(client, "TCPClientIPAddressEdit")->setText("127.0.0.1");
        find<QLineEdit>(client, "TCPClientPortEdit")->setText(device.port());
        find<QPushButton>(client, "TCPClientConnectDisconnectBitBtn")->click();
        QVERIFY(device.accept());
        QTRY_VERIFY_WITH_TIMEOUT(client.link->isConnected(), kWaitMs);

        find<QCheckBox>(*tab, "TCPServerRedirectCheckBox")->setChecked(true);
        find<QCheckBox>(*tab, "TCPClientRedirectCheckBox")->setChecked(true);
        module->writeDatagram("fan-out", QHostAddress::LocalHost, local);
        QCOMPARE(device.take(7), QByteArray("fan-out"));
        QCOMPARE(serverClient.take(7), QByteArray("fan-out"));

        // And back: the server's client and the device redirect to UDP.
        find<QCheckBox>(server, "RedirectS2UDPCheckBox")->setChecked(true);
        serverClient.write("from server client");
        QCOMPARE(moduleReceives(), QByteArray("from server client"));
        find<QCheckBox>(client, "RedirectC2UDPCheckBox")->setChecked(true);
        device.write("from device");
        QCOMPARE(moduleReceives(), QByteArray("from device"));
    }

    // A server client that never reads: once more than 1 MB waits for it, the datagrams
    // stay in the UDP socket instead of in the program's memory; once it reads, they
    // follow in their order.
    void redirectToTcpServerHoldsBackForAClientThatDoesNotRead() {
        open();
        const quint16 local =
            quint16(find<QLineEdit>(*tab, "UDPServerLocalPortEdit")->text().toUInt());
        TcpServerTab& server = form->tcpServerTab();
        find<QLineEdit>(server, "TCPServerPortEdit")->setText("0");
        find<QPushButton>(server, "TCPServerListenCloseBitBtn")->click();
        Client reader(server.link->ServerSocket1.serverPort());
        reader.socket.setReadBufferSize(4096); // takes nothing more from the system
        QVERIFY(reader.connected());
        QTRY_COMPARE_WITH_TIMEOUT(server.link->clientsCount(), 1, kWaitMs);
        find<QCheckBox>(*tab, "TCPServerRedirectCheckBox")->setChecked(true);

        const QByteArray datagram(8192, 'd');
        QElapsedTimer timer;
        timer.start();
        while (!server.link->sendQueueFull() && timer.elapsed() < 4 * kWaitMs) {
            for (int i = 0; i < 8; ++i)
                module->writeDatagram(datagram, QHostAddress::LocalHost, local);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        QVERIFY(server.link->sendQueueFull());
        const QByteArray last = QByteArray(8191, 'e') + 'z';
        module->writeDatagram(last, QHostAddress::LocalHost, local);
        QTRY_VERIFY_WITH_TIMEOUT(link->hasWaitingDatagrams(), kWaitMs);
        // A read now takes nothing while the queue is full.
        link->UDPServerIdUDPServerUDPRead();
        QVERIFY(link->hasWaitingDatagrams());

        reader.socket.setReadBufferSize(0);
        QByteArray received;
        timer.restart();
        while (!received.endsWith('z') && timer.elapsed() < 4 * kWaitMs)
            received += reader.drain(20);
        QVERIFY(received.endsWith(last));
        QVERIFY(!link->hasWaitingDatagrams());
    }

    void broadcastFromTheLocalPort() {
        const quint16 localPort = freeUdpPort();
        QString path = writeFile(
            "IP=127.0.0.1\r\nMASK=255.255.255.255\r\nLOCALPORT=" + QByteArray::number(localPort) +
            "\r\nPORT=" + QByteArray::number(module->localPort()) + "\r\nDATA=set a\r\nset b\r\n");
        QString filter;
        link->chooseBroadcastFile = [&](const QString& f) {
            filter = f;
            return path;
        };
        QVERIFY(!find<QPushButton>(*tab, "UDPBroadcastSendButton")->isEnabled());
        find<QPushButton>(*tab, "UDPBroadcastLoadFileButton")->click();
        QVERIFY(filter.startsWith("Broadcast file (*.brf)"));
        QVERIFY(find<QPushButton>(*tab, "UDPBroadcastSendButton")->isEnabled());
        QCOMPARE(link->broadcastFile(), path);
        find<QPushButton>(*tab, "UDPBroadcastSendButton")->click();
        QTRY_VERIFY_WITH_TIMEOUT(module->hasPendingDatagrams(), kWaitMs);
        const QNetworkDatagram d = module->receiveDatagram();
        QCOMPARE(d.data(), QByteArray("<//broadcast/pellor/ttyS0>set a\r\nset b\r\n"));
        QCOMPARE(d.senderPort(), int(localPort));
        QVERIFY(box_test::records().isEmpty());
    }

    void broadcastErrors_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("box");
        QTest::newRow("no DATA") << QByteArray("IP=127.0.0.1\nMASK=255.255.255.255\nLOCALPORT=0\n"
                                               "PORT=9\n")
                                 << "File not valid.";
        QTest::newRow("MASK typo") << QByteArray("IP=127.0.0.1\nMASK=255.255.255.2555\nLOCALPORT=0"
                                                 "\nPORT=9\nDATA=x")
                                   << "File not valid.";
        QTest::newRow("PORT no number") << QByteArray("IP=127.0.0.1\nMASK=255.255.255.255\n"
                                                      "LOCALPORT=0\nPORT=nine\nDATA=x")
                                        << "'nine' is not a valid integer value";
    }
    void broadcastErrors() {
        QFETCH(QByteArray, content);
        QFETCH(QString, box);
        QString path = writeFile(content);
        link->chooseBroadcastFile = [&](const QString&) { return path; };
        find<QPushButton>(*tab, "UDPBroadcastLoadFileButton")->click();
        find<QPushButton>(*tab, "UDPBroadcastSendButton")->click();
        QCOMPARE(box_test::records().size(), 1);
        QCOMPARE(box_test::last().text, box);
        QVERIFY(!module->waitForReadyRead(200));
    }

    void broadcastFileGone() {
        QString path = writeFile("whatever");
        link->chooseBroadcastFile = [&](const QString&) { return path; };
        find<QPushButton>(*tab, "UDPBroadcastLoadFileButton")->click();
        QFile::remove(path);
        find<QPushButton>(*tab, "UDPBroadcastSendButton")->click();
        QCOMPARE(box_test::last().text, QString("Can't open file"));
        QCOMPARE(box_test::last().caption, QString("UDP Broadcast"));
    }

    void broadcastBindFailure() {
        QUdpSocket holder;
        QVERIFY(holder.bind(QHostAddress::AnyIPv4, 0, QUdpSocket::DontShareAddress));
        QString path = writeFile("IP=127.0.0.1\nMASK=255.255.255.255\nLOCALPORT=" +
                                 QByteArray::number(holder.localPort()) + "\nPORT=9\nDATA=x");
        link->chooseBroadcastFile = [&](const QString&) { return path; };
        find<QPushButton>(*tab, "UDPBroadcastLoadFileButton")->click();
        find<QPushButton>(*tab, "UDPBroadcastSendButton")->click();
        QCOMPARE(box_test::last().text, QString("Error bind socket"));
    }
};
WAYFOLD_TEST(UdpTabTest)

#include "tst_server_udp_tabs.moc"
