#include "tests/platform/child_process.h"
#include "tests/support/wayfold_test.h"

#include "platform/folders.h"
#include "platform/message_bus.h"
#include "tests/support/fakes/fake_message_bus.h"

#include <QFile>
#include <QSignalSpy>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace platform;
using wayfold_test::Child;

namespace {

struct Got {
    MessageId id;
    quint64 w;
    qint64 l;
};

QList<Got> arrivals(const QSignalSpy& spy) {
    QList<Got> out;
    for (const auto& args : spy)
        out.append({args[0].value<MessageId>(), args[1].toULongLong(), args[2].toLongLong()});
    return out;
}

bool startPeer(Child& child, const QStringList& names) {
    if (!child.start(wayfold_test::busPeerPath(), QStringList{"listen"} + names))
        return false;
    return child.nextLine().startsWith("ready ");
}

// Leaves a socket file behind that nobody listens on, as a crashed program does.
QString leaveDeadSocket(const QString& folder) {
    QString path = folder + "/bus-99999-deadbeef.sock";
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    memcpy(address.sun_path, native.constData(), size_t(native.size()));
    const int fd = socket(AF_UNIX, SOCK_DGRAM, 0);
    // Without the socket file there is nothing stale to find: "" makes the caller's check fail.
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound ? path : QString();
}

} // namespace

class TestMessageBus : public QObject {
    Q_OBJECT
private slots:
    void namesAreRegisteredOncePerProcess() {
        MessageNames names;
        const MessageId a = names.registerName("userWayfoldMessage");
        QVERIFY(a >= kFirstRegisteredMessage);
        QCOMPARE(names.registerName("USERWAYFOLDMESSAGE"), a);
        QVERIFY(names.registerName("userWayfoldKillMessage") != a);
        QCOMPARE(names.idOf("userwayfoldmessage"), a);
        QCOMPARE(names.idOf("never"), MessageId(0));
        QCOMPARE(names.registerName(""), MessageId(0));
    }

    void wireFormRejectsDamagedDatagrams() {
        const QByteArray good = bus_wire::encode({"name", 5, 6, -7});
        const auto back = bus_wire::decode(good);
        QVERIFY(back);
        QCOMPARE(back->name, QString("name"));
        QCOMPARE(back->sender, quint64(5));
        QCOMPARE(back->lParam, qint64(-7));
        QVERIFY(!bus_wire::decode(good.left(good.size() - 1)));
        QVERIFY(!bus_wire::decode(good + 'x'));
        QByteArray badMagic = good;
        badMagic[0] = 'X';
        QVERIFY(!bus_wire::decode(badMagic));
    }

    // Every listening program of the user hears a broadcast, the sender included, and
    // only programs that registered the name react to it.
    void broadcastReachesEveryProgramOfTheUser() {
        SocketMessageBus bus;
        QVERIFY(bus.listening());
        const MessageId ping = bus.registerMessage("alicePing");
        QSignalSpy spy(&bus, &MessageBus::received);

        Child first, second, unrelated;
        QVERIFY(startPeer(first, {"alicePing"}));
        QVERIFY(startPeer(second, {"alicePing", "aliceOther"}));
        QVERIFY(startPeer(unrelated, {"aliceOther"}));

        QVERIFY(bus.broadcast(ping, bus.identity(), 3));
        QTRY_COMPARE(spy.size(), 1);
        QCOMPARE(arrivals(spy)[0].w, bus.identity());
        QCOMPARE(first.nextLine(), QString("got alicePing %1 3").arg(bus.identity()));
        QCOMPARE(second.nextLine(), QString("got alicePing %1 3").arg(bus.identity()));

        // A message from another program arrives here and at every other peer.
        first.write("send alicePing 0 6");
        QTRY_COMPARE(spy.size(), 2);
        QCOMPARE(arrivals(spy)[1].id, ping);
        QCOMPARE(arrivals(spy)[1].l, qint64(6));
        QCOMPARE(second.nextLine(), QString("got alicePing 0 6"));
        QCOMPARE(first.nextLine(), QString("got alicePing 0 6"));

        // The unrelated peer registered only "aliceOther": it saw nothing so far.
        second.write("send aliceOther 0 1");
        QCOMPARE(unrelated.nextLine(), QString("got aliceOther 0 1"));
    }

