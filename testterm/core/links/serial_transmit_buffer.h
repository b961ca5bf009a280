#pragma once
// The serial thread's transmit buffer: the window appends, the thread takes everything
// at once. It holds at most Size bytes; an append that does not fit is refused whole, so
// nothing is written beyond the buffer and nothing is cut short unnoticed.
#include <QByteArray>
#include <QByteArrayView>
#include <QMutex>

namespace kestrum {

class SerialTransmitBuffer {
public:
    static constexpr int kSize = 2048;

    // Appends all of `bytes`, or nothing when they do not fit; returns whether it did.
    bool append(QByteArrayView bytes);
    // Takes the buffered bytes; the buffer is empty afterwards.
    QByteArray takeAll();
    int length() const;

private:
    mutable QMutex m_lock;
    QByteArray m_bytes;
};

} // namespace kestrum
