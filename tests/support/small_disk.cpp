/*
 * Gives a test a tmpfs of limited size that it can fill up or turn read-only. The process must
 * first get private mounts; the outcome is held in one shared error text, and every SmallDisk
 * refuses to mount while that text is not empty. A disk then lives from its constructor's mount to
 * its destructor's unmount.
 */
#include "tests/support/small_disk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace wayfold_test {

namespace {

QString& mountsError() {
    // Starts out as an error, so a program that skipped the mount setup gets an invalid disk
    // instead of a mount others could see.
    static QString error = QStringLiteral("the test main did not enter a mount namespace");
    return error;
}

QString errnoText() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool writeText(const char* path, const QByteArray& text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    ::close(fd);
    return ok;
}

const QString kFiller = QStringLiteral(".filler");

} // namespace

QString enterPrivateMounts() {
    if (::geteuid() != 0) {
        // As another user: a user namespace that maps this user to itself gives the
        // right to mount, and files keep their owner.
        const QByteArray uid = QByteArray::number(::geteuid());
        // Both ids are read before unshare, since inside the new user namespace they are unmapped
        // at first and read as the overflow id.
        const QByteArray gid = QByteArray::number(::getegid());
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return mountsError() =
                       QStringLiteral("not root, and no user namespace: ") + errnoText();
        // The kernel lets a process without privilege write its gid_map only after setgroups is
        // denied. The maps below cover a single id, such as "1000 1000 1".
        writeText("/proc/self/setgroups", "deny");
        if (!writeText("/proc/self/uid_map", uid + ' ' + uid + " 1\n") ||
            !writeText("/proc/self/gid_map", gid + ' ' + gid + " 1\n"))
            return mountsError() = QStringLiteral("cannot map the user: ") + errnoText();
    } else if (::unshare(CLONE_NEWNS) != 0) {
        return mountsError() = QStringLiteral("unshare(CLONE_NEWNS): ") + errnoText();
    }
    return makeMountsPrivate();
}

QString makeMountsPrivate() {
    // Mounts made from now on stay in this namespace. (In a chroot, whose root is no mount
    // of its own, this fails: the tests that need a small disk are then skipped.)
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return mountsError() = QStringLiteral("cannot make the mounts private: ") + errnoText();
    // A program started again begins with the initial error text, so this also has to be cleared
    // when only this half runs.
    mountsError().clear();
    return {};
}

SmallDisk::SmallDisk(int kib) {
    if (!mountsError().isEmpty()) {
        error_ = mountsError();
        return;
    }
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/small-disk-XXXXXX"));
    // Otherwise the folder would be deleted at the end of this constructor, while the disk is
    // mounted on it. It is removed by hand instead, below on failure or in the destructor.
    folder.setAutoRemove(false);
    if (!folder.isValid()) {
        error_ = folder.errorString();
        return;
    }
    const QByteArray options = "size=" + QByteArray::number(kib) + "k,mode=0777";
    if (::mount("tmpfs", QFile::encodeName(folder.path()).constData(), "tmpfs",
                MS_NOSUID | MS_NODEV, options.constData()) != 0) {
        error_ = QStringLiteral("cannot mount a tmpfs: ") + errnoText();
        QDir().rmdir(folder.path());
        return;
    }
    // Set only once the mount is there: an empty path tells the destructor that it has nothing to
    // unmount.
    path_ = folder.path();
}

SmallDisk::~SmallDisk() {
    if (path_.isEmpty())
        return;
    ::umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
    // Comes after the unmount, as a folder in use as a mount point cannot be removed. MNT_DETACH
    // takes the disk out of the tree even while files on it are open.
    QDir().rmdir(path_);
}

bool SmallDisk::put(const QString& name, const QByteArray& bytes) const {
    QFile file(filePath(name));
    // The flush brings a full disk to light here, as buffered bytes would otherwise fail only on
    // closing.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

bool SmallDisk::fill(qint64 leaveBytes) const {
    const QByteArray path = QFile::encodeName(filePath(kFiller));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const QByteArray block(4096, 'f');
    for (;;) {
        struct statvfs fs {};
        if (::fstatvfs(fd, &fs) != 0)
            break;
        const qint64 left = qint64(fs.f_bavail) * qint64(fs.f_frsize);
        if (left <= leaveBytes)
            break;
        // Space goes by whole pages. With leaveBytes 5000 and 8192 left, the chunk is 3192 bytes,
        // which on 4 KiB pages takes 4096 and ends the loop with 4096 left.
        const qint64 chunk = qMin<qint64>(block.size(), left - leaveBytes);
        if (::write(fd, block.constData(), size_t(chunk)) <= 0)
            break;
    }
    ::close(fd);
    return true;
}

QStringList SmallDisk::files() const {
    QStringList names = QDir(path_).entryList(QDir::Files | QDir::Hidden | QDir::System);
    // The filler's name starts with a dot, so the Hidden filter lists it too.
    names.removeAll(kFiller);
    return names;
}

void SmallDisk::unfill() const {
    QFile::remove(filePath(kFiller));
}

bool SmallDisk::setReadOnly(bool readOnly) const {
    // A remount replaces the mount flags, so nosuid and nodev are given again; without options the
    // size stays as it was.
    unsigned long flags = MS_REMOUNT | MS_NOSUID | MS_NODEV;
    if (readOnly)
        flags |= MS_RDONLY;
    return ::mount("tmpfs", QFile::encodeName(path_).constData(), "tmpfs", flags, nullptr) == 0;
}

} // namespace wayfold_test
