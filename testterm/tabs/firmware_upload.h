#pragma once
// The Serial tab's firmware upload: the panel with its instructions, progress, Cancel and
// Try again, the start from the FW update button or the command line, and the end of an
// upload. The upload opens the tab's port itself at 115200 baud, 8 data bits, no parity
// and no handshake, and closes it when the upload is over (after a time-out the port
// stays open for Try again).
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QFile;
class QLabel;
class QPushButton;

namespace kestrum {

class ProgressPanel;

class PathLabel;
class SerialTab;
class TabHost;

// The pane-line and box texts of each way an upload can fail; empty for those that say
// nothing (done, time-out with its own box, cancelled by the user).
QString uploadFailureText(std::uintptr_t result);

// The pane's message line after the device took the whole firmware.
QString uploadDoneText(qint64 size);

class FirmwareUpload {
public:
    FirmwareUpload(SerialTab& tab, TabHost& host);
    ~FirmwareUpload();

    // Asks for the firmware file; empty when the user cancels (tests answer directly).
    std::function<QString()> chooseFirmwareFile;

    // Starts an upload of `path` over `portName` (the Name box when empty); false when
    // the file cannot be opened.
    bool StartFirmwareUpdate(const QString& path, const QString& portName);

    // Whether an upload is waiting for its port, running, or stopped after a time-out.
    bool active() const;

    // From the tab: the port opened or failed, the upload's messages, the port closing.
    void portOpened();
    void portOpenFailed();
    void progress(std::uintptr_t sent);
    void ended(std::uintptr_t result);
    // The user closes the port: a running upload is cancelled and ended here.
    void portClosing();

private:
    void NVKFWUpdateButtonClick();
    void NVKFWUpdateCancelBitBtnClick();
    void NVKFWUpdateTryAgainBitBtnClick();
    void buildPanel();
    void startThread(std::unique_ptr<QFile> file);
    void finish();
    std::unique_ptr<QFile> openFile(const QString& path);

    SerialTab& m_tab;
    TabHost& m_host;
    // The firmware file (Try again reads it back), and the instructions for the device.
    PathLabel* nvkfwUpdateFileLabel = nullptr;
    QLabel* nvkfwUpdateMemo = nullptr;
    QPushButton* nvkfwUpdateCancelBitBtn = nullptr;
    ProgressPanel* m_progress = nullptr;
    std::unique_ptr<QFile> m_file; // waiting for the port to open
    bool m_waitingForPort = false;
    bool m_timedOut = false;
    qint64 m_fileSize = 0;
};

} // namespace kestrum
