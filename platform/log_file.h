#pragma once
// A file that takes a stream of bytes, as a pane's log does. Every write goes straight to
// the file and returns what the file took, so that a count kept from the writes is the
// count the file holds; a failure keeps the system's reason ("No space left on device")
// as errorString(). Opening never waits: a named pipe that nobody reads fails at once.
#include <QIODevice>
#include <QString>

namespace platform {

class LogFile final : public QIODevice {
public:
    explicit LogFile(const QString& path);
    ~LogFile() override;

    // Opens for writing: emptied first with `overwrite`, else appended to. False with the
    // reason in errorString() when the file cannot be opened.
    bool openFile(bool overwrite);
    // Closes the file; false with the system's reason when the close reported a failure
    // (a file system that writes back only then).
    bool closeFile();
    void close() override;

    QString fileName() const { return path_; }
    bool isSequential() const override { return true; }
    // The file's size as it is on the disk.
    qint64 size() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    QString path_;
    int fd_ = -1;
};

} // namespace platform
