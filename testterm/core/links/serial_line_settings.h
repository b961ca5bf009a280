#pragma once
// The Serial tab's line settings: the list choices of the Baud, Parity, Handshake and
// Data size boxes as the port takes them, and where a typed port name points on this
// machine.
#include <QList>
#include <QSerialPort>
#include <QString>

#include <array>
#include <functional>

namespace kestrum {

// The Baud box's rates, by list index.
inline constexpr std::array<qint32, 11> kSerialBaudRates = {
    600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600, 115200};

// Indexes of the four setting boxes.
struct SerialLineIndexes {
    int baud = 4;      // 9600
    int parity = 0;    // none
    int handshake = 0; // OFF
    int dataSize = 1;  // 8 bits
    bool operator==(const SerialLineIndexes&) const = default;
};

struct SerialLineSettings {
    qint32 baudRate = 9600;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
    QSerialPort::FlowControl flowControl = QSerialPort::NoFlowControl;
    bool operator==(const SerialLineSettings&) const = default;
};

// The settings of the list choices; an index a list does not have takes that list's
// default.
SerialLineSettings lineSettingsFromIndexes(const SerialLineIndexes& indexes);

// With RTS/CTS the port drives RTS itself, so the "RTS" box is hidden.
inline bool handshakeHidesRts(int handshakeIndex) {
    return handshakeIndex == 1;
}

// The device a port name opens: a name the mapping knows goes where the mapping says;
// an absolute path is used as typed; "COMn" (any case) is the n-th serial device as wine
// counts them, so COM1 is /dev/ttyS0; any other name is a device under /dev.
// `mapping` gets the upper-cased name and returns an empty text when it has no entry.
QString resolveSerialPortPath(const QString& name,
                              const std::function<QString(const QString&)>& mapping = {});

// The mapping kept in the settings store: string values named "COM1" and so on under
// "Software\Norvik\Kestrum\Ports".
QString storedPortMapping(const QString& upperName);
// The same mapping read from the store once, for resolving many names (the Name box's
// list); it answers as storedPortMapping did at the time of the call.
std::function<QString(const QString&)> storedPortMappings();

// One entry of the Name box's list: the name the user picks and the device it opens,
// with what the system tells of that device (its description; empty when unknown).
struct SerialPortEntry {
    QString name;
    QString device;
    QString description;
    bool operator==(const SerialPortEntry&) const = default;
};

// A serial device present on this machine: its path and its description.
struct PresentSerialPort {
    QString path;
    QString description;
};

// The Name box's list: "COM1" to "COM<comCount>", each with the device it opens, then the
// present devices (sorted, each once), each opening itself.
QList<SerialPortEntry> serialPortEntries(int comCount, QList<PresentSerialPort> present,
                                         const std::function<QString(const QString&)>& mapping);

} // namespace kestrum
