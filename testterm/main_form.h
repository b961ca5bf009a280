#pragma once
// The test terminal's main window: seven pages in a fixed order, the five terminal panes,
// the window messages through which the worker threads report, the page and Send keys,
// the global pop-up menu, the per-second pane counters and the settings store.
#include "testterm/send_lines.h"
#include "testterm/settings_store.h"
#include "testterm/terminal.h"
#include "testterm/window_messages.h"
#include "testterm/worker_thread.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTextBrowser;
class QPlainTextEdit;
class QTimer;

namespace kestrum {

// Page indexes, used everywhere a page is named.
enum Page : int {
    PageUdpSetup = 0,
    PageSerial = 1,
    PageTcpClient = 2,
    PageTcpServer = 3,
    PageUdp = 4,
    PageTestMode = 5,
    PageAbout = 6,
    PageCount = 7
};

// Pane indexes, in the order the panes are made, saved and read.
enum PaneIndex : int {
    PaneSerial = 0,
    PaneTcpClient = 1,
    PaneTcpServer = 2,
    PaneUdp = 3,
    PaneTest = 4,
    PaneCount = 5
};

// Which Send button (0-2) the key F1..F3 (`fkey` 1-3) presses on `page`; -1 for none.
int sendButtonForKey(int page, int fkey);

// The controls of one tab's Send group.
struct SendGroup {
    std::array<QLineEdit*, 3> edits{};
    std::array<QCheckBox*, 3> hexBoxes{};
    std::array<QPushButton*, 3> buttons{};
};

// The log panel of a tab: shown while its pane logs, with the logged byte count.
struct LogPanel {
    QWidget* panel = nullptr;
    QLabel* bytes = nullptr;
};

// A file-sending panel: a progress bar and its "sent/size" label.
struct ProgressPanel {
    QWidget* panel = nullptr;
    QProgressBar* bar = nullptr;
    QLabel* count = nullptr;
};

class QtTerminalView;
class QtTimerService;

class TForm1 : public QWidget, public SettingsHost {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // --- state owned by the window ---
    bool SaveSettingsOnClose = true;
    bool ShowLicense = true;
    bool QuitAfterUpload = false;
    QString SerialPortName;
    QString BroadcastFilePath;
    QStringList PreviousItems;
    QByteArray IOFrame;
    // Size of the file the serial port sends; -1 while no file is being sent.
    qint64 SerialSendFileSize = -1;

    // The worker threads; each is absent until its tab makes it. The window owns them
    // and stops and joins them at close before it destroys the panes.
    std::unique_ptr<SerialPortWorker> SerialThread;
    std::unique_ptr<WorkerThread> TcpSendFileThread;
    std::unique_ptr<UploadWorker> UploadThread;

    // --- controls ---
    QTabWidget* PageControl1 = nullptr;
    std::array<QWidget*, PageCount> TabSheets{};
    QLabel* LogoImage = nullptr;
    QLabel* VersionLabel = nullptr;
    QMenu* GlobalPopupMenu = nullptr;
    QAction* ClearAllWindowsItem = nullptr;
    QAction* SetDefaultSettingsItem = nullptr;
    QAction* PropertiesItem = nullptr;
    std::array<QAction*, 10> Actions{};
    QTimer* CountersTimer = nullptr;
    QTimer* InitSearchTimer = nullptr;

    // UDP Setup
    QPushButton* BitBtn1 = nullptr; // "&Find devices"
    QLabel* LIPLabel = nullptr;
    QLabel* LNetmaskLabel = nullptr;
    QLabel* LGatewayLabel = nullptr;
    // Serial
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
    SendGroup SerialSend;
    ProgressPanel SerialSendFilePanel;
    ProgressPanel FirmwarePanel;
    QPushButton* NVKFWUpdateTryAgainBitBtn = nullptr;
    // TCP client
    QPlainTextEdit* TCPClientRichEdit = nullptr;
    QLineEdit* TCPClientIPAddressEdit = nullptr;
    QLineEdit* TCPClientPortEdit = nullptr;
    QPushButton* TCPClientConnectDisconnectBitBtn = nullptr;
    QCheckBox* RedirectC2UDPCheckBox = nullptr;
    SendGroup TCPClientSend;
    ProgressPanel TCPSendFilePanel;
    // TCP server
    QPlainTextEdit* TCPServerRecievedRichEdit = nullptr;
    QPlainTextEdit* TCPServerSentRichEdit = nullptr;
    QPlainTextEdit* TCPServerStatusRichEdit = nullptr;
    QLineEdit* TCPServerPortEdit = nullptr;
    QPushButton* TCPServerListenCloseBitBtn = nullptr;
    QCheckBox* TCPServerAuthCheckBox = nullptr;
    QCheckBox* TCPServerEchoCheckBox = nullptr;
    QCheckBox* RedirectS2UDPCheckBox = nullptr;
    SendGroup TCPServerSend; // one box only
    // UDP
    QPlainTextEdit* UDPServerRecievedRichEdit = nullptr;
    QPlainTextEdit* UDPServerSentRichEdit = nullptr;
    QLineEdit* UDPServerLocalPortEdit = nullptr;
    QLineEdit* UDPServerIPAddressEdit = nullptr;
    QLineEdit* UDPServerModulePortEdit = nullptr;
    QPushButton* UDPServerOpenCloseBitBtn = nullptr;
    QCheckBox* UDPServerEchoCheckBox = nullptr;
    QCheckBox* TCPServerRedirectCheckBox = nullptr;
    QCheckBox* TCPClientRedirectCheckBox = nullptr;
    SendGroup UDPServerSend;
    // Test Mode
    QPlainTextEdit* TestRecievedRichEdit = nullptr;
    QPlainTextEdit* TestSentRichEdit = nullptr;
    QLineEdit* TestIPAddressEdit = nullptr;
    QLineEdit* TestPortEdit = nullptr;
    QPushButton* TestConnectDisconnectBitBtn = nullptr;
    QCheckBox* TestKeepConCheckBox = nullptr;
    SendGroup TestSend;
    // About
    QTextBrowser* HelpRichEdit = nullptr;
    QPushButton* ShowLicenseButton = nullptr;

