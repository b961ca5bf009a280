// The connection test's module: the GET with Qt's network access manager.
#include "organizer/proxy-probe/proxy_probe.h"

#include "platform/system_proxy.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

namespace proxyprobe {

namespace {

// No bytes for this long ends the transfer.
constexpr int kTransferTimeoutMs = 10000;

// Performs the test's GET and reduces the reply to an Outcome. start() sets up manager and reply,
// readSome() counts bytes, and finish() builds the outcome and calls back; reply_ is set just
// while a GET runs, which is what running() reports.
class NetworkProbe final : public QObject, public Probe {
public:
    ~NetworkProbe() override {
        done_ = nullptr;
        if (reply_) {
            // abort() emits finished(), so the signals are cut first; finish() must not run on an
            // object being destroyed.
            reply_->disconnect(this);
            reply_->abort();
            delete reply_;
        }
    }

    // Returns false without calling done when a GET is running. Otherwise done is called from
    // finish(), whether the transfer worked or not.
    bool start(const Request& request, std::function<void(const Outcome&)> done) override {
        if (reply_)
            return false;
        // A fresh manager for every test: no connection or credentials of an earlier test
        // are used again.
        delete manager_;
        manager_ = new QNetworkAccessManager(this);
        switch (request.type) {
        case 1:
            platform::useSystemProxy(*manager_);
            break;
        case 2:
            manager_->setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, request.host,
                                             quint16(request.port), request.user,
                                             request.password));
            break;
        // Type 0 and any unknown number connect directly.
        default:
            manager_->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
            break;
        }
        QNetworkRequest get(request.url);
        get.setTransferTimeout(kTransferTimeoutMs);
        // The page must come over the network, because a cached copy would say nothing about the
        // proxy.
        get.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
        bodyBytes_ = 0;
        done_ = std::move(done);
        reply_ = manager_->get(get);
        connect(reply_, &QNetworkReply::readyRead, this, &NetworkProbe::readSome);
        connect(reply_, &QNetworkReply::finished, this, &NetworkProbe::finish);
        return true;
    }

    bool running() const override { return reply_ != nullptr; }

private:
    void readSome() {
        // Only whether a body came counts; the page itself is not kept.
        if (reply_)
            bodyBytes_ += reply_->readAll().size();
    }

    void finish() {
        if (!reply_)
            return;
        QNetworkReply* reply = reply_;
        // Cleared before done runs, so running() is already false inside the callback.
        reply_ = nullptr;
        // Counts bytes that arrived without a readyRead of their own being handled.
        bodyBytes_ += reply->readAll().size();
        Outcome outcome;
        // Without an HTTP answer the attribute is an invalid variant, which toInt() turns into 0.
        outcome.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Kept apart from the status, so the caller can tell a failed transfer from one that ended
        // well without a body.
        outcome.transportOk = reply->error() == QNetworkReply::NoError;
        outcome.gotBody = bodyBytes_ > 0;
        reply->deleteLater();
        if (auto done = std::move(done_))
            done(outcome);
    }

    QNetworkAccessManager* manager_ = nullptr;
    QPointer<QNetworkReply> reply_;
    qint64 bodyBytes_ = 0;
    std::function<void(const Outcome&)> done_;
};

} // namespace

} // namespace proxyprobe

// The unmangled C name lets the utility find this function by the text in kMakeProbeSymbol; the
// two must stay the same.
extern "C" Q_DECL_EXPORT proxyprobe::Probe* wayfold_make_proxy_probe() {
    return new proxyprobe::NetworkProbe;
}
