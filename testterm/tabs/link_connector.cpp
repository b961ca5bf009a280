/*
 * Connects the tab's socket at once when the text parses as an IPv4 address, otherwise after a
 * background lookup whose first IPv4 answer is used.
 */
#include "testterm/tabs/link_connector.h"

#include "testterm/links/broadcast_file.h"

#include <QHostInfo>

namespace kestrum {

LinkConnector::LinkConnector(platform::StreamSocket& socket, std::function<void()> notFound)
    : m_socket(socket), m_notFound(std::move(notFound)) {}

void LinkConnector::start(const QString& address, quint16 port, int timeoutMs) {
    const QString host = address.trimmed();
    if (const auto ip = ParseIpv4(host.toLatin1())) {
        m_socket.connectTo(*ip, port, timeoutMs);
        return;
    }
    m_lookup = QHostInfo::lookupHost(host, this, [this, port, timeoutMs](const QHostInfo& info) {
        // A cancel or a newer lookup changes m_lookup, so an outdated answer ends here and neither
        // connects nor reports a missing host.
        if (info.lookupId() != m_lookup)
            return; // cancelled
        m_lookup = -1;
        for (const QHostAddress& a : info.addresses()) {
            if (a.protocol() == QAbstractSocket::IPv4Protocol) {
                m_socket.connectTo(a.toIPv4Address(), port, timeoutMs);
                return;
            }
        }
        m_notFound();
    });
}

} // namespace kestrum
