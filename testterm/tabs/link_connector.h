#pragma once
// Starts a tab's connection to a module by the address box's text: a dotted IPv4 address
// at once, a host name after a lookup in the background.
#include "platform/stream_socket.h"

#include <QObject>
#include <QString>

#include <functional>

namespace kestrum {

class LinkConnector : public QObject {
public:
    // `notFound` runs when a host name has no IPv4 address.
    LinkConnector(platform::StreamSocket& socket, std::function<void()> notFound);

    void start(const QString& address, quint16 port, int timeoutMs);
    // Forgets a lookup under way (its answer is then ignored).
    void cancel() { m_lookup = -1; }
    bool lookingUp() const { return m_lookup >= 0; }

private:
    platform::StreamSocket& m_socket;
    std::function<void()> m_notFound;
    int m_lookup = -1;
};

} // namespace kestrum
