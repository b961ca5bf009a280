#pragma once
// Files only their owner may read, created whole or not at all.
#include <QByteArray>
#include <QString>

namespace platform {

enum class CreateOutcome { Created, Existed, Failed };

// Creates `path` with mode 0600 holding exactly `bytes`, unless a file of that name
// exists already. The content is written to a private temporary file first and then
// linked into place, so another process never sees a partial file and two processes
// creating the same file at once agree on one content.
CreateOutcome createPrivateFile(const QString& path, const QByteArray& bytes,
                                QString* error = nullptr);

// True when the file exists and neither its group nor others may read or write it.
bool isPrivateFile(const QString& path);

enum class ReadPrivateOutcome { Read, Missing, NotPrivate, Failed };

// Reads up to `maxBytes` of `path`, but only when it is a regular file of this user that
// neither its group nor others may read or write; the test is made on the opened file,
// so the file that is read is the file that was tested. `error` says why not.
ReadPrivateOutcome readPrivateFile(const QString& path, qint64 maxBytes, QByteArray& bytes,
                                   QString* error = nullptr);

} // namespace platform
