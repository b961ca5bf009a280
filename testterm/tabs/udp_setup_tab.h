#pragma once
// The UDP Setup tab: finds devices through the discovery library, lists them, shows and
// writes back the network settings of the one chosen, restores its defaults, opens its
// web page and hands it to the TCP client tab. It also shows the PC's own network
// settings and decides whether a device lies in the PC's network. Everything runs on the
// window thread: timers poll the library, which gets no callbacks.
#include "testterm/core/links/device_setup_rules.h"
#include "testterm/tabs/tab.h"

#include <QStringList>
#include <QUrl>

#include <functional>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;

namespace kestrum {

class UdpSetupTab : public Tab {
public:
    UdpSetupTab(TabHost& host, QWidget* page);

    // --- state ---
    // The records of the last search, in the order the library handed them out; they
    // point into the library's table and stay valid until its next search.
    std::vector<nvudps_module*> DeviceRecords;
    // The list texts of the last search.
    QStringList PreviousItems;
    int SearchTicks = 0;
    int SetupTicks = 0;
    // The record index of the device being set up.
    int SelectedDevice = -1;
    // The PC's own network settings, read once when the tab is made.
    LocalAdapter local;

    // How long after a setup's first tick the list is searched again.
    int researchDelayMs = 10000;

    // Where the discovery proxy service listens when it runs on this PC.
    QString proxyHost = QStringLiteral("127.0.0.1");
    int ProxyPort = 9999;

    // --- what the tab asks of its surroundings; tests replace them ---
    // What "Find devices" does: the search by default.
    std::function<void()> findDevicesOperation;
    // One ICMP echo exchange: 0 answered, 1 no answer, -1 no echo possible.
    std::function<int(quint32 address)> PingDevice;
    // Opens a web page in the desktop's browser.
    std::function<bool(const QUrl& url)> OpenInBrowser;
    // Set by the window: a chosen device's address and data port (0: no port) go to the
    // address and port boxes of the other tabs.
    std::function<void(const QString& ip, int port)> deviceChosen;
    // Set by the window: opens the TCP client tab on `ip` (and `port` unless empty) and
    // presses its Connect button.
    std::function<void(const QString& ip, const QString& port)> connectTcpClient;

    // Starts the search that follows the start-up.
    void startInitialSearch();
    // Sends the library's requests through the proxy service on this PC.
    void useProxyService();
    // 0 go on, -2 the address is not valid (after a message), -3 the user declined.
    int CheckLocalNetwork(const QString& device);
    // The TCP client's connection closed (true) or is being made or open (false).
    void tcpClientClosed(bool closed);

    void close(CloseStep step) override;

protected:
    QWidget* focusTarget() const override;

private:
    void BitBtn1Click();
    void SearchTimerTimer();
    void MACListBoxClick();
    void CheckBox9Click();
    void CheckBox26Click();
    void ApplyBitBtnClick();
    void SetupTimerTimer();
    void RestoreBitBtnClick();
    void ResearchTimerTimer();
    void OpenInWebBitBtnClick();
    void TCPSetupBitBtnClick();
    void tcpConnectionBitBtnClick();

    void buildPage(QWidget* page);
    void buildTimers(QWidget* page);
    void showLocalAdapter();
    void fillList();
    nvudps_module* selectedRecord() const;
    int selectedIndex() const;
    void setRequestButtons(bool enabled);
    void errorBox(const QString& text, const QString& caption);

    QLabel* StatusLabel = nullptr;
    QListWidget* MACListBox = nullptr;
    QPushButton* findDevicesButton = nullptr; // "BitBtn1"
    QPushButton* ApplyBitBtn = nullptr;
    QPushButton* RestoreBitBtn = nullptr;
    QLabel* deviceTypeLabel = nullptr; // "Label34"
    QLabel* firmwareLabel = nullptr;   // "Label36"
    QLabel* NameLabel = nullptr;
    QLineEdit* NameEdit = nullptr;
    QLineEdit* IPEdit = nullptr;
    QLineEdit* PortEdit = nullptr;
    QLineEdit* MaskEdit = nullptr;
    QLineEdit* gatewayEdit = nullptr;       // "User1Edit"
    QLineEdit* filterAddressEdit = nullptr; // "FWIPEdit"
    QLineEdit* filterMaskEdit = nullptr;    // "FWMaskEdit"
    QCheckBox* teaCheckBox = nullptr;       // "CheckBox14"
    QCheckBox* nvtCheckBox = nullptr;       // "CheckBox15"
    QCheckBox* tcpSetupCheckBox = nullptr;  // "CheckBox26"
    QCheckBox* dhcpCheckBox = nullptr;      // "CheckBox9"
    QLabel* LIPLabel = nullptr;
    QLabel* LNetmaskLabel = nullptr;
    QLabel* LGatewayLabel = nullptr;
    QPushButton* TCPSetupBitBtn = nullptr;
    QPushButton* TCPConnectionBitBtn = nullptr;
    QPushButton* OpenInWebBitBtn = nullptr;

    // Presses "Find devices" once, shortly after the settings were read at start.
    QTimer* InitSearchTimer = nullptr;
    QTimer* SearchTimer = nullptr;
    QTimer* SetupTimer = nullptr;
    // Searches again some time after a setup.
    QTimer* ResearchTimer = nullptr;
};

} // namespace kestrum
