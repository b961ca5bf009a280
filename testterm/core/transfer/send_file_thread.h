#pragma once
// The TCP file-send thread: it sends an open file on the TCP client's socket, which the
// window thread owns and reads, and reports its progress (UM_TCP_SEND_PROGRESS, wParam
// the bytes sent) and its end (UM_TCP_SEND_END, wParam a TcpSendEnd) by posted messages.
#include "testterm/core/links/worker_thread.h"
#include "testterm/core/transfer/send_file_reader.h"

#include <memory>

class QObject;

namespace platform {
class StreamSocket;
}

namespace kestrum {

class TSendFileThread : public WorkerThread {
public:
    // `socket` outlives the thread: the window stops the thread before it closes it.
    TSendFileThread(QObject* window, platform::StreamSocket& socket,
                    std::unique_ptr<SendFileReader> reader);
    ~TSendFileThread() override;

    qint64 fileSize() const override { return m_fileSize; }

protected:
    void run() override;

private:
    QObject* m_window;
    platform::StreamSocket& m_socket;
    std::unique_ptr<SendFileReader> m_reader;
    qint64 m_fileSize;
};

} // namespace kestrum
