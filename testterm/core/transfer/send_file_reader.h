#pragma once
// The reader of a file being sent: block by block, optionally with every 0xFF byte
// doubled (the Telnet escape of a data byte 255).
#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <memory>

namespace kestrum {

class SendFileReader {
public:
    SendFileReader(bool doubleFF, int chunkSize);

    // Opens `path` for reading; total, pos and len start at 0.
    bool open(const QString& path);
    // Reads from `device`, already open for reading, as from a file of `size` bytes.
    void open(std::unique_ptr<QIODevice> device, qint64 size);
    void close();
    // Reads up to one chunk into the buffer (doubled where asked); returns len, 0 at the
    // end of the file or after a read error.
    int readBlock();
    // Whether a read failed: the 0 of readBlock() was no end of the file.
    bool readFailed() const { return m_readFailed; }

    const QByteArray& buffer() const { return m_buffer; }
    qint64 fileSize() const { return m_fileSize; }
    int len() const { return int(m_buffer.size()); }
    int pos = 0;      // bytes of the buffer already written
    qint64 total = 0; // bytes written so far, doubled bytes included

private:
    std::unique_ptr<QIODevice> m_file;
    QByteArray m_buffer;
    qint64 m_fileSize = 0;
    int m_chunkSize;
    bool m_double;
    bool m_readFailed = false;
};

// The serial thread's file pump: it writes the reader's blocks in chunks of at most
// kChunk bytes, one outstanding write at a time.
class FileChunkPump {
public:
    static constexpr int kChunk = 20;

    // The first block must have been read.
    explicit FileChunkPump(std::unique_ptr<SendFileReader> reader);

    // The next chunk, after the previous one was written: from the current block, or
    // from the next block once the current one is used up; empty at the end of the file.
    // `total` counts the chunk as written.
    QByteArray nextChunk();
    qint64 total() const { return m_reader->total; }
    qint64 fileSize() const { return m_reader->fileSize(); }
    // The empty chunk ended the file because a read failed, not at its end.
    bool readFailed() const { return m_reader->readFailed(); }

private:
    std::unique_ptr<SendFileReader> m_reader;
};

} // namespace kestrum
