/*
 * Owns the tabs and lets the window work with them while some pages do not exist yet. For each
 * page build comes first and giveWaitingValues after it; wire runs once, when the last tab is
 * there. A Send click goes through pressSend to the function held in m_sendOperations for that
 * page and button.
 */
#include "testterm/tabs/page_set.h"

#include "testterm/core/send/send_string.h"
#include "testterm/tabs/device_setup_wiring.h"
#include "testterm/tabs/network_wiring.h"
#include "testterm/tabs/page_control.h"
#include "testterm/tabs/serial_tab.h"
#include "testterm/tabs/tcp_client_tab.h"
#include "testterm/tabs/tcp_server_tab.h"
#include "testterm/tabs/test_mode_tab.h"
#include "testterm/tabs/udp_setup_tab.h"
#include "testterm/tabs/udp_tab.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace kestrum {

bool isUserInput(const QEvent& event) {
    switch (event.type()) {
    case QEvent::KeyPress:
    // Qt sends this before a key that may be a shortcut, so the key counts even when no KeyPress
    // follows.
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

PageSet::PageSet(TabHost& host, const std::array<QWidget*, PageCount>& sheets, PaneSet& panes)
    : m_host(host), m_sheets(sheets), m_panes(panes) {}

void PageSet::forEachBuilt(const std::function<void(Tab&)>& each) const {
    for (const auto& tab : m_tabs) {
        if (tab)
            each(*tab);
    }
}

Tab& PageSet::build(int page) {
    // A second call returns the existing tab and leaves its operations and pane alone. The index
    // is used unchecked, so it must be a real page.
    if (m_tabs[page])
        return *m_tabs[page];
    m_tabs[page] = makePageTab(page, m_host, m_sheets[page]);
    Tab& tab = *m_tabs[page];
    // Every Send button does its tab's send line.
    for (int index = 0; index < tab.sendLineCount(); ++index)
        setSendOperation(page, index, [&tab, index] { tab.sendLine(index); });
    // The click looks the operation up when it happens, so a later setSendOperation also changes
    // buttons that are already connected.
    tab.onSendClicked([this, page](int index) { pressSend(page, index); });
    tab.makePane(m_panes);
    // Only tool tips that exist by now get the longer time.
    for (QWidget* widget : m_sheets[page]->findChildren<QWidget*>()) {
        if (!widget->toolTip().isEmpty())
            widget->setToolTipDuration(kHintDisplayMs);
    }
    return tab;
}

void PageSet::setSendOperation(int page, int index, std::function<void()> operation) {
    if (page < 0 || page >= PageCount || index < 0 || index > 2)
        return;
    m_sendOperations[page][index] = std::move(operation);
}

void PageSet::pressSend(int page, int index) const {
    if (page < 0 || page >= PageCount || index < 0 || index > 2)
        return;
    if (const auto& operation = m_sendOperations[page][index])
        operation();
}

// Needs a built tab. erase already returns the next entry, so the iterator moves on by itself only
// in the other branch; names this tab does not know stay for a later page.
void PageSet::giveWaitingValues(int page) {
    Tab& tab = *m_tabs[page];
    for (auto value = m_waiting.begin(); value != m_waiting.end();) {
        if (tab.hasStoredValue(value.key())) {
            tab.setStoredValue(value.key(), value.value());
            value = m_waiting.erase(value);
        } else {
            ++value;
        }
    }
}

void PageSet::wire(QTabWidget& pages) {
    if (m_wired)
        return;
    m_wired = true;
    const auto tab = [this](int page) -> Tab& { return *m_tabs[page]; };
    // These casts rely on makePageTab giving each page index its fixed tab type.
    auto& serial = static_cast<SerialTab&>(tab(PageSerial));
    auto& client = static_cast<TcpClientTab&>(tab(PageTcpClient));
    auto& server = static_cast<TcpServerTab&>(tab(PageTcpServer));
    auto& udp = static_cast<UdpTab&>(tab(PageUdp));
    wireNetworkTabs(serial, client, server, udp);
    wireDeviceSetup(static_cast<UdpSetupTab&>(tab(PageUdpSetup)), client, udp,
                    static_cast<TestModeTab&>(tab(PageTestMode)), pages);
}

// A name that nobody holds gives an invalid QVariant.
QVariant PageSet::storedValue(const QString& name) const {
    for (const auto& tab : m_tabs) {
        if (tab && tab->hasStoredValue(name))
            return tab->storedValue(name);
    }
    return m_waiting.value(name);
}

void PageSet::setStoredValue(const QString& name, const QVariant& value) {
    // Every built tab that knows the name receives the value. Once the tabs are wired, an unknown
    // name is dropped.
    bool taken = false;
    for (const auto& tab : m_tabs) {
        if (tab && tab->hasStoredValue(name)) {
            tab->setStoredValue(name, value);
            taken = true;
        }
    }
    // A value of a page not built yet waits for its page.
    if (!taken && !m_wired)
        m_waiting.insert(name, value);
}

} // namespace kestrum
