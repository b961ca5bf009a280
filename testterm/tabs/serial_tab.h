#pragma once
// The Serial tab: the port settings, the modem lines, the pane, the send lines, the file
// send and the firmware upload, and the serial thread that owns the port.
#include "testterm/core/links/serial_line_settings.h"
#include "testterm/core/links/serial_mode_presets.h"
#include "testterm/core/links/worker_thread.h"
#include "testterm/tabs/tab.h"

#include <array>
#include <functional>
#include <memory>
#include <thread>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace kestrum {

class ProgressPanel;

class FirmwareUpload;
struct SerialLineSettings;

class SerialTab : public Tab {
public:
    SerialTab(TabHost& host, QWidget* page);
    ~SerialTab() override;

    QString serialPortName;
    // Size of the file the serial port sends; -1 while no file is being sent.
    qint64 serialSendFileSize = -1;
    // The window closes once the upload has ended (the command line's "-q").
    bool QuitAfterUpload = false;
    // The program's status when it ends: not 0 after an upload that did not update the
    // firmware.
    int uploadExitStatus = 0;
    // The program's arguments (without its name) for ReadCommandLine.
    QStringList commandLineArguments;
    // Starts the upload the arguments ask for, after `selectTab` has brought the tab to
    // the front; returns whether one started.
    bool ReadCommandLine(const std::function<void()>& selectTab);
    // The firmware upload and its panel.
    std::unique_ptr<FirmwareUpload> firmware;

    // The threads; each is absent until the tab makes it. The tab stops and joins them
    // when the window closes, before the panes go.
    std::unique_ptr<SerialPortWorker> serialThread;
    std::unique_ptr<UploadWorker> uploadThread;

    // The pane's file-sending menu commands: Send File..., Send File Again, Abort and
    // Test File Generator...; the first three send files over the port.
    std::array<std::function<void()>, 4> fileCommands;
    // Asks for the file to send; empty when the user cancels (tests answer directly).
    std::function<QString()> chooseSendFile;

    // Opens the port `name` ("COMn", a mapped name or a device path) with `line`.
    void openPort(const QString& name, const SerialLineSettings& line);
    // Hands bytes to the open port (typed keys, send lines, uploads); false when no port
    // is open or the transmit buffer cannot take them (a pane error line says so).
    bool WriteSerial(QByteArrayView bytes);
    // The list choices of the four line boxes.
    SerialLineIndexes lineIndexes() const;
    // The notice of the "Data" and "Setup" modes is shown until its box is ticked.
    bool modeNoticeSuppressed() const { return m_noticeSuppressed; }

    int paneIndex() const override { return PaneSerial; }
    void configurePane(TTerminalConfig& config) override;
    void close(CloseStep step) override;
    // The port list is filled when the page is first shown: COM1 to COM100 at once, the
    // machine's serial devices once they are known.
    void pageShown() override;

protected:
    QWidget* focusTarget() const override { return serialRichEdit; }
    QList<QPlainTextEdit*> clearableWindows() const override { return {serialRichEdit}; }

private:
    // The upload drives the tab's port, its button and its panel.
    friend class FirmwareUpload;

    // The pane's "Send File...", "Send File Again" and "Abort".
    void sendFileClick();
    void SendAgainToSerial();
    void abortSendFile();
    // Open/Close: opens the port named in the Name box, or closes the open one.
    void SerialOpenCloseBitBtnClick();
    // A mode chosen in the Mode box.
    void ComPortModeComboBoxChange();
    void DTRCheckClick();
    void RTSCheckClick();
    void buildPage(QWidget* page);
    void installMessageHandlers();
    void setSettingsEnabled(bool enabled);
    // Fills the port list from `present` (the machine's serial devices), keeping what the
    // box shows.
    void fillPortNames(const QList<PresentSerialPort>& present);
    // Looks for the machine's serial devices on a thread of its own (the device database
    // is slow and must not hold the window) and fills the list when they are known.
    void findPresentPorts();
    // The Name box's tool tip: the device its text opens.
    void showPortDevice();
    static QString portTip(const QString& device, const QString& description);
    void closePort();
    // Stops a running file send or upload (with their boxes) and the port thread.
    void endPort();
    // The controls of a closed port.
    void showPortClosed();
    void paneError(const QString& text);

    // Message handlers
    void serialData();
    void serialOpenFailed();
    void serialOpened();
    void serialLost();
    void modemStatus(std::uintptr_t bits);
    void serialSendProgress(std::uintptr_t sent);
    void xmodemEnd(std::uintptr_t how);
    void xmodemProgress(std::uintptr_t sent);
    void transmitLost(std::uintptr_t bytes);
    void lineError(std::uintptr_t which);

    QPlainTextEdit* serialRichEdit = nullptr;
    QComboBox* ComPortNameComboBox = nullptr;
    QComboBox* ComPortBaudComboBox = nullptr;
    QComboBox* ComPortDataSizeComboBox = nullptr;
    QComboBox* ComPortParityComboBox = nullptr;
    QComboBox* ComPortHandshakeComboBox = nullptr;
    QComboBox* ComPortModeComboBox = nullptr;
    std::array<QLabel*, 5> serialSettingLabels{}; // "Baud", "Parity", "Handshake", "Mode", "Name"
    QPushButton* serialOpenCloseBitBtn = nullptr;
    QCheckBox* dtrCheck = nullptr;
    QCheckBox* rtsCheck = nullptr;
    std::array<QLabel*, 4> modemLamps{}; // CTS, DSR, RI, RLSD
    QPushButton* nvkfwUpdateButton = nullptr;
    ProgressPanel* serialSendFilePanel = nullptr;
    QWidget* firmwarePanel = nullptr; // "NVKFWUpdatePanel"
    QPushButton* nvkfwUpdateTryAgainBitBtn = nullptr;
    LogPanel* log = nullptr;

    SerialModePresets m_presets;
    std::thread m_portFinder;
    bool m_closing = false; // the window's closing steps have begun
    bool m_dtrLockedByMode = false;
    bool m_noticeSuppressed = false;
};

} // namespace kestrum
