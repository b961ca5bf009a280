/*
 * Drives the socket classes over real loopback connections, with Qt's own sockets or a raw
 * listener at the other end. Each TCP test connects, lets the event loop run until a signal
 * arrives, then checks the state, the bytes or the Windows-style error code. Spies are created
 * before the action they watch, since a signal sent earlier would be missed. Both ends mostly
 * share one thread, so waits have to keep its event loop turning. The last class does the same for
 * a single UDP datagram and its bind failure.
 */
#include "tests/support/wayfold_test.h"

#include "platform/socket_errors.h"
#include "platform/stream_socket.h"
#include "platform/udp_broadcast.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUdpSocket>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using platform::StreamSocket;

namespace {
constexpr quint32 kLoopback = 0x7F000001;

// A port on 127.0.0.1 where nobody listens.
quint16 closedPort() {
    // Listening on port 0 makes the system pick a free port, and closing the probe leaves that
    // number with no listener.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}
} // namespace

// The event-driven TCP socket against Qt peers on 127.0.0.1.
class StreamSocketTest : public QObject {
    Q_OBJECT
private slots:
    void connectExchangeAndPeerClose() {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        StreamSocket socket;
        QSignalSpy connected(&socket, &StreamSocket::connected);
        QSignalSpy readyRead(&socket, &StreamSocket::readyRead);
        QSignalSpy disconnected(&socket, &StreamSocket::disconnected);
        socket.connectTo(kLoopback, server.serverPort());
        QCOMPARE(connected.size(), 0); // never inside the call
        // An attempt in progress already counts as active; isConnected() is checked only after the
        // signal.
        QVERIFY(socket.isActive());
        QVERIFY(connected.wait(10000));
        QVERIFY(socket.isConnected());
        // The client can see the connection before the server's notifier has run, so the peer may
        // not be there yet.
        QTRY_VERIFY_WITH_TIMEOUT(server.hasPendingConnections(), 10000);
        QTcpSocket* peer = server.nextPendingConnection();
        QCOMPARE(socket.peerAddress(), kLoopback);
        QCOMPARE(socket.peerPort(), server.serverPort());

        QCOMPARE(socket.send("hello"), qint64(5));
        QTRY_COMPARE_WITH_TIMEOUT(peer->bytesAvailable(), qint64(5), 10000);
        QCOMPARE(peer->readAll(), QByteArray("hello"));

        peer->write("world");
        QVERIFY(readyRead.wait(10000));
        QCOMPARE(socket.readAll(), QByteArray("world"));

        peer->write("last");
        peer->flush();
        peer->disconnectFromHost();
        // Waits for the close before reading, so "last" has to survive in the socket's buffer
        // after the connection is gone.
        QTRY_COMPARE_WITH_TIMEOUT(disconnected.size(), 1, 10000);
        QCOMPARE(socket.readAll(), QByteArray("last")); // data before the close is kept
        QVERIFY(!socket.isActive());
        QCOMPARE(socket.send("x"), qint64(-1));
    }

    void refusedPortReports10061() {
        StreamSocket socket;
        QSignalSpy error(&socket, &StreamSocket::errorOccurred);
        QSignalSpy connected(&socket, &StreamSocket::connected);
        socket.connectTo(kLoopback, closedPort());
        QVERIFY(error.wait(10000));
        QCOMPARE(error.first().first().toInt(), platform::wsa::kConnectionRefused);
        // A failed attempt reports only the error and leaves the socket inactive.
        QCOMPARE(connected.size(), 0);
        QVERIFY(!socket.isActive());
    }

