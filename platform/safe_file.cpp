#include "platform/safe_file.h"

#include "platform/folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int kSuffixLength = 8;
constexpr int kMaxLinks = 40; // as many as the system follows in one path

QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

QByteArray baseNameOf(const QByteArray& path) {
    return path.mid(path.lastIndexOf('/') + 1);
}

QByteArray randomSuffix() {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray suffix(kSuffixLength, '\0');
    for (char& c : suffix)
        c = letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
    return suffix;
}

// A name no other file in the folder has: ".<name>.<random>" beside the target, hidden
// from a folder listing and removed again on any failure.
QByteArray temporaryName(const QByteArray& target) {
    const qsizetype slash = target.lastIndexOf('/');
    return target.left(slash + 1) + '.' + target.mid(slash + 1) + '.' + randomSuffix();
}

bool isTemporaryNameOf(const QByteArray& entry, const QByteArray& base) {
    if (entry.size() != base.size() + 2 + kSuffixLength || !entry.startsWith('.') ||
        entry.mid(1, base.size()) != base || entry.at(base.size() + 1) != '.')
        return false;
    for (const char c : entry.right(kSuffixLength)) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// True while `fd` is still the file named `path` (nobody removed or replaced the name).
bool stillNamed(int fd, const QByteArray& path) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.constData(), &named) == 0 &&
           sameFile(opened, named);
}

// A writer holds a lock on its temporary file until it commits or cancels; the kernel
// drops it when the writer dies. A temporary file of the target that nobody holds was
// left by a writer that was killed, and goes. Only this user's own plain files of that
// naming are touched.
void removeStaleTemporaryFiles(const QByteArray& target) {
    DIR* folder = ::opendir(folderOf(target).constData());
    if (!folder)
        return;
    const QByteArray base = baseNameOf(target);
    const int folderFd = ::dirfd(folder);
    while (const dirent* entry = ::readdir(folder)) {
        const QByteArray name(entry->d_name);
        if (!isTemporaryNameOf(name, base))
            continue;
        const int flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
        int fd = ::openat(folderFd, name.constData(), O_RDONLY | flags);
        if (fd < 0 && errno == EACCES)
            fd = ::openat(folderFd, name.constData(), O_WRONLY | flags);
        if (fd < 0)
            continue;
        struct stat opened {};
        struct stat named {};
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid() &&
            opened.st_nlink == 1 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(folderFd, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            sameFile(opened, named))
            ::unlinkat(folderFd, name.constData(), 0);
        ::close(fd);
    }
    ::closedir(folder);
}

// The file a save of `path` replaces: links at its end are followed as the system
// follows them where links are protected (fs.protected_symlinks): in a sticky folder
// that everybody may write to, only a link of this user or of the folder's owner. A link
// that names no file is itself replaced. False with the reason when the save is refused.
bool resolveTarget(QByteArray path, QByteArray& target, QString& reason) {
    struct stat end {};
    if (::stat(path.constData(), &end) != 0 && errno == ENOENT) {
        target = path;
        return true;
    }
    for (int hops = 0; hops <= kMaxLinks; ++hops) {
        struct stat link {};
        if (::lstat(path.constData(), &link) != 0 || !S_ISLNK(link.st_mode)) {
            target = path;
            return true;
        }
        const QByteArray folder = folderOf(path);
        struct stat shared {};
        if (::stat(folder.constData(), &shared) == 0 && (shared.st_mode & S_ISVTX) &&
            (shared.st_mode & S_IWOTH) && link.st_uid != ::geteuid() &&
            link.st_uid != shared.st_uid) {
            reason = systemErrorText(EACCES) +
                     QStringLiteral(": the name is a link that another user made in a shared "
                                    "folder");
            return false;
        }
        QByteArray named(PATH_MAX, '\0');
        const ssize_t length = ::readlink(path.constData(), named.data(), size_t(named.size()));
        if (length < 0) {
            reason = systemErrorText(errno);
            return false;
        }
        named.truncate(length);
        if (!named.startsWith('/'))
            named = (folder == "/" ? QByteArray() : folder) + '/' + named;
        path = named;
    }
    reason = systemErrorText(ELOOP);
    return false;
}

