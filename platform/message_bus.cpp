/*
 * Carries named messages between one user's programs over Unix datagram sockets, one socket file
 * per program in a shared folder. A broadcast turns the local id into its name, encodes it and
 * sends it to each socket file in the folder. The receiver drains its socket, checks the sender's
 * user, turns the name back into its own id and emits the signal. Ids therefore mean something
 * only inside one process, and a message is heard only where its name was registered before.
 * Socket files left by dead programs are removed at start and when a send is refused.
 */
#include "platform/message_bus.h"

#include "platform/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QRandomGenerator>
#include <QSocketNotifier>
#include <QtEndian>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

// --- registered names ---------------------------------------------------------------

MessageId MessageNames::registerName(const QString& name) {
    if (name.isEmpty())
        return 0;
    // The upper-case key makes "Abc" and "ABC" one message; nameOf gives back the spelling
    // registered first.
    const QString key = name.toUpper();
    if (const auto it = ids_.constFind(key); it != ids_.constEnd())
        return *it;
    // Ids follow the position in names_: the third name gets kFirstRegisteredMessage + 2. nameOf
    // subtracts to get the index back, so names_ must never be reordered or shortened.
    const MessageId id = kFirstRegisteredMessage + MessageId(names_.size());
    names_.append(name);
    ids_.insert(key, id);
    return id;
}

// Gives 0 for a name not registered here, which readPending takes as a message to ignore.
MessageId MessageNames::idOf(const QString& name) const {
    return ids_.value(name.toUpper(), 0);
}

QString MessageNames::nameOf(MessageId id) const {
    if (id < kFirstRegisteredMessage || id - kFirstRegisteredMessage >= MessageId(names_.size()))
        return QString();
    return names_.at(qsizetype(id - kFirstRegisteredMessage));
}

// --- wire form -----------------------------------------------------------------------

namespace bus_wire {

namespace {
constexpr char kMagic[4] = {'W', 'F', 'B', '1'};
// Magic, sender, wParam, lParam and name length: 30 bytes. The offsets 4, 12, 20 and 28 in encode
// and decode follow from this order and must change with it.
constexpr int kHeaderSize = 4 + 8 + 8 + 8 + 2;
// Keeps the length within its 16-bit field and the largest datagram at 30 + 1024 = 1054 bytes,
// well inside the 4096-byte buffer of readPending.
constexpr int kMaxNameBytes = 1024;
const QString kSocketPrefix = QStringLiteral("bus-");
const QString kSocketSuffix = QStringLiteral(".sock");
} // namespace

QByteArray encode(const Message& message) {
    const QByteArray name = message.name.toUtf8().left(kMaxNameBytes);
    QByteArray out(kHeaderSize, '\0');
    char* p = out.data();
    std::memcpy(p, kMagic, 4);
    qToLittleEndian<quint64>(message.sender, p + 4);
    qToLittleEndian<quint64>(message.wParam, p + 12);
    qToLittleEndian<qint64>(message.lParam, p + 20);
    qToLittleEndian<quint16>(quint16(name.size()), p + 28);
    out.append(name);
    return out;
}

std::optional<Message> decode(const QByteArray& datagram) {
    if (datagram.size() < kHeaderSize || std::memcmp(datagram.constData(), kMagic, 4) != 0)
        return std::nullopt;
    const char* p = datagram.constData();
    const quint16 length = qFromLittleEndian<quint16>(p + 28);
    // The size must match exactly: a 3-byte name needs a datagram of 33 bytes. An empty name is
    // refused as well.
    if (length == 0 || length > kMaxNameBytes || datagram.size() != kHeaderSize + length)
        return std::nullopt;
    Message m;
    m.sender = qFromLittleEndian<quint64>(p + 4);
    m.wParam = qFromLittleEndian<quint64>(p + 12);
    m.lParam = qFromLittleEndian<qint64>(p + 20);
    m.name = QString::fromUtf8(p + kHeaderSize, length);
    return m;
}

QStringList socketPaths(const QString& folder) {
    QStringList paths;
    const QDir dir(folder);
    // QDir counts sockets as system entries, so without QDir::System the list would leave them
    // out.
    const QStringList entries =
        dir.entryList({kSocketPrefix + QLatin1Char('*') + kSocketSuffix}, QDir::System, QDir::Name);
    for (const QString& entry : entries)
        paths.append(dir.filePath(entry));
    return paths;
}

} // namespace bus_wire

