/*
 * Moves bytes from the serial thread to the window through a circular array guarded by one mutex.
 * put() copies bytes in at the write position and raises the unread count, and takeNew() copies
 * the unread stretch out, resets the count and wakes waitForRoom(). Where that stretch starts is
 * not stored but derived from write position and count, so both must change under one lock.
 */
#include "testterm/core/links/serial_receive_ring.h"

#include <QDeadlineTimer>
#include <QMutexLocker>

#include <algorithm>

namespace kestrum {

void SerialReceiveRing::put(char byte) {
    put(QByteArrayView(&byte, 1));
}

void SerialReceiveRing::put(QByteArrayView bytes) {
    const char* data = bytes.data();
    qsizetype size = bytes.size();
    QMutexLocker lock(&m_lock);
    // Of more than a full turn only the last turn can stay; the rest is overwritten.
    if (size > kSize) {
        const qsizetype over = size - kSize;
        // For 3000 bytes, over is 952: those and all unread bytes count as dropped.
        m_dropped += over + m_unread;
        m_unread = 0;
        m_write = int((m_write + over) % kSize);
        data += over;
        size = kSize;
    }
    // With 2000 unread and 100 new bytes, 52 old ones are overwritten.
    const int overwritten = int(qMax<qsizetype>(0, m_unread + size - kSize));
    qsizetype done = 0;
    while (done < size) {
        const qsizetype run = qMin<qsizetype>(size - done, kSize - m_write);
        std::copy_n(data + done, run, m_bytes.data() + m_write);
        m_write = int((m_write + run) % kSize);
        done += run;
    }
    m_dropped += overwritten;
    m_unread = int(qMin<qsizetype>(kSize, m_unread + size));
}

bool SerialReceiveRing::waitForRoom(int ms) {
    QMutexLocker lock(&m_lock);
    if (m_unread < kSize)
        return true;
    // The wait can end without room, so the count is tested again.
    m_taken.wait(&m_lock, QDeadlineTimer(ms));
    return m_unread < kSize;
}

bool SerialReceiveRing::takeNotice() {
    QMutexLocker lock(&m_lock);
    if (m_unread == 0 || m_noticed)
        return false;
    m_noticed = true;
    return true;
}

int SerialReceiveRing::writePosition() const {
    QMutexLocker lock(&m_lock);
    return m_write;
}

int SerialReceiveRing::room() const {
    QMutexLocker lock(&m_lock);
    return kSize - m_unread;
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
    // Write position 10 with 30 unread gives start 2028: 20 bytes up to the array's end, then 10
    // from index 0.
    const int start = (m_write - m_unread + kSize) % kSize;
    QByteArray taken;
    taken.reserve(m_unread);
    const int first = qMin(m_unread, kSize - start);
    taken.append(m_bytes.data() + start, first);
    taken.append(m_bytes.data(), m_unread - first);
    m_read = m_write;
    m_unread = 0;
    if (dropped)
        *dropped = m_dropped;
    m_dropped = 0;
    m_noticed = false;
    m_taken.wakeAll();
    return taken;
}

} // namespace kestrum
