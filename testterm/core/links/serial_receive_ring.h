#pragma once
// The serial thread's receive ring: the thread appends whole reads under the lock; the
// main window takes every unread byte when UM_SERIAL_DATA arrives. When the window falls
// a full turn behind, the oldest unread bytes are overwritten and counted, so that the
// window can say how many were lost. The lock is never held while bytes are shown.
//
// The thread posts one notice for what waits and no more until the window has taken it,
// and a thread that finds the ring full sleeps until the window has emptied it.
#include <QByteArray>
#include <QByteArrayView>
#include <QMutex>
#include <QWaitCondition>

#include <array>

namespace kestrum {

class SerialReceiveRing {
public:
    static constexpr int kSize = 2048;

    // Serial thread: stores bytes and moves the write position on. Bytes the window has
    // not taken yet are overwritten when the ring runs a full turn ahead.
    void put(char byte);
    void put(QByteArrayView bytes);
    // Serial thread: waits until the ring has room, at most `ms` milliseconds; true when
    // it has.
    bool waitForRoom(int ms);
    // Serial thread: true when unread bytes wait and the window has not been told of
    // them since its last take (the caller then tells it).
    bool takeNotice();

    // Main window: the unread bytes in arrival order (the newest Size bytes when more
    // arrived); the read position then equals the write position. `dropped` receives the
    // number of bytes overwritten since the last take.
    QByteArray takeNew(qint64* dropped = nullptr);

    int writePosition() const;
    bool hasUnread() const;
    // Bytes that can be put without overwriting unread ones.
    int room() const;
    int readPosition() const;

private:
    std::array<char, kSize> m_bytes{};
    mutable QMutex m_lock;
    QWaitCondition m_taken;
    // Guarded by m_lock.
    int m_write = 0;
    int m_read = 0;
    int m_unread = 0;
    qint64 m_dropped = 0;
    bool m_noticed = false;
};

} // namespace kestrum
