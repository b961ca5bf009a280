/*
 * Runs a yes/no check on a worker thread and posts its answer to the receiver's event loop, and
 * applies such an answer to the UDP Setup page.
 */
#include "testterm/proxy_service_check.h"

#include "testterm/tabs/tab.h"
#include "testterm/tabs/udp_setup_tab.h"

#include <QMetaObject>
#include <QTabWidget>

namespace kestrum {

void ProxyServiceCheck::start(QObject* receiver, std::function<bool()> check,
                              std::function<void(bool running)> answered) {
    if (!check) {
        answered(false);
        return;
    }
    // Assigning to a std::thread that is still joinable terminates the program, so an earlier
    // check is joined first, which blocks the caller until it ends.
    wait();
    m_thread = std::thread([receiver, check = std::move(check), answered = std::move(answered)] {
        const bool running = check();
        // The receiver waits for this thread before it goes, so it still exists here.
        QMetaObject::invokeMethod(
            receiver, [answered, running] { answered(running); }, Qt::QueuedConnection);
    });
}

void ProxyServiceCheck::wait() {
    if (m_thread.joinable())
        m_thread.join();
}

void applyProxyServiceAnswer(bool running, QTabWidget& pages, UdpSetupTab& udpSetup) {
    if (running) {
        pages.setTabText(PageUdpSetup, QStringLiteral("UDP Setup (proxy mode)"));
        udpSetup.useProxyService();
    }
    // The search starts whatever the answer, but after the switch to proxy mode.
    udpSetup.startInitialSearch();
}

} // namespace kestrum
