/*
 * Installs callbacks through which the links of the network tabs reach one another.
 */
#include "testterm/tabs/network_wiring.h"

#include "testterm/tabs/serial_tab.h"
#include "testterm/tabs/tcp_client_tab.h"
#include "testterm/tabs/tcp_server_tab.h"
#include "testterm/tabs/udp_tab.h"

namespace kestrum {

void wireNetworkTabs(SerialTab& serial, TcpClientTab& client, TcpServerTab& server, UdpTab& udp) {
    UdpLink* udpLink = udp.link.get();
    TcpClientLink* clientLink = client.link.get();
    TcpServerLink* serverLink = server.link.get();
    // These lambdas keep raw pointers to links that the tabs own, so a link must outlive every
    // call made through them.
    const auto toUdp = [udpLink](QByteArrayView bytes) { udpLink->send(bytes); };
    clientLink->sendToUdp = toUdp;
    serverLink->sendToUdp = toUdp;
    udpLink->sendToTcpServer = [serverLink](QByteArrayView bytes) { serverLink->sendToAll(bytes); };
    udpLink->tcpServerBacklogged = [serverLink] { return serverLink->sendQueueFull(); };
    udpLink->sendToTcpClient = [clientLink](QByteArrayView bytes) { clientLink->send(bytes); };
    udpLink->tcpClientConnected = [clientLink] { return clientLink->isConnected(); };
    // SerialTab fills slots 0 to 2 itself and leaves this one empty until the wiring runs.
    serial.fileCommands[3] = [clientLink] { clientLink->generateTestFile(); };
}

} // namespace kestrum
