#include "testterm/core/transfer/xmodem_thread.h"

#include "testterm/core/transfer/xmodem_sender.h"
#include "testterm/core/window_messages.h"

#include <QDeadlineTimer>

namespace kestrum {

namespace {

// The received bytes the window hands over, and the cancel.
class QueueSource final : public XmodemByteSource {
public:
    explicit QueueSource(ReceivedBytesQueue& queue) : m_queue(queue) {}
    Wait take(QByteArray* bytes, int ms) override {
        switch (m_queue.take(bytes, ms)) {
        case ReceivedBytesQueue::Taken::Bytes:
            return Wait::Bytes;
        case ReceivedBytesQueue::Taken::Nothing:
            return Wait::Silence;
        case ReceivedBytesQueue::Taken::Stopped:
            break;
        }
        return Wait::Cancel;
    }

private:
    ReceivedBytesQueue& m_queue;
};

} // namespace

XmodemThread::XmodemThread(QObject* window, SerialPortWorker& port, std::unique_ptr<QFile> file)
    : m_window(window), m_port(port), m_file(std::move(file)),
      m_fileSize(m_file ? m_file->size() : 0) {}

XmodemThread::~XmodemThread() {
    stopAndJoin();
}

// The transmit buffer holds more than a block, and the port thread empties it as soon as
// it is asked to; a block that still does not fit waits for the earlier bytes to go out.
bool XmodemThread::write(QByteArrayView bytes) {
    const QDeadlineTimer deadline(XmodemSender::kAnswerTimeoutMs);
    while (!m_port.writeSerial(bytes)) {
        if (deadline.hasExpired())
            return false;
        msleep(1);
    }
    return true;
}

void XmodemThread::run() {
    XmodemIo io;
    io.write = [this](QByteArrayView bytes) { return write(bytes); };
    io.readFile = [this](char* data, qint64 max) -> qint64 {
        if (!m_file)
            return -1;
        return m_file->read(data, max);
    };
    io.progress = [this](qint64 sent) {
        postWindowMessage(m_window, UM_XMODEM_PROGRESS, std::uintptr_t(sent));
    };
    XmodemSender sender(std::move(io));
    QueueSource source(received());
    const XmodemResult result = sender.run(source);
    if (m_file)
        m_file->close();
    postWindowMessage(m_window, UM_XMODEM_END, std::uintptr_t(result));
}

} // namespace kestrum
