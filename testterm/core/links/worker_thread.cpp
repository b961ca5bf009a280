/*
 * Hands the window's outgoing bytes and the file pump to the serial thread, storing the data first
 * and posting the command after it, so that the thread finds the data when it handles the command.
 */
#include "testterm/core/links/worker_thread.h"

#include "testterm/core/window_messages.h"

#include <QMutexLocker>

namespace kestrum {

bool SerialPortWorker::writeSerial(QByteArrayView bytes) {
    if (!m_transmit.append(bytes))
        return false;
    postCommand(UM_SERIAL_WRITE);
    return true;
}

void SerialPortWorker::startFileSend(std::unique_ptr<FileChunkPump> pump) {
    {
        QMutexLocker lock(&m_fileLock);
        m_pump = std::move(pump);
    }
    postCommand(UM_SERIAL_SEND_FILE);
}

bool SerialPortWorker::abortFileSend() {
    QMutexLocker lock(&m_fileLock);
    const bool running = m_pump != nullptr;
    // Dropping the pump under the lock is what fileSendRunning() then sees.
    m_pump.reset();
    return running;
}

bool SerialPortWorker::fileSendRunning() const {
    QMutexLocker lock(&m_fileLock);
    return m_pump != nullptr;
}

} // namespace kestrum
