#pragma once
// The settings window's connection test is a module of its own, loaded when a test first
// starts: Qt's network library, and the libraries it brings with it, are then not loaded
// with the configuration utility at every start. This is what the utility and the module
// share.
#include <QString>
#include <QUrl>

#include <functional>

namespace proxyprobe {

struct Request {
    QUrl url;
    int type = 0; // 0 no proxy, 1 the system's proxy, 2 the named proxy below
    QString host;
    int port = 0;
    QString user;
    QString password;
};

// What came back: the HTTP status (0 without an answer), whether the transfer ended
// without an error, whether a body came.
struct Outcome {
    int httpStatus = 0;
    bool transportOk = false;
    bool gotBody = false;
};

// One GET of the request's page through the proxy it describes.
class Probe {
public:
    virtual ~Probe() = default;
    // Starts the GET; `done` gets the outcome unless the probe is deleted first. One GET at
    // a time: false when one is running. The request is read before start returns.
    virtual bool start(const Request& request, std::function<void(const Outcome&)> done) = 0;
    virtual bool running() const = 0;
};

// The module's one entry point: a new probe, owned by the caller.
using MakeProbe = Probe* (*)();
inline constexpr char kMakeProbeSymbol[] = "wayfold_make_proxy_probe";
inline constexpr char kModuleFileName[] = "libwayfold-proxy-probe.so";

} // namespace proxyprobe