    void resetByPeerReports10054() {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        StreamSocket socket;
        QSignalSpy connected(&socket, &StreamSocket::connected);
        QSignalSpy error(&socket, &StreamSocket::errorOccurred);
        QSignalSpy disconnected(&socket, &StreamSocket::disconnected);
        socket.connectTo(kLoopback, server.serverPort());
        QVERIFY(connected.wait(10000));
        QTRY_VERIFY_WITH_TIMEOUT(server.hasPendingConnections(), 10000);
        QTcpSocket* peer = server.nextPendingConnection();
        // Linger 0 makes the close a reset.
        const int fd = int(peer->socketDescriptor());
        // The fields are on/off and seconds: {1, 0} drops unsent data and sends RST instead of
        // FIN. It has to be set before abort(), which closes the descriptor.
        const linger hard{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        peer->abort();
        QVERIFY(error.wait(10000));
        QCOMPARE(error.first().first().toInt(), platform::wsa::kConnectionReset);
        // A reset is reported through errorOccurred alone; disconnected is kept for an orderly
        // end.
        QCOMPARE(disconnected.size(), 0);
    }

    void closeSignalsOnlyWhenConnected() {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        StreamSocket socket;
        QSignalSpy connected(&socket, &StreamSocket::connected);
        QSignalSpy disconnected(&socket, &StreamSocket::disconnected);
        socket.connectTo(kLoopback, server.serverPort());
        QVERIFY(connected.wait(10000));
        socket.close();
        // close() emits disconnected before it returns, as no event loop runs between the two
        // lines. The second close() finds nothing open and stays silent.
        QCOMPARE(disconnected.size(), 1);
        socket.close();
        QCOMPARE(disconnected.size(), 1);
        socket.connectTo(kLoopback, server.serverPort());
        // The attempt is dropped before its result could be delivered. The wait gives a late
        // connected or disconnected signal time to show up, and both counts must stay at 1.
        socket.abort();
        QTest::qWait(50);
        QCOMPARE(connected.size(), 1);
        QCOMPARE(disconnected.size(), 1);
    }

    // A listener that never accepts, with a backlog of 0, leaves later connection
    // attempts unanswered: our own time-out ends them with 10060.
    void connectTimeOut() {
        const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(kLoopback);
        QCOMPARE(::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        QCOMPARE(::listen(listener, 0), 0);
        // The port was left at 0 for bind, so the chosen one has to be read back; length carries
        // the buffer size in.
        socklen_t length = sizeof a;
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &length);
        const quint16 port = ntohs(a.sin_port);
        // Earlier sockets stay alive here so that their connections go on filling the listener's
        // queue. Growing the vector moves only the pointers, so the raw pointer to a socket stays
        // valid.
        std::vector<std::unique_ptr<StreamSocket>> sockets;
        int timedOut = 0;
        // How many connections the kernel still completes with a backlog of 0 is not fixed, so up
        // to six are tried, one after another, until one times out.
        for (int i = 0; i < 6 && timedOut == 0; ++i) {
            sockets.push_back(std::make_unique<StreamSocket>());
            StreamSocket* s = sockets.back().get();
            connect(s, &StreamSocket::errorOccurred, this, [&timedOut](int code) {
                if (code == platform::wsa::kTimedOut)
                    ++timedOut;
            });
            s->connectTo(kLoopback, port, 300);
            // Twice the 300 ms limit, so the time-out can fire before the next attempt; six rounds
            // take about 3.6 seconds at worst.
            QTest::qWait(600);
        }
        ::close(listener);
        QVERIFY(timedOut > 0);
    }

    void adoptAcceptedConnection() {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, server.serverPort());
        QVERIFY(client.waitForConnected(10000));
        QTRY_VERIFY_WITH_TIMEOUT(server.hasPendingConnections(), 10000);
        QTcpSocket* accepted = server.nextPendingConnection();
        // The duplicate refers to the same connection, so it stays open when the Qt socket closes
        // its own descriptor. Duplicating after abort() would be too late.
        const qintptr fd = ::dup(int(accepted->socketDescriptor()));
        accepted->abort();
        delete accepted;
        StreamSocket socket;
        QSignalSpy readyRead(&socket, &StreamSocket::readyRead);
        QVERIFY(socket.adopt(fd));
        QVERIFY(socket.isConnected());
        QCOMPARE(socket.peerAddress(), kLoopback);
        // Seen from the accepted side, the peer is the client, so its local port is expected and
        // not the server's.
        QCOMPARE(socket.peerPort(), client.localPort());
        client.write("ping");
        QVERIFY(readyRead.wait(10000));
        QCOMPARE(socket.readAll(), QByteArray("ping"));
        // A duplicate of standard input is offered, so the original descriptor is left alone.
        QVERIFY(!StreamSocket().adopt(::dup(0))); // not a socket
    }

