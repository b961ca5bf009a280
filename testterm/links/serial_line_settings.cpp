/*
 * Turns numeric choices into QSerialPort settings and a port name into a device path. The path
 * lookup asks the caller's mapping first and falls back to naming rules when that answers with an
 * empty string. storedPortMapping has the shape of such a mapping and reads the settings registry.
 */
#include "testterm/links/serial_line_settings.h"

#include "testterm/settings_store.h"

#include "platform/registry.h"

#include <QRegularExpression>

namespace kestrum {

SerialLineSettings lineSettingsFromIndexes(const SerialLineIndexes& indexes) {
    SerialLineSettings line;
    // An index outside the table leaves the default of SerialLineSettings in place.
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
    // Only 0 selects 7 bits; every other value, negative ones included, gives 8.
    line.dataBits = indexes.dataSize == 0 ? QSerialPort::Data7 : QSerialPort::Data8;
    return line;
}

QString resolveSerialPortPath(const QString& name,
                              const std::function<QString(const QString&)>& mapping) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return {};
    const QString upper = trimmed.toUpper();
    if (mapping) {
        const QString mapped = mapping(upper);
        if (!mapped.isEmpty())
            return mapped;
    }
    if (trimmed.startsWith(QLatin1Char('/')))
        return trimmed;
    // Nine digits always fit an int, so toInt cannot overflow. COM3 becomes /dev/ttyS2; COM0
    // matches but falls through to /dev/COM0.
    static const QRegularExpression com(QStringLiteral("^COM([0-9]{1,9})$"));
    const QRegularExpressionMatch match = com.match(upper);
    if (match.hasMatch()) {
        const int number = match.captured(1).toInt();
        if (number >= 1)
            return QStringLiteral("/dev/ttyS") + QString::number(number - 1);
    }
    // Uses the trimmed name, not the upper-case one, because device names are case-sensitive.
    return QStringLiteral("/dev/") + trimmed;
}

QString storedPortMapping(const QString& upperName) {
    const QString path = QString::fromLatin1(SettingsKeyPath) + QStringLiteral("\\Ports");
    if (!platform::RegistryKey::keyExists(path))
        return {};
    platform::RegistryKey key(path, false);
    const auto value = key.readString(upperName);
    return value ? QString::fromLocal8Bit(*value) : QString();
}

} // namespace kestrum
