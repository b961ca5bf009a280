#pragma once
// Serial devices: whether a path names a terminal device (a serial port, a USB adapter, a
// pseudo-terminal: a character device, after following links; anything else, a regular
// file, a pipe, a folder, is never opened as a serial port), and the wait for the bytes
// a port's driver still holds to leave the line, and whether the device behind an open
// port has gone.
#include <QString>

namespace platform {

bool isTerminalDevice(const QString& path);

// Waits up to `ms` milliseconds until the driver of the open terminal `descriptor` has
// sent every byte written to it (a bounded tcdrain: a line stopped by its handshake
// cannot hold the caller for ever). True when nothing is left to send.
bool waitUntilSent(int descriptor, int ms);

// Whether the device behind the open terminal `descriptor` has gone and nothing it sent
// is left to read: the other end of a pseudo-terminal closed, a USB adapter was
// unplugged (the line hung up). Does not wait.
bool deviceGone(int descriptor);

} // namespace platform
