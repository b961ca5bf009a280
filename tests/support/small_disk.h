#pragma once
// A small file system of its own for a test that needs a full disk: a tmpfs of a few
// KiB mounted on a temporary folder. The mount lies in the test process's private mount
// namespace (the shared test main enters one at start), so nobody else sees it and it
// goes away with the process at the latest.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace wayfold_test {

// Called once by the test main before any thread starts: moves the process into a mount
// namespace of its own where it may mount (as root, or as the owner of a new user
// namespace). Empty when that worked, else why not.
QString enterPrivateMounts();
// The second half of that, for a process that is in its private namespace already (the
// test main started again there): makes its mounts private.
QString makeMountsPrivate();

class SmallDisk {
public:
    // Mounts a tmpfs of `kib` KiB; isValid() says whether it worked.
    explicit SmallDisk(int kib = 64);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool isValid() const { return error_.isEmpty(); }
    QString errorString() const { return error_; }
    QString path() const { return path_; }
    QString filePath(const QString& name) const { return path_ + QLatin1Char('/') + name; }

    // Writes `bytes` to `name` on the disk (created or replaced in place).
    bool put(const QString& name, const QByteArray& bytes) const;
    // Fills the disk with a filler file until at most `leaveBytes` are left (0: until
    // nothing more fits).
    bool fill(qint64 leaveBytes = 0) const;
    // The files on the disk, hidden ones too (a temporary file left behind shows), but
    // not the filler.
    QStringList files() const;
    // Frees the filler again.
    void unfill() const;
    // Mounts the disk read-only (true) or writable again (false).
    bool setReadOnly(bool readOnly) const;

private:
    QString path_;
    QString error_;
};

} // namespace wayfold_test

// Declares `disk`, a SmallDisk of `kib` KiB, or skips the test when the process may not
// mount one (neither root nor able to make a user namespace). `disk` is the name it declares,
// so it takes no parentheses.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define WAYFOLD_SMALL_DISK(disk, kib)                                                              \
    ::wayfold_test::SmallDisk disk(kib);                                                           \
    if (!disk.isValid())                                                                           \
        QSKIP(qPrintable(QStringLiteral("no small file system for this test: ") +                  \
                         disk.errorString()));
// NOLINTEND(bugprone-macro-parentheses)