// Writes all of `bytes` at the start of `fd`; 0 or the errno of the failure.
int writeAllAt(int fd, QByteArrayView bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::pwrite(fd, bytes.data() + done, size_t(bytes.size() - done), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return ENOSPC;
        done += n;
    }
    return 0;
}

// Reads the whole of `fd` from its start; 0 or the errno of the failure.
int readAll(int fd, QByteArray& bytes) {
    bytes.clear();
    char block[64 * 1024];
    for (;;) {
        const ssize_t n = ::pread(fd, block, sizeof block, off_t(bytes.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return 0;
        bytes.append(block, n);
    }
}

// Keeps `bytes` in a private file of the user's cache folder, synced; its path, or
// empty with `error` set.
QByteArray keepCopy(const QByteArray& target, const QByteArray& bytes, int& error) {
    const QString folder = cacheFolder() + QStringLiteral("/wayfold/saves");
    if (!QDir().mkpath(folder)) {
        error = EACCES;
        return {};
    }
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray path = QFile::encodeName(folder) + '/' + baseNameOf(target) + '.' +
                          randomSuffix() + QByteArrayLiteral(".old");
        const int fd =
            ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0 && (errno == EEXIST || errno == EINTR))
            continue;
        if (fd < 0) {
            error = errno;
            return {};
        }
        error = writeAllAt(fd, bytes);
        if (error == 0 && ::fsync(fd) != 0)
            error = errno;
        if (::close(fd) != 0 && error == 0)
            error = errno;
        if (error != 0) {
            ::unlink(path.constData());
            return {};
        }
        return path;
    }
    error = EEXIST;
    return {};
}

} // namespace

QString systemErrorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

SafeFile::SafeFile(const QString& path, SafeFileMode mode) : path_(path), mode_(mode) {}

SafeFile::~SafeFile() {
    cancel();
}

Failure SafeFile::fail(int error) {
    return failWith(systemErrorText(error), error);
}

Failure SafeFile::failWith(const QString& reason, int error) {
    error_ = reason;
    failed_ = true;
    cancel();
    return Failure{reason, {}, error};
}

Outcome<> SafeFile::open() {
    cancel();
    failed_ = false;
    noRoom_ = false;
    error_.clear();
    QString reason;
    if (!resolveTarget(QFile::encodeName(QFileInfo(path_).absoluteFilePath()), target_, reason))
        return failWith(reason);
    removeStaleTemporaryFiles(target_);

    // The temporary file is made with the mode the file ends with, so that nobody may
    // open it who may not open the file: a private file is private whatever the umask or
    // the old file said, a replaced file keeps its old permissions.
    struct stat old {};
    const bool hasOld = ::stat(target_.constData(), &old) == 0 && S_ISREG(old.st_mode);
    const bool fixed = mode_ == SafeFileMode::Private || hasOld;
    const mode_t wanted = mode_ == SafeFileMode::Private ? 0600 : hasOld ? old.st_mode & 07777 : 0;
    const mode_t created = fixed ? wanted & 0777 : 0666;
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        temp_ = temporaryName(target_);
        fd_ = ::open(temp_.constData(),
                     O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, created);
        if (fd_ < 0) {
            const int error = errno;
            temp_.clear();
            if (error == EINTR || error == EEXIST)
                continue;
            noRoom_ = error == EACCES || error == EPERM || error == EROFS;
            if (noRoom_ && openInPlace())
                return {};
            return fail(error);
        }
        // The lock tells another save that this file is in use; a save that removed the
        // file as left over between its making and the lock makes this one start again.
        if (::flock(fd_, LOCK_EX) != 0)
            return fail(errno);
        if (!stillNamed(fd_, temp_)) {
            ::close(fd_);
            fd_ = -1;
            temp_.clear();
        }
    }
    if (fd_ < 0)
        return fail(EEXIST);
    // The umask may have taken bits the old file had; they are given back, never more.
    struct stat made {};
    if (fixed && ::fstat(fd_, &made) == 0 && (made.st_mode & 07777) != wanted &&
        ::fchmod(fd_, wanted) != 0)
        return fail(errno);
    return {};
}

