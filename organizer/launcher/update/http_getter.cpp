/*
 * Runs one GET at a time on a single network manager and hands the body to a callback. get()
 * chooses the proxy, stores the callback and connects the reply; readSome() gathers the body as
 * bytes arrive and aborts once it passes the limit; finish() judges the result, resets the proxy
 * and calls back. A set reply_ is what marks the getter as busy.
 */
#include "organizer/launcher/update/http_getter.h"

#include "organizer/core/update/proxy_password.h"
#include "organizer/core/update/version_info.h"
#include "platform/system_proxy.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace launcher {

NetworkHttpGetter::NetworkHttpGetter(QObject* parent)
    : QObject(parent), manager_(new QNetworkAccessManager(this)) {}

NetworkHttpGetter::~NetworkHttpGetter() {
    done_ = nullptr;
    if (reply_) {
        // Disconnecting has to come before abort(), which emits finished() and would otherwise run
        // finish() during destruction.
        reply_->disconnect(this);
        reply_->abort();
        delete reply_;
    }
}

void NetworkHttpGetter::get(const QUrl& url, const ProxySettings& proxy, Done done) {
    if (reply_) {
        // One request at a time: a second one fails at once.
        if (done)
            done({});
        return;
    }
    switch (proxy.type) {
    case ProxySystem:
        platform::useSystemProxy(*manager_);
        break;
    case ProxyNamed: {
        QString password;
        if (!proxy.storedPassword.isEmpty()) {
            // A text that does not decipher is never sent as the password.
            if (std::optional<QByteArray> plain =
                    organizer::DecryptStoredPassword(proxy.storedPassword)) {
                password = QString::fromLatin1(*plain);
                organizer::wipeSecret(*plain);
            }
        }
        manager_->setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QString::fromLatin1(proxy.host),
                                         quint16(proxy.port), QString::fromLatin1(proxy.user),
                                         password));
        organizer::wipeSecret(password);
        break;
    }
    default:
        manager_->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
        break;
    }

    QNetworkRequest request(url);
    request.setTransferTimeout(kTransferTimeoutMs);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    body_.clear();
    capped_ = false;
    done_ = std::move(done);
    reply_ = manager_->get(request);
    connect(reply_, &QNetworkReply::readyRead, this, &NetworkHttpGetter::readSome);
    connect(reply_, &QNetworkReply::finished, this, &NetworkHttpGetter::finish);
}

void NetworkHttpGetter::readSome() {
    if (!reply_ || capped_)
        return;
    // Room is at least 1 here, since a body over the limit has set capped_ already. Were the limit
    // 1000 with 400 bytes held, up to 601 would be read, and a total of 1001 proves the reply too
    // long.
    const qint64 room = organizer::kMaxVersionReplySize + 1 - body_.size();
    body_ += reply_->read(room);
    if (body_.size() > organizer::kMaxVersionReplySize) {
        capped_ = true;
        reply_->abort(); // finish() follows and hands over the capped text
    }
}

void NetworkHttpGetter::finish() {
    if (!reply_)
        return;
    QNetworkReply* reply = reply_;
    // Cleared before the callback runs, so that the callback may start the next get().
    reply_ = nullptr;
    if (!capped_) {
        body_ += reply->read(organizer::kMaxVersionReplySize + 1 - body_.size());
        capped_ = body_.size() > organizer::kMaxVersionReplySize;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A capped reply counts as success although abort() left an error on it: the caller gets the
    // limit plus one byte and can tell that it is too long.
    const bool ok =
        capped_ || (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300);
    reply->deleteLater();
    clearProxy();
    QByteArray text = ok ? body_ : QByteArray();
    body_.clear();
    if (Done done = std::move(done_))
        done(text);
}

void NetworkHttpGetter::clearProxy() {
    manager_->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    // Drops the manager's cached connections and credentials, so the next request begins without
    // them.
    manager_->clearAccessCache();
}

} // namespace launcher
