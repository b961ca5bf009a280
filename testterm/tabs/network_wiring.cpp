#include "testterm/tabs/network_wiring.h"

#include "testterm/tabs/serial_tab.h"
#include "testterm/tabs/tcp_client_tab.h"
#include "testterm/tabs/tcp_server_tab.h"
#include "testterm/tabs/udp_tab.h"

namespace kestrum {

void wireNetworkTabs(SerialTab& serial, TcpClientTab& client, TcpServerTab& server, UdpTab& udp) {
    UdpLink* udpLink = udp.Link.get();
    TcpClientLink* clientLink = client.Link.get();
    TcpServerLink* serverLink = server.Link.get();
    const auto toUdp = [udpLink](QByteArrayView bytes) { udpLink->send(bytes); };
    clientLink->SendToUdp = toUdp;
    serverLink->SendToUdp = toUdp;
    udpLink->SendToTcpServer = [serverLink](QByteArrayView bytes) { serverLink->sendToAll(bytes); };
    udpLink->TcpServerBacklogged = [serverLink] { return serverLink->sendQueueFull(); };
    udpLink->SendToTcpClient = [clientLink](QByteArrayView bytes) { clientLink->send(bytes); };
    udpLink->TcpClientConnected = [clientLink] { return clientLink->isConnected(); };
    serial.FileCommands[3] = [clientLink] { clientLink->generateTestFile(); };
}

} // namespace kestrum