    void unregisteredIdsAreNotSent() {
        SocketMessageBus bus;
        QVERIFY(!bus.broadcast(kFirstRegisteredMessage + 40, 0, 0));
    }

    // A datagram whose sender is another user is dropped by the receiver; the same
    // datagram passes when that user is the accepted one, so it did reach the socket.
    void messagesOfOtherUsersAreIgnored_data() {
        QTest::addColumn<bool>("acceptIntruder");
        QTest::newRow("own user only") << false;
        QTest::newRow("intruder accepted") << true;
    }
    void messagesOfOtherUsersAreIgnored() {
        QFETCH(bool, acceptIntruder);
        if (geteuid() != 0)
            QSKIP("sending as another user needs root");
        SocketMessageBus bus;
        if (acceptIntruder)
            bus.setAcceptedUid(65534);
        const MessageId close = bus.registerMessage("aliceWayfoldShutdownMessage");
        QSignalSpy spy(&bus, &MessageBus::received);

        Child intruder;
        QVERIFY(intruder.start(wayfold_test::busPeerPath(),
                               {"send-as", "65534", "aliceWayfoldShutdownMessage", "0", "9"}));
        const QString sent = intruder.nextLine();
        QVERIFY2(sent.startsWith("sent ") && sent.mid(5).toInt() >= 1, qPrintable(sent));
        QVERIFY(intruder.process().waitForFinished(5000));
        QCOMPARE(intruder.process().exitCode(), 0);

        if (acceptIntruder) {
            QTRY_COMPARE(spy.size(), 1);
            QCOMPARE(arrivals(spy)[0].l, qint64(9));
            return;
        }
        // Datagrams of one socket arrive in order: once our own later one is here, the
        // intruder's would have been seen before it.
        QVERIFY(bus.broadcast(close, 0, 10));
        QTRY_COMPARE(spy.size(), 1);
        QCOMPARE(arrivals(spy)[0].l, qint64(10));
    }

    void identitiesAreDistinct() {
        SocketMessageBus a, b;
        QVERIFY(a.identity() != 0);
        QVERIFY(a.identity() != b.identity());
        QVERIFY(a.socketPath() != b.socketPath());
    }

    // Sockets of programs that died without cleaning up are removed: by the next bus
    // that starts and by the next broadcast.
    void staleSocketsAreRemoved() {
        const QString folder = runtimeFolder();
        const QString dead = leaveDeadSocket(folder);
        QVERIFY(QFile::exists(dead));
        {
            SocketMessageBus bus;
            QVERIFY(!QFile::exists(dead));
            const QString live = bus.socketPath();

            Child crashed;
            QVERIFY(startPeer(crashed, {"aliceX"}));
            const QStringList withPeer = bus_wire::socketPaths(folder);
            QCOMPARE(withPeer.size(), 2);
            crashed.kill();
            QCOMPARE(bus_wire::socketPaths(folder).size(), 2);
            QVERIFY(bus.broadcast(bus.registerMessage("aliceX"), 0, 0));
            QCOMPARE(bus_wire::socketPaths(folder), QStringList{live});
        }
        QVERIFY(bus_wire::socketPaths(folder).isEmpty());
    }

    void fakeBusDeliversToAllMembers() {
        auto network = FakeBusNetwork::create();
        FakeMessageBus a(network), b(network);
        const MessageId id = a.registerMessage("bobPing");
        b.registerMessage("bobPing");
        QSignalSpy spyA(&a, &MessageBus::received), spyB(&b, &MessageBus::received);
        QVERIFY(a.broadcast(id, a.identity(), 2));
        QTRY_COMPARE(spyB.size(), 1);
        QTRY_COMPARE(spyA.size(), 1);
        QCOMPARE(spyB[0][1].toULongLong(), a.identity());
        QCOMPARE(a.sent().size(), 1);
        QCOMPARE(a.sent()[0].name, QString("bobPing"));
    }
};

WAYFOLD_TEST(TestMessageBus)
#include "tst_message_bus.moc"
