#include "platform/serial_device.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>

namespace platform {

bool isTerminalDevice(const QString& path) {
    if (path.isEmpty())
        return false;
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    return S_ISCHR(info.st_mode);
}

bool waitUntilSent(int descriptor, int ms) {
    if (descriptor < 0)
        return false;
    const QDeadlineTimer deadline(ms);
    for (;;) {
        int queued = 0;
        // A driver that cannot tell has nothing we could wait for.
        if (::ioctl(descriptor, TIOCOUTQ, &queued) != 0 || queued <= 0)
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(1);
    }
}

bool deviceGone(int descriptor) {
    if (descriptor < 0)
        return true;
    pollfd watched{descriptor, POLLIN, 0};
    if (::poll(&watched, 1, 0) <= 0)
        return false;
    if (watched.revents & POLLNVAL)
        return true;
    if (!(watched.revents & (POLLHUP | POLLERR)))
        return false;
    // A hung-up line still hands over what arrived before the hang-up; a line whose
    // driver no longer answers has nothing left.
    int waiting = 0;
    if (::ioctl(descriptor, FIONREAD, &waiting) != 0)
        return true;
    return waiting <= 0;
}

} // namespace platform
