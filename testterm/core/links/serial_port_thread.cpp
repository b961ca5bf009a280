#include "testterm/core/links/serial_port_thread.h"

#include "testterm/core/window_messages.h"

#include "platform/serial_device.h"

#include <QDeadlineTimer>
#include <QMutexLocker>
#include <QSerialPort>

namespace kestrum {

std::uintptr_t modemStatusBits(bool cts, bool dsr, bool ring, bool carrier) {
    std::uintptr_t bits = 0;
    if (cts)
        bits |= ModemCts;
    if (dsr)
        bits |= ModemDsr;
    if (ring)
        bits |= ModemRi;
    if (carrier)
        bits |= ModemRlsd;
    return bits;
}

SerialPortThread::SerialPortThread(QObject* window, SerialOpenRequest request)
    : m_window(window), m_request(std::move(request)) {}

SerialPortThread::~SerialPortThread() {
    stopAndJoin();
}

void SerialPortThread::post(int number, std::uintptr_t value) {
    postWindowMessage(m_window, number, value);
}

void SerialPortThread::postData() {
    if (receiveRing().takeNotice())
        post(UM_SERIAL_DATA);
}

bool SerialPortThread::openPort(QSerialPort& port) {
    // Only a terminal device is opened: a typed or stored name must never make the
    // terminal write into a file.
    if (!platform::isTerminalDevice(m_request.path))
        return false;
    port.setPortName(m_request.path);
    port.setReadBufferSize(kPortBufferSize);
    return port.open(QIODevice::ReadWrite);
}

void SerialPortThread::applyLine(QSerialPort& port, const SerialLineSettings& line) {
    if (!port.setBaudRate(line.baudRate))
        post(UM_SERIAL_LINE_ERROR, SerialBaudRateRefused);
    if (!port.setDataBits(line.dataBits))
        post(UM_SERIAL_LINE_ERROR, SerialDataBitsRefused);
    if (!port.setParity(line.parity))
        post(UM_SERIAL_LINE_ERROR, SerialParityRefused);
    if (!port.setStopBits(line.stopBits))
        post(UM_SERIAL_LINE_ERROR, SerialStopBitsRefused);
    if (!port.setFlowControl(line.flowControl))
        post(UM_SERIAL_LINE_ERROR, SerialFlowControlRefused);
    port.clearError();
}

void SerialPortThread::run() {
    QSerialPort port;
    if (!openPort(port)) {
        post(UM_SERIAL_OPEN_FAILED);
        return;
    }
    post(UM_SERIAL_OPENED);
    applyLine(port, m_request.line);
    // Modem lines a device does not have (a pseudo-terminal has none) are not an error.
    port.setDataTerminalReady(m_request.dtr);
    if (m_request.line.flowControl != QSerialPort::HardwareControl)
        port.setRequestToSend(m_request.rts);
    port.clearError();
    port.clear(QSerialPort::AllDirections);

    while (!isInterruptionRequested()) {
        bool active = false;
        if (m_chunkPending) {
            if (port.bytesToWrite() > 0)
                port.waitForBytesWritten(kQuietPassMs);
            if (port.bytesToWrite() == 0) {
                m_chunkPending = false;
                pumpFile(port, true);
                active = true;
            }
        }
        // The ring takes only what it has room for; the rest waits in the port (and, once
        // the port's buffer is full, in the device), so nothing is overwritten. A full ring
        // is waited on until the window has taken what it holds.
        int room = receiveRing().room();
        if (room == 0 && receiveRing().waitForRoom(kQuietPassMs))
            room = receiveRing().room();
        if (room == 0) {
            // still full: the commands below get their turn
        } else if (port.bytesAvailable() > 0 ||
                   port.waitForReadyRead(m_chunkPending ? 0 : kQuietPassMs)) {
            const QByteArray bytes = port.read(room);
            if (!bytes.isEmpty()) {
                receiveRing().put(bytes);
                active = true;
            }
        }
        const bool failed = port.error() == QSerialPort::ResourceError;
        port.clearError();
        // Once what arrived before is taken, a device that went away (the other end of a
        // pseudo-terminal closed, an adapter unplugged) ends the thread: the window
        // reports it and closes the port.
        if (!active && room > 0 && port.bytesAvailable() == 0 &&
            platform::deviceGone(int(port.handle()))) {
            lose(port);
            return;
        }
        if (failed)
            msleep(kQuietPassMs); // a failing device is not asked again at once
        if (!active)
            quietPass(port);
        else if (const std::optional<SerialCommand> command = m_commands.takeOne())
            runCommand(port, *command); // a steady stream does not hold the window's commands
        postData();
    }
    flushBeforeClose(port);
    port.close();
}

// Nothing can reach a device that is gone: what waited to be sent is dropped, and the
// window learns of the loss after the last bytes that arrived.
void SerialPortThread::lose(QSerialPort& port) {
    port.close();
    m_deviceLost.store(true);
    postData();
    post(UM_SERIAL_LOST);
}

// What the window and the upload handed over before the stop still goes to the device
// (a cancelled upload's CAN bytes above all): the transmit buffer is written, and the
// port is closed only once its bytes have left the line, with no purge that would drop
// them.
void SerialPortThread::flushBeforeClose(QSerialPort& port) {
    const QDeadlineTimer deadline(kTransmitTimeoutMs);
    writeOut(port, transmitBuffer().takeAll(), deadline);
    platform::waitUntilSent(int(port.handle()), int(qMax<qint64>(0, deadline.remainingTime())));
}

qint64 SerialPortThread::writeOut(QSerialPort& port, const QByteArray& bytes,
                                  const QDeadlineTimer& deadline) {
    if (!bytes.isEmpty())
        port.write(bytes);
    // A stop does not cut the write short: the bytes still go out before the port closes.
    while (port.bytesToWrite() > 0 && !deadline.hasExpired()) {
        if (!port.waitForBytesWritten(int(qMax<qint64>(1, deadline.remainingTime()))) &&
            port.error() != QSerialPort::TimeoutError && port.error() != QSerialPort::NoError)
            break;
    }
    port.clearError();
    return port.bytesToWrite();
}

void SerialPortThread::quietPass(QSerialPort& port) {
    postData();
    const QSerialPort::PinoutSignals lines = port.pinoutSignals();
    port.clearError();
    const std::uintptr_t status = modemStatusBits(
        lines & QSerialPort::ClearToSendSignal, lines & QSerialPort::DataSetReadySignal,
        lines & QSerialPort::RingIndicatorSignal, lines & QSerialPort::DataCarrierDetectSignal);
    if (status != m_lastModemStatus) {
        m_lastModemStatus = status;
        post(UM_MODEM_STATUS, status);
    }
    if (const std::optional<SerialCommand> command = m_commands.takeOne())
        runCommand(port, *command);
}

void SerialPortThread::runCommand(QSerialPort& port, const SerialCommand& command) {
    switch (command.number) {
    case UM_SERIAL_WRITE:
        transmit(port);
        break;
    case UM_SERIAL_SET_DTR:
        port.setDataTerminalReady(command.value != 0);
        port.clearError();
        break;
    case UM_SERIAL_SET_RTS:
        port.setRequestToSend(command.value != 0);
        port.clearError();
        break;
    case UM_SERIAL_SEND_FILE:
        // Only what waits to be sent goes; received bytes stay.
        port.clear(QSerialPort::Output);
        m_chunkPending = false;
        pumpFile(port, false);
        break;
    default:
        break;
    }
}

void SerialPortThread::transmit(QSerialPort& port) {
    const QByteArray bytes = transmitBuffer().takeAll();
    if (bytes.isEmpty())
        return;
    if (const qint64 lost = writeOut(port, bytes, QDeadlineTimer(kTransmitTimeoutMs)); lost > 0) {
        port.clear(QSerialPort::Output);
        post(UM_SERIAL_TRANSMIT_LOST, std::uintptr_t(lost));
    }
}

void SerialPortThread::pumpFile(QSerialPort& port, bool completed) {
    QMutexLocker lock(&m_fileLock);
    if (!m_pump)
        return; // aborted: the chunk in flight was the last
    if (completed)
        post(UM_SERIAL_SEND_PROGRESS, std::uintptr_t(m_pump->total()));
    const QByteArray chunk = m_pump->nextChunk();
    if (chunk.isEmpty()) {
        const bool failed = m_pump->readFailed();
        m_pump.reset();
        post(UM_SERIAL_SEND_DONE, failed ? SerialSendReadError : SerialSendComplete);
        return;
    }
    port.write(chunk);
    m_chunkPending = true;
}

} // namespace kestrum
