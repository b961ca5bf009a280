/*
 * Takes a broadcast description apart into its values and builds from them the target address, the
 * datagram and a short label. Parsing leaves the values as text: the addresses are checked only
 * when directedBroadcastAddress passes them to parseIpv4.
 */
#include "testterm/core/links/broadcast_file.h"

#include <QDir>

namespace kestrum {

namespace {

// The cast keeps bytes from 0x80 up out of the test; as signed chars they would be negative and
// count as blanks.
bool isBlankOrControl(char c) {
    return uint8_t(c) <= 0x20;
}

QByteArray trimmedValue(QByteArrayView value) {
    qsizetype begin = 0, end = value.size();
    while (begin < end && isBlankOrControl(value[begin]))
        ++begin;
    while (end > begin && isBlankOrControl(value[end - 1]))
        --end;
    return value.sliced(begin, end - begin).toByteArray();
}

// Where the value of `name` starts (after its "="), or -1.
qsizetype valueStart(QByteArrayView text, QByteArrayView name, bool skipLocalPort) {
    qsizetype at = text.indexOf(name);
    if (skipLocalPort) {
        static constexpr QByteArrayView kLocal("LOCAL");
        // In "LOCALPORT=1", PORT is found at 5 with LOCAL right before it, so the search resumes
        // at 6. A result of -1 also ends the loop.
        while (at >= kLocal.size() && text.sliced(at - kLocal.size(), kLocal.size()) == kLocal)
            at = text.indexOf(name, at + 1);
    }
    if (at < 0)
        return -1;
    const qsizetype equals = text.indexOf('=', at + name.size());
    return equals < 0 ? -1 : equals + 1;
}

std::optional<QByteArray> lineValue(QByteArrayView text, QByteArrayView name,
                                    bool skipLocalPort = false) {
    const qsizetype start = valueStart(text, name, skipLocalPort);
    if (start < 0)
        return std::nullopt;
    qsizetype end = start;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n')
        ++end;
    return trimmedValue(text.sliced(start, end - start));
}

} // namespace

std::optional<BroadcastFile> parseBroadcastFile(QByteArrayView text) {
    // The limit applies before the search for a zero byte, so a key that starts beyond it counts
    // as missing.
    text = text.first(qMin<qsizetype>(text.size(), kBroadcastFileLimit));
    const qsizetype zero = text.indexOf('\0');
    if (zero >= 0)
        text = text.first(zero);
    BroadcastFile file;
    const auto ip = lineValue(text, "IP");
    const auto mask = lineValue(text, "MASK");
    const auto localPort = lineValue(text, "LOCALPORT");
    const auto port = lineValue(text, "PORT", true);
    // DATA needs only its start: the value runs over line ends to the end of the text and is not
    // trimmed.
    const qsizetype data = valueStart(text, "DATA", false);
    if (!ip || !mask || !localPort || !port || data < 0)
        return std::nullopt;
    file.ip = *ip;
    file.mask = *mask;
    file.localPort = *localPort;
    file.port = *port;
    file.data = text.sliced(data).toByteArray();
    return file;
}

std::optional<quint32> parseIpv4(QByteArrayView text) {
    const QList<QByteArray> parts = text.toByteArray().split('.');
    if (parts.size() != 4)
        return std::nullopt;
    quint32 address = 0;
    for (const QByteArray& part : parts) {
        if (part.isEmpty() || part.size() > 3)
            return std::nullopt;
        // Digits are checked one by one because toInt would also take signs and blanks. With at
        // most three digits it cannot overflow.
        for (const char c : part)
            if (c < '0' || c > '9')
                return std::nullopt;
        const int value = part.toInt();
        if (value > 255)
            return std::nullopt;
        address = (address << 8) | quint32(value);
    }
    return address;
}

std::optional<quint32> directedBroadcastAddress(QByteArrayView ip, QByteArrayView mask) {
    const auto address = parseIpv4(ip);
    const auto netmask = parseIpv4(mask);
    if (!address || !netmask)
        return std::nullopt;
    return *address | ~*netmask;
}

QByteArray broadcastDatagram(QByteArrayView data) {
    QByteArray datagram = QByteArrayLiteral("<//broadcast/pellor/ttyS0>");
    datagram.append(data.data(), data.size());
    // The prefix counts towards the limit: its 26 bytes leave room for 2973 bytes of data.
    datagram.truncate(kBroadcastFileLimit);
    return datagram;
}

QString broadcastFileLabel(const QString& path) {
    if (path.size() < 36)
        return path;
    const QString native = QDir::toNativeSeparators(path);
    const qsizetype slash = native.lastIndexOf(QDir::separator());
    const QString folder = slash < 0 ? QString() : native.left(slash);
    const QString name = slash < 0 ? native : native.mid(slash + 1);
    // On a system with "/" separators, "/home/user/documents/broadcast/site.brf" (39 characters)
    // becomes "/home/user ... /site.brf".
    return folder.left(10) + QStringLiteral(" ... ") + QDir::separator() + name;
}

} // namespace kestrum
