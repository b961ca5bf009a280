// A stream at line speed into the test terminal's panes, against a plain reader of the
// same stream on the same machine in the same run:
// - tcp: a loopback peer sends -tcp-mb megabytes (100 by default) of text lines and
//   closes; Kestrum's TCP Client tab reads them into its pane, the baseline is
//   `socat -u TCP4:... /dev/null`. Goal: Kestrum takes at most 3 times as long.
// - serial: -serial-mb megabytes (20) of text lines are written into one end of a pair
//   of pseudo-terminals made by socat; Kestrum's Serial tab reads the other end into its
//   pane, the baseline is `head -c N` on that end into /dev/null (a plain `cat` that stops
//   after N bytes). Goal: at most 4 times as long.
// The figure runs until the pane's window has painted with the last byte in it (the pane's
// log counts the bytes, and nothing waits for the window's next frame); the backlog is the
// time the window still worked after the sender was done. While the stream runs, the
// window thread runs a 10 ms timer: the longest time by which it came late is how long the
// window could not answer (goal: at most 100 ms).
// -runs N (3) streams of each, baseline and Kestrum alternating, so that a busy machine
// slows both alike: min / median / max of each, the goal held to the medians.
// -mode tcp|serial|both (both by default). -x11 runs the window on a private X server with
// a session bus and a window manager (Xvfb, dbus-daemon, openbox), as a user's desktop
// shows it; without it the window runs where QT_QPA_PLATFORM says (offscreen where no
// display is at hand). Needs socat and coreutils (and, with -x11, Xvfb, dbus-daemon,
// at-spi2-core, openbox and xprop). Run it pinned to two processors, as
// `taskset -c 2,3 build/bench/bench_link_stream -x11`, for figures the scheduler does not
// spread.
#include "tests/bench/bench_support.h"
#include "tests/bench/kestrum_bench.h"
#include "tests/bench/private_display.h"
#include "tests/bench/pty_pair.h"
#include "tests/testterm/controls.h"

#include "testterm/core/panes/terminal.h"
#include "testterm/panes/qt_terminal_view.h"
#include "testterm/tabs/serial_tab.h"
#include "testterm/tabs/tcp_client_tab.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kTickMs = 10;
constexpr int kWaitMs = 120000;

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

// Notes when the pane's window has painted with all `total` bytes in it: a paint of its
// viewport that comes once the log has counted them and no text waits for the window's
// next frame.
class ShownWatch : public QObject {
public:
    ShownWatch(kestrum::TTerminal& pane, QPlainTextEdit* edit, qint64 total)
        : pane_(pane), view_(dynamic_cast<kestrum::QtTerminalView*>(pane.ReceivedWindow())),
          viewport_(edit->viewport()), total_(total) {
        viewport_->installEventFilter(this);
    }
    ~ShownWatch() override { viewport_->removeEventFilter(this); }
    bool shown() const { return shown_; }
    // What the window was at when it was not seen showing everything.
    void explain() const {
        std::printf("  the window did not show the last byte: %lld of %lld bytes counted, text "
                    "%s, window %s, %d paints\n",
                    static_cast<long long>(pane_.LogBytes), static_cast<long long>(total_),
                    view_ && view_->hasWaitingText() ? "waiting" : "in the document",
                    viewport_->isVisible() ? "visible" : "hidden", paints_);
        std::fflush(stdout);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == viewport_ && event->type() == QEvent::Paint)
            ++paints_;
        if (!shown_ && watched == viewport_ && event->type() == QEvent::Paint &&
            pane_.LogBytes >= total_ && !(view_ && view_->hasWaitingText()))
            shown_ = true;
        return false;
    }

private:
    kestrum::TTerminal& pane_;
    kestrum::QtTerminalView* view_;
    QWidget* viewport_;
    qint64 total_;
    bool shown_ = false;
    int paints_ = 0;
};

// Runs the window's loop until `done`, with the lateness timer.
Run runWindow(const std::function<bool()>& done, const std::atomic<qint64>& senderDoneNs,
              QElapsedTimer& clock) {
    Run run;
    kestrum_bench::LatenessTimer lateness(kTickMs);
    while (!done() && clock.elapsed() < kWaitMs)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    run.seconds = double(clock.nsecsElapsed()) / 1e9;
    run.longestLateMs = lateness.longestLateMs();
    run.complete = done();
    const qint64 sentAt = senderDoneNs.load();
    run.backlogSeconds = sentAt > 0 ? qMax(0.0, run.seconds - double(sentAt) / 1e9) : 0;
    return run;
}

double seconds(QElapsedTimer& clock) {
    return double(clock.nsecsElapsed()) / 1e9;
}

