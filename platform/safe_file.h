#pragma once
// Writing a whole file so that a failure never costs the old one. The bytes go to a
// temporary file beside the target; every write is checked for its full count, the
// file is synced, and only then is it renamed over the target and the folder synced.
// On any failure the temporary file is removed and the target is left as it was.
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

    // Makes the temporary file beside the target. False when it cannot be made; then
    // noRoomForTemporaryFile() tells a folder that takes no new file (permissions, a
    // read-only file system) from other failures.
    bool open();
    // Writes all of `bytes` (short writes and interrupted calls are resumed).
    bool write(QByteArrayView bytes);
    // Syncs and closes the temporary file and renames it over the target.
    bool commit();
    // Drops what was written; the target stays as it was.
    void cancel();

    bool isOpen() const { return fd_ >= 0; }
    bool noRoomForTemporaryFile() const { return noRoom_; }
    // The target as given.
    QString fileName() const { return path_; }
    // Why the last step failed, in the system's words ("No space left on device").
    QString errorString() const { return error_; }

private:
    bool fail(int error);

    QString path_;
    QByteArray target_; // the file that is replaced: the target, or what its link names
    QByteArray temp_;
    SafeFileMode mode_;
    int fd_ = -1;
    bool failed_ = false;
    bool noRoom_ = false;
    QString error_;
};

// Writes `bytes` as the whole content of `path` through a SafeFile. False with the
// system's reason in `error` (without the file's name) when the file was not replaced.
bool writeFileSafely(const QString& path, QByteArrayView bytes,
                     SafeFileMode mode = SafeFileMode::KeepMode, QString* error = nullptr);

// Why `bytes` bytes cannot be written into `folder` now ("No space left on device"), found
// by writing them to a temporary file there that is removed again; empty when they can.
// For a writer that cannot see its own write errors (a print engine).
QString folderWriteProblem(const QString& folder, qint64 bytes);

// The system's words for an errno value, as errorString() gives them.
QString systemErrorText(int error);

} // namespace platform
