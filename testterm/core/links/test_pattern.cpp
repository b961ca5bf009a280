/*
 * Writes a file of CRC-protected test records and recognizes such records in a received stream.
 * makeTestRecord() and the checker use the same CRC over the first 14 bytes, so both must change
 * together. The checker is a table-driven state machine: each byte's class and the current state
 * select an action and the next state, and the partial record is kept between feed() calls.
 */
#include "testterm/core/links/test_pattern.h"

#include "testterm/discovery/udps_codec.h"

#include <QIODevice>

#include <random>

namespace kestrum {

uint16_t crc16Xmodem(QByteArrayView bytes) {
    return udps_crc16(0, reinterpret_cast<const uint8_t*>(bytes.data()), size_t(bytes.size()));
}

QByteArray makeTestRecord(const std::function<uint32_t()>& draw) {
    QByteArray record(kTestRecordSize, '\0');
    record[0] = kTestRecordMark;
    // Indexes 1 to 13 take one draw each; the mark at index 0 is already set and is covered by the
    // CRC.
    for (int i = 1; i < 14; ++i)
        record[i] = char(draw() & 0xFF);
    const uint16_t crc = crc16Xmodem(QByteArrayView(record).first(14));
    record[14] = char(crc >> 8);
    record[15] = char(crc & 0xFF);
    return record;
}

bool writeTestFile(QIODevice& file, uint32_t seed) {
    std::mt19937 generator(seed);
    // Captures the generator by reference so that its sequence runs on from record to record; a
    // copy would restart it.
    const std::function<uint32_t()> draw = [&generator] { return uint32_t(generator()); };
    // Records are gathered into blocks of 64 KiB to keep the writes few.
    constexpr int kRecordsPerBlock = 4096;
    QByteArray block;
    block.reserve(qsizetype(kRecordsPerBlock) * kTestRecordSize);
    for (int i = 0; i < kTestRecordCount; ++i) {
        block += makeTestRecord(draw);
        // 268288 records make 65 full blocks and a last one of 2048 records, which only the second
        // condition writes.
        if (block.size() == qsizetype(kRecordsPerBlock) * kTestRecordSize ||
            i + 1 == kTestRecordCount) {
            if (file.write(block) != block.size())
                return false;
            block.clear();
        }
    }
    return true;
}

void TestPatternChecker::reset() {
    state_ = Searching;
    record_.clear();
    patterns = failedCrcs = searchErrors = totalBytes = 0;
}

qint64 TestPatternChecker::feed(QByteArrayView bytes, bool nvtDisabled) {
    // Byte classes: 0 data, 1 Telnet IAC (0xFF while the NVT escape is on), 2 "#".
    enum Action : uint8_t { CountSearchError, Append, StartRecord, DropByte };
    // Rows are byte classes and columns are states, in the order of the State enum. A "#" inside a
    // record is ordinary data, not a new start.
    static constexpr Action kAction[3][3] = {
        {CountSearchError, Append, Append},   // data
        {CountSearchError, DropByte, Append}, // IAC
        {StartRecord, Append, Append},        // "#"
    };
    // While collecting with the escape on, FF FF 41 appends the first FF, drops the second and
    // appends 41, so two bytes are kept.
    static constexpr State kNext[3][3] = {
        {Searching, Collecting, Collecting},
        {Searching, CollectingAfterIac, Collecting},
        {Collecting, Collecting, Collecting},
    };
    qint64 dropped = 0;
    for (const char c : bytes) {
        const uint8_t b = uint8_t(c);
        const int byteClass =
            b == uint8_t(kTestRecordMark) ? 2 : (b == 0xFF && !nvtDisabled ? 1 : 0);
        switch (kAction[byteClass][state_]) {
        case CountSearchError:
            ++searchErrors;
            break;
        case StartRecord:
            record_ = QByteArray(1, kTestRecordMark);
            break;
        case DropByte:
            ++dropped;
            break;
        case Append:
            record_.append(char(b));
            if (record_.size() == kTestRecordSize) {
                const uint16_t crc = crc16Xmodem(QByteArrayView(record_).first(14));
                // Both sides are compared as unsigned values; a plain char of 0x80 or more could
                // be negative.
                if (uint8_t(record_[14]) == (crc >> 8) && uint8_t(record_[15]) == (crc & 0xFF))
                    ++patterns;
                else
                    ++failedCrcs;
                record_.clear();
                state_ = Searching;
                continue; // a finished record overrides the table's next state
            }
            break;
        }
        state_ = kNext[byteClass][state_];
    }
    const qint64 kept = bytes.size() - dropped;
    // This total is 32 bits wide and wraps around past 4 GiB.
    totalBytes += quint32(kept);
    return kept;
}

} // namespace kestrum
