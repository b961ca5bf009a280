#pragma once
// What the UDP Setup tab does for the other tabs: a chosen device's address and port go
// to the TCP client, UDP and Test Mode tabs; its two jump buttons open the TCP client tab
// and press Connect; the TCP client asks it whether a device lies in the PC's network
// and tells it when its connection closes.
class QTabWidget;

namespace kestrum {

class TcpClientTab;
class TestModeTab;
class UdpSetupTab;
class UdpTab;

void wireDeviceSetup(UdpSetupTab& setup, TcpClientTab& client, UdpTab& udp, TestModeTab& test,
                     QTabWidget& pages);

} // namespace kestrum
