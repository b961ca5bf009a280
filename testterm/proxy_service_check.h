#pragma once
// Whether the maker's configuration proxy service runs, asked on a thread of its own (the
// question may start a program), so that the window shows without waiting for it. The
// answer comes back on the thread of the object that asked.
#include <QObject>

#include <functional>
#include <thread>

class QTabWidget;

namespace kestrum {

class UdpSetupTab;

class ProxyServiceCheck {
public:
    ProxyServiceCheck() = default;
    ProxyServiceCheck(const ProxyServiceCheck&) = delete;
    ProxyServiceCheck& operator=(const ProxyServiceCheck&) = delete;
    ~ProxyServiceCheck() { wait(); }

    // Runs `check` on a thread and hands its answer to `answered` through `receiver`'s
    // event loop. Without a check the answer is "not running", given at once. The
    // receiver waits for the thread (wait()) before it goes.
    void start(QObject* receiver, std::function<bool()> check,
               std::function<void(bool running)> answered);
    // Waits for a check still running.
    void wait();

private:
    std::thread m_thread;
};

// The answer at window show: proxy mode on the UDP Setup page when the service runs, then
// the device search at start.
void applyProxyServiceAnswer(bool running, QTabWidget& pages, UdpSetupTab& udpSetup);

} // namespace kestrum
