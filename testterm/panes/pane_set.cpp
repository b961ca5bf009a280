/*
 * Makes the panes over their tabs' windows, keeps them by index and moves their options to and
 * from the program's key. create() gives a pane pointers to its views and timer service and builds
 * a menu on it, so destroy() has to keep a fixed order. loadMade() reads the panes that exist and
 * flags the rest, and loadAwaited() reads a flagged pane once it has been made.
 */
#include "testterm/panes/pane_set.h"

#include "testterm/panes/pane_menu.h"
#include "testterm/panes/pane_options.h"
#include "testterm/panes/qt_terminal_view.h"

#include <algorithm>

namespace kestrum {

const PaneRow& paneRow(int pane) {
    // Indexed by PaneIndex, so the rows must stay in that order. The index is not checked here;
    // create() does so first.
    static const PaneRow rows[PaneCount] = {{"Serial", true, true},
                                            {"TCPClient", true, true},
                                            {"TCPServer", false, true},
                                            {"UDPServer", false, true},
                                            {"Test", false, false}};
    return rows[pane];
}

PaneSet::PaneSet() = default;

PaneSet::~PaneSet() {
    destroy();
}

TTerminal* PaneSet::create(int pane, QPlainTextEdit* receivedWindow, QPlainTextEdit* sentWindow,
                           LogIndicator* log, TTerminalConfig config) {
    if (pane < 0 || pane >= PaneCount)
        return nullptr;
    m_views.push_back(std::make_unique<QtTerminalView>(receivedWindow));
    // The pane is given this raw pointer; it stays good when the vector grows, because each view
    // has its own heap block.
    QtTerminalView* received = m_views.back().get();
    QtTerminalView* sent = received;
    // A one-window pane shares one view. Two views on the same edit would each filter its keys and
    // queue text apart from the other.
    if (sentWindow != receivedWindow) {
        m_views.push_back(std::make_unique<QtTerminalView>(sentWindow));
        sent = m_views.back().get();
    }
    m_timers[pane] = std::make_unique<QtTimerService>();

    const PaneRow& row = paneRow(pane);
    config.Prefix = QString::fromLatin1(row.prefix);
    config.localEchoItem = row.localEchoItem;
    config.nvtEnableItem = row.nvtEnableItem;
    config.ReceivedWindow = received;
    config.SentWindow = sent;
    config.sentTimerProc = m_timers[pane].get();
    config.receivedTimerProc = m_timers[pane].get();
    config.logIndicator = log;
    m_panes[pane] = std::make_unique<TTerminal>(config);
    m_menus[pane] = std::make_unique<PaneMenu>(*m_panes[pane], receivedWindow, sentWindow);
    return m_panes[pane].get();
}

// What uses something goes before what it uses: menus, panes, then views and timers. Left to the
// reverse member order, timers and views would be destroyed before the panes that point at them.
void PaneSet::destroy() {
    for (auto& menu : m_menus)
        menu.reset();
    for (auto& pane : m_panes)
        pane.reset();
    m_views.clear();
    for (auto& timers : m_timers)
        timers.reset();
}

TTerminal* PaneSet::operator[](int pane) const {
    return pane >= 0 && pane < PaneCount ? m_panes[pane].get() : nullptr;
}

} // namespace kestrum

namespace kestrum {

PaneMenu* PaneSet::menu(int pane) const {
    return pane >= 0 && pane < PaneCount ? m_menus[pane].get() : nullptr;
}

QString PaneSet::load(int pane, const platform::RegistryKey& key) {
    TTerminal* terminal = (*this)[pane];
    if (!terminal)
        return {};
    QString error = LoadSettings(*terminal, key);
    if (error.isEmpty() && m_menus[pane])
        m_menus[pane]->settingsLoaded();
    return error;
}

platform::Outcome<> PaneSet::save(platform::RegistryKey& key) const {
    platform::Outcome<> result;
    for (const auto& pane : m_panes) {
        if (!pane)
            continue;
        const platform::Outcome<> saved = SaveSettings(*pane, key);
        if (result.ok() && !saved.ok())
            result = saved;
    }
    return result;
}

QString PaneSet::loadMade(const platform::RegistryKey& key) {
    for (int pane = 0; pane < PaneCount; ++pane) {
        if (!m_panes[pane]) {
            m_awaitingLoad[pane] = true;
            continue;
        }
        QString error = load(pane, key);
        if (!error.isEmpty())
            return error;
    }
    return {};
}

bool PaneSet::awaitsLoad() const {
    return std::find(m_awaitingLoad.begin(), m_awaitingLoad.end(), true) != m_awaitingLoad.end();
}

QString PaneSet::loadAwaited(const platform::RegistryKey& key) {
    for (int pane = 0; pane < PaneCount; ++pane) {
        if (!m_awaitingLoad[pane] || !m_panes[pane])
            continue;
        // Cleared before the read, so a pane whose read fails is not tried again; flagged panes
        // after it wait for the next call.
        m_awaitingLoad[pane] = false;
        QString error = load(pane, key);
        if (!error.isEmpty())
            return error;
    }
    return {};
}

} // namespace kestrum
