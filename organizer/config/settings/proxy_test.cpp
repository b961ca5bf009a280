#include "organizer/config/settings/proxy_test.h"

#include "organizer/core/proxy_password.h"
#include "organizer/core/settings_rules.h"
#include "platform/system_proxy.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace config {

ProxyTest::ProxyTest(QObject* parent)
    : QObject(parent), manager_(new QNetworkAccessManager(this)) {}

ProxyTest::~ProxyTest() {
    done_ = nullptr;
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
        delete reply_;
    }
}

bool ProxyTest::start(ProxyTestRequest request, std::function<void(bool)> done) {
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
                                         quint16(request.port), request.user, request.password));
        break;
    default:
        manager_->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
        break;
    }
    organizer::WipeSecret(request.password);

    QNetworkRequest get(request.url);
    get.setTransferTimeout(TransferTimeoutMs);
    get.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    bodyBytes_ = 0;
    done_ = std::move(done);
    reply_ = manager_->get(get);
    connect(reply_, &QNetworkReply::readyRead, this, &ProxyTest::readSome);
    connect(reply_, &QNetworkReply::finished, this, &ProxyTest::finish);
    return true;
}

void ProxyTest::readSome() {
    // Only whether a body came counts; the page itself is not kept.
    if (reply_)
        bodyBytes_ += reply_->readAll().size();
}

void ProxyTest::finish() {
    if (!reply_)
        return;
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    bodyBytes_ += reply->readAll().size();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool success =
        organizer::ProxyTestSucceeded(status, reply->error() == QNetworkReply::NoError,
                                      bodyBytes_ > 0 ? QByteArray(1, 'x') : QByteArray());
    reply->deleteLater();
    if (auto done = std::move(done_))
        done(success);
}

} // namespace config
