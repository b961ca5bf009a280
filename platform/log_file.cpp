/*
 * Puts a QIODevice face on a plain file descriptor, so that bytes written to the device go to the
 * system at once. The descriptor and the base class's open state change together: opening closes
 * any earlier file first, and every way of closing, destruction included, goes through the same
 * function.
 */
#include "platform/log_file.h"

#include "platform/safe_file.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

LogFile::LogFile(const QString& path) : path_(path) {}

LogFile::~LogFile() {
    closeFile();
}

bool LogFile::openFile(bool overwrite) {
    closeFile();
    const int flags =
        O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (overwrite ? O_TRUNC : O_APPEND);
    fd_ = ::open(QFile::encodeName(path_).constData(), flags, 0666);
    if (fd_ < 0) {
        setErrorString(systemErrorText(errno));
        return false;
    }
    // Writes to a plain file never wait anyway; a pipe or a terminal that was given as the
    // log takes its bytes at its own pace, as a log file would.
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    // Unbuffered, so that the base class holds no bytes back and its write returns what writeData
    // took.
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    return true;
}

bool LogFile::closeFile() {
    if (fd_ < 0)
        return true;
    // The base class clears the error string when it closes, so this must come before a failed
    // close sets its reason.
    QIODevice::close();
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) {
        setErrorString(systemErrorText(errno));
        return false;
    }
    return true;
}

void LogFile::close() {
    closeFile();
}

qint64 LogFile::size() const {
    struct stat st {};
    return fd_ >= 0 && ::fstat(fd_, &st) == 0 ? qint64(st.st_size) : 0;
}

qint64 LogFile::readData(char*, qint64) {
    return -1;
}

qint64 LogFile::writeData(const char* data, qint64 size) {
    if (fd_ < 0)
        return -1;
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd_, data + done, size_t(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            setErrorString(systemErrorText(n < 0 ? errno : ENOSPC));
            break;
        }
        done += n;
    }
    // If 60 of 100 bytes fit before the disk is full, the result is 60 with the reason set; -1 is
    // returned only when nothing was taken.
    return done > 0 || size == 0 ? done : -1;
}

} // namespace platform
