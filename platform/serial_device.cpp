#include "platform/serial_device.h"

#include <QFile>

#include <sys/stat.h>

namespace platform {

bool isTerminalDevice(const QString& path) {
    if (path.isEmpty())
        return false;
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    return S_ISCHR(info.st_mode);
}

} // namespace platform
