/*
 * Opens a path without blocking, checks the opened descriptor rather than the name, then reads in
 * blocks to the end, so the limit applies to bytes read, not to a reported size.
 */
#include "platform/regular_file.h"

#include "platform/safe_file.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

int openRegularFile(const QString& path) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        // Set after close(), which may change errno itself; a failed fstat() also ends as ENOENT.
        errno = ENOENT;
        return -1;
    }
    // Reads of a plain file do not wait anyway; the flag only kept the open from waiting.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // The caller must close it.
    return fd;
}

RegularFileRead readRegularFile(const QString& path, qint64 maxBytes) {
    const int fd = openRegularFile(path);
    if (fd < 0) {
        const int error = errno;
        return fail(systemErrorText(error), path, error);
    }
    RegularFileRead read = QByteArray();
    char block[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            read = fail(systemErrorText(error), path, error);
            break;
        }
        if (n == 0)
            break;
        // Tested before the append: with maxBytes 100, a file of 100 bytes passes and one of 101
        // gives EFBIG, which replaces the bytes gathered so far.
        if (read->size() + n > maxBytes) {
            read = fail(systemErrorText(EFBIG), path, EFBIG);
            break;
        }
        read.value().append(block, n);
    }
    ::close(fd);
    return read;
}

} // namespace platform
