// Floods on loopback: a client that sends but never reads, a datagram flood and many TCP
// clients at once. What the window shows and forwards stays whole and in order while the
// reading is spread over many loop turns, and what waits for a slow peer stays bounded.
#include "tests/support/wayfold_test.h"
#include "tests/testterm/controls.h"
#include "tests/testterm/tabs/network_fixture.h"

#include "platform/stream_socket.h"
#include "platform/turn_budget.h"
#include "testterm/core/panes/terminal.h"
#include "testterm/panes/pane_options.h"
#include "testterm/tabs/tcp_server_link.h"
#include "testterm/tabs/tcp_server_tab.h"
#include "testterm/tabs/udp_link.h"
#include "testterm/tabs/udp_tab.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QNetworkDatagram>
#include <QPushButton>
#include <QTimer>
#include <QUdpSocket>

#include <cerrno>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace kestrum;
using namespace network_test;
using control_test::find;

namespace {

// A non-blocking client of 127.0.0.1 that reads only when asked to.
class RawClient {
public:
    explicit RawClient(quint16 port) {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(port);
        ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    ~RawClient() { ::close(fd); }
    // Sends what the system takes now; the count, 0 when it takes nothing.
    qsizetype trySend(const QByteArray& bytes) {
        const ssize_t n = ::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL);
        return n > 0 ? n : 0;
    }
    // Reads what waits now.
    void readWaiting() {
        char buffer[65536];
        ssize_t n;
        while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0)
            received.append(buffer, n);
    }
    int fd = -1;
    bool ok = false;
    QByteArray received;
};

// Numbered records, so that a lost, doubled or swapped piece shows.
QByteArray numbered(const QByteArray& stem, int from, int count) {
    QByteArray out;
    for (int i = from; i < from + count; ++i)
        out += stem + QByteArray::number(i).rightJustified(7, '0') + ';';
    return out;
}

