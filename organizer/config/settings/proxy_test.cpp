/*
 * Runs the connection test through a probe object made by a separately loaded module. start
 * creates the probe on first use and keeps it for later tests, and the result reaches the caller
 * through done. A module or probe that cannot start is reported the same way, from the event loop,
 * so done is not called for it before start returns.
 */
#include "organizer/config/settings/proxy_test.h"

#include "organizer/core/settings/settings_rules.h"
#include "organizer/core/update/proxy_password.h"
#include "platform/program_modules.h"

#include <QLibrary>
#include <QTimer>

namespace config {

namespace {

// The module's entry point, looked up once; the module stays loaded.
proxyprobe::MakeProbe probeMaker() {
    // The static keeps a failed lookup too: after a null result the module is not searched for
    // again while the program runs.
    static const proxyprobe::MakeProbe make = []() -> proxyprobe::MakeProbe {
        const QString path =
            platform::findProgramModule(QString::fromLatin1(proxyprobe::kModuleFileName));
        if (path.isEmpty()) {
            qWarning("The connection test cannot run: %s was not found",
                     proxyprobe::kModuleFileName);
            return nullptr;
        }
        QLibrary module(path);
        auto entry =
            reinterpret_cast<proxyprobe::MakeProbe>(module.resolve(proxyprobe::kMakeProbeSymbol));
        if (!entry)
            qWarning("The connection test cannot run: %s", qPrintable(module.errorString()));
        return entry;
    }();
    return make;
}

} // namespace

ProxyTest::ProxyTest(QObject* parent) : QObject(parent) {}

ProxyTest::~ProxyTest() = default;

bool ProxyTest::start(ProxyTestRequest request, const std::function<void(bool)>& done) {
    if (running())
        return false;
    if (!probe_) {
        if (const proxyprobe::MakeProbe make = probeMaker())
            probe_.reset(make());
    }
    bool started = false;
    if (probe_) {
        started = probe_->start(request, [done](const proxyprobe::Outcome& outcome) {
            // The outcome tells only whether a body came, so a single byte stands in for it.
            done(
                organizer::proxyTestSucceeded(outcome.httpStatus, outcome.transportOk,
                                              outcome.gotBody ? QByteArray(1, 'x') : QByteArray()));
        });
    }
    // The wipe follows the start, which needs the password, and also runs when nothing was
    // started.
    organizer::wipeSecret(request.password);
    // Without the module the test has failed; the answer comes as a finished GET's does.
    if (!started)
        QTimer::singleShot(0, this, [done] { done(false); });
    // True means only that done will get an answer, even if the test has already failed.
    return true;
}

} // namespace config
