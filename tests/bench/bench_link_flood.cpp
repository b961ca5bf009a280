// How quickly the test terminal's window answers under a flood: a thread floods the UDP
// tab with datagrams, or 200 clients of the TCP Server tab send as fast as they can, for
// -seconds (5 by default) on 127.0.0.1. The window thread runs a 10 ms timer; the figure
// is the longest time by which that timer came late (the longest the window could not
// answer). Baseline: the same flood with the per-turn reading budget lifted, which reads
// whatever is waiting before the window gets its turn. Goal: at most 100 ms.
// -flood udp|tcp|both (both by default), -clients N (200).
// Run with QT_QPA_PLATFORM=offscreen where no display is at hand.
#include "tests/bench/bench_support.h"
#include "tests/bench/kestrum_bench.h"
#include "tests/testterm/controls.h"

#include "platform/turn_budget.h"
#include "testterm/tabs/tcp_server_link.h"
#include "testterm/tabs/tcp_server_tab.h"
#include "testterm/tabs/udp_link.h"
#include "testterm/tabs/udp_tab.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QUdpSocket>

#include <atomic>
#include <cerrno>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kTickMs = 10;

sockaddr_in loopback(quint16 port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    return a;
}

struct Figures {
    double longestLateMs = 0;
    qint64 bytes = 0;
    double peakMb = 0;
};

// Runs the window's loop for `seconds` while `flood` runs on its own thread.
Figures measure(int seconds,
                const std::function<void(std::atomic<bool>&, std::atomic<qint64>&)>& flood) {
    Figures f;
    std::atomic<bool> stop{false};
    std::atomic<qint64> bytes{0};
    std::thread thread(flood, std::ref(stop), std::ref(bytes));
    auto lateness = std::make_unique<kestrum_bench::LatenessTimer>(kTickMs);
    QElapsedTimer all;
    all.start();
    while (all.elapsed() < seconds * 1000) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        f.peakMb = qMax(f.peakMb, wayfold_bench::residentMb());
    }
    stop = true;
    thread.join();
    f.longestLateMs = lateness->longestLateMs();
    lateness.reset();
    // What is still waiting is taken before the next run.
    for (int i = 0; i < 200; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    f.bytes = bytes;
    return f;
}

void udpFlood(quint16 port, std::atomic<bool>& stop, std::atomic<qint64>& bytes) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    const sockaddr_in to = loopback(port);
    qint64 n = 0;
    while (!stop) {
        const QByteArray d = "flood datagram " + QByteArray::number(n++) + "\r\n";
        if (::sendto(fd, d.constData(), size_t(d.size()), 0, reinterpret_cast<const sockaddr*>(&to),
                     sizeof to) > 0)
            bytes += d.size();
    }
    ::close(fd);
}

void tcpFlood(const std::vector<int>& fds, std::atomic<bool>& stop, std::atomic<qint64>& bytes) {
    QByteArray chunk;
    while (chunk.size() < 4096)
        chunk += "client data line 0123456789 abcdefghijklmnopqrstuvwxyz\r\n";
    while (!stop)
        for (int fd : fds) {
            const ssize_t n =
                ::send(fd, chunk.constData(), size_t(chunk.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0)
                bytes += n;
        }
}

void print(const char* what, const Figures& paced, const Figures& unpaced) {
    std::printf("%s: window late by at most %.1f ms (goal <= 100 ms: %s), %.1f MB sent, peak "
                "%.1f MB resident; baseline without the per-turn budget: late by %.1f ms, %.1f MB "
                "sent, peak %.1f MB resident\n",
                what, paced.longestLateMs, paced.longestLateMs <= 100 ? "met" : "NOT met",
                paced.bytes / 1e6, paced.peakMb, unpaced.longestLateMs, unpaced.bytes / 1e6,
                unpaced.peakMb);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    auto sandbox = kestrum_bench::enterSandbox();
    QApplication app(argc, argv);
    int seconds = 5;
    int clients = 200;
    QByteArray which = "both";
    for (int i = 1; i + 1 < argc; i += 2) {
        const QByteArray key = argv[i], value = argv[i + 1];
        if (key == "-seconds")
            seconds = qMax(1, value.toInt());
        else if (key == "-clients")
            clients = qMax(1, value.toInt());
        else if (key == "-flood")
            which = value;
    }
    auto form = kestrum_bench::startWindow();
    for (int i = 0; i < 50; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    platform::TurnBudget& budget = platform::TurnBudget::instance();
    const int paced = budget.budgetMs();

    if (which == "udp" || which == "both") {
        kestrum::UdpTab& tab = form->udpTab();
        QUdpSocket probe;
        probe.bind(QHostAddress::AnyIPv4, 0);
        const quint16 port = probe.localPort();
        probe.close();
        control_test::find<QLineEdit>(tab, "UDPServerLocalPortEdit")
            ->setText(QString::number(port));
        control_test::find<QLineEdit>(tab, "UDPServerIPAddressEdit")
            ->setText(QStringLiteral("127.0.0.1"));
        control_test::find<QLineEdit>(tab, "UDPServerModulePortEdit")->setText(QStringLiteral("9"));
        control_test::find<QPushButton>(tab, "UDPServerOpenCloseBitBtn")->click();
        const auto flood = [port](std::atomic<bool>& stop, std::atomic<qint64>& bytes) {
            udpFlood(port, stop, bytes);
        };
        budget.setBudgetMs(1 << 30);
        const Figures unpacedRun = measure(seconds, flood);
        budget.setBudgetMs(paced);
        const Figures pacedRun = measure(seconds, flood);
        print("UDP datagram flood", pacedRun, unpacedRun);
        control_test::find<QPushButton>(tab, "UDPServerOpenCloseBitBtn")->click();
    }
    if (which == "tcp" || which == "both") {
        kestrum::TcpServerTab& tab = form->tcpServerTab();
        control_test::find<QLineEdit>(tab, "TCPServerPortEdit")->setText(QStringLiteral("0"));
        control_test::find<QPushButton>(tab, "TCPServerListenCloseBitBtn")->click();
        const sockaddr_in to = loopback(tab.link->ServerSocket1.serverPort());
        std::vector<int> fds;
        QElapsedTimer wait;
        wait.start();
        // In small groups, so that the listening socket's backlog takes each of them.
        while (int(fds.size()) < clients && wait.elapsed() < 60000) {
            for (int c = 0; c < 20 && int(fds.size()) < clients; ++c) {
                const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
                // Non-blocking: the connection completes later, as the backlog takes it.
                (void)::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to);
                fds.push_back(fd);
            }
            while (tab.link->clientsCount() < int(fds.size()) && wait.elapsed() < 60000)
                QApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        const auto flood = [&fds](std::atomic<bool>& stop, std::atomic<qint64>& bytes) {
            tcpFlood(fds, stop, bytes);
        };
        budget.setBudgetMs(1 << 30);
        const Figures unpacedRun = measure(seconds, flood);
        budget.setBudgetMs(paced);
        const Figures pacedRun = measure(seconds, flood);
        char what[64];
        std::snprintf(what, sizeof what, "%d TCP clients", tab.link->clientsCount());
        print(what, pacedRun, unpacedRun);
        for (int fd : fds)
            ::close(fd);
    }
    return 0;
}