// --- socket bus ----------------------------------------------------------------------

namespace {

bool toAddress(const QString& path, sockaddr_un& address) {
    const QByteArray native = QFile::encodeName(path);
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // Room must remain for the closing zero byte, which the memset has already put there. With
    // Linux's 108-byte sun_path the longest path is 107 bytes.
    if (native.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    return true;
}

int datagramSocket() {
    return socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
}

// True for a socket file of ours that nobody listens on any more.
bool isStale(const QString& path) {
    struct stat st {};
    const QByteArray native = QFile::encodeName(path);
    // lstat does not follow a symbolic link, so only a socket file itself, owned by this user, can
    // count as stale.
    if (lstat(native.constData(), &st) != 0 || !S_ISSOCK(st.st_mode) || st.st_uid != geteuid())
        return false;
    sockaddr_un address;
    if (!toAddress(path, address))
        return false;
    const int fd = datagramSocket();
    if (fd < 0)
        return false;
    // Connecting a datagram socket sends nothing to the other side. Only ECONNREFUSED means that
    // nobody has the file bound; other errors leave it alone. errno is read here, before close can
    // change it.
    const bool refused =
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 &&
        errno == ECONNREFUSED;
    ::close(fd);
    return refused;
}

} // namespace

SocketMessageBus::SocketMessageBus(const QString& folder, QObject* parent)
    : MessageBus(parent), folder_(folder.isEmpty() ? runtimeFolder() : folder),
      acceptedUid_(geteuid()) {
    do {
        identity_ = QRandomGenerator::system()->generate64();
    } while (identity_ == 0);
    removeStaleSockets(folder_);

    // Process 1234 with an identity ending in 0xab gets bus-1234-000000ab.sock. The prefix and
    // suffix must match those socketPaths looks for, or other programs would not find this one.
    path_ = QStringLiteral("%1/bus-%2-%3.sock")
                .arg(folder_)
                .arg(QCoreApplication::applicationPid())
                .arg(identity_ & 0xffffffffu, 8, 16, QLatin1Char('0'));
    sockaddr_un address;
    const int fd = datagramSocket();
    if (fd < 0 || !toAddress(path_, address)) {
        if (fd >= 0)
            ::close(fd);
        qWarning("message bus: socket path too long or no socket: %s", qPrintable(path_));
        path_.clear();
        return;
    }
    const int on = 1;
    // Credentials are switched on before bind, so that even the first datagram to arrive carries
    // the sender's user id, which readPending insists on.
    if (setsockopt(fd, SOL_SOCKET, SO_PASSCRED, &on, sizeof on) != 0 ||
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        qWarning("message bus: cannot listen on %s: %s", qPrintable(path_), std::strerror(errno));
        ::close(fd);
        path_.clear();
        return;
    }
    // Linux wants write permission on a socket file before it accepts a datagram for it, so mode
    // 0600 on the path turns other ordinary users away.
    fchmod(fd, 0600);
    chmod(QFile::encodeName(path_).constData(), 0600);
    fd_ = fd;
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SocketMessageBus::readPending);
}

SocketMessageBus::~SocketMessageBus() {
    if (fd_ >= 0) {
        // The notifier goes first, so that the event loop never watches a closed descriptor.
        delete notifier_;
        ::close(fd_);
        unlink(QFile::encodeName(path_).constData());
    }
}

