/*
 * Sends a single IPv4 datagram through a socket that lives for just this call. Binding, the
 * broadcast permission and the send form one chain in which the first failure skips the later
 * steps. Once the socket exists, success and failure alike pass through the same shutdown and
 * close.
 */
#include "platform/udp_broadcast.h"

#include "platform/socket_errors.h"

#include <cerrno>
#include <cstring>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {
// The failure of `step` with the system's error `systemError`.
Failure stepFailed(const QString& step, int systemError) {
    return fail(QString::fromLocal8Bit(std::strerror(systemError)), step,
                winsockError(systemError));
}
} // namespace

Outcome<> sendBroadcastDatagram(quint16 localPort, quint32 destination, quint16 destinationPort,
                                QByteArrayView datagram) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return stepFailed(kBroadcastCreateStep, errno);
    Outcome<> result;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    // Port 0 lets the system pick a free one. Ports and addresses go in network byte order, so
    // 0x1234 is stored as the bytes 12 34.
    local.sin_port = htons(localPort);
    const int on = 1;
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_addr.s_addr = htonl(destination);
    target.sin_port = htons(destinationPort);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        // The error is captured here because the shutdown and close below may overwrite errno.
        result = stepFailed(kBroadcastBindStep, errno);
    } else if (::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0) {
        result = stepFailed(kBroadcastOptionStep, errno);
    } else if (::sendto(fd, datagram.data(), size_t(datagram.size()), 0,
                        reinterpret_cast<sockaddr*>(&target), sizeof target) != datagram.size()) {
        result = stepFailed(kBroadcastSendStep, errno);
    }
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
    return result;
}

} // namespace platform
