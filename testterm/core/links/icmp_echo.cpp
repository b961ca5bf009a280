/*
 * Builds one ICMP echo request, sends it and sifts what comes back for the answer. CPing::run
 * settles the identifier once the socket is open, then hands each received packet to isEchoReplyTo
 * until one matches or the time budget is spent. The sequence number is drawn when the object is
 * made, so repeated runs of one object send the same number.
 */
#include "testterm/core/links/icmp_echo.h"

#include "platform/icmp_socket.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QtEndian>

#include <atomic>

namespace kestrum {

namespace {
constexpr int kIpv4MinHeader = 20;

// The caller makes sure that at + 1 lies inside the view. The casts to uint8_t keep a byte above
// 0x7F from sign-extending into the other half.
uint16_t readBE16(QByteArrayView bytes, qsizetype at) {
    return uint16_t((uint8_t(bytes[at]) << 8) | uint8_t(bytes[at + 1]));
}

// Sequence numbers differ from one press to the next, so that a late reply to an earlier
// press is not taken for this one's.
uint16_t nextSequence() {
    static std::atomic<uint16_t> next{uint16_t(QRandomGenerator::global()->generate())};
    return next.fetch_add(1);
}
} // namespace

QByteArray pingGreeting() {
    return QByteArrayLiteral("Kestrum link test terminal says hello to the module.");
}

uint16_t internetChecksum(QByteArrayView bytes) {
    uint32_t sum = 0;
    qsizetype i = 0;
    for (; i + 1 < bytes.size(); i += 2)
        sum += readBE16(bytes, i);
    // An odd last byte counts as the high half of a word whose low half is zero: a lone 0x01 adds
    // 0x0100.
    if (i < bytes.size())
        sum += uint32_t(uint8_t(bytes[i])) << 8;
    // One fold can carry again, hence the loop: 0x1FFFF becomes 0x10000, then 0x0001.
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return uint16_t(~sum);
}

QByteArray buildEchoRequest(uint16_t identifier, uint16_t sequence, QByteArrayView payload) {
    QByteArray message(kIcmpHeaderSize, '\0');
    message[0] = char(kIcmpEchoRequest);
    qToBigEndian(identifier, message.data() + 4);
    qToBigEndian(sequence, message.data() + 6);
    message.append(payload.data(), payload.size());
    // The sum is taken while bytes 2 and 3 are still zero, so it must come after the other fields
    // and the payload are in place.
    qToBigEndian(internetChecksum(message), message.data() + 2);
    return message;
}

bool isEchoReplyTo(QByteArrayView packet, bool hasIpHeader, uint16_t identifier, uint16_t sequence,
                   int requestSize) {
    qsizetype start = 0;
    if (hasIpHeader) {
        if (packet.size() < kIpv4MinHeader || (uint8_t(packet[0]) >> 4) != 4)
            return false;
        // The low four bits count 4-byte words: a first byte of 0x45 puts the message at 5 * 4 =
        // 20, and options move it further.
        start = qsizetype(uint8_t(packet[0]) & 0x0F) * 4;
        if (start < kIpv4MinHeader)
            return false;
    }
    // A header length beyond the packet's end is cut to its size, which leaves an empty message
    // for the size test to reject.
    const QByteArrayView message = packet.sliced(qMin(start, packet.size()));
    // This test also guards the reads up to byte 7 below. The payload itself is not compared, only
    // its length.
    if (message.size() != requestSize || message.size() < kIcmpHeaderSize)
        return false;
    return uint8_t(message[0]) == kIcmpEchoReply && uint8_t(message[1]) == 0 &&
           readBE16(message, 4) == identifier && readBE16(message, 6) == sequence;
}

CPing::CPing() : sequence_(nextSequence()) {}

bool CPing::run(quint32 address, int timeoutMs, QByteArrayView payload) {
    auto socket = platform::IcmpSocket::open(kPingTimeToLive);
    if (!socket)
        return false;
    // A ping socket's identifier is the kernel's; a raw socket carries the process's.
    const uint16_t identifier =
        socket->kernelIdentifier().value_or(uint16_t(QCoreApplication::applicationPid() & 0xFFFF));
    const QByteArray request = buildEchoRequest(identifier, sequence_, payload);
    if (!socket->sendTo(address, request))
        return false;
    qint64 remaining = timeoutMs;
    while (remaining > 0) {
        QElapsedTimer pass;
        pass.start();
        const auto packet = socket->receive(int(remaining), kPingReceiveSize);
        if (!packet)
            return false;
        if (isEchoReplyTo(*packet, socket->receivesIpHeader(), identifier, sequence_,
                          int(request.size())))
            return true;
        // Each unrelated packet costs at least 1 ms, so a burst of them, each arriving in under a
        // millisecond, cannot keep the loop going forever.
        remaining -= qMax<qint64>(pass.elapsed(), 1);
    }
    return false;
}

} // namespace kestrum
