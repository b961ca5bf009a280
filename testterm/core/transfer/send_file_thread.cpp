/*
 * Runs one file send on a worker thread and reports it to the window by posted messages. run()
 * wraps the socket in a sink, and runTcpSendLoop moves blocks from the reader into it, with hooks
 * that bring the abort in and take the byte count out. The end message goes last, after the reader
 * is closed.
 */
#include "testterm/core/transfer/send_file_thread.h"

#include "platform/stream_socket.h"
#include "testterm/core/transfer/tcp_send_loop.h"
#include "testterm/core/window_messages.h"

namespace kestrum {

namespace {

// The client socket's calls for threads other than its owner; each takes its lock.
class SocketSink final : public TcpSendSink {
public:
    explicit SocketSink(platform::StreamSocket& socket) : m_socket(socket) {}
    qint64 trySend(QByteArrayView bytes) override { return m_socket.trySend(bytes); }
    bool waitWritable(int ms) override { return m_socket.waitWritable(ms); }
    bool isActive() const override { return m_socket.isActive(); }

private:
    platform::StreamSocket& m_socket;
};

} // namespace

TSendFileThread::TSendFileThread(QObject* window, platform::StreamSocket& socket,
                                 std::unique_ptr<SendFileReader> reader)
    : m_window(window), m_socket(socket), m_reader(std::move(reader)),
      m_fileSize(m_reader ? m_reader->fileSize() : 0) {}

TSendFileThread::~TSendFileThread() {
    // Must happen here: once this body returns, m_reader and the other members run() uses are
    // destroyed.
    stopAndJoin();
}

void TSendFileThread::run() {
    // Posted as it stands when there is no reader.
    TcpSendEnd end = TcpSendReadError;
    if (m_reader) {
        SocketSink sink(m_socket);
        TcpSendHooks hooks;
        hooks.stopped = [this] { return isInterruptionRequested(); };
        hooks.progress = [this](qint64 sent) {
            postWindowMessage(m_window, UM_TCP_SEND_PROGRESS, std::uintptr_t(sent));
        };
        end = runTcpSendLoop(*m_reader, sink, hooks);
        m_reader->close();
    }
    postWindowMessage(m_window, UM_TCP_SEND_END, std::uintptr_t(end));
}

} // namespace kestrum
