/*
 * Runs one TCP connection on the owner's event loop. connectTo() or adopt() installs a descriptor
 * with two notifiers; onWritable() settles the connect and later drains the send queue, while
 * onReadable() fills the receive buffer. One mutex that is not recursive guards the descriptor and
 * both buffers: methods ending in Locked expect it held, and signals are emitted after its release
 * so that handlers may call back in. closeLocked() raises the generation counter, by which
 * onReadable() and failLater() notice that their connection has been closed or replaced.
 */
#include "platform/stream_socket.h"

#include "platform/socket_errors.h"
#include "platform/turn_budget.h"

#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <chrono>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {
constexpr qint64 kReadChunk = 16384;
// Reads per wake-up: at most 256 KB go to the handler at once.
constexpr int kReadsPerWakeUp = 16;

sockaddr_in ipv4Address(quint32 address, quint16 port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(address);
    a.sin_port = htons(port);
    return a;
}
} // namespace

StreamSocket::StreamSocket(QObject* parent) : QObject(parent) {
    connectTimer_ = new QTimer(this);
    connectTimer_->setSingleShot(true);
    connect(connectTimer_, &QTimer::timeout, this, [this] {
        // A timeout that comes after the connect has settled must not close the socket.
        if (state_.load() == State::Connecting)
            fail(wsa::kTimedOut);
    });
}

StreamSocket::~StreamSocket() {
    std::lock_guard guard(lock_);
    closeLocked();
}

void StreamSocket::connectTo(quint32 address, quint16 port, int timeoutMs) {
    // Has to run before the guard is taken, because abort() locks the same mutex.
    abort();
    std::unique_lock guard(lock_);
    // Closing leaves received bytes readable; they are dropped here and in adopt(), when a new
    // connection begins.
    received_.clear();
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0) {
        // errno is saved at once, before a later call can overwrite it.
        const int error = winsockError(errno);
        guard.unlock();
        failLater(error);
        return;
    }
    ++generation_;
    peerAddress_ = address;
    peerPort_ = port;
    state_ = State::Connecting;
    const sockaddr_in target = ipv4Address(address, port);
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0 &&
        errno != EINPROGRESS) {
        const int error = winsockError(errno);
        guard.unlock();
        failLater(error);
        return;
    }
    // Connected at once or in progress: either way the socket turns writable and the
    // result is read there, so that connected() never comes before this call returns.
    openNotifiers();
    // Only writability matters now: onWritable() reads the result of the connect and then switches
    // reading on.
    readNotifier_->setEnabled(false);
    writeNotifier_->setEnabled(true);
    connectTimer_->start(timeoutMs);
}

// The descriptor is consumed whatever the result. Success is told by the return value alone,
// without connected().
bool StreamSocket::adopt(qintptr descriptor) {
    abort();
    const int fd = int(descriptor);
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0 ||
        peer.sin_family != AF_INET) {
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    std::lock_guard guard(lock_);
    received_.clear();
    fd_ = fd;
    ++generation_;
    peerAddress_ = ntohl(peer.sin_addr.s_addr);
    peerPort_ = ntohs(peer.sin_port);
    state_ = State::Connected;
    openNotifiers();
    // An idle connection is nearly always writable, so an enabled notifier would wake the loop
    // again and again with nothing to send.
    writeNotifier_->setEnabled(false);
    return true;
}

void StreamSocket::close() {
    bool wasConnected;
    {
        std::lock_guard guard(lock_);
        // Read before closeLocked() resets the state. A socket that was still connecting closes
        // without a signal.
        wasConnected = state_.load() == State::Connected;
        closeLocked();
    }
    if (wasConnected)
        emit disconnected();
}

void StreamSocket::abort() {
    std::lock_guard guard(lock_);
    closeLocked();
}

void StreamSocket::openNotifiers() {
    readNotifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    writeNotifier_ = new QSocketNotifier(fd_, QSocketNotifier::Write, this);
    connect(readNotifier_, &QSocketNotifier::activated, this, &StreamSocket::onReadable);
    connect(writeNotifier_, &QSocketNotifier::activated, this, &StreamSocket::onWritable);
}

// Needs the lock held and may run on a socket that is already closed. Bytes still queued for
// sending are discarded, while received ones stay for readAll().
void StreamSocket::closeLocked() {
    connectTimer_->stop();
    // A notifier may be the one whose signal is running: let the event loop delete it.
    for (QSocketNotifier* notifier : {readNotifier_, writeNotifier_}) {
        if (notifier) {
            // Disabled before the descriptor is closed, so that no notifier watches a number the
            // system may hand out again.
            notifier->setEnabled(false);
            notifier->deleteLater();
        }
    }
    readNotifier_ = writeNotifier_ = nullptr;
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    ++generation_;
    state_ = State::Closed;
    pending_.clear();
    wantWritable_ = false;
    heldByQueue_ = false;
    waitingTurn_ = false;
    // Wakes threads in waitWritable(), which then see that the connection is gone.
    writable_.notify_all();
}

