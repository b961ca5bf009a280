#pragma once
// The main window's five terminal panes, made from one construction table over the
// windows their tabs provide. The set owns the panes, their views and their timers, and
// destroys them together once nothing reports to them any more.
#include "platform/outcome.h"
#include "testterm/core/panes/terminal.h"

#include <array>
#include <memory>
#include <vector>

class QPlainTextEdit;

namespace platform {
class RegistryKey;
}

namespace kestrum {

// Pane indexes, in the order the panes are made, saved and read.
enum PaneIndex : int {
    PaneSerial = 0,
    PaneTcpClient = 1,
    PaneTcpServer = 2,
    PaneUdp = 3,
    PaneTest = 4,
    PaneCount = 5
};

// A row of the construction table.
struct PaneRow {
    const char* prefix; // of the pane's stored values
    bool localEchoItem; // offers "Local Echo"
    bool nvtEnableItem; // offers "NVT Enable"
};
const PaneRow& paneRow(int pane);

class PaneMenu;
class QtTerminalView;
class QtTimerService;

class PaneSet {
public:
    PaneSet();
    ~PaneSet();
    PaneSet(const PaneSet&) = delete;
    PaneSet& operator=(const PaneSet&) = delete;

    // Makes pane `pane` over the windows its tab gives it: the received and the sent window
    // (the same window on one-window panes) and where it shows its logging (may be null).
    // `config` brings the tab's callbacks; the row's prefix and items, the views, timers and
    // log indicator are filled in here.
    TTerminal* create(int pane, QPlainTextEdit* received, QPlainTextEdit* sent, LogIndicator* log,
                      TTerminalConfig config);
    // Destroys every pane with its menu, then their views and timers.
    void destroy();

    // The pane's pop-up menu, null while the pane is not there.
    PaneMenu* menu(int pane) const;
    // Reads the pane's stored values (LoadSettings) and brings its menu up to date; the
    // error text of the read, empty when it succeeded.
    QString load(int pane, const platform::RegistryKey& key);
    // Every made pane's stored values (SaveSettings), in pane order; the first failure.
    platform::Outcome<> save(platform::RegistryKey& key) const;
    // Reads the made panes in pane order and notes those not made yet (their pages are
    // built later), for loadAwaited; the error text of the first read that failed.
    QString loadMade(const platform::RegistryKey& key);
    // Whether noted panes wait for their read, and reads those made by now.
    bool awaitsLoad() const;
    QString loadAwaited(const platform::RegistryKey& key);

    // The pane, or null before it is made and after the set was destroyed.
    TTerminal* operator[](int pane) const;
    const std::array<std::unique_ptr<TTerminal>, PaneCount>& terminals() const { return m_panes; }

private:
    std::array<std::unique_ptr<TTerminal>, PaneCount> m_panes;
    std::array<std::unique_ptr<PaneMenu>, PaneCount> m_menus;
    std::vector<std::unique_ptr<QtTerminalView>> m_views;
    std::array<std::unique_ptr<QtTimerService>, PaneCount> m_timers;
    std::array<bool, PaneCount> m_awaitingLoad{};
};

} // namespace kestrum
