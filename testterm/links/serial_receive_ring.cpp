/*
 * Buffers bytes under one mutex: put advances the write position and the unread count, from which
 * takeNew works out where the oldest unread byte lies.
 */
#include "testterm/links/serial_receive_ring.h"

#include <QMutexLocker>

namespace kestrum {

void SerialReceiveRing::put(char byte) {
    QMutexLocker lock(&m_lock);
    m_bytes[static_cast<std::size_t>(m_write)] = byte;
    m_write = (m_write + 1) % Size;
    // When the ring is full, the byte just stored replaced the oldest unread one, so the count
    // stays at Size.
    if (m_unread == Size)
        ++m_dropped;
    else
        ++m_unread;
}

void SerialReceiveRing::put(const QByteArray& bytes) {
    for (char byte : bytes)
        put(byte);
}

int SerialReceiveRing::writePosition() const {
    QMutexLocker lock(&m_lock);
    return m_write;
}

int SerialReceiveRing::room() const {
    QMutexLocker lock(&m_lock);
    return Size - m_unread;
}

bool SerialReceiveRing::hasUnread() const {
    QMutexLocker lock(&m_lock);
    return m_unread > 0;
}

int SerialReceiveRing::readPosition() const {
    QMutexLocker lock(&m_lock);
    return m_read;
}

QByteArray SerialReceiveRing::takeNew(qint64* dropped) {
    QMutexLocker lock(&m_lock);
    // With Size 2048, m_write 10 and m_unread 30, start is 2028: 20 bytes come from the end, then
    // 10 from the front.
    const int start = (m_write - m_unread + Size) % Size;
    QByteArray taken;
    taken.reserve(m_unread);
    const int first = qMin(m_unread, Size - start);
    taken.append(m_bytes.data() + start, first);
    taken.append(m_bytes.data(), m_unread - first);
    m_read = m_write;
    m_unread = 0;
    if (dropped)
        *dropped = m_dropped;
    m_dropped = 0;
    return taken;
}

} // namespace kestrum
