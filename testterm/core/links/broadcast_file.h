#pragma once
// Broadcast description files (".brf"): five keys IP, MASK, LOCALPORT, PORT and DATA,
// each its name, then "=" (possibly after other characters), then its value; the
// datagram they describe and the label that names the loaded file.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace kestrum {

// Only this much of a file is read; the datagram is never longer either.
inline constexpr int kBroadcastFileLimit = 2999;

struct BroadcastFile {
    QByteArray ip, mask, localPort, port; // values trimmed of blanks and control characters
    QByteArray data;                      // everything after DATA's "=", line ends included
};

// Finds the keys in the file's first bytes (up to its first zero byte). Each key is the
// first occurrence of its name in the text (an occurrence of PORT that ends "LOCALPORT"
// does not count), its value starts after the first "=" behind the name; IP, MASK,
// LOCALPORT and PORT end at the next CR or LF. std::nullopt when a name or its "=" is
// missing.
std::optional<BroadcastFile> parseBroadcastFile(QByteArrayView text);

// A dotted-decimal IPv4 address (four decimal parts 0-255) in host byte order.
std::optional<quint32> parseIpv4(QByteArrayView text);

// The directed broadcast address of IP's subnet: IP OR NOT MASK. std::nullopt when
// either does not parse (an unreadable address must not become a limited broadcast).
std::optional<quint32> directedBroadcastAddress(QByteArrayView ip, QByteArrayView mask);

// "<//broadcast/pellor/ttyS0>" followed by the data, cut to kBroadcastFileLimit bytes.
QByteArray broadcastDatagram(QByteArrayView data);

// The file label: the whole path when it is shorter than 36 characters, otherwise the
// first 10 characters of the folder, " ... \" and the file name.
QString broadcastFileLabel(const QString& path);

} // namespace kestrum
