#pragma once
// ICMP echo ("Ping"): the request the terminal sends, the test of a received packet for
// the reply to it, and one echo exchange with a device that blocks the calling thread
// for a bounded time.
#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <optional>

namespace kestrum {

inline constexpr int kIcmpHeaderSize = 8;
inline constexpr uint8_t kIcmpEchoRequest = 8;
inline constexpr uint8_t kIcmpEchoReply = 0;
inline constexpr int kPingTimeToLive = 255;
inline constexpr int kPingTimeoutMs = 5000;
inline constexpr int kPingReceiveSize = 1024;

// The 52 bytes of text that follow the header of the terminal's echo request.
QByteArray pingGreeting();

// Internet checksum (RFC 1071) of `bytes`.
uint16_t internetChecksum(QByteArrayView bytes);

// An echo request: type 8, code 0, checksum, identifier, sequence number (big-endian)
// and the payload; the checksum covers the whole message.
QByteArray buildEchoRequest(uint16_t identifier, uint16_t sequence, QByteArrayView payload);

// Whether `packet` is the reply to the request with this identifier and sequence number
// and `requestSize` bytes of ICMP message. `hasIpHeader` tells whether it starts with its
// IPv4 header (a raw socket) or with the ICMP message (a datagram socket). A packet too
// short for the headers it claims, of another length, type, identifier or sequence number
// is not the reply.
bool isEchoReplyTo(QByteArrayView packet, bool hasIpHeader, uint16_t identifier, uint16_t sequence,
                   int requestSize);

// One echo exchange, as one "Ping" press makes it: a request with the process's
// identifier and a sequence number fixed for the object, to an IPv4 address, and a wait of
// at most `timeoutMs` for its reply, in which other ICMP traffic is ignored.
class CPing {
public:
    CPing();
    uint16_t sequence() const { return sequence_; }
    // True when the reply came in time. False also when no ICMP socket can be opened
    // (neither an unprivileged ping socket nor a raw socket is allowed).
    bool run(quint32 address, int timeoutMs = kPingTimeoutMs,
             QByteArrayView payload = pingGreeting());

private:
    uint16_t sequence_;
};

} // namespace kestrum