struct Spread {
    double min = 0, median = 0, max = 0;
};

Spread spreadOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    if (values.empty())
        return {};
    return {values.front(), values[values.size() / 2], values.back()};
}

// The runs of one stream: Kestrum's and the baseline's, the goal held to the medians.
void print(const char* what, qint64 bytes, const std::vector<double>& baselineSeconds,
           const char* baselineName, const std::vector<Run>& runs, double goal) {
    const double mb = double(bytes) / 1e6;
    std::vector<double> subject, backlog, late, ratios;
    bool complete = true;
    for (size_t i = 0; i < runs.size(); ++i) {
        subject.push_back(runs[i].seconds);
        backlog.push_back(runs[i].backlogSeconds);
        late.push_back(runs[i].longestLateMs);
        ratios.push_back(baselineSeconds[i] > 0 ? runs[i].seconds / baselineSeconds[i] : 0);
        complete = complete && runs[i].complete;
    }
    const Spread k = spreadOf(subject), b = spreadOf(baselineSeconds), r = spreadOf(ratios),
                 l = spreadOf(late), bl = spreadOf(backlog);
    const double ratio = b.median > 0 ? k.median / b.median : 0;
    std::printf("%s, %.0f MB, %zu runs (min / median / max):\n", what, mb, runs.size());
    std::printf("  Kestrum until the pane showed the last byte: %.2f / %.2f / %.2f s "
                "(median %.1f MB/s)%s; backlog after the sender %.2f / %.2f / %.2f s\n",
                k.min, k.median, k.max, mb / k.median, complete ? "" : " INCOMPLETE", bl.min,
                bl.median, bl.max);
    std::printf("  baseline %s: %.2f / %.2f / %.2f s (median %.1f MB/s)\n", baselineName, b.min,
                b.median, b.max, mb / b.median);
    std::printf("  ratio of each run %.2f / %.2f / %.2f; of the medians %.2f (goal <= %.0f: %s)\n",
                r.min, r.median, r.max, ratio, goal, complete && ratio <= goal ? "met" : "NOT met");
    std::printf("  window late by at most %.1f / %.1f / %.1f ms during the stream (goal <= 100 "
                "ms: %s)\n",
                l.min, l.median, l.max, l.max <= 100 ? "met" : "NOT met");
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
        // Should this fail, listen() takes a free port by itself; the peer dials loopback.
        (void)::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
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

// Lets the window settle (paint, the page's layout) before a stream starts.
void settle() {
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

double socatBaseline(qint64 total) {
    StreamPeer peer(total);
    QProcess socat;
    socat.start(QStringLiteral("socat"),
                {QStringLiteral("-u"), QStringLiteral("TCP4:127.0.0.1:%1").arg(peer.port()),
                 QStringLiteral("/dev/null")});
    socat.waitForFinished(kWaitMs);
    while (!peer.started)
        QThread::msleep(1);
    return seconds(peer.clock);
}

Run kestrumTcpRun(kestrum::TForm1& form, qint64 total) {
    kestrum::TcpClientTab& tab = form.tcpClientTab();
    kestrum::TTerminal& pane = *form.pane(kestrum::PaneTcpClient);
    countReceived(pane);
    ShownWatch watch(pane, control_test::find<QPlainTextEdit>(tab, "TCPClientRichEdit"), total);
    StreamPeer peer(total);
    control_test::find<QLineEdit>(tab, "TCPClientIPAddressEdit")
        ->setText(QStringLiteral("127.0.0.1"));
    control_test::find<QLineEdit>(tab, "TCPClientPortEdit")->setText(QString::number(peer.port()));
    control_test::find<QPushButton>(tab, "TCPClientConnectDisconnectBitBtn")->click();
    while (!peer.started)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    const Run run = runWindow([&] { return watch.shown(); }, peer.doneNs, peer.clock);
    if (!run.complete)
        watch.explain();
    // The peer closes once it has sent everything: the tab is idle again before the next.
    const QDeadlineTimer closed(60000);
    while (tab.link->isActive() && !closed.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    pane.LogEnable = false;
    pane.LogHandle.reset();
    return run;
}

void tcpStream(kestrum::TForm1& form, qint64 total, int runs) {
    control_test::find<QTabWidget>(&form, "PageControl1")->setCurrentIndex(kestrum::PageTcpClient);
    settle();
    std::vector<double> baseline;
    std::vector<Run> subject;
    for (int i = 0; i < runs; ++i) {
        baseline.push_back(socatBaseline(total));
        subject.push_back(kestrumTcpRun(form, total));
        settle();
    }
    print("TCP client stream", total, baseline, "socat -u TCP4 into /dev/null", subject, 3);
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

double headBaseline(const QTemporaryDir& dir, qint64 total) {
    PtyPair pair(dir);
    if (!pair.ready())
        return -1;
    QProcess head;
    head.setStandardOutputFile(QProcess::nullDevice());
    head.start(QStringLiteral("head"),
               {QStringLiteral("-c"), QString::number(total), pair.nearEnd()});
    head.waitForStarted(10000);
    QThread::msleep(200); // head has opened its end
    PtyWriter writer(pair.farEnd(), total);
    head.waitForFinished(kWaitMs);
    return seconds(writer.clock);
}

Run kestrumSerialRun(kestrum::TForm1& form, const QTemporaryDir& dir, qint64 total) {
    PtyPair pair(dir);
    kestrum::SerialTab& tab = form.serialTab();
    kestrum::TTerminal& pane = *form.pane(kestrum::PaneSerial);
    countReceived(pane);
    ShownWatch watch(pane, control_test::find<QPlainTextEdit>(tab, "SerialRichEdit"), total);
    control_test::find<QComboBox>(tab, "ComPortNameComboBox")->setEditText(pair.nearEnd());
    control_test::find<QPushButton>(tab, "SerialOpenCloseBitBtn")->click();
    const QDeadlineTimer opened(10000);
    while (control_test::find<QPushButton>(tab, "SerialOpenCloseBitBtn")->text() !=
               QStringLiteral("Close") &&
           !opened.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    settle();
    PtyWriter writer(pair.farEnd(), total);
    const Run run = runWindow([&] { return watch.shown(); }, writer.doneNs, writer.clock);
    if (!run.complete)
        watch.explain();
    control_test::find<QPushButton>(tab, "SerialOpenCloseBitBtn")->click();
    pane.LogEnable = false;
    pane.LogHandle.reset();
    return run;
}

void serialStream(kestrum::TForm1& form, qint64 total, int runs) {
    control_test::find<QTabWidget>(&form, "PageControl1")->setCurrentIndex(kestrum::PageSerial);
    settle();
    QTemporaryDir dir;
    std::vector<double> baseline;
    std::vector<Run> subject;
    for (int i = 0; i < runs; ++i) {
        const double b = headBaseline(dir, total);
        if (b < 0) {
            std::printf("no pseudo-terminal pair (socat)\n");
            return;
        }
        baseline.push_back(b);
        subject.push_back(kestrumSerialRun(form, dir, total));
        settle();
    }
    print("Serial pseudo-terminal stream", total, baseline, "head -c into /dev/null", subject, 4);
}

// The machine's load when the run starts: figures of a busy machine are read with it.
void printLoad(const char* where) {
    QFile loadavg(QStringLiteral("/proc/loadavg"));
    const QByteArray load =
        loadavg.open(QIODevice::ReadOnly) ? loadavg.readAll().trimmed() : QByteArray("unknown");
    std::printf("window on %s; load average %s; %d processors usable\n", where, load.constData(),
                QThread::idealThreadCount());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    auto sandbox = kestrum_bench::enterSandbox();
    wayfold_bench::PrivateDisplay display;
    const bool x11 = wayfold_bench::wantsPrivateDisplay(argc, argv);
    if (x11 && !display.start()) {
        std::printf("no private X desktop: %s\n", display.error().c_str());
        return 1;
    }
    QApplication app(argc, argv);
    QByteArray mode = "both";
    qint64 tcpMb = 100;
    qint64 serialMb = 20;
    int runs = 3;
    for (int i = 1; i + 1 < argc; ++i) {
        const QByteArray key = argv[i], value = argv[i + 1];
        if (key == "-mode")
            mode = value;
        else if (key == "-tcp-mb")
            tcpMb = qMax(1, value.toInt());
        else if (key == "-serial-mb")
            serialMb = qMax(1, value.toInt());
        else if (key == "-runs")
            runs = qMax(1, value.toInt());
    }
    printLoad(x11 ? ("a private X server " + display.display()).c_str()
                  : qPrintable(QGuiApplication::platformName()));
    auto form = kestrum_bench::startWindow();
    // The streams start once the window is on the screen, as the user sees it.
    const QDeadlineTimer mapped(60000);
    while (!(form->windowHandle() && form->windowHandle()->isExposed()) && !mapped.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    if (mapped.hasExpired()) {
        std::printf("the window was not shown on the screen in 60 s\n");
        return 1;
    }
    for (int i = 0; i < 50; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    if (mode == "tcp" || mode == "both")
        tcpStream(*form, tcpMb * 1000 * 1000, runs);
    if (mode == "serial" || mode == "both")
        serialStream(*form, serialMb * 1000 * 1000, runs);
    return 0;
}
