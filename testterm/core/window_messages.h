#pragma once
// The main window's messages. Worker threads never touch widgets: they post a
// WindowMessage to the window (QCoreApplication::postEvent is thread-safe) and the window
// handles it on its own thread. The numbers are those the program has always used, above
// WM_USER (1024), so that logs and traces stay readable.
#include <QEvent>
#include <QHash>

#include <cstdint>
#include <functional>

class QObject;

namespace kestrum {

enum WindowMessageNumber : int {
    UM_SERIAL_DATA = 1030,
    UM_SERIAL_WRITE = 1031,
    UM_SERIAL_OPEN_FAILED = 1032,
    UM_SERIAL_OPENED = 1033,
    UM_SERIAL_SET_DTR = 1034,
    UM_SERIAL_SET_RTS = 1035,
    UM_MODEM_STATUS = 1036,
    UM_SERIAL_SEND_FILE = 1037,
    UM_SERIAL_SEND_PROGRESS = 1038,
    UM_SERIAL_SEND_DONE = 1039,     // wParam = SerialSendEnd
    UM_SERIAL_LOST = 1040,          // the open port's device went away; the thread ended
    UM_SERIAL_TRANSMIT_LOST = 1042, // wParam = bytes the port did not take in time
    UM_SERIAL_LINE_ERROR = 1043,    // wParam = the SerialLineError that failed
    UM_TCP_SEND_END = 1044,
    UM_TCP_SEND_PROGRESS = 1045,
    UM_XMODEM_END = 1046,
    UM_XMODEM_PROGRESS = 1047,
    UM_COMMAND_LINE = 1048,
};

// Results carried by UM_TCP_SEND_END; a read error of the file ends the send unsent.
enum TcpSendEnd : int {
    TcpSendEndOfFile = 0,
    TcpSendConnectionClosed = 1,
    TcpSendStopped = 2,
    TcpSendReadError = 3,
};

// Results carried by UM_SERIAL_SEND_DONE: a file whose read failed was not sent whole.
enum SerialSendEnd : std::uintptr_t {
    SerialSendComplete = 0,
    SerialSendReadError = 1,
};

// Line settings the serial port refused, carried by UM_SERIAL_LINE_ERROR.
enum SerialLineError : std::uintptr_t {
    SerialBaudRateRefused = 1,
    SerialDataBitsRefused = 2,
    SerialParityRefused = 3,
    SerialStopBitsRefused = 4,
    SerialFlowControlRefused = 5,
};

// Modem status bits carried by UM_MODEM_STATUS.
enum ModemStatusBit : std::uintptr_t {
    ModemCts = 0x10,
    ModemDsr = 0x20,
    ModemRi = 0x40,
    ModemRlsd = 0x80,
};

// One posted message: its number and its word parameter.
class WindowMessage : public QEvent {
public:
    WindowMessage(int number, std::uintptr_t wParam)
        : QEvent(eventType()), m_number(number), m_wParam(wParam) {}

    int number() const { return m_number; }
    std::uintptr_t wParam() const { return m_wParam; }

    // The event type all window messages share, registered once.
    static QEvent::Type eventType();

private:
    int m_number;
    std::uintptr_t m_wParam;
};

// Posts `number` with `wParam` to `target` from any thread; it is handled by the thread
// that owns `target` the next time its event loop runs.
void postWindowMessage(QObject* target, int number, std::uintptr_t wParam = 0);

// The table from message numbers to their handlers. A message without a handler is left
// to the window's standard event handling.
class MessageDispatcher {
public:
    using Handler = std::function<void(std::uintptr_t wParam)>;

    void setHandler(int number, const Handler& handler);
    // Runs the handler of the message; false when there is none.
    bool dispatch(int number, std::uintptr_t wParam) const;
    // Handles `event` when it is a window message with a handler.
    bool dispatch(QEvent* event) const;

private:
    QHash<int, Handler> m_handlers;
};

} // namespace kestrum
