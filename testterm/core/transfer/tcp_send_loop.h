#pragma once
// The loop of the TCP file send: the file goes out in blocks of at most 20 bytes (40 with
// every 0xFF doubled), each block handed to the connection whole before the next is read.
// A block the connection takes only in part, or not at all for now, waits for the
// connection to take more; it is never offered again from its start or dropped.
#include "testterm/core/transfer/send_file_reader.h"
#include "testterm/core/window_messages.h"

#include <QByteArrayView>

#include <functional>

namespace kestrum {

// What the loop needs of the connection; the client socket's thread-safe calls.
class TcpSendSink {
public:
    virtual ~TcpSendSink() = default;
    // Sends what the connection takes now: the count, 0 when it would block, -1 when the
    // connection is gone.
    virtual qint64 trySend(QByteArrayView bytes) = 0;
    // After a 0 from trySend: waits up to `ms` for the connection to take bytes again;
    // false when it is gone.
    virtual bool waitWritable(int ms) = 0;
    // Connecting or connected.
    virtual bool isActive() const = 0;
};

struct TcpSendHooks {
    // Whether the user aborted the send; asked between blocks and while waiting.
    std::function<bool()> stopped;
    // Bytes handed to the connection so far (doubled bytes included), after each block.
    std::function<void(qint64 sent)> progress;
};

// The file send's blocks.
inline constexpr int kTcpSendBlock = 20;
// How long one wait for writability lasts before the loop looks at the abort again.
inline constexpr int kTcpSendWaitSliceMs = 100;

// Sends the rest of `reader`'s file on `sink`. The reader must be open; it reads blocks of
// its own chunk size. Returns how the send ended: TcpSendEndOfFile when every byte went,
// TcpSendStopped after an abort, TcpSendConnectionClosed when the connection went away,
// TcpSendReadError when the file could not be read.
TcpSendEnd runTcpSendLoop(SendFileReader& reader, TcpSendSink& sink, const TcpSendHooks& hooks);

} // namespace kestrum
