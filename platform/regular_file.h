#pragma once
// Reading the files the suite keeps for itself: caches, settings files beside the store,
// key files, the desktop's lists. Such a file is read only when it is a plain file; a
// named pipe, a device or a folder in its place is taken for a missing file, and opening
// it never waits (a pipe that nobody writes to would hold the program for ever).
#include "platform/outcome.h"

#include <QByteArray>
#include <QString>

#include <limits>

namespace platform {

// The file's bytes, or why it was not read in the system's words ("No such file or
// directory") with that error's number: ENOENT also for anything that is not a plain
// file, EFBIG for a file larger than asked for.
using RegularFileRead = Outcome<QByteArray>;

// Reads all of `path` when it is a plain file of at most `maxBytes` bytes.
RegularFileRead readRegularFile(const QString& path,
                                qint64 maxBytes = std::numeric_limits<qint32>::max());

// Opens `path` for reading when it is a plain file, without waiting on anything else in
// its place; the descriptor (close-on-exec), or -1 with errno set (ENOENT for anything
// that is not a plain file).
int openRegularFile(const QString& path);

} // namespace platform
