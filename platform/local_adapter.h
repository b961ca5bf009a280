#pragma once
// The PC's own IPv4 address, mask and default gateway: those of the first interface that
// is up, is not the loopback and has an IPv4 address other than 0.0.0.0 with a mask.
#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {

struct LocalAdapterAddresses {
    QString interfaceName;
    QString ip, mask;
    QString gateway; // empty when the interface has no default route
};

// std::nullopt when no interface qualifies.
std::optional<LocalAdapterAddresses> readLocalAdapter();

// The gateway of the default route of `interfaceName` in the kernel's routing table text
// (the layout of /proc/net/route: a header line, then one route per line with the
// interface, destination, gateway and flags; addresses as 8 hex digits of the address's
// bytes read in this machine's byte order). Empty when there is none.
QString defaultGatewayFromRouteTable(const QByteArray& table, const QString& interfaceName);

} // namespace platform
