/*
 * Reads a file in blocks, doubling 0xFF bytes on request, and hands the result out in pieces of at
 * most kChunk bytes. The pump refills the reader's buffer only once pos has reached its end, so
 * block size and chunk size are independent.
 */
#include "testterm/transfer/send_file_reader.h"

namespace kestrum {

SendFileReader::SendFileReader(bool doubleFF, int chunkSize)
    : m_chunkSize(chunkSize), m_double(doubleFF) {
    // Worst case: a block made wholly of 0xFF doubles in size.
    m_buffer.reserve(2 * qsizetype(chunkSize));
}

bool SendFileReader::open(const QString& path) {
    close();
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly))
        return false;
    m_fileSize = m_file.size();
    total = 0;
    pos = 0;
    m_buffer.clear();
    return true;
}

void SendFileReader::close() {
    if (m_file.isOpen())
        m_file.close();
}

int SendFileReader::readBlock() {
    m_buffer.clear();
    if (!m_file.isOpen())
        return 0;
    const QByteArray block = m_file.read(m_chunkSize);
    if (!m_double) {
        m_buffer = block;
    } else {
        for (char byte : block) {
            m_buffer.append(byte);
            // The cast matters where char is signed: 0xFF would compare as -1. Bytes 41 FF 42
            // become 41 FF FF 42.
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
        // An empty chunk ends the transfer: end of file, a failed read and a closed file all look
        // the same here.
        if (r.len() == 0)
            return {};
    }
    const int length = qMin(kChunk, r.len() - r.pos);
    const QByteArray chunk = r.buffer().mid(r.pos, length);
    r.pos += length;
    r.total += length;
    return chunk;
}

} // namespace kestrum
