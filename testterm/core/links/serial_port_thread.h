#pragma once
// The thread that owns one open serial port. The port is made, opened, used and closed
// inside the thread; the thread reports to the window only by posted messages and takes
// the window's commands, the transmit buffer and the file to send from its base.
#include "testterm/core/links/serial_line_settings.h"
#include "testterm/core/links/worker_thread.h"

#include <cstdint>

class QDeadlineTimer;
class QSerialPort;

namespace kestrum {

// What the thread opens: the device and the tab's settings when Open was pressed.
struct SerialOpenRequest {
    QString path;
    SerialLineSettings line;
    bool dtr = false;
    bool rts = false;
};

// Modem status bits (UM_MODEM_STATUS) of the port's input lines.
std::uintptr_t modemStatusBits(bool cts, bool dsr, bool ring, bool carrier);

class SerialPortThread : public SerialPortWorker {
public:
    // Time the thread waits for a received byte before it looks at its commands.
    static constexpr int kQuietPassMs = 10;
    // Time a transmit-buffer write may take before it is given up.
    static constexpr int kTransmitTimeoutMs = 5000;
    // Received bytes the port holds while the window is behind.
    static constexpr int kPortBufferSize = 64 * 1024;

    SerialPortThread(QObject* window, SerialOpenRequest request);
    ~SerialPortThread() override;

protected:
    void run() override;

private:
    bool openPort(QSerialPort& port);
    void applyLine(QSerialPort& port, const SerialLineSettings& line);
    void quietPass(QSerialPort& port);
    void runCommand(QSerialPort& port, const SerialCommand& command);
    void transmit(QSerialPort& port);
    void flushBeforeClose(QSerialPort& port);
    void lose(QSerialPort& port);
    // Writes `bytes` and waits until the port has passed on all it holds, or `deadline`;
    // returns the bytes still waiting.
    qint64 writeOut(QSerialPort& port, const QByteArray& bytes, const QDeadlineTimer& deadline);
    // After a chunk was written (`completed`) or when the send starts: reports the
    // progress and writes the next chunk, or ends the send.
    void pumpFile(QSerialPort& port, bool completed);
    void postData();
    void post(int number, std::uintptr_t value = 0);

    QObject* m_window; // outlives the thread: the window joins it before it goes
    SerialOpenRequest m_request;
    std::uintptr_t m_lastModemStatus = 0;
    bool m_chunkPending = false;
};

} // namespace kestrum
