#include "testterm/tabs/device_setup_wiring.h"

#include "testterm/tabs/tcp_client_tab.h"
#include "testterm/tabs/test_mode_tab.h"
#include "testterm/tabs/udp_setup_tab.h"
#include "testterm/tabs/udp_tab.h"

#include <QTabWidget>

namespace kestrum {

void wireDeviceSetup(UdpSetupTab& setup, TcpClientTab& client, UdpTab& udp, TestModeTab& test,
                     QTabWidget& pages) {
    setup.DeviceChosen = [&client, &udp, &test](const QString& ip, int port) {
        client.setDevice(ip, port);
        udp.setDevice(ip);
        test.setDevice(ip, port);
    };
    setup.ConnectTcpClient = [&client, &pages](const QString& ip, const QString& port) {
        pages.setCurrentIndex(PageTcpClient);
        client.connectToDevice(ip, port);
    };
    TcpClientLink* link = client.Link.get();
    link->CheckLocalNetwork = [&setup](const QString& address) {
        return setup.CheckLocalNetwork(address);
    };
    link->SetupButtonsEnabled = [&setup](bool closed) { setup.tcpClientClosed(closed); };
}

} // namespace kestrum
