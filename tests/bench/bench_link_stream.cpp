// A stream at line speed into the test terminal's panes, against a plain reader of the
// same stream on the same machine in the same run:
// - tcp: a loopback peer sends -tcp-mb megabytes (100 by default) of text lines and
//   closes; Kestrum's TCP Client tab reads them into its pane, the baseline is
//   `socat -u TCP:... /dev/null`. Goal: Kestrum takes at most 3 times as long.
// - serial: -serial-mb megabytes (20) of text lines are written into one end of a pair
//   of pseudo-terminals made by socat; Kestrum's Serial tab reads the other end into its
//   pane, the baseline is `head -c N` on that end into /dev/null (a plain `cat` that stops
//   after N bytes). Goal: at most 4 times as long.
// The figure runs until the pane has shown the last byte (the pane's log counts them);
// the backlog is the time the window still worked after the sender was done. While the
// stream runs, the window thread runs a 10 ms timer: the longest time by which it came
// late is how long the window could not answer (goal: at most 100 ms).
// -mode tcp|serial|both (both by default). Needs socat and coreutils.
// Run with QT_QPA_PLATFORM=offscreen where no display is at hand.
#include "tests/bench/bench_support.h"
#include "tests/bench/kestrum_bench.h"
#include "tests/bench/pty_pair.h"

#include "testterm/panes/terminal.h"
#include "testterm/tabs/serial_tab.h"
#include "testterm/tabs/tcp_client_tab.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kTickMs = 10;
constexpr int kWaitMs = 600000;

// Lines of printable text with CR LF, as a device's log would send them.
QByteArray streamChunk() {
    QByteArray chunk;
    int n = 0;
    while (chunk.size() < 64 * 1024)
        chunk += "line " + QByteArray::number(n++) +
                 " 0123456789 abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n";
    return chunk;
}

// Writes `total` bytes of the chunk to `fd`, blocking; returns when all went.
void writeAll(int fd, qint64 total) {
    const QByteArray chunk = streamChunk();
    qint64 sent = 0;
    while (sent < total) {
        const qint64 n = std::min<qint64>(chunk.size(), total - sent);
        const ssize_t w = ::write(fd, chunk.constData(), size_t(n));
        if (w < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return;
        }
        sent += w;
    }
}

// A log device that keeps nothing: the pane counts what it hands over.
class CountingSink : public QIODevice {
public:
    CountingSink() { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 size) override { return size; }
};

// The pane counts each received byte into its log.
void countReceived(kestrum::TTerminal& pane) {
    pane.LogHandle = std::make_unique<CountingSink>();
    pane.LogBytes = 0;
    pane.LogEnable = true;
    pane.HideReceived = false; // shown too, as it is without a log
}

struct Run {
    double seconds = 0;
    double backlogSeconds = 0; // after the sender was done
    double longestLateMs = 0;
    bool complete = false;
};

// Runs the window's loop until `done`, with the lateness timer.
Run runWindow(const std::function<bool()>& done, const std::atomic<qint64>& senderDoneNs,
              QElapsedTimer& clock) {
    Run run;
    kestrum_bench::LatenessTimer lateness(kTickMs);
    while (!done() && clock.elapsed() < kWaitMs)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    run.longestLateMs = lateness.longestLateMs();
    run.complete = done();
    run.seconds = double(clock.nsecsElapsed()) / 1e9;
    const qint64 sentAt = senderDoneNs.load();
    run.backlogSeconds = sentAt > 0 ? qMax(0.0, run.seconds - double(sentAt) / 1e9) : 0;
    return run;
}

double seconds(QElapsedTimer& clock) {
    return double(clock.nsecsElapsed()) / 1e9;
}

void print(const char* what, qint64 bytes, double baselineSeconds, const char* baselineName,
           const Run& run, double goal) {
    const double mb = double(bytes) / 1e6;
    const double ratio = baselineSeconds > 0 ? run.seconds / baselineSeconds : 0;
    std::printf("%s, %.0f MB: Kestrum %.2f s (%.1f MB/s)%s, backlog after the sender %.2f s; "
                "baseline %s %.2f s (%.1f MB/s); ratio %.2f (goal <= %.0f: %s); window late by "
                "at most %.1f ms during the stream (goal <= 100 ms: %s)\n",
                what, mb, run.seconds, mb / run.seconds, run.complete ? "" : " INCOMPLETE",
                run.backlogSeconds, baselineName, baselineSeconds, mb / baselineSeconds, ratio,
                goal, run.complete && ratio <= goal ? "met" : "NOT met", run.longestLateMs,
                run.longestLateMs <= 100 ? "met" : "NOT met");
    std::fflush(stdout);
}

