#include "platform/serial_device.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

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

} // namespace platform