QByteArray fileContent(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class LinkPacingTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TForm1> form;
    int budgetMs = 0;

    quint16 listen() {
        TcpServerTab& tab = form->tcpServerTab();
        find<QLineEdit>(tab, "TCPServerPortEdit")->setText("0");
        find<QPushButton>(tab, "TCPServerListenCloseBitBtn")->click();
        return tab.link->ServerSocket1.serverPort();
    }
    // Logs the pane's received bytes, so that everything it was given can be compared.
    QString startLog(int paneIndex) {
        TTerminal& pane = *form->panes[paneIndex];
        pane.LogFileName =
            wayfold_test::sandboxFolder() + "/pacing" + QString::number(paneIndex) + ".log";
        return kestrum::startLog(pane) ? pane.LogFileName : QString();
    }

private slots:
    void init() {
        budgetMs = platform::TurnBudget::instance().budgetMs();
        form = startedWindow();
    }
    void cleanup() {
        form.reset();
        platform::TurnBudget::instance().setBudgetMs(budgetMs);
    }

    // With echo on, a client that sends and never reads fills only a bounded queue: the
    // server stops reading from it, so its sends stall. Once it reads, every byte comes
    // back in order.
    void echoToAClientThatDoesNotReadIsBounded() {
        TcpServerTab& tab = form->tcpServerTab();
        find<QCheckBox>(tab, "TCPServerEchoCheckBox")->setChecked(true);
        RawClient client(listen());
        QVERIFY(client.ok);
        QTRY_COMPARE_WITH_TIMEOUT(tab.link->clientsCount(), 1, kWaitMs);
        platform::StreamSocket* server = tab.link->clientSockets().first();

        constexpr qsizetype kEnough = 64 << 20;          // far beyond what the system buffers hold
        const QByteArray chunk = numbered("e", 0, 8192); // 72 KB
        QByteArray sent;
        qint64 largestQueue = 0;
        int refused = 0;
        QElapsedTimer timer;
        timer.start();
        // Send until the system takes nothing more for a while after the server held its
        // reading, or until far more than its buffers could hold went out.
        while (sent.size() < kEnough && timer.elapsed() < 120000 &&
               !(server->isReadingHeld() && refused > 200)) {
            const qsizetype n = client.trySend(chunk);
            if (n > 0) {
                sent += chunk.left(n);
                refused = 0;
            } else {
                ++refused;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            largestQueue = qMax(largestQueue, server->bytesToWrite());
        }
        QVERIFY2(sent.size() < kEnough, "the server kept reading from a client that never reads");
        QVERIFY(server->isReadingHeld());
        QVERIFY2(largestQueue <= (1 << 20) + (256 << 10),
                 qPrintable(QString("queued %1 bytes").arg(largestQueue)));

        QElapsedTimer reading;
        reading.start();
        while (client.received.size() < sent.size() && reading.elapsed() < 120000) {
            client.readWaiting();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        QCOMPARE(client.received.size(), sent.size());
        QVERIFY(client.received == sent);
        QTRY_VERIFY_WITH_TIMEOUT(!server->isReadingHeld(), kWaitMs);
    }

    // A datagram flood read one datagram per loop turn: every datagram is logged and
    // echoed in order, and the loop runs its timers between them.
    void datagramFloodIsReadInTurnsInOrder() {
        platform::TurnBudget::instance().setBudgetMs(0);
        UdpTab& tab = form->udpTab();
        QUdpSocket module;
        QVERIFY(module.bind(QHostAddress::LocalHost, 0));
        QUdpSocket sender;
        QVERIFY(sender.bind(QHostAddress::LocalHost, 0));
        QUdpSocket probe;
        QVERIFY(probe.bind(QHostAddress::AnyIPv4, 0));
        const quint16 local = probe.localPort();
        probe.close();
        find<QLineEdit>(tab, "UDPServerLocalPortEdit")->setText(QString::number(local));
        find<QLineEdit>(tab, "UDPServerIPAddressEdit")->setText("127.0.0.1");
        find<QLineEdit>(tab, "UDPServerModulePortEdit")
            ->setText(QString::number(module.localPort()));
        find<QPushButton>(tab, "UDPServerOpenCloseBitBtn")->click();
        QVERIFY(tab.link->isOpen());
        find<QCheckBox>(tab, "UDPServerEchoCheckBox")->setChecked(true);
        const QString log = startLog(PaneUdp);
        QVERIFY(!log.isEmpty());

        int ticks = 0;
        QTimer ticker;
        ticker.setInterval(0);
        QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        ticker.start();

        // In waves the system's buffer holds whole; each wave is read over many turns.
        constexpr int kWaves = 8, kPerWave = 40;
        QByteArray expected;
        QByteArray echoed;
        const quint64 spentBefore = platform::TurnBudget::instance().spentTurns();
        for (int wave = 0; wave < kWaves; ++wave) {
            for (int i = 0; i < kPerWave; ++i) {
                const QByteArray d = numbered("u", wave * kPerWave + i, 1);
                sender.writeDatagram(d, QHostAddress::LocalHost, local);
                expected += d;
            }
            QVERIFY(QTest::qWaitFor(
                [&] {
                    while (module.hasPendingDatagrams())
                        echoed += module.receiveDatagram().data();
                    return echoed.size() >= expected.size();
                },
                kWaitMs));
        }
        QCOMPARE(echoed, expected);
        TTerminal& pane = *form->panes[PaneUdp];
        QCOMPARE(pane.LogBytes, qint64(expected.size()));
        QVERIFY(stopLog(pane));
        QCOMPARE(fileContent(log), expected);
        // The reading gave way to the loop again and again.
        QVERIFY(platform::TurnBudget::instance().spentTurns() - spentBefore >= kWaves);
        QVERIFY(ticks >= kWaves * kPerWave / 2);
    }

    // Many clients at once, read in turns: each gets its own stream back whole and in
    // order, and the pane is given every byte.
    void manyClientsAreReadInTurns() {
        platform::TurnBudget::instance().setBudgetMs(0);
        TcpServerTab& tab = form->tcpServerTab();
        find<QCheckBox>(tab, "TCPServerEchoCheckBox")->setChecked(true);
        const quint16 port = listen();
        const QString log = startLog(PaneTcpServer);
        QVERIFY(!log.isEmpty());
        constexpr int kClients = 24;
        std::vector<std::unique_ptr<RawClient>> clients;
        std::vector<QByteArray> streams, sent;
        for (int c = 0; c < kClients; ++c) {
            clients.push_back(std::make_unique<RawClient>(port));
            QVERIFY(clients.back()->ok);
            streams.push_back(numbered("c" + QByteArray::number(c) + "-", 0, 6000));
            sent.emplace_back();
        }
        QTRY_COMPARE_WITH_TIMEOUT(tab.link->clientsCount(), kClients, kWaitMs);
        qsizetype total = 0;
        for (const QByteArray& s : streams)
            total += s.size();
        const auto done = [&] {
            for (int c = 0; c < kClients; ++c) {
                RawClient& client = *clients[size_t(c)];
                QByteArray& out = sent[size_t(c)];
                const QByteArray next = streams[size_t(c)].mid(out.size(), 16384);
                if (!next.isEmpty())
                    out += next.left(client.trySend(next));
                client.readWaiting();
            }
            for (int c = 0; c < kClients; ++c)
                if (clients[size_t(c)]->received.size() < streams[size_t(c)].size())
                    return false;
            return true;
        };
        QVERIFY(QTest::qWaitFor(done, 120000));
        for (int c = 0; c < kClients; ++c)
            QVERIFY2(clients[size_t(c)]->received == streams[size_t(c)],
                     qPrintable(QString("client %1").arg(c)));
        TTerminal& pane = *form->panes[PaneTcpServer];
        QTRY_COMPARE_WITH_TIMEOUT(pane.LogBytes, qint64(total), kWaitMs);
        QVERIFY(stopLog(pane));
        QCOMPARE(fileContent(log).size(), total);
    }
};

WAYFOLD_TEST(LinkPacingTest)
#include "tst_link_pacing.moc"
