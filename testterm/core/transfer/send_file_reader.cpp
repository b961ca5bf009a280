/*
 * Reads a file or device block by block and hands it out in small chunks for writing. The reader
 * fills its buffer and doubles 0xFF where asked; the pump moves the reader's pos through that
 * buffer and fetches the next block once it is used up.
 */
#include "testterm/core/transfer/send_file_reader.h"

#include <QFile>

namespace kestrum {

SendFileReader::SendFileReader(bool doubleFF, int chunkSize)
    : m_chunkSize(chunkSize), m_double(doubleFF) {
    m_buffer.reserve(2 * qsizetype(chunkSize));
}

bool SendFileReader::open(const QString& path) {
    close();
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file->size();
    open(std::move(file), size);
    return true;
}

void SendFileReader::open(std::unique_ptr<QIODevice> device, qint64 size) {
    close();
    m_file = std::move(device);
    m_fileSize = size;
    total = 0;
    pos = 0;
    m_readFailed = false;
    m_buffer.clear();
}

// Only the device is closed; the buffer, the counters and the failure flag keep their values until
// the next open.
void SendFileReader::close() {
    if (m_file && m_file->isOpen())
        m_file->close();
}

int SendFileReader::readBlock() {
    // Emptied first, so that len() is 0 on each early return.
    m_buffer.clear();
    if (!m_file || !m_file->isOpen())
        return 0;
    QByteArray block(m_chunkSize, Qt::Uninitialized);
    const qint64 count = m_file->read(block.data(), m_chunkSize);
    if (count < 0) {
        m_readFailed = true;
        return 0;
    }
    // A read may return fewer bytes than asked for, and the rest of the block is uninitialized.
    block.truncate(count);
    if (!m_double) {
        m_buffer = block;
    } else {
        for (char byte : block) {
            m_buffer.append(byte);
            if (static_cast<unsigned char>(byte) == 0xFF)
                m_buffer.append(byte);
        }
    }
    return len();
}

FileChunkPump::FileChunkPump(std::unique_ptr<SendFileReader> reader)
    : m_reader(std::move(reader)) {}

QByteArray FileChunkPump::nextChunk() {
    SendFileReader& r = *m_reader;
    if (r.pos >= r.len()) {
        r.readBlock();
        r.pos = 0;
        if (r.len() == 0)
            return {};
    }
    // A chunk never spans two blocks: a buffer of 50 bytes goes out as 20, 20 and 10.
    const int length = qMin(kChunk, r.len() - r.pos);
    QByteArray chunk = r.buffer().mid(r.pos, length);
    r.pos += length;
    r.total += length;
    return chunk;
}

} // namespace kestrum
