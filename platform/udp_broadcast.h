#pragma once
// One broadcast datagram from a socket of its own: made, bound to a local port on every
// local address, allowed to broadcast, used once, shut down and closed.
#include <QByteArrayView>

namespace platform {

struct BroadcastResult {
    // The step that failed, or Sent.
    enum Step { Sent, CreateFailed, BindFailed, OptionFailed, SendFailed } step = Sent;
    int winsockError = 0; // the failure's Windows socket error number
    bool ok() const { return step == Sent; }
};

// Sends `datagram` from `localPort` to an IPv4 address (host byte order) and port. The
// socket is closed before the call returns, whatever happened.
BroadcastResult sendBroadcastDatagram(quint16 localPort, quint32 destination,
                                      quint16 destinationPort, QByteArrayView datagram);

} // namespace platform
