#include "platform/named_semaphore.h"

#include "platform/folders.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

namespace {

// Keeps a name file-system safe and distinct: letters, digits, '.', '_' and '-' stay,
// every other byte becomes %XX.
QString fileNameFor(const QString& name) {
    QString out;
    for (const char c : name.toUtf8()) {
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
            u == '_' || u == '-' || (u == '.' && !out.isEmpty()))
            out.append(QLatin1Char(c));
        else
            out.append(QStringLiteral("%%1").arg(u, 2, 16, QLatin1Char('0')));
    }
    return QStringLiteral("sem-") + out + QStringLiteral(".lock");
}

int openLockFile(const QString& path) {
    int fd;
    do {
        fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

int lockRetrying(int fd, int operation) {
    int rc;
    do {
        rc = ::flock(fd, operation);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

// The guard is held only for two lock calls; a holder that is stopped (not dead) must
// not hang the next program's start, so the wait for it is bounded.
bool lockGuard(int guard) {
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (lockRetrying(guard, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK)
            return false;
        usleep(10 * 1000);
    }
    return false;
}

class LockFileHandle final : public SemaphoreHandle {
public:
    LockFileHandle(int fd, bool existed) : fd_(fd), existed_(existed) {}
    ~LockFileHandle() override {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool alreadyExisted() const override { return existed_; }
    bool valid() const override { return fd_ >= 0; }

private:
    int fd_;
    bool existed_;
};

} // namespace

LockFileSemaphores::LockFileSemaphores(const QString& folder)
    : folder_(folder.isEmpty() ? runtimeFolder() : folder) {}

QString LockFileSemaphores::lockFilePath(const QString& name) const {
    return folder_ + QLatin1Char('/') + fileNameFor(name);
}

std::unique_ptr<SemaphoreHandle> LockFileSemaphores::create(const QString& name) {
    // Every holder keeps a shared lock. Whoever can take the exclusive lock is alone,
    // so the name did not exist. The test and the step down to shared run under a
    // guard lock, so no second creator can slip into the moment between the two.
    const int guard = openLockFile(folder_ + QStringLiteral("/semaphores.guard"));
    const int fd = openLockFile(lockFilePath(name));
    if (guard < 0 || fd < 0 || !lockGuard(guard)) {
        if (guard >= 0)
            ::close(guard);
        if (fd >= 0)
            ::close(fd);
        return std::make_unique<LockFileHandle>(-1, false);
    }
    bool existed = false;
    if (lockRetrying(fd, LOCK_EX | LOCK_NB) != 0)
        existed = errno == EWOULDBLOCK;
    int rc = lockRetrying(fd, LOCK_SH | LOCK_NB);
    ::close(guard); // releases the guard
    if (rc != 0) {
        ::close(fd);
        return std::make_unique<LockFileHandle>(-1, false);
    }
    return std::make_unique<LockFileHandle>(fd, existed);
}

} // namespace platform
