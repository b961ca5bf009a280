#pragma once
// The test terminal's main window: the frame of its seven tabs in a fixed order. It owns
// the page control, the five terminal panes made from the tabs' windows, the window
// messages through which the worker threads report, the page and Send keys, the global
// pop-up menu, the per-second pane counters, the settings store and the close order.
#include "testterm/core/window_messages.h"
#include "testterm/panes/pane_set.h"
#include "testterm/proxy_service_check.h"
#include "testterm/remembered_page_size.h"
#include "testterm/settings_store.h"
#include "testterm/tabs/about_tab.h"
#include "testterm/tabs/page_set.h"
#include "testterm/tabs/send_keys.h"
#include "testterm/tabs/serial_tab.h"
#include "testterm/tabs/tab.h"
#include "testterm/tabs/tcp_client_tab.h"
#include "testterm/tabs/tcp_server_tab.h"
#include "testterm/tabs/test_mode_tab.h"
#include "testterm/tabs/udp_setup_tab.h"
#include "testterm/tabs/udp_tab.h"

#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QTabWidget;
class QTimer;

namespace kestrum {

class VersionCorner;
class WindowCommands;

// How the window builds its pages: all of them before it shows, or the shown page alone,
// the others right after the window's first paint. The second needs the size the pages
// took at an earlier start (remembered_page_size.h); without it all are built at once.
enum class PageBuild { AllAtOnce, ShownPageFirst };

class TForm1 : public QWidget, public SettingsHost, public TabHost {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr, PageBuild build = PageBuild::AllAtOnce);
    ~TForm1() override;

    // --- state owned by the window ---
    bool SaveSettingsOnClose = true;
    bool ShowLicense = true;

    // --- the tabs, by page ---
    // A page that is not built yet is built with all others first.
    Tab& tab(int page) const;
    // Whether the page's tab and controls are built.
    bool pageBuilt(int page) const { return m_pages.built(page); }
    // Builds the pages not built yet, wires the tabs to each other and reads the stored
    // values of the panes built now; nothing when all are built.
    void buildRemainingPages();
    // The program's arguments, for the serial tab's firmware upload.
    void setCommandLine(const QStringList& arguments);
    UdpSetupTab& udpSetupTab() const { return tabAs<UdpSetupTab>(PageUdpSetup); }
    SerialTab& serialTab() const { return tabAs<SerialTab>(PageSerial); }
    TcpClientTab& tcpClientTab() const { return tabAs<TcpClientTab>(PageTcpClient); }
    TcpServerTab& tcpServerTab() const { return tabAs<TcpServerTab>(PageTcpServer); }
    UdpTab& udpTab() const { return tabAs<UdpTab>(PageUdp); }
    TestModeTab& testModeTab() const { return tabAs<TestModeTab>(PageTestMode); }
    AboutTab& aboutTab() const { return tabAs<AboutTab>(PageAbout); }

    // The five panes, in pane order; they live until the window closes.
    PaneSet panes;

    // --- operations ---
    // The window's message handling: the table from message numbers to handlers. Tabs
    // add their handlers to it; the worker threads post through postWindowMessage.
    MessageDispatcher& messages() override { return m_messages; }

    // Presses Send button `index` (0-2) of `page`, also while the button is disabled.
    void pressSend(int page, int index) { m_pages.pressSend(page, index); }
    // What a Send button does; by default the tab's sendLine.
    void setSendOperation(int page, int index, std::function<void()> operation) {
        m_pages.setSendOperation(page, index, std::move(operation));
    }

    // Whether `pos` (in the page control) lies in the tab strip, where a right click opens
    // the global menu.
    bool inTabStrip(const QPoint& pos) const;

    // What the Properties command and the command line do; set by the units that own
    // them.
    std::function<void()> propertiesOperation;
    std::function<void()> ReadCommandLine;
    // Whether the maker's configuration proxy service runs; when it does, discovery and
    // setup go through it on the local host. Asked on a thread of its own once the shown
    // window has painted (it may start a program), so that the window shows without
    // waiting for it; the device search at start follows the answer.
    std::function<bool()> proxyServiceRunning;

    // Runs a modal dialog; tests replace it so that nothing blocks.
    std::function<int(QDialog&)> runModal;

    // The settings load, which follows the first showing, and its outcome.
    const SettingsLoad& settingsLoad() const { return m_load; }
    // Whether the start-up after the first showing has ended: the settings are read and
    // the licence window (when due) has been closed.
    bool started() const { return m_started; }
    bool panesDestroyed() const { return m_closed; }

    // SettingsHost
    QVariant storedValue(const QString& name) const override;
    void setStoredValue(const QString& name, const QVariant& value) override;
    platform::Outcome<> savePanes(platform::RegistryKey& key) override;
    QString loadPanes(platform::RegistryKey& key) override;
    QString versionText() const override;
    bool showLicenseFlag() const override { return ShowLicense; }
    void showLicenseWindow() override;
    QWidget* boxParent() override { return this; }

    // TabHost
    QWidget* hostWindow() override { return this; }
    TTerminal* pane(int index) const override { return panes[index]; }
    int runDialog(QDialog& dialog) override { return runModal ? runModal(dialog) : 0; }
    void closeWindow() override { close(); }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void clearAllWindowsClick();
    void setDefaultSettingsClick();
    void propertiesClick();
    void showLicenseClick();
    // F1..F3: Send button `key` of the current page.
    void sendKeyPressed(int key);
    // Opens the global menu at `globalPos` when `pos` (in the page control) lies in the
    // tab strip; returns whether it did.
    bool pageControlRightPress(const QPoint& pos, const QPoint& globalPos);
    void formHelp();
    // Every second: each pane's logged byte count, when it changed, in its label.
    void countersTimerTimer();
    // The size the window opens with when the pages need `pages`: every page whole,
    // within the screen's work area.
    QSize defaultSize(const QSize& pages) const;
    // The joint least size of the pages, all built.
    QSize pagesSize() const;
    template <class T> T& tabAs(int page) const { return static_cast<T&>(tab(page)); }
    void buildMenuAndActions();
    // Builds one page (PageSet::build) and gives it what the window holds for it: the
    // command line, its first showing, the values read for it.
    void buildPage(int page);
    // Once the window has painted: the other pages, the remembered size, the proxy check.
    void afterFirstPaint();
    // Measures the pages, writes their size when it is new and corrects the window's size
    // when the remembered one was wrong.
    void rememberPageSize();
    void FormCreate();
    void FormShow();
    void startProxyCheck();
    void runClosingSteps();
    void focusPageControl(int page);

    QTabWidget* pageControl = nullptr; // "PageControl1"
    // The pages, each inside a scroll area of its own (the tab's widget).
    std::array<QWidget*, PageCount> tabSheets{};
    VersionCorner* versionCorner = nullptr;
    // The global pop-up menu; Ctrl+F1..Ctrl+F7 choose a page, F1..F3 press a Send button.
    std::unique_ptr<WindowCommands> m_commands;
    QTimer* CountersTimer = nullptr;

    PageSet m_pages;
    PageSizeMemory m_pageSize;
    bool m_firstPaintSeen = false;
    MessageDispatcher m_messages;
    SettingsLoad m_load;
    bool m_shown = false;
    bool m_startQueued = false;
    bool m_started = false;
    // The first paint came before the start-up had ended.
    bool m_firstPaintWaits = false;
    ProxyServiceCheck m_proxyCheck;
    // The proxy-service check waits for the window's first paint.
    bool m_proxyCheckDue = false;
    QStringList m_commandLine;
    bool m_closed = false;
};

} // namespace kestrum
