#pragma once
// Whether a path names a terminal device (a serial port, a USB adapter, a pseudo-
// terminal): a character device, after following links. Anything else (a regular file,
// a pipe, a folder) is never opened as a serial port.
#include <QString>

namespace platform {

bool isTerminalDevice(const QString& path);

} // namespace platform
