#include "platform/safe_file.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

// A name no other file in the folder has: ".<name>.<random>" beside the target, hidden
// from a folder listing and removed again on any failure.
QByteArray temporaryName(const QByteArray& target) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray suffix(8, '\0');
    for (char& c : suffix)
        c = letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
    const qsizetype slash = target.lastIndexOf('/');
    return target.left(slash + 1) + '.' + target.mid(slash + 1) + '.' + suffix;
}

} // namespace

QString systemErrorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

SafeFile::SafeFile(const QString& path, SafeFileMode mode) : path_(path), mode_(mode) {
    // A link stays a link: the file it names is the one replaced.
    const QFileInfo info(path);
    target_ = QFile::encodeName(info.isSymLink() && info.exists() ? info.canonicalFilePath()
                                                                  : info.absoluteFilePath());
}

SafeFile::~SafeFile() {
    cancel();
}

bool SafeFile::fail(int error) {
    error_ = systemErrorText(error);
    failed_ = true;
    cancel();
    return false;
}

bool SafeFile::open() {
    cancel();
    failed_ = false;
    noRoom_ = false;
    error_.clear();
    const mode_t mode = mode_ == SafeFileMode::Private ? 0600 : 0666;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp_ = temporaryName(target_);
        fd_ = ::open(temp_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
        if (fd_ >= 0)
            break;
        if (errno == EINTR || errno == EEXIST)
            continue;
        const int error = errno;
        temp_.clear();
        noRoom_ = error == EACCES || error == EPERM || error == EROFS;
        return fail(error);
    }
    if (fd_ < 0) {
        temp_.clear();
        return fail(EEXIST);
    }
    // The new file takes the old one's permissions; a private file is private whatever
    // the umask or the old file said.
    struct stat old {};
    mode_t wanted = 0;
    if (mode_ == SafeFileMode::Private)
        wanted = 0600;
    else if (::stat(target_.constData(), &old) == 0 && S_ISREG(old.st_mode))
        wanted = old.st_mode & 07777;
    if (wanted != 0 && ::fchmod(fd_, wanted) != 0)
        return fail(errno);
    return true;
}

bool SafeFile::write(QByteArrayView bytes) {
    if (failed_ || fd_ < 0)
        return false;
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
    return true;
}

bool SafeFile::commit() {
    if (failed_ || fd_ < 0)
        return false;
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
    return true;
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
}

bool writeFileSafely(const QString& path, QByteArrayView bytes, SafeFileMode mode, QString* error) {
    SafeFile file(path, mode);
    const bool written = file.open() && file.write(bytes) && file.commit();
    if (!written && error)
        *error = file.errorString();
    return written;
}

QString folderWriteProblem(const QString& folder, qint64 bytes) {
    SafeFile probe(folder + QStringLiteral("/probe"), SafeFileMode::Private);
    if (!probe.open())
        return probe.errorString();
    const QByteArray block(64 * 1024, '\0');
    for (qint64 left = qMax<qint64>(bytes, 1); left > 0; left -= block.size()) {
        if (!probe.write(QByteArrayView(block).first(qMin<qint64>(left, block.size()))))
            return probe.errorString();
    }
    return {};
}

} // namespace platform