QByteArray StreamSocket::readAll() {
    std::lock_guard guard(lock_);
    QByteArray bytes;
    bytes.swap(received_);
    return bytes;
}

qint64 StreamSocket::bytesAvailable() const {
    std::lock_guard guard(lock_);
    return received_.size();
}

qint64 StreamSocket::bytesToWrite() const {
    std::lock_guard guard(lock_);
    return pending_.size();
}

void StreamSocket::setReadLimit(qint64 queuedBytes) {
    std::lock_guard guard(lock_);
    readLimit_ = std::max<qint64>(queuedBytes, 0);
    updateReadingLocked();
}

bool StreamSocket::isReadingHeld() const {
    std::lock_guard guard(lock_);
    return heldByQueue_;
}

// Two reasons can pause reading, and both must be gone before it resumes. With a limit of 1000,
// 1000 queued bytes still allow reading and 1001 stop it.
void StreamSocket::updateReadingLocked() {
    heldByQueue_ = readLimit_ > 0 && pending_.size() > readLimit_;
    if (readNotifier_ && state_.load() == State::Connected)
        readNotifier_->setEnabled(!heldByQueue_ && !waitingTurn_);
}

// Nothing is read here: once enabled, the notifier fires again for whatever the system still
// holds.
void StreamSocket::resumeAfterTurn() {
    std::lock_guard guard(lock_);
    waitingTurn_ = false;
    updateReadingLocked();
}

void StreamSocket::onReadable() {
    bool gotData = false;
    bool peerClosed = false;
    int error = 0;
    if (TurnBudget* budget = TurnBudget::onThisThread(); budget && budget->spent()) {
        // The rest waits in the system's buffer until the loop has been round.
        std::lock_guard guard(lock_);
        if (fd_ < 0 || waitingTurn_)
            return;
        waitingTurn_ = true;
        updateReadingLocked();
        budget->afterTurn(this, [this] { resumeAfterTurn(); });
        return;
    }
    {
        std::lock_guard guard(lock_);
        // The socket may have been closed or held after this wake-up was already on its way.
        if (fd_ < 0 || heldByQueue_)
            return;
        // A bounded number of reads per wake-up, so that a flood cannot starve the loop.
        for (int reads = 0; reads < kReadsPerWakeUp; ++reads) {
            const qsizetype old = received_.size();
            // Grows the buffer by a full chunk and then cuts it back to what came. With 100 bytes
            // held and 500 received, the size goes 100, 16484, 600; a failed read returns it to
            // 100.
            received_.resize(old + kReadChunk);
            const ssize_t n = ::recv(fd_, received_.data() + old, kReadChunk, 0);
            received_.resize(old + std::max<ssize_t>(n, 0));
            if (n > 0) {
                gotData = true;
                continue;
            }
            // Zero bytes mean that the peer has finished sending; data read before that is still
            // announced first.
            if (n == 0)
                peerClosed = true;
            else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                error = winsockError(errno);
            else if (errno == EINTR)
                continue;
            break;
        }
    }
    // The data comes first; a handler may close the socket meanwhile.
    const quint64 generation = generation_;
    if (gotData)
        emit readyRead();
    // A handler of readyRead() that closed or reconnected the socket changed the generation, so
    // the error or end found above no longer concerns it.
    if (generation != generation_)
        return;
    if (error) {
        fail(error);
    } else if (peerClosed) {
        {
            std::lock_guard guard(lock_);
            closeLocked();
        }
        emit disconnected();
    }
}

void StreamSocket::onWritable() {
    if (state_.load() == State::Connecting) {
        int error = 0;
        {
            std::lock_guard guard(lock_);
            socklen_t length = sizeof error;
            // SO_ERROR holds the outcome of the background connect, 0 for success.
            if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
                error = errno;
            if (error == 0) {
                connectTimer_->stop();
                state_ = State::Connected;
                writeNotifier_->setEnabled(false);
                readNotifier_->setEnabled(true);
            }
        }
        if (error != 0)
            fail(winsockError(error));
        else
            emit connected();
        return;
    }
    int error = 0;
    {
        std::lock_guard guard(lock_);
        if (fd_ < 0)
            return;
        const bool flushed = flushPendingLocked(&error);
        // A shorter queue may let reading go on, even if some bytes remain.
        if (heldByQueue_)
            updateReadingLocked();
        if (!flushed && error == 0)
            return; // still bytes queued: wait for the next writable moment
        // Reached with an empty queue or after an error; in both cases waiting writers are
        // released.
        wantWritable_ = false;
        if (writeNotifier_)
            writeNotifier_->setEnabled(false);
        writable_.notify_all();
    }
    if (error)
        fail(error);
}

