/*
 * Turns the result of a stat call, by path or by open descriptor, into one stamp, and decides
 * whether two stamps mean a change.
 */
#include "platform/file_stamp.h"

#include <QFile>

#include <sys/stat.h>

namespace platform {

namespace {

FileStamp stampOf(const struct stat& st) {
    FileStamp stamp;
    stamp.exists = true;
    stamp.size = st.st_size;
    stamp.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    return stamp;
}

} // namespace

FileStamp fileStamp(const QString& path) {
    struct stat st {};
    // When stat fails for whatever reason, the result is the default stamp, whose `exists` is
    // false.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return stampOf(st);
}

FileStamp fileStamp(int fd) {
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return {};
    return stampOf(st);
}

bool changedSince(const FileStamp& known, const FileStamp& now) {
    if (!now.exists)
        return false;
    return known != now;
}

} // namespace platform
