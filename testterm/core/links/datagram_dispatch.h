#pragma once
// What the UDP tab does with each received datagram, in this order: echo it to the
// module, send it to the TCP server's clients, send it on the TCP client connection, show
// it in the pane. Datagrams are handled one after another in their order of arrival.
#include <QByteArrayView>

#include <functional>

namespace kestrum {

struct DatagramRoutes {
    bool echo = false;        // "Server echo"
    bool toTcpServer = false; // "Redirect to TCP Server"
    bool toTcpClient = false; // "Redirect to TCP Client" (and the client connected)
};

struct DatagramTargets {
    std::function<void(QByteArrayView)> echo, tcpServer, tcpClient, pane;
};

inline void dispatchDatagram(QByteArrayView datagram, const DatagramRoutes& routes,
                             const DatagramTargets& targets) {
    if (routes.echo && targets.echo)
        targets.echo(datagram);
    if (routes.toTcpServer && targets.tcpServer)
        targets.tcpServer(datagram);
    if (routes.toTcpClient && targets.tcpClient)
        targets.tcpClient(datagram);
    if (targets.pane)
        targets.pane(datagram);
}

} // namespace kestrum
