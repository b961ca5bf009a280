/*
 * Creates owner-only files in one step and reads them back only while they are still private.
 * Creation writes and syncs a temporary file, then hard-links it to the final name; reading opens
 * the file first and tests the open descriptor. The error number is saved before any cleanup call
 * that could overwrite it, and it ends up as text in the returned failure.
 */
#include "platform/private_file.h"

#include "platform/regular_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// A write may take fewer bytes than offered, so the loop goes on from what is done and repeats an
// interrupted call. The sync comes last, so success means the content was flushed before the file
// gets its final name.
bool writeAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return ::fsync(fd) == 0;
}

} // namespace

Outcome<CreateOutcome> createPrivateFile(const QString& path, const QByteArray& bytes) {
    const auto failed = [&](const QString& why) {
        return platform::fail(QStringLiteral("%1: %2").arg(path, why), path);
    };
    const QFileInfo info(path);
    // This only spares work when the file is already there. A creator that comes in later is
    // caught by the link step.
    if (info.exists())
        return CreateOutcome::Existed;
    if (!QDir().mkpath(info.absolutePath()))
        return failed(QStringLiteral("cannot create folder %1").arg(info.absolutePath()));

    // The temporary file sits beside the target because a hard link cannot cross file systems.
    // mkstemp replaces the X's in this buffer, which then holds the real name.
    QByteArray temp = QFile::encodeName(path + QStringLiteral(".XXXXXX"));
    // mkstemp creates the file with mode 0600.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return failed(QString::fromLocal8Bit(std::strerror(errno)));
    const bool written = writeAll(fd, bytes);
    const int writeErrno = errno;
    ::close(fd);
    if (!written) {
        ::unlink(temp.constData());
        return failed(QString::fromLocal8Bit(std::strerror(writeErrno)));
    }
    // link() never replaces an existing name: whoever links first wins.
    const int linked = ::link(temp.constData(), QFile::encodeName(path).constData());
    const int linkErrno = errno;
    ::unlink(temp.constData());
    // The content survives the removal of the temporary name, because the new link still refers to
    // it.
    if (linked == 0)
        return CreateOutcome::Created;
    if (linkErrno == EEXIST)
        return CreateOutcome::Existed;
    return failed(QString::fromLocal8Bit(std::strerror(linkErrno)));
}

bool isPrivateFile(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // Any single group or other bit is enough to refuse: 0600 passes, 0640 leaves 0040 and does
    // not.
    return (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

Outcome<QByteArray> readPrivateFile(const QString& path, qint64 maxBytes) {
    const auto failed = [&](ReadPrivateOutcome outcome, const QString& why) {
        return platform::fail(QStringLiteral("%1: %2").arg(path, why), path, int(outcome));
    };
    // Anything but a plain file in the key's place counts as no key, and is never waited on.
    const int fd = openRegularFile(path);
    if (fd < 0)
        return failed(errno == ENOENT ? ReadPrivateOutcome::Missing : ReadPrivateOutcome::Failed,
                      QString::fromLocal8Bit(std::strerror(errno)));
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int statErrno = errno;
        ::close(fd);
        return failed(ReadPrivateOutcome::Failed, QString::fromLocal8Bit(std::strerror(statErrno)));
    }
    if (st.st_uid != ::geteuid() || (st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        ::close(fd);
        // The mask drops the file type bits, so a mode of 0100644 is shown as 0644.
        return failed(
            ReadPrivateOutcome::NotPrivate,
            QStringLiteral("other users can read or change it (mode %1), so it is not used; "
                           "delete it and enter the password again")
                .arg(st.st_mode & 07777, 4, 8, QLatin1Char('0')));
    }
    // Sized in full up front and cut to the bytes really read at the end. A longer file yields its
    // first maxBytes without an error.
    QByteArray bytes(maxBytes, '\0');
    qsizetype done = 0;
    while (done < maxBytes) {
        const ssize_t n = ::read(fd, bytes.data() + done, size_t(maxBytes - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int readErrno = errno;
            ::close(fd);
            // What was read so far is overwritten before the buffer is released.
            bytes.fill('\0');
            bytes.clear();
            return failed(ReadPrivateOutcome::Failed,
                          QString::fromLocal8Bit(std::strerror(readErrno)));
        }
        // End of file before the limit, the usual case for a short file.
        if (n == 0)
            break;
        done += n;
    }
    ::close(fd);
    bytes.truncate(done);
    return bytes;
}

} // namespace platform
