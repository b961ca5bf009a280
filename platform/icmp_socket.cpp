/*
 * Opens an IPv4 ICMP socket, sends messages through it and waits for what comes back. The open
 * step tries the unprivileged datagram kind first and falls back to a raw socket. The kind it
 * settles on decides whether there is a kernel identifier to ask for and whether received data
 * begins with an IP header. The object owns one descriptor, which is -1 after a move and is closed
 * on destruction.
 */
#include "platform/icmp_socket.h"

#include <cerrno>
#include <utility>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

std::optional<IcmpSocket> IcmpSocket::open(int ttl) {
    for (const Kind kind : {Kind::Datagram, Kind::Raw}) {
        const int type = kind == Kind::Datagram ? SOCK_DGRAM : SOCK_RAW;
        const int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, IPPROTO_ICMP);
        if (fd < 0)
            continue;
        ::setsockopt(fd, IPPROTO_IP, IP_TTL, &ttl, sizeof ttl);
        if (kind == Kind::Datagram) {
            // Bind now, so that the kernel's identifier is known before the first send.
            sockaddr_in local{};
            // The port stays 0, so the kernel picks a free one; on a ping socket the port number
            // is the echo identifier.
            local.sin_family = AF_INET;
            if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
                ::close(fd);
                continue;
            }
        }
        return IcmpSocket(fd, kind);
    }
    return std::nullopt;
}

IcmpSocket::IcmpSocket(IcmpSocket&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), kind_(other.kind_) {}

IcmpSocket& IcmpSocket::operator=(IcmpSocket&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        // Leaves -1 behind, so that the other object's destructor does not close the descriptor
        // now held here.
        fd_ = std::exchange(other.fd_, -1);
        kind_ = other.kind_;
    }
    return *this;
}

IcmpSocket::~IcmpSocket() {
    if (fd_ >= 0)
        ::close(fd_);
}

std::optional<quint16> IcmpSocket::kernelIdentifier() const {
    if (kind_ != Kind::Datagram)
        return std::nullopt;
    sockaddr_in local{};
    socklen_t length = sizeof local;
    if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&local), &length) != 0)
        return std::nullopt;
    return ntohs(local.sin_port);
}

bool IcmpSocket::sendTo(quint32 address, QByteArrayView message) {
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_addr.s_addr = htonl(address);
    const ssize_t n = ::sendto(fd_, message.data(), size_t(message.size()), 0,
                               reinterpret_cast<sockaddr*>(&target), sizeof target);
    // An error gives -1, which equals no message size, so it comes out as false too.
    return n == message.size();
}

std::optional<QByteArray> IcmpSocket::receive(int ms, int capacity, quint32* from) {
    pollfd p{fd_, POLLIN, 0};
    int ready;
    // A signal does not count as a time-out: the wait starts again with the full `ms`.
    do
        ready = ::poll(&p, 1, ms);
    while (ready < 0 && errno == EINTR);
    if (ready <= 0)
        return std::nullopt;
    QByteArray packet(capacity, '\0');
    sockaddr_in sender{};
    socklen_t length = sizeof sender;
    // Readiness from poll can be gone by now, for example after a bad checksum; without
    // MSG_DONTWAIT the call could then block past `ms`.
    const ssize_t n = ::recvfrom(fd_, packet.data(), size_t(capacity), MSG_DONTWAIT,
                                 reinterpret_cast<sockaddr*>(&sender), &length);
    if (n < 0)
        return std::nullopt;
    packet.truncate(n);
    if (from)
        *from = ntohl(sender.sin_addr.s_addr);
    return packet;
}

} // namespace platform
