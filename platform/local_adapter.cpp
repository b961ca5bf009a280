/*
 * Finds the PC's own IPv4 address through Qt's interface list and its default gateway through the
 * kernel's routing table. The first address that qualifies ends the search, and the gateway is
 * then looked up for that interface alone. The table parser takes plain text, so it works without
 * the real file.
 */
#include "platform/local_adapter.h"

#include <QFile>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QtEndian>

namespace platform {

namespace {
constexpr int kRouteFlagGateway = 0x2;
constexpr int kRouteFlagUp = 0x1;
} // namespace

QString defaultGatewayFromRouteTable(const QByteArray& table, const QString& interfaceName) {
    const QList<QByteArray> lines = table.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].simplified().split(' ');
        if (fields.size() < 4 || QString::fromLatin1(fields[0]) != interfaceName)
            continue;
        bool okDestination = false, okGateway = false, okFlags = false;
        const quint32 destination = fields[1].toUInt(&okDestination, 16);
        const quint32 gateway = fields[2].toUInt(&okGateway, 16);
        const int flags = fields[3].toInt(&okFlags, 16);
        // Destination 0 marks a default route. The first match in table order wins; metrics are
        // not compared.
        if (!okDestination || !okGateway || !okFlags || destination != 0 || gateway == 0)
            continue;
        // Both bits must be set: flags 0003 pass, 0001 (up, but no gateway) do not.
        if ((flags & kRouteFlagUp) == 0 || (flags & kRouteFlagGateway) == 0)
            continue;
        // The kernel prints the address as a number in this machine's byte order, so its
        // bytes in memory are the address in network order.
        return QHostAddress(qFromBigEndian(gateway)).toString();
    }
    return {};
}

std::optional<LocalAdapterAddresses> readLocalAdapter() {
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& nic : interfaces) {
        const auto flags = nic.flags();
        if (flags.testFlag(QNetworkInterface::IsLoopBack) ||
            !flags.testFlag(QNetworkInterface::IsUp))
            continue;
        for (const QNetworkAddressEntry& entry : nic.addressEntries()) {
            if (entry.ip().protocol() != QAbstractSocket::IPv4Protocol)
                continue;
            const QString ip = entry.ip().toString();
            const QString mask = entry.netmask().toString();
            if (ip.isEmpty() || mask.isEmpty() || ip == QLatin1String("0.0.0.0"))
                continue;
            // The gateway starts empty and stays so when the table cannot be opened; the address
            // and mask are still returned.
            LocalAdapterAddresses adapter{nic.name(), ip, mask, QString()};
            QFile routes(QStringLiteral("/proc/net/route"));
            if (routes.open(QIODevice::ReadOnly))
                adapter.gateway = defaultGatewayFromRouteTable(routes.readAll(), nic.name());
            return adapter;
        }
    }
    return std::nullopt;
}

} // namespace platform
