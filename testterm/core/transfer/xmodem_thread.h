#pragma once
// The firmware-upload thread: it runs the XMODEM-1K sender over the open serial port. It
// writes through the port thread's transmit buffer, sees every byte the window hands it
// from the port, and reports its progress and its end to the window by posted messages.
#include "testterm/core/links/worker_thread.h"

#include <QFile>

#include <memory>

namespace kestrum {

class XmodemThread : public UploadWorker {
public:
    // `port` outlives the thread: the window ends the upload before it closes the port.
    XmodemThread(QObject* window, SerialPortWorker& port, std::unique_ptr<QFile> file);
    ~XmodemThread() override;

    qint64 fileSize() const override { return m_fileSize; }

protected:
    void run() override;

private:
    bool write(QByteArrayView bytes);

    QObject* m_window;
    SerialPortWorker& m_port;
    std::unique_ptr<QFile> m_file;
    qint64 m_fileSize;
};

} // namespace kestrum
