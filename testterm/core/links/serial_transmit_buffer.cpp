/*
 * Holds outgoing bytes under a mutex between append() and takeAll(), which swaps them out so that
 * the lock is not held while they are written.
 */
#include "testterm/core/links/serial_transmit_buffer.h"

#include <QMutexLocker>

namespace kestrum {

bool SerialTransmitBuffer::append(QByteArrayView bytes) {
    QMutexLocker lock(&m_lock);
    if (m_bytes.size() + bytes.size() > kSize)
        return false;
    m_bytes.append(bytes);
    return true;
}

QByteArray SerialTransmitBuffer::takeAll() {
    QMutexLocker lock(&m_lock);
    QByteArray taken;
    taken.swap(m_bytes);
    return taken;
}

int SerialTransmitBuffer::length() const {
    QMutexLocker lock(&m_lock);
    return int(m_bytes.size());
}

} // namespace kestrum