// A listener on 127.0.0.1 that sends `total` bytes to its first client, then closes.
class StreamPeer {
public:
    explicit StreamPeer(qint64 total) : total_(total) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 1);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] {
            const int client = ::accept(fd_, nullptr, nullptr);
            clock.start();
            started = true;
            writeAll(client, total_);
            doneNs = clock.nsecsElapsed();
            ::close(client);
        });
    }
    ~StreamPeer() {
        thread_.join();
        ::close(fd_);
    }
    quint16 port() const { return port_; }
    QElapsedTimer clock;
    std::atomic<bool> started{false};
    std::atomic<qint64> doneNs{0};

private:
    qint64 total_;
    int fd_ = -1;
    quint16 port_ = 0;
    std::thread thread_;
};

void tcpStream(kestrum::TForm1& form, qint64 total) {
    double baseline = 0;
    {
        StreamPeer peer(total);
        QProcess socat;
        socat.start(QStringLiteral("socat"),
                    {QStringLiteral("-u"), QStringLiteral("TCP:127.0.0.1:%1").arg(peer.port()),
                     QStringLiteral("/dev/null")});
        socat.waitForFinished(kWaitMs);
        while (!peer.started)
            QThread::msleep(1);
        baseline = seconds(peer.clock);
    }
    kestrum::TcpClientTab& tab = form.tcpClientTab();
    kestrum::TTerminal& pane = *form.pane(kestrum::PaneTcpClient);
    countReceived(pane);
    StreamPeer peer(total);
    tab.TCPClientIPAddressEdit->setText(QStringLiteral("127.0.0.1"));
    tab.TCPClientPortEdit->setText(QString::number(peer.port()));
    tab.TCPClientConnectDisconnectBitBtn->click();
    while (!peer.started)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    const Run run = runWindow([&] { return pane.LogBytes >= total; }, peer.doneNs, peer.clock);
    print("TCP client stream", total, baseline, "socat into /dev/null", run, 3);
    pane.LogEnable = false;
    pane.LogHandle.reset();
}

// Writes `total` bytes into the far end on a thread of its own.
class PtyWriter {
public:
    PtyWriter(const QString& farEnd, qint64 total) {
        fd_ = ::open(farEnd.toLocal8Bit().constData(), O_WRONLY | O_NOCTTY);
        clock.start();
        thread_ = std::thread([this, total] {
            writeAll(fd_, total);
            doneNs = clock.nsecsElapsed();
        });
    }
    ~PtyWriter() {
        thread_.join();
        ::close(fd_);
    }
    QElapsedTimer clock;
    std::atomic<qint64> doneNs{0};

private:
    int fd_ = -1;
    std::thread thread_;
};

void serialStream(kestrum::TForm1& form, qint64 total) {
    QTemporaryDir dir;
    double baseline = 0;
    {
        PtyPair pair(dir);
        if (!pair.ready()) {
            std::printf("no pseudo-terminal pair (socat)\n");
            return;
        }
        QProcess head;
        head.setStandardOutputFile(QProcess::nullDevice());
        head.start(QStringLiteral("head"),
                   {QStringLiteral("-c"), QString::number(total), pair.nearEnd()});
        head.waitForStarted(10000);
        QThread::msleep(200); // head has opened its end
        PtyWriter writer(pair.farEnd(), total);
        head.waitForFinished(kWaitMs);
        baseline = seconds(writer.clock);
    }
    PtyPair pair(dir);
    kestrum::SerialTab& tab = form.serialTab();
    kestrum::TTerminal& pane = *form.pane(kestrum::PaneSerial);
    countReceived(pane);
    tab.ComPortNameComboBox->setEditText(pair.nearEnd());
    tab.SerialOpenCloseBitBtn->click();
    const QDeadlineTimer opened(10000);
    while (tab.SerialOpenCloseBitBtn->text() != QStringLiteral("Close") && !opened.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    PtyWriter writer(pair.farEnd(), total);
    const Run run = runWindow([&] { return pane.LogBytes >= total; }, writer.doneNs, writer.clock);
    print("Serial pseudo-terminal stream", total, baseline, "head -c into /dev/null", run, 4);
    tab.SerialOpenCloseBitBtn->click();
    pane.LogEnable = false;
    pane.LogHandle.reset();
}

} // namespace

int main(int argc, char** argv) {
    auto sandbox = kestrum_bench::enterSandbox();
    QApplication app(argc, argv);
    QByteArray mode = "both";
    qint64 tcpMb = 100;
    qint64 serialMb = 20;
    for (int i = 1; i + 1 < argc; i += 2) {
        const QByteArray key = argv[i], value = argv[i + 1];
        if (key == "-mode")
            mode = value;
        else if (key == "-tcp-mb")
            tcpMb = qMax(1, value.toInt());
        else if (key == "-serial-mb")
            serialMb = qMax(1, value.toInt());
    }
    auto form = kestrum_bench::startWindow();
    for (int i = 0; i < 50; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    if (mode == "tcp" || mode == "both")
        tcpStream(*form, tcpMb * 1000 * 1000);
    if (mode == "serial" || mode == "both")
        serialStream(*form, serialMb * 1000 * 1000);
    return 0;
}
