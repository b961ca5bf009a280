/*
 * Links the setup tab to the others through callbacks, so that the tabs need not know each other.
 */
#include "testterm/tabs/device_setup_wiring.h"

#include "testterm/tabs/tcp_client_tab.h"
#include "testterm/tabs/test_mode_tab.h"
#include "testterm/tabs/udp_setup_tab.h"
#include "testterm/tabs/udp_tab.h"

#include <QTabWidget>

namespace kestrum {

void wireDeviceSetup(UdpSetupTab& setup, TcpClientTab& client, UdpTab& udp, TestModeTab& test,
                     QTabWidget& pages) {
    // The lambdas hold references, so the tabs must outlive the callbacks. The UDP tab takes only
    // the address.
    setup.deviceChosen = [&client, &udp, &test](const QString& ip, int port) {
        client.setDevice(ip, port);
        udp.setDevice(ip);
        test.setDevice(ip, port);
    };
    setup.connectTcpClient = [&client, &pages](const QString& ip, const QString& port) {
        pages.setCurrentIndex(PageTcpClient);
        client.connectToDevice(ip, port);
    };
    // The client's link must already exist when the wiring is done.
    TcpClientLink* link = client.link.get();
    link->CheckLocalNetwork = [&setup](const QString& address) {
        return setup.CheckLocalNetwork(address);
    };
    link->setupButtonsEnabled = [&setup](bool closed) { setup.tcpClientClosed(closed); };
}

} // namespace kestrum
