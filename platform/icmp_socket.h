#pragma once
// An ICMP socket for echo requests. Where the system allows unprivileged ICMP ("ping")
// datagram sockets for the user's group, one of those is used: the kernel then owns the
// echo identifier and hands over only the ICMP message of replies to it. Otherwise a raw
// ICMP socket is used, which needs the raw-network capability and receives whole IPv4
// packets of every ICMP message the host gets.
#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace platform {

class IcmpSocket {
public:
    enum class Kind { Datagram, Raw };

    // Opens a socket whose packets leave with time-to-live `ttl`; std::nullopt when
    // neither kind can be opened.
    static std::optional<IcmpSocket> open(int ttl);

    IcmpSocket(IcmpSocket&& other) noexcept;
    IcmpSocket& operator=(IcmpSocket&& other) noexcept;
    IcmpSocket(const IcmpSocket&) = delete;
    IcmpSocket& operator=(const IcmpSocket&) = delete;
    ~IcmpSocket();

    Kind kind() const { return kind_; }
    // Whether received packets start with their IPv4 header (raw sockets).
    bool receivesIpHeader() const { return kind_ == Kind::Raw; }
    // The echo identifier that replies carry: for a datagram socket the one the kernel
    // puts in every request (bound on first use), otherwise std::nullopt (the caller's).
    std::optional<quint16> kernelIdentifier() const;

    // Sends one ICMP message to an IPv4 address (host byte order).
    bool sendTo(quint32 address, QByteArrayView message);
    // Waits up to `ms` for a packet and receives up to `capacity` bytes of it; std::nullopt
    // on time-out or error. `from` gets the sender (host byte order).
    std::optional<QByteArray> receive(int ms, int capacity, quint32* from = nullptr);

private:
    IcmpSocket(int fd, Kind kind) : fd_(fd), kind_(kind) {}
    int fd_ = -1;
    Kind kind_ = Kind::Raw;
};

} // namespace platform
