#include "testterm/core/transfer/xmodem_sender.h"

#include "testterm/core/transfer/xmodem.h"

namespace kestrum {

XmodemSender::XmodemSender(XmodemIo io) : m_io(std::move(io)) {}

XmodemResult XmodemSender::run(XmodemByteSource& source) {
    while (!finished()) {
        QByteArray bytes;
        switch (source.take(&bytes, kAnswerTimeoutMs)) {
        case XmodemByteSource::Wait::Bytes:
            for (const char byte : bytes) {
                received(byte);
                if (finished())
                    break;
            }
            break;
        case XmodemByteSource::Wait::Silence:
            silence();
            break;
        case XmodemByteSource::Wait::Cancel:
            cancel();
            break;
        }
    }
    return m_result;
}

void XmodemSender::received(char byte) {
    if (finished())
        return;
    if (m_phase == Phase::WaitingForStart) {
        // Anything but the request for CRC blocks only starts a new wait.
        if (byte == xmodem::kCrcRequest) {
            m_phase = Phase::WaitingForAnswer;
            sendNextBlock();
        }
        return;
    }
    switch (byte) {
    case xmodem::kAck:
        if (m_eotSent) {
            finish(XmodemResult::Done, false);
            return;
        }
        ++m_blockNumber;
        sendNextBlock();
        break;
    case xmodem::kNak:
        if (++m_retries > kMaxRetries) {
            finish(XmodemResult::TooManyRetries, true);
            return;
        }
        sendCurrent();
        break;
    case xmodem::kCan:
        finish(XmodemResult::RefusedByDevice, false);
        break;
    default:
        break; // noise: the wait starts again
    }
}

void XmodemSender::silence() {
    if (finished())
        return;
    // Before the start the device has not heard of the transfer: nothing to abort.
    finish(XmodemResult::TimedOut, m_phase == Phase::WaitingForAnswer);
}

void XmodemSender::cancel() {
    if (!finished())
        finish(XmodemResult::Cancelled, true);
}

void XmodemSender::sendNextBlock() {
    m_retries = 0;
    QByteArray data(xmodem::kBlockData, xmodem::kPadding);
    const qint64 count = m_io.readFile ? m_io.readFile(data.data(), data.size()) : 0;
    if (count < 0) {
        // A file that cannot be read is not a complete one: the device must not take
        // what it has as the whole firmware.
        finish(XmodemResult::FileReadFailed, true);
        return;
    }
    if (count == 0) {
        m_current = QByteArray(1, xmodem::kEot);
        m_eotSent = true;
    } else {
        m_sent += count;
        if (m_io.progress)
            m_io.progress(m_sent);
        m_current = xmodem::block(m_blockNumber, QByteArrayView(data).first(count));
    }
    sendCurrent();
}

void XmodemSender::sendCurrent() {
    if (!m_io.write || !m_io.write(m_current))
        finish(XmodemResult::WriteFailed, false);
}

void XmodemSender::finish(XmodemResult result, bool abortDevice) {
    m_result = result;
    if (abortDevice && m_io.write)
        m_io.write(xmodem::cancelSequence());
}

} // namespace kestrum
