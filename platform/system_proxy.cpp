/*
 * Gives a network manager a proxy factory that passes each query on to Qt's system lookup and
 * keeps no answer of its own.
 */
#include "platform/system_proxy.h"

#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>

namespace platform {

namespace {

class SystemProxyFactory final : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override {
        return systemProxyForQuery(query);
    }
};

} // namespace

void useSystemProxy(QNetworkAccessManager& manager) {
    // The manager takes the factory over.
    manager.setProxyFactory(new SystemProxyFactory);
}

} // namespace platform
