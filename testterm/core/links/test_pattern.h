#pragma once
// The data-logger test: a test file of 16-byte records ("#", 13 pseudo-random bytes and
// the CRC-16/XMODEM of the first 14 bytes, high byte first) and the checker that counts
// the records found in a received stream.
#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <functional>

class QIODevice;

namespace kestrum {

inline constexpr int kTestRecordSize = 16;
inline constexpr int kTestRecordCount = 268288; // 0x41800
inline constexpr qint64 kTestFileSize = qint64(kTestRecordSize) * kTestRecordCount;
inline constexpr char kTestRecordMark = '#';

// CRC-16/XMODEM: polynomial 0x1021, initial value 0, no reflection, no final XOR.
uint16_t crc16Xmodem(QByteArrayView bytes);

// One record whose 13 random bytes are the low 8 bits of 13 draws of `draw`.
QByteArray makeTestRecord(const std::function<uint32_t()>& draw);

// Writes the whole test file with a generator seeded with `seed`. False when a write
// fails.
bool writeTestFile(QIODevice& file, uint32_t seed);

// Counts 16-byte records in a received stream, byte by byte. The state and the counts
// live until reset(); a record may span any number of blocks.
class TestPatternChecker {
public:
    enum State : uint8_t { Searching = 0, Collecting = 1, CollectingAfterIac = 2 };

    // Starts searching for "#"; the counts become 0.
    void reset();
    // Examines one received block and returns how many of its bytes were kept (a doubled
    // 0xFF of Telnet counts once while the NVT escape is on). `nvtDisabled` makes 0xFF an
    // ordinary byte.
    qint64 feed(QByteArrayView bytes, bool nvtDisabled);

    State state() const { return state_; }
    quint32 patterns = 0;     // records whose CRC matched
    quint32 failedCrcs = 0;   // records whose CRC did not match
    quint32 searchErrors = 0; // bytes outside a record
    quint32 totalBytes = 0;   // bytes kept over all blocks

private:
    State state_ = Searching;
    QByteArray record_;
};

} // namespace kestrum
