#pragma once
// Fetches the text of one web address for the version check, through no proxy, the
// system's proxy configuration or a named HTTP proxy. Any failure gives the empty text.
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

namespace launcher {

enum ProxyKind { ProxyNone = 0, ProxySystem = 1, ProxyNamed = 2 };

struct ProxySettings {
    int type = ProxyNone;
    QByteArray host;
    int port = 8080;
    QByteArray user;
    QByteArray storedPassword; // "ProxyPwd", enciphered
};

class HttpGetter {
public:
    using Done = std::function<void(const QByteArray& text)>;
    virtual ~HttpGetter() = default;
    // Starts a GET; `done` is called once with the body (empty on any failure), unless
    // the getter is destroyed first. One request at a time.
    virtual void get(const QUrl& url, const ProxySettings& proxy, Done done) = 0;
};

// No bytes for this long ends a transfer.
inline constexpr int kTransferTimeoutMs = 10000;

// QNetworkAccessManager behind the interface. The body is read up to one byte more than
// the version reply's size limit, so an oversized reply is seen as such and not read on.
class NetworkHttpGetter final : public QObject, public HttpGetter {
    Q_OBJECT
public:
    explicit NetworkHttpGetter(QObject* parent = nullptr);
    ~NetworkHttpGetter() override;
    void get(const QUrl& url, const ProxySettings& proxy, Done done) override;

private:
    void readSome();
    void finish();
    void clearProxy();

    QNetworkAccessManager* manager_;
    QPointer<QNetworkReply> reply_;
    QByteArray body_;
    bool capped_ = false;
    Done done_;
};

} // namespace launcher
