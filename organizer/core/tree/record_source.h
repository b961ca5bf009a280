#pragma once
// The records of an open connection file, read in blocks so that a large file never sits
// in memory whole: a record that a block cuts is parsed again once the next block is
// there. A length that the data cannot hold reads blocks up to the end of the file and
// then fails, as it would on the whole file. Both programs' readers use it.
#include "organizer/core/tree/connection_file.h"

#include <QByteArray>

class QFile;

namespace organizer {

// The smallest record: level, image index, flags and six empty strings.
inline constexpr qint64 kMinRecordBytes = 4 + 4 + 1 + 6 * 4;

class RecordSource {
public:
    static constexpr qsizetype kBlockSize = 1 << 20;

    // `file` open for reading, after the magic.
    explicit RecordSource(QFile& file);

    bool readCount(qint32& count);
    bool readRecord(rVTNodeData& record);
    // An upper bound of the records the rest of the file can hold.
    qint64 recordsLeft() const;

private:
    template <typename Read> bool readWhole(Read read);
    // Keeps the unparsed bytes from `start` on and appends the next block.
    bool nextBlock(qsizetype start);

    QFile& file_;
    QByteArray buffer_;
    NodeRecordReader reader_;
};

} // namespace organizer
