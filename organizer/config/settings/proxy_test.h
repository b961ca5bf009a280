#pragma once
// The settings window's connection test: one GET of the maker's home page through the
// proxy as the window's controls describe it (not as stored), with the password as typed.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;
#include <QNetworkReply>

namespace config {

struct ProxyTestRequest {
    QUrl url;
    int type = 0; // 0 no proxy, 1 the system's proxy, 2 the named proxy below
    QString host;
    int port = 0;
    QString user;
    QString password;
};

class ProxyTest : public QObject {
    Q_OBJECT
public:
    // No bytes for this long ends the transfer.
    static constexpr int TransferTimeoutMs = 10000;

    explicit ProxyTest(QObject* parent = nullptr);
    ~ProxyTest() override;

    // Starts the GET; `done` gets whether the page came: an answer below 400 with a body.
    // One test at a time: false when one is running.
    bool start(ProxyTestRequest request, std::function<void(bool success)> done);
    bool running() const { return reply_ != nullptr; }

private:
    void readSome();
    void finish();

    QNetworkAccessManager* manager_;
    QPointer<QNetworkReply> reply_;
    qint64 bodyBytes_ = 0;
    std::function<void(bool)> done_;
};

} // namespace config
