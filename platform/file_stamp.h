#pragma once
// Which version of a file a document holds. A document remembers the stamp of its file
// when it reads or writes it; before it writes the file again it compares that stamp
// with the file on disk, so that a change another program made meanwhile is never
// overwritten without the user's word.
#include <QString>
#include <QtGlobal>

namespace platform {

// What tells one version of a file from another: its size, its modification time to the
// nanosecond, and the file itself (device and inode; a file replaced by a rename is
// another file even with the same size and time).
struct FileStamp {
    bool exists = false;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    quint64 device = 0;
    quint64 inode = 0;

    friend bool operator==(const FileStamp& a, const FileStamp& b) {
        return a.exists == b.exists && a.size == b.size && a.modifiedNs == b.modifiedNs &&
               a.device == b.device && a.inode == b.inode;
    }
    friend bool operator!=(const FileStamp& a, const FileStamp& b) { return !(a == b); }
};

// The stamp of the file at `path` (links followed); `exists` false when there is none.
FileStamp fileStamp(const QString& path);
// The stamp of an open file: the version that is being read, whatever happens to the
// path meanwhile.
FileStamp fileStamp(int fd);

// Whether the file that had the stamp `known` was changed by the time it has `now`. A
// file that is gone now holds nothing to lose; one that appeared where none was, or any
// other difference, is a change.
bool changedSince(const FileStamp& known, const FileStamp& now);

// The file a document last read or wrote, with the stamp it had then.
class KnownFile {
public:
    void remember(const QString& path, const FileStamp& stamp) {
        path_ = path;
        stamp_ = stamp;
    }
    // After a write: the file as it is on disk now.
    void rememberNow(const QString& path) { remember(path, fileStamp(path)); }
    void forget() { path_.clear(); }

    QString path() const { return path_; }
    // True when `path` is the remembered file and another program changed it since it
    // was read or written. A file the document never read or wrote (a new name) is
    // never reported: whoever chose the name was asked about replacing it.
    bool changedOnDisk(const QString& path) const {
        return !path_.isEmpty() && path == path_ && changedSince(stamp_, fileStamp(path));
    }

private:
    QString path_;
    FileStamp stamp_;
};

} // namespace platform
