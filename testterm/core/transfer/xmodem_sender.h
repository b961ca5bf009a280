#pragma once
// The sending side of an XMODEM-1K upload: it waits for the device's "C", sends the file
// in 1024-byte blocks, each until the device acknowledges it, then EOT. The sender sees
// every byte the device sends, in order, and talks to the world only through what it is
// given: the file, the port, the progress report and a source of received bytes that
// also keeps the time.
#include <QByteArray>
#include <QByteArrayView>

#include <functional>

namespace kestrum {

// How an upload ended. The numbers are the end message's value.
enum class XmodemResult : int {
    Done = 0,
    TimedOut = 1,        // no "C", or no answer, for kAnswerTimeoutMs
    Cancelled = 2,       // the user (or the closing port) stopped it
    RefusedByDevice = 3, // the device sent CAN
    FileReadFailed = 4,  // the firmware file could not be read
    TooManyRetries = 5,  // the device refused one block kMaxRetries times
    WriteFailed = 6,     // the port did not take the bytes
    Running = -1,
};

// What the sender uses.
struct XmodemIo {
    // Writes to the device; false when the port does not take the bytes.
    std::function<bool(QByteArrayView bytes)> write;
    // Reads up to `max` bytes of the file into `data`: the count, 0 at the end, -1 on error.
    std::function<qint64(char* data, qint64 max)> readFile;
    // Bytes of the file sent so far (each block counted once, when it is first sent).
    std::function<void(qint64 sent)> progress;
};

// Where received bytes come from, and the clock of the waits.
class XmodemByteSource {
public:
    enum class Wait { Bytes, Silence, Cancel };
    virtual ~XmodemByteSource() = default;
    // Waits up to `ms` for received bytes and takes all of them, in order (Bytes); Silence
    // when none came in time, Cancel when the upload is to stop.
    virtual Wait take(QByteArray* bytes, int ms) = 0;
};

class XmodemSender {
public:
    // Time the device has to answer (or to ask for the start), counted from its last byte.
    static constexpr int kAnswerTimeoutMs = 10000;
    // Times one block (or the EOT) is sent again after a NAK before the upload gives up.
    static constexpr int kMaxRetries = 10;

    explicit XmodemSender(XmodemIo io);

    // Runs the whole upload over `source`; returns how it ended.
    XmodemResult run(XmodemByteSource& source);

    // The steps of run(), for callers that drive the sender themselves.
    void received(char byte);
    void silence();
    void cancel();
    XmodemResult result() const { return m_result; }
    bool finished() const { return m_result != XmodemResult::Running; }
    // Number of the block being sent (1 for the first, modulo 256 on the wire).
    int blockNumber() const { return m_blockNumber; }

private:
    enum class Phase { WaitingForStart, WaitingForAnswer };

    void sendNextBlock();
    void sendCurrent();
    void finish(XmodemResult result, bool abortDevice);

    XmodemIo m_io;
    Phase m_phase = Phase::WaitingForStart;
    XmodemResult m_result = XmodemResult::Running;
    QByteArray m_current; // the block or the EOT waiting for its answer
    bool m_eotSent = false;
    int m_blockNumber = 1;
    int m_retries = 0;
    qint64 m_sent = 0;
};

} // namespace kestrum
