#pragma once
// The serial thread's receive ring: the thread appends bytes and moves the write
// position under the lock; the main window owns the read position and takes everything
// between the two when UM_SERIAL_DATA arrives. The lock is held only while a position is
// read or moved, never while bytes are shown.
#include <QByteArray>
#include <QMutex>

#include <array>

namespace kestrum {

class SerialReceiveRing {
public:
    static constexpr int Size = 2048;

    // Serial thread: stores one byte and moves the write position on. Bytes the window
    // has not taken yet are overwritten when the ring runs a full turn ahead.
    void put(char byte);
    void put(const QByteArray& bytes);

    // Main window: every byte from the read position up to the write position, in
    // arrival order; the read position then equals the write position.
    QByteArray takeNew();

    int writePosition() const;
    int readPosition() const { return m_read; }

private:
    std::array<char, Size> m_bytes{};
    mutable QMutex m_lock;
    int m_write = 0; // guarded by m_lock; moved by the serial thread only
    int m_read = 0;  // main thread only
};

} // namespace kestrum
