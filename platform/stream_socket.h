#pragma once
// A non-blocking TCP socket (IPv4) in the manner of the Windows event-driven socket
// components: "connected", "disconnected", "data waiting" and errors arrive as signals on
// the thread that owns the socket, and errors carry the Windows socket error numbers
// (platform/socket_errors.h).
//
// Every send, read and close takes the socket's lock, so a worker thread may write on a
// socket that the window thread owns and reads:
// - the owner thread sends with send(), which never loses bytes: what the system does not
//   take at once is queued and written as soon as the socket is writable again;
// - any other thread sends with trySend(), which hands over only what the system takes
//   now and answers 0 when it would block (or while bytes of send() are still queued, so
//   that the order on the wire stays the order of the calls); waitWritable() waits for
//   the socket to take bytes again.
// The owner must stop such a thread before it destroys the socket.
//
// Reading is paced: one wake-up takes a bounded batch, and once the window thread's
// reading time of this loop turn is spent (platform/turn_budget.h) the socket waits for
// the next turn, leaving what arrived in the system's buffer. With a read limit set, the
// socket also stops reading while more than that many bytes wait in its send queue (a
// peer that does not read what it is sent then slows down what it sends itself).
#include <QByteArray>
#include <QByteArrayView>
#include <QObject>

#include <atomic>
#include <condition_variable>
#include <mutex>

class QSocketNotifier;
class QTimer;

namespace platform {

class StreamSocket : public QObject {
    Q_OBJECT
public:
    enum class State { Closed, Connecting, Connected };
    // What the Windows socket layer waits for a connection by default (three SYN tries).
    static constexpr int kDefaultConnectTimeoutMs = 21000;

    explicit StreamSocket(QObject* parent = nullptr);
    ~StreamSocket() override;

    // Starts a connection to an IPv4 address (host byte order) in the background. Either
    // connected() or errorOccurred() follows, never before this call has returned; no
    // answer within `timeoutMs` gives errorOccurred(wsa::kTimedOut). A socket that was
    // open is closed first without a signal.
    void connectTo(quint32 address, quint16 port, int timeoutMs = kDefaultConnectTimeoutMs);
    // Takes over the descriptor of an accepted connection, which is then connected. False
    // (and the descriptor closed) when it is not a connected socket.
    bool adopt(qintptr descriptor);
    // Closes the socket; when it was connected, disconnected() is emitted before return.
    void close();
    // Closes the socket without any signal.
    void abort();

    State state() const { return state_.load(); }
    // Connecting or connected. Safe from any thread.
    bool isActive() const { return state_.load() != State::Closed; }
    bool isConnected() const { return state_.load() == State::Connected; }

    // Takes every byte received so far.
    QByteArray readAll();
    qint64 bytesAvailable() const;
    // Bytes of send() not yet taken by the system.
    qint64 bytesToWrite() const;
    // Reading stops while more than `queuedBytes` wait to be sent, and goes on once the
    // queue is below it again; 0 (the default) reads whatever is queued.
    void setReadLimit(qint64 queuedBytes);
    // Whether reading waits for the send queue to shrink.
    bool isReadingHeld() const;

    // Owner thread: sends all of `bytes` (queuing what the system does not take now).
    // Returns the count, or -1 when the socket is not connected.
    qint64 send(QByteArrayView bytes);
    // Any thread: sends what the system takes now and returns that count (possibly only a
    // part); 0 when it takes nothing now; -1 when the socket is not connected.
    qint64 trySend(QByteArrayView bytes);
    // Any thread but the owner: after trySend gave 0, waits up to `ms` for the socket to
    // take bytes again. Returns whether the socket is still connected.
    bool waitWritable(int ms);

    // The peer's and the local end (IPv4, host byte order); 0 when unknown.
    quint32 peerAddress() const;
    quint16 peerPort() const;
    quint16 localPort() const;

signals:
    void connected();
    // The peer closed the connection, or close() ended a connected socket.
    void disconnected();
    void readyRead();
    // A failure; the socket is already closed when this is emitted.
    void errorOccurred(int winsockError);

private:
    void openNotifiers();
    void closeLocked();
    void onReadable();
    void onWritable();
    void fail(int winsockError);
    void failLater(int winsockError);
    void requestWriteNotification();
    bool flushPendingLocked(int* error);
    // The read notifier follows the state, the send queue and the turn budget.
    void updateReadingLocked();
    void resumeAfterTurn();

    mutable std::mutex lock_;
    std::condition_variable writable_;
    int fd_ = -1;
    std::atomic<State> state_{State::Closed};
    quint64 generation_ = 0; // changes whenever the descriptor does
    QByteArray received_;
    QByteArray pending_;
    bool wantWritable_ = false;
    qint64 readLimit_ = 0;
    bool heldByQueue_ = false; // more than readLimit_ bytes queued
    bool waitingTurn_ = false; // this loop turn's reading time is spent
    QSocketNotifier* readNotifier_ = nullptr;
    QSocketNotifier* writeNotifier_ = nullptr;
    QTimer* connectTimer_ = nullptr;
    quint32 peerAddress_ = 0;
    quint16 peerPort_ = 0;
};

} // namespace platform