void SocketMessageBus::removeStaleSockets(const QString& folder) {
    for (const QString& path : bus_wire::socketPaths(folder)) {
        if (isStale(path))
            unlink(QFile::encodeName(path).constData());
    }
}

MessageId SocketMessageBus::registerMessage(const QString& name) {
    return names_.registerName(name);
}

bool SocketMessageBus::broadcast(MessageId id, quint64 wParam, qint64 lParam) {
    const QString name = names_.nameOf(id);
    if (name.isEmpty())
        return false;
    // The name travels instead of the id, because each process numbers its names in its own order
    // of registration.
    const QByteArray datagram = bus_wire::encode({name, identity_, wParam, lParam});
    // A program without a listening socket can still send, through a temporary one closed after
    // the loop.
    const int fd = fd_ >= 0 ? fd_ : datagramSocket();
    if (fd < 0)
        return false;
    // This program's own socket is in the list too, and readPending does not look at the sender,
    // so a broadcast also comes back to the program that sent it.
    for (const QString& path : bus_wire::socketPaths(folder_)) {
        sockaddr_un address;
        if (!toAddress(path, address))
            continue;
        const ssize_t n =
            ::sendto(fd, datagram.constData(), size_t(datagram.size()), MSG_DONTWAIT | MSG_NOSIGNAL,
                     reinterpret_cast<sockaddr*>(&address), sizeof address);
        // A full receive queue drops the message, as a receiver that does not run would;
        // a refused one belongs to a program that died without removing its socket.
        if (n < 0 && errno == ECONNREFUSED && isStale(path))
            unlink(QFile::encodeName(path).constData());
    }
    if (fd != fd_)
        ::close(fd);
    // True says that the id was known and a socket was at hand, not that any program took the
    // message.
    return true;
}

void SocketMessageBus::readPending() {
    struct Arrival {
        MessageId id;
        quint64 wParam;
        qint64 lParam;
    };
    // Messages are gathered first and emitted after the loop, because a handler may destroy this
    // object while the loop still needs fd_.
    QList<Arrival> arrivals;
    char buffer[4096];
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
    for (;;) {
        iovec io{buffer, sizeof buffer};
        // Built afresh on each pass, since recvmsg overwrites the control length and flags.
        msghdr header{};
        header.msg_iov = &io;
        header.msg_iovlen = 1;
        header.msg_control = control;
        header.msg_controllen = sizeof control;
        const ssize_t n = ::recvmsg(fd_, &header, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // Usually the queue is simply empty; whatever was gathered so far is still delivered
            // below.
            break;
        }
        const ucred* credentials = nullptr;
        for (cmsghdr* c = CMSG_FIRSTHDR(&header); c; c = CMSG_NXTHDR(&header, c)) {
            if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_CREDENTIALS &&
                c->cmsg_len >= CMSG_LEN(sizeof(ucred)))
                credentials = reinterpret_cast<const ucred*>(CMSG_DATA(c));
        }
        // Only programs of this user may tell us anything; truncated datagrams are junk.
        if (!credentials || credentials->uid != acceptedUid_ || (header.msg_flags & MSG_TRUNC))
            continue;
        const auto message = bus_wire::decode(QByteArray(buffer, qsizetype(n)));
        if (!message)
            continue;
        // The lookup ignores case and yields this process's own id, which may differ from the
        // sender's.
        const MessageId id = names_.idOf(message->name);
        if (id != 0)
            arrivals.append({id, message->wParam, message->lParam});
    }
    // A receiver may close the program while handling one message; stop then.
    const QPointer<SocketMessageBus> alive(this);
    // The list and the guard are locals, so both remain valid when a handler deletes the bus; the
    // messages left are then dropped.
    for (const Arrival& a : arrivals) {
        if (!alive)
            return;
        emit received(a.id, a.wParam, a.lParam);
    }
}

} // namespace platform