// Writes queued bytes; true when the queue is empty afterwards.
bool StreamSocket::flushPendingLocked(int* error) {
    while (!pending_.isEmpty()) {
        // MSG_NOSIGNAL turns a write to a broken connection into EPIPE; without it SIGPIPE could
        // end the process.
        const ssize_t n =
            ::send(fd_, pending_.constData(), size_t(pending_.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            // The system may take only a part: of 1000 bytes with 600 taken, 400 stay at the front
            // for the next round.
            pending_.remove(0, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            *error = winsockError(errno);
        // Leaving `error` untouched here means that the system's buffer is full and the rest must
        // wait.
        return false;
    }
    return true;
}

qint64 StreamSocket::send(QByteArrayView bytes) {
    int error = 0;
    {
        std::lock_guard guard(lock_);
        if (state_.load() != State::Connected)
            return -1;
        // New bytes go behind those already queued and only then is the queue written, which keeps
        // their order.
        pending_.append(bytes.data(), bytes.size());
        if (!flushPendingLocked(&error) && error == 0 && writeNotifier_)
            writeNotifier_->setEnabled(true);
        if (readLimit_ > 0)
            updateReadingLocked();
    }
    // The failure arrives later as a signal, so the full count is returned even then.
    if (error)
        failLater(error);
    return bytes.size();
}

qint64 StreamSocket::trySend(QByteArrayView bytes) {
    std::unique_lock guard(lock_);
    if (state_.load() != State::Connected)
        return -1;
    if (!pending_.isEmpty()) {
        // Keeps waitWritable() waiting until onWritable() clears the flag.
        wantWritable_ = true;
        guard.unlock();
        requestWriteNotification();
        return 0;
    }
    ssize_t n;
    do
        n = ::send(fd_, bytes.data(), size_t(bytes.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
    while (n < 0 && errno == EINTR);
    if (n >= 0)
        return n;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
        wantWritable_ = true;
        guard.unlock();
        requestWriteNotification();
        return 0;
    }
    const int error = winsockError(errno);
    // failLater() takes the lock itself, so it must be free by then.
    guard.unlock();
    failLater(error);
    return -1;
}

// Returns at once when the socket is not connected. After a timeout the answer is still true while
// connected, so the next trySend() may give 0 again.
bool StreamSocket::waitWritable(int ms) {
    std::unique_lock guard(lock_);
    writable_.wait_for(guard, std::chrono::milliseconds(ms), [this] {
        return state_.load() != State::Connected || (!wantWritable_ && pending_.isEmpty());
    });
    return state_.load() == State::Connected;
}

void StreamSocket::requestWriteNotification() {
    // Notifiers belong to the owner thread.
    QMetaObject::invokeMethod(
        this,
        [this] {
            std::lock_guard guard(lock_);
            // By the time this runs on the owner thread the socket may have been closed and its
            // notifiers dropped.
            if (writeNotifier_ && state_.load() == State::Connected)
                writeNotifier_->setEnabled(true);
        },
        Qt::QueuedConnection);
}

void StreamSocket::fail(int winsockError) {
    {
        std::lock_guard guard(lock_);
        // Closed before the signal, so that a handler can call connectTo() again straight away.
        closeLocked();
    }
    emit errorOccurred(winsockError);
}

// Reports a failure found inside a call from the event loop, as the system would report
// it; a socket closed or reopened meanwhile does not hear of it.
void StreamSocket::failLater(int winsockError) {
    quint64 generation;
    {
        std::lock_guard guard(lock_);
        generation = generation_;
    }
    QMetaObject::invokeMethod(
        this,
        [this, generation, winsockError] {
            bool current;
            {
                std::lock_guard guard(lock_);
                current = generation == generation_;
            }
            if (current)
                fail(winsockError);
        },
        Qt::QueuedConnection);
}

// Closing does not clear the peer's address or port, so both still name the last connection
// afterwards.
quint32 StreamSocket::peerAddress() const {
    std::lock_guard guard(lock_);
    return peerAddress_;
}

quint16 StreamSocket::peerPort() const {
    std::lock_guard guard(lock_);
    return peerPort_;
}

quint16 StreamSocket::localPort() const {
    std::lock_guard guard(lock_);
    sockaddr_in local{};
    socklen_t length = sizeof local;
    if (fd_ < 0 || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&local), &length) != 0)
        return 0;
    return ntohs(local.sin_port);
}

} // namespace platform
