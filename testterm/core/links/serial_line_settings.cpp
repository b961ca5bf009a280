/*
 * Translates the Serial tab's choices into port settings and port names into device paths. A name
 * goes through the stored mapping first, then through the built-in rules of resolveSerialPortPath;
 * serialPortEntries runs each COM name through the same path and adds the devices found present.
 * The mapping is passed in as a function, so one read of the store can serve a whole list.
 */
#include "testterm/core/links/serial_line_settings.h"

#include "testterm/core/settings_keys.h"

#include "platform/registry.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace kestrum {

SerialLineSettings lineSettingsFromIndexes(const SerialLineIndexes& indexes) {
    SerialLineSettings line;
    // An index outside the list leaves the member's initial value standing, here 9600; parity and
    // handshake below work the same way.
    if (indexes.baud >= 0 && indexes.baud < int(kSerialBaudRates.size()))
        line.baudRate = kSerialBaudRates[std::size_t(indexes.baud)];
    static const QSerialPort::Parity parities[] = {QSerialPort::NoParity, QSerialPort::EvenParity,
                                                   QSerialPort::OddParity, QSerialPort::MarkParity};
    if (indexes.parity >= 0 && indexes.parity < 4)
        line.parity = parities[indexes.parity];
    static const QSerialPort::FlowControl flows[] = {
        QSerialPort::NoFlowControl, QSerialPort::HardwareControl, QSerialPort::SoftwareControl};
    if (indexes.handshake >= 0 && indexes.handshake < 3)
        line.flowControl = flows[indexes.handshake];
    // Only index 0 selects 7 bits, so an out-of-range index ends up at the default of 8.
    line.dataBits = indexes.dataSize == 0 ? QSerialPort::Data7 : QSerialPort::Data8;
    return line;
}

QString resolveSerialPortPath(const QString& name,
                              const std::function<QString(const QString&)>& mapping) {
    QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return {};
    const QString upper = trimmed.toUpper();
    // An empty std::function must not be called. The mapping is asked before the other rules, so
    // an entry can redirect even a name that starts with a slash.
    if (mapping) {
        QString mapped = mapping(upper);
        if (!mapped.isEmpty())
            return mapped;
    }
    if (trimmed.startsWith(QLatin1Char('/')))
        return trimmed;
    // Nine digits at most always fit an int. A longer number does not match and is treated as a
    // plain device name.
    static const QRegularExpression com(QStringLiteral("^COM([0-9]{1,9})$"));
    const QRegularExpressionMatch match = com.match(upper);
    if (match.hasMatch()) {
        const int number = match.captured(1).toInt();
        // COM3 gives /dev/ttyS2. COM0 has no device before COM1, so it falls through to /dev/COM0.
        if (number >= 1)
            return QStringLiteral("/dev/ttyS") + QString::number(number - 1);
    }
    // The typed spelling is used, not the upper-cased one, because device names are
    // case-sensitive: ttyUSB0 must stay as it is.
    return QStringLiteral("/dev/") + trimmed;
}

QList<SerialPortEntry> serialPortEntries(int comCount, QList<PresentSerialPort> present,
                                         const std::function<QString(const QString&)>& mapping) {
    QList<SerialPortEntry> entries;
    for (int i = 1; i <= comCount; ++i) {
        const QString name = QStringLiteral("COM") + QString::number(i);
        entries.append({name, resolveSerialPortPath(name, mapping), QString()});
    }
    // Sorting puts equal paths side by side, which the duplicate test below relies on. The list
    // was passed by value, so the caller's order is untouched.
    std::sort(
        present.begin(), present.end(),
        [](const PresentSerialPort& a, const PresentSerialPort& b) { return a.path < b.path; });
    for (const PresentSerialPort& port : present) {
        if (port.path.isEmpty() || (!entries.isEmpty() && entries.last().name == port.path))
            continue;
        entries.append({port.path, port.path, port.description});
    }
    // A COM name that leads to a present device carries its description too.
    for (SerialPortEntry& entry : entries) {
        if (!entry.description.isEmpty())
            continue;
        for (const PresentSerialPort& port : present) {
            // The paths are compared as text, so a mapping that reaches the same device under
            // another path gets no description.
            if (port.path == entry.device) {
                entry.description = port.description;
                break;
            }
        }
    }
    return entries;
}

namespace {

QString portsKeyPath() {
    return QString::fromLatin1(kSettingsKeyPath) + QStringLiteral("\\Ports");
}

} // namespace

QString storedPortMapping(const QString& upperName) {
    const QString path = portsKeyPath();
    // A missing key means no mapping, and the empty result sends the resolver on to its own rules.
    if (!platform::RegistryKey::keyExists(path))
        return {};
    platform::RegistryKey key(path, false);
    const auto value = key.readString(upperName);
    return value ? QString::fromLocal8Bit(*value) : QString();
}

std::function<QString(const QString&)> storedPortMappings() {
    QHash<QString, QString> paths;
    const QString path = portsKeyPath();
    if (platform::RegistryKey::keyExists(path)) {
        platform::RegistryKey key(path, false);
        for (const QString& name : key.valueNames()) {
            if (const auto value = key.readString(name))
                paths.insert(name.toUpper(), QString::fromLocal8Bit(*value));
        }
    }
    // The lambda holds its own copy of the table, so it stays valid after this function returns.
    // An unknown name yields an empty text.
    return [paths](const QString& upperName) { return paths.value(upperName); };
}

} // namespace kestrum
