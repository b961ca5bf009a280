#include "testterm/links/serial_receive_ring.h"

#include <QMutexLocker>

namespace kestrum {

void SerialReceiveRing::put(char byte) {
    QMutexLocker lock(&m_lock);
    // The byte is stored before the position moves past it, both under the lock, so the
    // window never takes a position whose byte is not written yet.
    m_bytes[static_cast<std::size_t>(m_write)] = byte;
    m_write = (m_write + 1) % Size;
}

void SerialReceiveRing::put(const QByteArray& bytes) {
    for (char byte : bytes)
        put(byte);
}

int SerialReceiveRing::writePosition() const {
    QMutexLocker lock(&m_lock);
    return m_write;
}

QByteArray SerialReceiveRing::takeNew() {
    const int write = writePosition();
    QByteArray taken;
    if (write < m_read) {
        taken.append(m_bytes.data() + m_read, Size - m_read);
        m_read = 0;
    }
    taken.append(m_bytes.data() + m_read, write - m_read);
    m_read = write;
    return taken;
}

} // namespace kestrum
