// Memory of the test terminal while "Redirect to TCP Server" forwards a flood of datagrams
// to a TCP server client that never reads: a sender thread sends -megabytes (2000 by
// default) in datagrams of 8 KiB to the UDP tab on 127.0.0.1, the TCP Server tab's one
// client reads nothing, and the window's resident memory is sampled until the sender is
// done and the window has had 2 s more. Goal: resident memory below 100 MB. Then the
// client reads what was forwarded. Run with QT_QPA_PLATFORM=offscreen where no display is
// at hand.
#include "tests/bench/bench_support.h"
#include "tests/bench/kestrum_bench.h"
#include "tests/testterm/controls.h"

#include "testterm/tabs/tcp_server_link.h"
#include "testterm/tabs/tcp_server_tab.h"
#include "testterm/tabs/udp_tab.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QUdpSocket>

#include <atomic>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

void flood(quint16 port, qint64 total, std::atomic<qint64>& sent, std::atomic<bool>& done) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    const QByteArray datagram(8192, 'u');
    while (sent < total) {
        if (::sendto(fd, datagram.constData(), size_t(datagram.size()), 0,
                     reinterpret_cast<sockaddr*>(&a), sizeof a) > 0)
            sent += datagram.size();
        else
            std::this_thread::yield();
    }
    ::close(fd);
    done = true;
}

quint16 freeUdpPort() {
    QUdpSocket probe;
    probe.bind(QHostAddress::LocalHost, 0);
    return probe.localPort();
}

} // namespace

int main(int argc, char** argv) {
    auto sandbox = kestrum_bench::enterSandbox();
    QApplication app(argc, argv);
    const qint64 total = kestrum_bench::megabytesArgument(argc, argv, 2000);

    auto form = kestrum_bench::startWindow();
    kestrum::TcpServerTab& server = form->tcpServerTab();
    control_test::find<QLineEdit>(server, "TCPServerPortEdit")->setText(QStringLiteral("0"));
    control_test::find<QPushButton>(server, "TCPServerListenCloseBitBtn")->click();
    const quint16 serverPort = server.link->ServerSocket1.serverPort();

    kestrum::UdpTab& udp = form->udpTab();
    const quint16 udpPort = freeUdpPort();
    control_test::find<QLineEdit>(udp, "UDPServerLocalPortEdit")->setText(QString::number(udpPort));
    control_test::find<QLineEdit>(udp, "UDPServerIPAddressEdit")
        ->setText(QStringLiteral("127.0.0.1"));
    control_test::find<QLineEdit>(udp, "UDPServerModulePortEdit")->setText(QStringLiteral("9"));
    control_test::find<QCheckBox>(udp, "TCPServerRedirectCheckBox")->setChecked(true);
    control_test::find<QPushButton>(udp, "UDPServerOpenCloseBitBtn")->click();

    const int client = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(serverPort);
    if (::connect(client, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        std::printf("cannot connect to the server on 127.0.0.1:%u\n", serverPort);
        return 1;
    }
    for (int i = 0; i < 50; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    const double before = wayfold_bench::residentMb();

    std::atomic<qint64> sent{0};
    std::atomic<bool> done{false};
    std::thread sender(flood, udpPort, total, std::ref(sent), std::ref(done));
    double peak = before;
    QElapsedTimer after;
    while (!done || !after.isValid() || after.elapsed() < 2000) {
        if (done && !after.isValid())
            after.start();
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        peak = qMax(peak, wayfold_bench::residentMb());
    }
    sender.join();

    // The client reads now: what was forwarded arrives.
    qint64 received = 0;
    QElapsedTimer quiet;
    quiet.start();
    char buffer[65536];
    while (quiet.elapsed() < 2000) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        ssize_t n;
        while ((n = ::recv(client, buffer, sizeof buffer, MSG_DONTWAIT)) > 0) {
            received += n;
            quiet.restart();
        }
        peak = qMax(peak, wayfold_bench::residentMb());
    }
    ::close(client);

    std::printf("redirect to a TCP server client that does not read: %.1f MB of datagrams "
                "sent, %.1f MB forwarded; resident memory %.1f MB at start, %.1f MB at peak "
                "(goal < 100 MB: %s)\n",
                sent / 1048576.0, received / 1048576.0, before, peak,
                peak < 100 ? "met" : "NOT met");
    return 0;
}
