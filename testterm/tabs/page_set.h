#pragma once
// The main window's seven tabs, built page by page: a window may build the page it shows
// first and the others once it has painted. A page built gets its send lines, its Send
// buttons' operations and its pane. The set keeps the stored values read for a page that
// is not built yet until the page is built, and wires the tabs to each other once all of
// them are there.
#include "testterm/tabs/tab.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <array>
#include <functional>
#include <memory>

class QEvent;
class QTabWidget;
class QWidget;

namespace kestrum {

// Hints stay up for ten seconds.
inline constexpr int kHintDisplayMs = 10000;

// Whether an event is the user's own input (a key, a click, the wheel, a context menu).
bool isUserInput(const QEvent& event);

class PageSet {
public:
    // `sheets` is the window's own array of page sheets, filled before a page is built;
    // `panes` receives the pane of each page built.
    PageSet(TabHost& host, const std::array<QWidget*, PageCount>& sheets, PaneSet& panes);

    bool built(int page) const { return m_tabs[page] != nullptr; }
    // Whether every tab is built and wired.
    bool complete() const { return m_wired; }
    // The tab of `page`, null while it is not built.
    Tab* operator[](int page) const { return m_tabs[page].get(); }
    // Runs `each` over the built tabs, in page order.
    void forEachBuilt(const std::function<void(Tab&)>& each) const;

    // Builds the tab of `page` on its sheet, with its send lines and pane.
    Tab& build(int page);
    // What Send button `index` (0-2) of `page` does; by default the tab's sendLine.
    void setSendOperation(int page, int index, std::function<void()> operation);
    // Presses the button, also while it is disabled.
    void pressSend(int page, int index) const;
    // Gives a built tab the stored values that waited for it.
    void giveWaitingValues(int page);
    // Wires the tabs to each other; every tab must be built.
    void wire(QTabWidget& pages);

    // A stored value, from the tab that holds it or, for a page not built yet, as it was read.
    QVariant storedValue(const QString& name) const;
    void setStoredValue(const QString& name, const QVariant& value);

private:
    TabHost& m_host;
    const std::array<QWidget*, PageCount>& m_sheets;
    PaneSet& m_panes;
    std::array<std::unique_ptr<Tab>, PageCount> m_tabs;
    std::array<std::array<std::function<void()>, 3>, PageCount> m_sendOperations;
    // Stored values read before their page was built, by value name.
    QHash<QString, QVariant> m_waiting;
    bool m_wired = false;
};

} // namespace kestrum
