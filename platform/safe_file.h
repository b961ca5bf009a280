#pragma once
// Writing a whole file so that a failure never costs the old one. The bytes go to a
// temporary file beside the target, made with the file's final permissions; every write
// is checked for its full count, the file is synced, and only then is it renamed over
// the target and the folder synced. On any failure the temporary file is removed and the
// target is left as it was; a temporary file that a killed writer left behind is removed
// by the next save of that target.
//
// A link is followed only where the system would follow it: in a folder that everybody
// may write to and that keeps others' files (the sticky bit, as /tmp), a link of a third
// user is refused, so that nobody can point the user's save at another file.
//
// Where the folder takes no new file but the file itself may be changed, the whole new
// content is gathered first and then written over the old one in place; the old content
// is kept in the user's cache folder until the new bytes are synced, and written back
// when the write fails.
#include "platform/outcome.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace platform {

enum class SafeFileMode {
    // A file that exists keeps its permissions; a new one gets the usual 0666 & ~umask.
    KeepMode,
    // Readable and writable by its owner only (0600), from its first byte.
    Private,
};

// A file written in steps: open(), write() as often as needed, commit(). A writer that
// is destroyed or cancelled before its commit leaves nothing behind.
class SafeFile {
public:
    explicit SafeFile(const QString& path, SafeFileMode mode = SafeFileMode::KeepMode);
    ~SafeFile();
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;

    // Makes the temporary file beside the target (or, where the folder takes no new file,
    // prepares the in-place write). Fails when neither can be done; then
    // noRoomForTemporaryFile() tells a folder that takes no new file (permissions, a
    // read-only file system) from other failures.
    Outcome<> open();
    // Writes all of `bytes` (short writes and interrupted calls are resumed).
    Outcome<> write(QByteArrayView bytes);
    // Syncs and closes the temporary file and renames it over the target (or writes the
    // gathered content over the old one, see above). Each step fails with the system's
    // reason (errorString()) and its errno value as the code.
    Outcome<> commit();
    // Drops what was written; the target stays as it was.
    void cancel();

    bool isOpen() const { return fd_ >= 0; }
    bool noRoomForTemporaryFile() const { return noRoom_; }
    // The file is written in place, the folder taking no new file.
    bool writesInPlace() const { return inPlace_; }
    // The target as given.
    QString fileName() const { return path_; }
    // Why the last step failed, in the system's words ("No space left on device").
    QString errorString() const { return error_; }

private:
    Failure fail(int error);
    Failure failWith(const QString& reason, int error = 0);
    bool openInPlace();
    Outcome<> commitInPlace();

    QString path_;
    QByteArray target_; // the file that is replaced: the target, or what its links name
    QByteArray temp_;
    SafeFileMode mode_;
    int fd_ = -1;
    bool inPlace_ = false;
    QByteArray pending_; // the new content of an in-place write, whole before it is written
    bool failed_ = false;
    bool noRoom_ = false;
    QString error_;
};

// Writes `bytes` as the whole content of `path` through a SafeFile. Fails with the
// system's reason (without the file's name) when the file was not replaced.
Outcome<> writeFileSafely(const QString& path, QByteArrayView bytes,
                          SafeFileMode mode = SafeFileMode::KeepMode);

// Why `bytes` bytes cannot be written into `folder` now ("No space left on device"), found
// by writing them to a temporary file there that is removed again; empty when they can.
// For a writer that cannot see its own write errors (a print engine).
QString folderWriteProblem(const QString& folder, qint64 bytes);

// The system's words for an errno value, as errorString() gives them.
QString systemErrorText(int error);

} // namespace platform