    std::array<LogPanel, PaneCount> LogPanels{};

    // The five panes, in pane order; they live until the window closes.
    std::array<std::unique_ptr<TTerminal>, PaneCount> Panes;

    // --- operations ---
    // The window's message handling: the table from message numbers to handlers. Tabs
    // add their handlers to it; the worker threads post through postWindowMessage.
    MessageDispatcher& messages() { return m_messages; }

    // Presses Send button `index` (0-2) of `page`, also while the button is disabled.
    void pressSend(int page, int index);
    // What a Send button does; set by each tab.
    void setSendOperation(int page, int index, std::function<void()> operation);

    // The shortcut handler of the ten actions.
    void ActionListExecute(QAction* action);
    // Opens the global menu at `globalPos` when `pos` (in PageControl1) lies in the
    // tab strip; returns whether it did.
    bool PageControlRightPress(const QPoint& pos, const QPoint& globalPos);
    bool inTabStrip(const QPoint& pos) const;
    void ClearAllWindowsClick();
    void SetDefaultSettingsClick();
    void PropertiesClick();
    void ShowLicenseClick();
    // Every second: each pane's logged byte count, when it changed, in its label.
    void CountersTimerTimer();
    void FormHelp();

    // What the Properties command and the command line do; set by the Parts that own
    // them.
    std::function<void()> PropertiesOperation;
    std::function<void()> ReadCommandLine;
    std::function<void()> FindDevicesOperation;
    // Whether the maker's configuration proxy service runs; when it does, discovery and
    // setup go through it on the local host.
    std::function<bool()> ProxyServiceRunning;

    // Where each page's send lines send (the tab's connection), by page index; set by
    // the tabs. A Send on a page whose connection is unset or closed sends nothing.
    std::array<SendConnection, PageCount> SendConnections;
    // Where each pane's typed bytes go (the tab's connection); set by the tabs.
    std::array<std::function<void(QByteArrayView)>, PaneCount> PaneSend;
    // The Test pane's NVT commands (the I/O pin replies) and whether the TCP client is
    // connected (for the echo answer of its pane).
    std::function<void(QByteArrayView)> TestNVTCommand;
    std::function<bool()> TcpClientConnected;
    // The panes' file-sending menu commands: Send File..., Send File Again, Abort and
    // (Serial only) Test File Generator...
    std::array<std::function<void()>, 4> SerialFileCommands;
    std::array<std::function<void()>, 3> TcpClientFileCommands;

    // Lines and received bytes of a pane.
    void paneMessageLine(int pane, const QString& text);
    void paneErrorLine(int pane, const QString& text);
    void paneShowReceived(int pane, const QByteArray& bytes);
    // The window(s) of each pane: received, then sent (the same on one-window panes).
    QPlainTextEdit* paneWindow(int pane, bool sent) const;

    // Runs a modal dialog; tests replace it so that nothing blocks.
    std::function<int(QDialog&)> runModal;

    // The settings load at the first showing and its outcome.
    const LoadResult& settingsLoad() const { return m_load; }
    bool panesDestroyed() const { return m_closed; }

    // SettingsHost
    QVariant storedValue(const QString& name) const override;
    void setStoredValue(const QString& name, const QVariant& value) override;
    void savePanes(platform::RegistryKey& key) override;
    QString loadPanes(platform::RegistryKey& key) override;
    QString versionText() const override;
    bool showLicenseFlag() const override { return ShowLicense; }
    void showLicenseWindow() override;
    QWidget* boxParent() override { return this; }

    // The panes' persistence, pane by pane; set once the panes can store their values.
    std::array<std::function<void(platform::RegistryKey&)>, PaneCount> PaneSave;
    std::array<std::function<QString(platform::RegistryKey&)>, PaneCount> PaneLoad;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildUdpSetupPage(QWidget* page);
    void buildSerialPage(QWidget* page);
    void buildTcpClientPage(QWidget* page);
    void buildTcpServerPage(QWidget* page);
    void buildUdpPage(QWidget* page);
    void buildTestModePage(QWidget* page);
    void buildAboutPage(QWidget* page);
    void buildMenuAndActions();
    void registerStoredControls();
    void connectSendButtons();
    void installMessageHandlers();
    void FormCreate();
    void FormShow();
    void runClosingSteps();
    void focusPageControl(int page);
    void setSerialSettingsEnabled(bool enabled);
    void createPanes();
    void tcpClientNVTCommand(QByteArrayView command);

    // Message handlers
    void serialData();
    void serialOpenFailed();
    void serialOpened();
    void modemStatus(std::uintptr_t bits);
    void serialSendProgress(std::uintptr_t sent);
    void tcpSendEnd(std::uintptr_t how);
    void tcpSendProgress(std::uintptr_t sent);
    void xmodemEnd(std::uintptr_t how);
    void xmodemProgress(std::uintptr_t sent);

    std::vector<std::unique_ptr<QtTerminalView>> m_views;
    std::array<std::unique_ptr<QtTimerService>, PaneCount> m_timers;
    MessageDispatcher m_messages;
    std::array<std::array<std::function<void()>, 3>, PageCount> m_sendOperations;
    QHash<QString, QWidget*> m_storedControls;
    LoadResult m_load;
    bool m_shown = false;
    bool m_closed = false;
};

} // namespace kestrum
