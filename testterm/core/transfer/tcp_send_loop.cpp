/*
 * Moves a file from the reader to the connection block by block. runTcpSendLoop reads a block and
 * sendWhole offers it until all of it is taken, so a slow connection also holds up the reading.
 */
#include "testterm/core/transfer/tcp_send_loop.h"

namespace kestrum {

namespace {

enum class Handed { All, Stopped, Gone };

// Hands all of `bytes` to the connection, waiting whenever it takes nothing.
Handed sendWhole(QByteArrayView bytes, TcpSendSink& sink, const TcpSendHooks& hooks) {
    while (!bytes.isEmpty()) {
        const qint64 taken = sink.trySend(bytes);
        if (taken < 0)
            return Handed::Gone;
        if (taken > 0) {
            // If 12 of 20 bytes were taken, the next offer is the last 8. qMin keeps the slice in
            // range should a sink report more than it was offered.
            bytes = bytes.sliced(qMin(taken, bytes.size()));
            continue;
        }
        // An abort while the connection is full must not wait for the peer to read.
        if (hooks.stopped && hooks.stopped())
            return Handed::Stopped;
        if (!sink.waitWritable(kTcpSendWaitSliceMs))
            return Handed::Gone;
    }
    return Handed::All;
}

} // namespace

TcpSendEnd runTcpSendLoop(SendFileReader& reader, TcpSendSink& sink, const TcpSendHooks& hooks) {
    const auto stopped = [&hooks] { return hooks.stopped && hooks.stopped(); };
    qint64 sent = 0;
    while (!stopped() && sink.isActive()) {
        const int length = reader.readBlock();
        // Zero means the end of the file or a failed read; readFailed() below tells them apart.
        if (length == 0)
            break;
        switch (sendWhole(QByteArrayView(reader.buffer()), sink, hooks)) {
        case Handed::All:
            break;
        case Handed::Stopped:
            return TcpSendStopped;
        case Handed::Gone:
            return TcpSendConnectionClosed;
        }
        sent += length;
        if (hooks.progress)
            hooks.progress(sent);
    }
    // An abort outranks a closed connection, and both outrank a read error.
    if (stopped())
        return TcpSendStopped;
    if (!sink.isActive())
        return TcpSendConnectionClosed;
    if (reader.readFailed())
        return TcpSendReadError;
    return TcpSendEndOfFile;
}

} // namespace kestrum
