// Memory of the test terminal while a TCP server client with "Server echo" on sends and
// never reads: a client thread tries to send -megabytes (100 by default) to the TCP
// Server tab on 127.0.0.1 and reads nothing; the window's resident memory is sampled
// until the client has sent everything or has been unable to send for 3 s. Then the
// client reads, and the echo must come back whole. Goal: resident memory below 100 MB.
// Run with QT_QPA_PLATFORM=offscreen where no display is at hand.
#include "tests/bench/bench_support.h"
#include "tests/bench/kestrum_bench.h"
#include "tests/testterm/controls.h"

#include "testterm/tabs/tcp_server_link.h"
#include "testterm/tabs/tcp_server_tab.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <atomic>
#include <cerrno>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

struct Client {
    std::atomic<qint64> sent{0};
    std::atomic<bool> stalled{false};
    std::atomic<bool> finished{false};
};

// Sends `total` bytes and gives up once nothing went out for 3 s.
void sendWithoutReading(int fd, qint64 total, Client& client) {
    const QByteArray chunk(65536, 'e');
    while (client.sent < total) {
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, 3000) <= 0) {
            client.stalled = true;
            break;
        }
        const ssize_t n =
            ::send(fd, chunk.constData(), size_t(qMin<qint64>(chunk.size(), total - client.sent)),
                   MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0)
            client.sent += n;
        else if (n < 0 && errno != EAGAIN && errno != EINTR)
            break;
    }
    client.finished = true;
}

} // namespace

int main(int argc, char** argv) {
    auto sandbox = kestrum_bench::enterSandbox();
    QApplication app(argc, argv);
    const qint64 total = kestrum_bench::megabytesArgument(argc, argv, 100);

    auto form = kestrum_bench::startWindow();
    kestrum::TcpServerTab& tab = form->tcpServerTab();
    control_test::find<QCheckBox>(tab, "TCPServerEchoCheckBox")->setChecked(true);
    control_test::find<QLineEdit>(tab, "TCPServerPortEdit")->setText(QStringLiteral("0"));
    control_test::find<QPushButton>(tab, "TCPServerListenCloseBitBtn")->click();
    const quint16 port = tab.link->ServerSocket1.serverPort();
    for (int i = 0; i < 50; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    const double before = wayfold_bench::residentMb();

    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        std::printf("cannot connect to the server on 127.0.0.1:%u\n", port);
        return 1;
    }
    Client client;
    std::thread sender(sendWithoutReading, fd, total, std::ref(client));
    double peak = before;
    while (!client.finished) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        peak = qMax(peak, wayfold_bench::residentMb());
    }
    sender.join();
    peak = qMax(peak, wayfold_bench::residentMb());
    const qint64 sent = client.sent;

    // The client reads now: everything it got to send comes back.
    qint64 echoed = 0;
    QElapsedTimer timer;
    timer.start();
    char buffer[65536];
    while (echoed < sent && timer.elapsed() < 120000) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        ssize_t n;
        while ((n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT)) > 0)
            echoed += n;
        peak = qMax(peak, wayfold_bench::residentMb());
    }
    ::close(fd);

    std::printf("server echo to a client that does not read: %.1f of %.1f MB sent before the "
                "server %s; resident memory %.1f MB at start, %.1f MB at peak (goal < 100 MB: "
                "%s); %.1f MB echoed back once the client read (%s)\n",
                sent / 1048576.0, total / 1048576.0,
                client.stalled ? "stopped reading" : "took all of it", before, peak,
                peak < 100 ? "met" : "NOT met", echoed / 1048576.0,
                echoed == sent ? "whole" : "NOT whole");
    return 0;
}
