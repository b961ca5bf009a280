/*
 * Parses counts and records out of a block buffer; when a parse fails, another block is loaded and
 * the parse starts over from the same place. Buffer, reader position and file position belong
 * together, so nothing else may move the file between reads.
 */
#include "organizer/core/tree/record_source.h"

#include <QFile>

namespace organizer {

RecordSource::RecordSource(QFile& file) : file_(file), reader_(QByteArrayView()) {}

bool RecordSource::readCount(qint32& count) {
    return readWhole([&] { return reader_.readInt32(count); });
}

bool RecordSource::readRecord(rVTNodeData& record) {
    return readWhole([&] { return reader_.readRecord(record); });
}

qint64 RecordSource::recordsLeft() const {
    // Unread file bytes plus buffered, unparsed ones: 100 bytes at 33 per record give 3.
    return (qMax<qint64>(0, file_.size() - file_.pos()) + reader_.remaining()) / kMinRecordBytes;
}

template <typename Read> bool RecordSource::readWhole(Read read) {
    for (;;) {
        const qsizetype start = reader_.position();
        if (read())
            return true;
        if (!nextBlock(start))
            return false;
    }
}

bool RecordSource::nextBlock(qsizetype start) {
    if (file_.atEnd())
        return false;
    // Everything before start is parsed already; only the cut record is carried over.
    buffer_.remove(0, start);
    const qsizetype kept = buffer_.size();
    buffer_.resize(kept + kBlockSize);
    const qint64 got = file_.read(buffer_.data() + kept, kBlockSize);
    // A failed read returns -1, which must not cut into the kept bytes.
    buffer_.resize(kept + qMax<qint64>(0, got));
    reader_.reset(buffer_);
    return got > 0;
}

} // namespace organizer
