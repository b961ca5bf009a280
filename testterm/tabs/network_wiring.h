#pragma once
// What the network tabs do for one another: the TCP tabs' "Redirect to UDP" uses the UDP
// tab's send operation, the UDP tab's redirections send to the TCP server's clients and on
// the TCP client connection, and the Serial pane's "Test File Generator..." is the TCP
// client's data-logger test.
namespace kestrum {

class SerialTab;
class TcpClientTab;
class TcpServerTab;
class UdpTab;

void wireNetworkTabs(SerialTab& serial, TcpClientTab& client, TcpServerTab& server, UdpTab& udp);

} // namespace kestrum
