#pragma once
// What the main window knows of its worker threads (the serial port thread, the TCP
// send-file thread and the firmware-upload thread): it can ask one to stop, wait for it,
// and read the size of the file it sends for the progress labels. The threads report to
// the window only through posted window messages.
#include "testterm/core/links/serial_commands.h"
#include "testterm/core/links/serial_receive_ring.h"
#include "testterm/core/links/serial_transmit_buffer.h"
#include "testterm/core/transfer/send_file_reader.h"

#include <QByteArray>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <atomic>

namespace kestrum {

class WorkerThread : public QThread {
public:
    using QThread::QThread;
    // Asks the thread to finish soon; it must not wait for the window to do so.
    virtual void requestStop() { requestInterruption(); }
    // Size of the file the thread sends; 0 when it sends none.
    virtual qint64 fileSize() const { return 0; }
    // Stops the thread and waits until it has ended.
    void stopAndJoin() {
        requestStop();
        wait();
    }
};

// The serial port thread adds the receive ring that UM_SERIAL_DATA empties, the
// transmit buffer that UM_SERIAL_WRITE empties, the window's commands and the file that
// UM_SERIAL_SEND_FILE pumps out.
class SerialPortWorker : public WorkerThread {
public:
    using WorkerThread::WorkerThread;
    SerialReceiveRing& receiveRing() { return m_ring; }
    SerialTransmitBuffer& transmitBuffer() { return m_transmit; }

    // A message from the window to the thread, with its value.
    void postCommand(int number, std::uintptr_t value = 0) { m_commands.post(number, value); }
    // Window: appends `bytes` to the transmit buffer and asks the thread to write them;
    // false (nothing appended) when they do not fit.
    bool writeSerial(QByteArrayView bytes);

    // Window: hands the thread the file to send (its first block read) and starts it.
    void startFileSend(std::unique_ptr<FileChunkPump> pump);
    // Window: drops the file being sent; the thread stops after the chunk in progress,
    // whose bytes it holds. Returns whether a file was being sent.
    bool abortFileSend();
    bool fileSendRunning() const;
    // The device went away while the port was open; the thread has ended (its last
    // message is UM_SERIAL_LOST).
    bool deviceLost() const { return m_deviceLost.load(); }

protected:
    SerialCommandQueue m_commands;
    std::atomic<bool> m_deviceLost{false};
    mutable QMutex m_fileLock; // guards m_pump
    std::unique_ptr<FileChunkPump> m_pump;

private:
    SerialReceiveRing m_ring;
    SerialTransmitBuffer m_transmit;
};

// Bytes handed from the main window to a waiting thread, kept in arrival order until the
// thread takes them: however the batches come, none is lost or reordered. A stop wakes a
// waiting thread at once.
class ReceivedBytesQueue {
public:
    enum class Taken { Bytes, Nothing, Stopped };
    void deliver(QByteArrayView bytes) {
        QMutexLocker lock(&m_lock);
        m_bytes.append(bytes);
        m_event.wakeAll();
    }
    // Waits up to `ms` milliseconds for bytes (or the stop) and takes all that are queued.
    Taken take(QByteArray* bytes, int ms) {
        QMutexLocker lock(&m_lock);
        if (!m_stopped && m_bytes.isEmpty())
            m_event.wait(&m_lock, QDeadlineTimer(ms));
        if (m_stopped)
            return Taken::Stopped;
        if (m_bytes.isEmpty())
            return Taken::Nothing;
        bytes->swap(m_bytes);
        m_bytes.clear();
        return Taken::Bytes;
    }
    void stop() {
        QMutexLocker lock(&m_lock);
        m_stopped = true;
        m_event.wakeAll();
    }

private:
    QMutex m_lock;
    QWaitCondition m_event;
    QByteArray m_bytes;
    bool m_stopped = false;
};

// The firmware-upload thread takes the bytes the serial port received.
class UploadWorker : public WorkerThread {
public:
    using WorkerThread::WorkerThread;
    ReceivedBytesQueue& received() { return m_received; }
    // The upload is cancelled: a waiting thread wakes at once.
    void requestStop() override {
        WorkerThread::requestStop();
        m_received.stop();
    }

private:
    ReceivedBytesQueue m_received;
};

} // namespace kestrum
