#pragma once
// The Serial tab: the port settings, the modem lines, the pane, the send lines, the file
// send and the firmware upload, and the serial thread that owns the port.
#include "testterm/links/worker_thread.h"
#include "testterm/tabs/tab.h"

#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace kestrum {

class SerialTab : public Tab {
public:
    SerialTab(TabHost& host, QWidget* page);
    ~SerialTab() override;

    QPlainTextEdit* SerialRichEdit = nullptr;
    QComboBox* ComPortNameComboBox = nullptr;
    QComboBox* ComPortBaudComboBox = nullptr;
    QComboBox* ComPortDataSizeComboBox = nullptr;
    QComboBox* ComPortParityComboBox = nullptr;
    QComboBox* ComPortHandshakeComboBox = nullptr;
    QComboBox* ComPortModeComboBox = nullptr;
    std::array<QLabel*, 5> SerialSettingLabels{}; // "Baud", "Parity", "Handshake", "Mode", "Name"
    QPushButton* SerialOpenCloseBitBtn = nullptr;
    QCheckBox* DTRCheck = nullptr;
    QCheckBox* RTSCheck = nullptr;
    std::array<QLabel*, 4> ModemLamps{}; // CTS, DSR, RI, RLSD
    QPushButton* NVKFWUpdateButton = nullptr;
    ProgressPanel SerialSendFilePanel;
    ProgressPanel FirmwarePanel;
    QPushButton* NVKFWUpdateTryAgainBitBtn = nullptr;
    LogPanel Log;

    const SendGroup& SerialSend = m_send;

    QString SerialPortName;
    // Size of the file the serial port sends; -1 while no file is being sent.
    qint64 SerialSendFileSize = -1;
    // The window closes once the upload has ended (the command line's "-q").
    bool QuitAfterUpload = false;

    // The threads; each is absent until the tab makes it. The tab stops and joins them
    // when the window closes, before the panes go.
    std::unique_ptr<SerialPortWorker> SerialThread;
    std::unique_ptr<UploadWorker> UploadThread;

    // The pane's file-sending menu commands: Send File..., Send File Again, Abort and
    // Test File Generator...
    std::array<std::function<void()>, 4> FileCommands;

    int paneIndex() const override { return PaneSerial; }
    PaneWidgets paneWidgets() const override;
    void configurePane(TTerminalConfig& config) override;
    QWidget* focusTarget() const override { return SerialRichEdit; }
    QList<QPlainTextEdit*> clearableWindows() const override { return {SerialRichEdit}; }
    void close(CloseStep step) override;

private:
    void buildPage(QWidget* page);
    void installMessageHandlers();
    void setSettingsEnabled(bool enabled);

    // Message handlers
    void serialData();
    void serialOpenFailed();
    void serialOpened();
    void modemStatus(std::uintptr_t bits);
    void serialSendProgress(std::uintptr_t sent);
    void xmodemEnd(std::uintptr_t how);
    void xmodemProgress(std::uintptr_t sent);
};

} // namespace kestrum
