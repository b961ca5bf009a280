#pragma once
// Files only their owner may read, created whole or not at all.
#include "platform/outcome.h"

#include <QByteArray>
#include <QString>

namespace platform {

enum class CreateOutcome { Created, Existed };

// Creates `path` with mode 0600 holding exactly `bytes`, unless a file of that name
// exists already. The content is written to a private temporary file first and then
// linked into place, so another process never sees a partial file and two processes
// creating the same file at once agree on one content. A failure's reason begins with
// the file's name.
Outcome<CreateOutcome> createPrivateFile(const QString& path, const QByteArray& bytes);

// True when the file exists and neither its group nor others may read or write it.
bool isPrivateFile(const QString& path);

// Why a private file was not read: the code of readPrivateFile's failure.
enum class ReadPrivateOutcome { Missing = 1, NotPrivate, Failed };

// Reads up to `maxBytes` of `path`, but only when it is a regular file of this user that
// neither its group nor others may read or write; the test is made on the opened file,
// so the file that is read is the file that was tested. A failure says why, beginning
// with the file's name, and its code is a ReadPrivateOutcome.
Outcome<QByteArray> readPrivateFile(const QString& path, qint64 maxBytes);

} // namespace platform
