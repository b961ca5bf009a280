#pragma once
// The settings window's connection test: one GET of the maker's home page through the
// proxy as the window's controls describe it (not as stored), with the password as typed.
// The GET runs in the connection-test module (organizer/proxy-probe), loaded when the
// first test starts.
#include "organizer/proxy-probe/proxy_probe.h"

#include <QObject>

#include <functional>
#include <memory>

namespace config {

using ProxyTestRequest = proxyprobe::Request;

class ProxyTest : public QObject {
    Q_OBJECT
public:
    explicit ProxyTest(QObject* parent = nullptr);
    ~ProxyTest() override;

    // Starts the GET; `done` gets whether the page came: an answer below 400 with a body.
    // A module that cannot be loaded is a failed test. One test at a time: false when one
    // is running.
    bool start(ProxyTestRequest request, const std::function<void(bool success)>& done);
    bool running() const { return probe_ && probe_->running(); }

private:
    std::unique_ptr<proxyprobe::Probe> probe_;
};

} // namespace config
