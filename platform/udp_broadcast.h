#pragma once
// One broadcast datagram from a socket of its own: made, bound to a local port on every
// local address, allowed to broadcast, used once, shut down and closed.
#include "platform/outcome.h"

#include <QByteArrayView>
#include <QString>

namespace platform {

// The step of a broadcast that failed: the subject of its failure.
inline const QString kBroadcastCreateStep = QStringLiteral("socket");
inline const QString kBroadcastBindStep = QStringLiteral("bind");
inline const QString kBroadcastOptionStep = QStringLiteral("SO_BROADCAST");
inline const QString kBroadcastSendStep = QStringLiteral("sendto");

// Sends `datagram` from `localPort` to an IPv4 address (host byte order) and port. The
// socket is closed before the call returns, whatever happened. A failure names its step
// and carries the system's reason with its Windows socket error number as the code.
Outcome<> sendBroadcastDatagram(quint16 localPort, quint32 destination, quint16 destinationPort,
                                QByteArrayView datagram);

} // namespace platform