bool SafeFile::openInPlace() {
    struct stat named {};
    if (::lstat(target_.constData(), &named) != 0 || !S_ISREG(named.st_mode))
        return false;
    const int fd =
        ::open(target_.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat opened {};
    const bool usable =
        ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
        (mode_ != SafeFileMode::Private || (opened.st_mode & 077) == 0 || ::fchmod(fd, 0600) == 0);
    if (!usable) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    inPlace_ = true;
    noRoom_ = false;
    pending_.clear();
    return true;
}

Outcome<> SafeFile::write(QByteArrayView bytes) {
    if (failed_ || fd_ < 0)
        return platform::fail(error_.isEmpty() ? systemErrorText(EBADF) : error_);
    if (inPlace_) {
        pending_.append(bytes.data(), bytes.size());
        return {};
    }
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(errno);
        if (n == 0)
            return fail(ENOSPC);
        done += n;
    }
    return {};
}

Outcome<> SafeFile::commit() {
    if (failed_ || fd_ < 0)
        return platform::fail(error_.isEmpty() ? systemErrorText(EBADF) : error_);
    if (inPlace_)
        return commitInPlace();
    if (::fsync(fd_) != 0)
        return fail(errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temp_.constData());
        temp_.clear();
        return fail(error);
    }
    if (::rename(temp_.constData(), target_.constData()) != 0) {
        const int error = errno;
        ::unlink(temp_.constData());
        temp_.clear();
        return fail(error);
    }
    temp_.clear();
    // The rename itself reaches the disk with the folder's sync. The file is in place by
    // now, so a folder that cannot be synced (some file systems refuse) is no failure.
    const int folder = ::open(folderOf(target_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return {};
}

// The whole new content is at hand: the old one is read and kept in the cache folder,
// the new one written over it and synced. A failure puts the old content back; only
// when even that fails does the kept copy stay, and the reason names it.
Outcome<> SafeFile::commitInPlace() {
    QByteArray old;
    int error = readAll(fd_, old);
    if (error != 0)
        return fail(error);
    const QByteArray kept = keepCopy(target_, old, error);
    if (kept.isEmpty())
        return fail(error);
    error = writeAllAt(fd_, pending_);
    if (error == 0 && ::ftruncate(fd_, off_t(pending_.size())) != 0)
        error = errno;
    if (error == 0 && ::fsync(fd_) != 0)
        error = errno;
    if (error == 0) {
        // The new content is on the disk: the copy has done its work.
        ::unlink(kept.constData());
        const int fd = fd_;
        fd_ = -1;
        inPlace_ = false;
        pending_.clear();
        if (::close(fd) != 0)
            return fail(errno);
        return {};
    }
    const bool restored =
        writeAllAt(fd_, old) == 0 && ::ftruncate(fd_, off_t(old.size())) == 0 && ::fsync(fd_) == 0;
    if (restored) {
        ::unlink(kept.constData());
        return fail(error);
    }
    return failWith(systemErrorText(error) + QStringLiteral("; the old content is kept in ") +
                    QFile::decodeName(kept));
}

void SafeFile::cancel() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.isEmpty()) {
        ::unlink(temp_.constData());
        temp_.clear();
    }
    inPlace_ = false;
    pending_.clear();
}
Outcome<> writeFileSafely(const QString& path, QByteArrayView bytes, SafeFileMode mode) {
    SafeFile file(path, mode);
    if (Outcome<> opened = file.open(); !opened)
        return opened;
    if (Outcome<> written = file.write(bytes); !written)
        return written;
    return file.commit();
}

QString folderWriteProblem(const QString& folder, qint64 bytes) {
    SafeFile probe(folder + QStringLiteral("/probe"), SafeFileMode::Private);
    if (!probe.open())
        return probe.errorString();
    const QByteArray block(qsizetype(64) * 1024, '\0');
    for (qint64 left = qMax<qint64>(bytes, 1); left > 0; left -= block.size()) {
        if (!probe.write(QByteArrayView(block).first(qMin<qint64>(left, block.size()))))
            return probe.errorString();
    }
    return {};
}

} // namespace platform
