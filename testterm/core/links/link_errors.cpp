/*
 * Turns a socket error number into a line of text and a typed port into a number, with a message
 * when the text does not convert.
 */
#include "testterm/core/links/link_errors.h"

#include "platform/socket_errors.h"

namespace kestrum {

QString tcpErrorLine(int winsockError) {
    switch (winsockError) {
    case platform::wsa::kConnectionAborted:
        return QStringLiteral("Connection refused by remote host");
    case platform::wsa::kTimedOut:
        return QStringLiteral("TCP connection timeout");
    default:
        return QStringLiteral("TCP connection error :%1").arg(winsockError);
    }
}

std::optional<quint16> parsePortNumber(const QString& text, QString* errorText) {
    const QString trimmed = text.trimmed();
    bool isNumber = !trimmed.isEmpty();
    // Only 0 to 9 pass, so "+80" and "-1" count as no number at all.
    for (const QChar c : trimmed)
        isNumber = isNumber && c >= u'0' && c <= u'9';
    if (!isNumber) {
        if (errorText)
            *errorText = QStringLiteral("'%1' is not a valid integer value").arg(text);
        return std::nullopt;
    }
    bool ok = false;
    const qulonglong value = trimmed.toULongLong(&ok);
    // The conversion fails when the digits overflow 64 bits, and such text gets the range message
    // too. 65535 passes, 65536 does not.
    if (!ok || value > 65535) {
        if (errorText)
            *errorText =
                QStringLiteral("'%1' is not a valid port number (0 to 65535)").arg(trimmed);
        return std::nullopt;
    }
    return quint16(value);
}

} // namespace kestrum