    // A worker thread writes megabytes with trySend/waitWritable while the window thread
    // sends its own bytes: nothing is lost and each writer's bytes keep their order.
    void threadSendsUnderTheLock() {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        StreamSocket socket;
        QSignalSpy connected(&socket, &StreamSocket::connected);
        socket.connectTo(kLoopback, server.serverPort());
        QVERIFY(connected.wait(10000));
        QTRY_VERIFY_WITH_TIMEOUT(server.hasPendingConnections(), 10000);
        QTcpSocket* peer = server.nextPendingConnection();

        constexpr int kChunks = 40000;
        QThread* sender = QThread::create([&] {
            for (int i = 0; i < kChunks; ++i) {
                // Each record is 20 bytes, 19 digits and a writer's letter: 7 becomes eighteen
                // zeros, "7" and "T". The 40000 records make 800000 bytes.
                QByteArray chunk = QByteArray::number(i).rightJustified(19, '0') + "T";
                QByteArrayView rest(chunk);
                while (!rest.isEmpty()) {
                    // trySend may take only part of the data. A negative result ends the thread; 0
                    // means no room, so it waits up to 50 ms and tries again with the same rest.
                    const qint64 n = socket.trySend(rest);
                    if (n < 0)
                        return;
                    if (n == 0)
                        socket.waitWritable(50);
                    rest = rest.sliced(n);
                }
            }
        });
        sender->start();
        QByteArray received;
        int windowSends = 0;
        // Both conditions matter: bytes can still be on their way after the thread ends, and the
        // expected total grows with windowSends while the loop runs.
        while (!sender->isFinished() || received.size() < kChunks * 20 + windowSends * 20) {
            // The window writes only while the worker is running, so that the two compete for the
            // socket.
            if (windowSends < 200 && !sender->isFinished()) {
                socket.send(QByteArray::number(windowSends).rightJustified(19, '0') + "W");
                ++windowSends;
            }
            // The socket and the peer both live in this thread, so without this their notifiers
            // would not run and the worker could stall on a full buffer.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (peer->bytesAvailable() || peer->waitForReadyRead(5))
                received += peer->readAll();
            // The most that can arrive is 800000 + 4000 bytes; anything above that means bytes
            // were sent twice.
            QVERIFY(received.size() <= kChunks * 20 + 200 * 20);
        }
        sender->wait();
        delete sender;
        QCOMPARE(received.size(), qint64(kChunks * 20 + windowSends * 20));
        // One counter per writer: records of T and W may mix freely, but each letter's numbers
        // must rise by one from 0. The 20-byte steps also need every record to arrive unbroken.
        int nextT = 0, nextW = 0;
        for (qsizetype at = 0; at < received.size(); at += 20) {
            const QByteArray record = received.mid(at, 20);
            const int n = record.left(19).toInt();
            if (record.endsWith('T'))
                QCOMPARE(n, nextT++);
            else
                QCOMPARE(n, nextW++);
        }
        QCOMPARE(nextT, kChunks);
        QCOMPARE(nextW, windowSends);
    }
};
WAYFOLD_TEST(StreamSocketTest)

// One broadcast datagram from a port of its own, sent to loopback only.
class UdpBroadcastTest : public QObject {
    Q_OBJECT
private slots:
    void sentOnceFromTheLocalPort() {
        QUdpSocket receiver;
        QVERIFY(receiver.bind(QHostAddress::LocalHost, 0));
        QUdpSocket probe;
        QVERIFY(probe.bind(QHostAddress::AnyIPv4, 0));
        const quint16 localPort = probe.localPort();
        // The probe only finds a free port; it must let go of it so that the function under test
        // can bind the same number.
        probe.close();
        const auto result = platform::sendBroadcastDatagram(localPort, kLoopback,
                                                            receiver.localPort(), "command\r\n");
        QVERIFY(result.ok());
        QTRY_VERIFY_WITH_TIMEOUT(receiver.hasPendingDatagrams(), 10000);
        const QNetworkDatagram d = receiver.receiveDatagram();
        QCOMPARE(d.data(), QByteArray("command\r\n"));
        // The receiver sees the requested local port as the source, not one picked by the system.
        QCOMPARE(d.senderPort(), int(localPort));
    }

    void portInUseFailsToBind() {
        QUdpSocket holder;
        // Sharing is refused so that a second bind to this port fails.
        QVERIFY(holder.bind(QHostAddress::AnyIPv4, 0, QAbstractSocket::DontShareAddress));
        // Port 9 is never reached, because the bind step fails first. The result has to name that
        // step and carry both a code and a text.
        const auto result = platform::sendBroadcastDatagram(holder.localPort(), kLoopback, 9, "x");
        QVERIFY(!result.ok());
        QCOMPARE(result.subject(), platform::kBroadcastBindStep);
        QCOMPARE(result.code(), platform::wsa::kAddressInUse);
        QVERIFY(!result.error().isEmpty());
    }
};
WAYFOLD_TEST(UdpBroadcastTest)

#include "tst_stream_socket.moc"
