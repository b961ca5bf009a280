// The cost of one firmware block: a 1 MB upload through the serial port thread and the
// upload thread into lrzsz's XMODEM receiver `rx` over a pair of pseudo-terminals made by
// socat, against lrzsz's own sender `sx -k` into the same kind of `rx`. The upload waits
// for its commands in the port thread's 10 ms quiet pass, so each block costs about that;
// the figure keeps the cost in view.
#include "tests/bench/bench_support.h"
#include "tests/bench/pty_pair.h"
#include "testterm/core/links/serial_port_thread.h"
#include "testterm/core/transfer/xmodem_sender.h"
#include "testterm/core/transfer/xmodem_thread.h"
#include "testterm/core/window_messages.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <cstdio>
#include <memory>
#include <optional>

namespace {

constexpr qint64 kFirmwareSize = 1024 * 1024;
constexpr int kBlocks = int(kFirmwareSize / 1024);
constexpr int kWaitMs = 600000;

// `rx` on the far end, through socat: rx flushes its terminal when it ends, which on a
// pseudo-terminal would drop its last ACK; through a pipe it does not.
void startReceiver(QProcess& rx, const QTemporaryDir& dir, const QString& farEnd,
                   const QString& output) {
    rx.setWorkingDirectory(dir.path());
    rx.start(QStringLiteral("socat"),
             {QStringLiteral("FILE:") + farEnd + QStringLiteral(",raw,echo=0"),
              QStringLiteral("EXEC:rx -c -b -t 30 ") + output});
    rx.waitForStarted(10000);
}

// The window of the upload: it hands what the port received to the upload thread and
// notes the first block and the end.
class UploadWindow : public QObject {
public:
    bool event(QEvent* event) override {
        if (event->type() != kestrum::WindowMessage::eventType())
            return QObject::event(event);
        auto* message = static_cast<kestrum::WindowMessage*>(event);
        switch (message->number()) {
        case kestrum::UM_SERIAL_OPENED:
            opened = true;
            break;
        case kestrum::UM_SERIAL_OPEN_FAILED:
            failed = true;
            break;
        case kestrum::UM_SERIAL_DATA:
            if (port) {
                const QByteArray bytes = port->receiveRing().takeNew();
                if (upload && !bytes.isEmpty())
                    upload->received().deliver(bytes);
            }
            break;
        case kestrum::UM_XMODEM_PROGRESS:
            if (!clock.isValid())
                clock.start();
            break;
        case kestrum::UM_XMODEM_END:
            result = static_cast<kestrum::XmodemResult>(message->wParam());
            elapsedMs = double(clock.nsecsElapsed()) / 1e6;
            break;
        default:
            break;
        }
        return true;
    }
    kestrum::SerialPortWorker* port = nullptr;
    kestrum::UploadWorker* upload = nullptr;
    bool opened = false;
    bool failed = false;
    QElapsedTimer clock;
    std::optional<kestrum::XmodemResult> result;
    double elapsedMs = 0;
};

bool waitFor(const std::function<bool()>& done, int ms) {
    const QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

bool sameContent(const QString& a, const QString& b) {
    QFile fa(a);
    QFile fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly))
        return false;
    const QByteArray received = fb.readAll();
    const QByteArray sent = fa.readAll();
    return received.startsWith(sent);
}

// Kestrum's upload: from its first block to the device's last ACK, in ms; nullopt when it
// did not finish.
std::optional<double> kestrumUploadMs(const QTemporaryDir& dir, const QString& firmware) {
    PtyPair pair(dir);
    if (!pair.ready())
        return std::nullopt;
    UploadWindow window;
    kestrum::SerialOpenRequest request;
    request.path = pair.nearEnd();
    request.line.baudRate = 115200;
    kestrum::SerialPortThread port(&window, request);
    window.port = &port;
    port.start();
    if (!waitFor([&] { return window.opened || window.failed; }, kWaitMs) || window.failed)
        return std::nullopt;
    auto file = std::make_unique<QFile>(firmware);
    if (!file->open(QIODevice::ReadOnly))
        return std::nullopt;
    kestrum::XmodemThread upload(&window, port, std::move(file));
    window.upload = &upload;
    upload.start();
    // rx starts once the port was opened and purged, so its first "C" is heard.
    QProcess rx;
    startReceiver(rx, dir, pair.farEnd(), QStringLiteral("kestrum.bin"));
    const bool ended = waitFor([&] { return window.result.has_value(); }, kWaitMs);
    upload.stopAndJoin();
    window.upload = nullptr;
    port.stopAndJoin();
    rx.waitForFinished(30000);
    if (!ended || *window.result != kestrum::XmodemResult::Done ||
        !sameContent(firmware, dir.filePath(QStringLiteral("kestrum.bin"))))
        return std::nullopt;
    return window.elapsedMs;
}

// `sx -k` into the same kind of rx, in ms for the whole run.
std::optional<double> sxUploadMs(const QTemporaryDir& dir, const QString& firmware) {
    PtyPair pair(dir);
    if (!pair.ready())
        return std::nullopt;
    QProcess rx;
    startReceiver(rx, dir, pair.farEnd(), QStringLiteral("sx.bin"));
    QProcess sx;
    sx.setWorkingDirectory(dir.path());
    QElapsedTimer clock;
    clock.start();
    sx.start(QStringLiteral("socat"),
             {QStringLiteral("FILE:") + pair.nearEnd() + QStringLiteral(",raw,echo=0"),
              QStringLiteral("EXEC:sx -k -b ") + firmware});
    const bool ended = sx.waitForFinished(kWaitMs);
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    rx.waitForFinished(30000);
    if (!ended || !sameContent(firmware, dir.filePath(QStringLiteral("sx.bin"))))
        return std::nullopt;
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    for (const char* tool : {"socat", "rx", "sx"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            std::printf("firmware upload: %s is not installed (socat, lrzsz)\n", tool);
            return 1;
        }
    }
    QTemporaryDir dir;
    const QString firmware = dir.filePath(QStringLiteral("fw.nvk"));
    {
        QFile out(firmware);
        QByteArray data(kFirmwareSize, Qt::Uninitialized);
        for (qint64 i = 0; i < kFirmwareSize; ++i)
            data[i] = char((i * 31) ^ (i >> 8));
        if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size()) {
            std::printf("firmware upload: the firmware file could not be written\n");
            return 1;
        }
    }
    const std::optional<double> kestrumMs = kestrumUploadMs(dir, firmware);
    const std::optional<double> sxMs = sxUploadMs(dir, firmware);
    if (!kestrumMs || !sxMs) {
        std::printf("firmware upload: %s did not deliver the file\n",
                    kestrumMs ? "sx -k" : "Kestrum's upload");
        return 1;
    }
    const auto perBlock = [](double ms) { return ms / kBlocks; };
    const auto kbPerSecond = [](double ms) {
        return ms > 0 ? kFirmwareSize / 1024.0 / (ms / 1000.0) : 0;
    };
    std::printf("firmware upload of 1 MB into rx over a pseudo-terminal pair: %.2f ms per block "
                "(%.0f KB/s); sx -k into rx: %.2f ms per block (%.0f KB/s); %.1fx sx -k "
                "(the port thread's quiet pass is %d ms)\n",
                perBlock(*kestrumMs), kbPerSecond(*kestrumMs), perBlock(*sxMs), kbPerSecond(*sxMs),
                *kestrumMs / *sxMs, kestrum::SerialPortThread::kQuietPassMs);
    return 0;
}
