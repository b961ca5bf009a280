#pragma once
// One page of the main window: its controls, the pane it shows, its send lines, the
// stored values of its controls and what it ends when the window closes. The window
// holds the tabs in page order and asks them through this interface only.
#include "testterm/panes/pane_set.h"
#include "testterm/send/send_lines.h"

#include <QHash>
#include <QList>
#include <QPlainTextEdit>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class QDialog;
class QWidget;

namespace kestrum {

class LogPanel;
class MessageDispatcher;
class SendFileReader;
class TTerminal;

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

// The pane whose sent window shows what `page`'s send lines send; -1 for pages without
// send lines.
int sendLinePane(int page);

// The open-file dialog of "Send File...": any file; empty when cancelled.
QString chooseFileToSend(QWidget* parent);

// Opens the pane's "Send File Again" file for sending in blocks of `blockSize`; on
// success the pane hears that the send starts, else the "Can't open file" box is shown
// over `window` and null is returned.
std::unique_ptr<SendFileReader> openPaneSendFile(TTerminal& terminal, int blockSize,
                                                 QWidget* window);

// A callback that runs `hook` when the hook is set at the time of the call.
inline std::function<void()> forwardTo(const std::function<void()>& hook) {
    return [&hook] {
        if (hook)
            hook();
    };
}

// What a tab may ask of the window that holds it.
class TabHost {
public:
    virtual ~TabHost() = default;
    // The window: parent of the tab's boxes and target of the messages posted to it.
    virtual QWidget* hostWindow() = 0;
    // The window's message table; a tab adds the handlers of its messages.
    virtual MessageDispatcher& messages() = 0;
    // A pane of the window (null before the panes are made and after they are destroyed).
    virtual TTerminal* pane(int index) const = 0;
    // Runs a modal dialog (tests make it return at once).
    virtual int runDialog(QDialog& dialog) = 0;
    virtual void showLicenseWindow() = 0;
    virtual void closeWindow() = 0;
};

// The controls of a page that hold stored values, by value name: QString for texts and
// editable lists, int for list choices, bool for check boxes. A control kept inside a
// group of its own is stored through what the group says of it.
class StoredControls {
public:
    void add(const QString& name, QWidget* control);
    void addText(const QString& name, std::function<QString()> get,
                 std::function<void(const QString&)> set);

    bool contains(const QString& name) const { return m_values.contains(name); }
    QVariant value(const QString& name) const;
    void setValue(const QString& name, const QVariant& value) const;

private:
    struct Binding {
        std::function<QVariant()> get;
        std::function<void(const QVariant&)> set;
    };
    QHash<QString, Binding> m_values;
};

// What a tab gives the link that drives its connection: the window, the tab's pane, the
// page the link makes its controls on, the stored values they join and the switch of the
// tab's Send buttons, which work while the link is open.
struct LinkSite {
    TabHost& host;
    int paneIndex;
    QWidget* page;
    StoredControls& stored;
    std::function<void(bool enabled)> enableSend;
};

// The steps of the window's close, in order: timers stop so that nothing new starts,
// transfers end before the connections that carry them (an upload reads what the serial
// port receives), then the connections close.
enum class CloseStep { Timers, Transfers, Connections };

class Tab {
public:
    Tab(TabHost& host, QWidget* page);
    virtual ~Tab();
    Tab(const Tab&) = delete;
    Tab& operator=(const Tab&) = delete;

    QWidget* page() const { return m_page; }

    // The pane the tab shows, -1 for none.
    virtual int paneIndex() const { return -1; }
    // Makes the tab's pane in `panes` over the windows the tab gave it (setPaneWindows).
    void makePane(PaneSet& panes);
    // Adds the tab's callbacks to its pane's construction record; by default the pane
    // sends its typed bytes through PaneSend.
    virtual void configurePane(TTerminalConfig& config);
    TTerminal* pane() const;
    // Where the pane's typed bytes go (the tab's connection).
    PaneBytesCallback paneSend;

    // The number of the tab's send lines (0 for tabs without) and what a click on Send
    // button `index` does; their connection: the tab sets `transmit` to its write.
    // sendLine is what Send button `index` does.
    int sendLineCount() const;
    void onSendClicked(std::function<void(int index)> clicked);
    SendConnection connection;
    virtual int sendLine(int index);

    // The page has been chosen: its control for the first input takes the focus.
    void takeFocus() const;
    // "Clear All Windows": the tab's windows are emptied.
    void clearWindows() const;

    // The stored values of the tab's controls, by value name: QString for texts and
    // editable lists, int for list choices, bool for check boxes.
    bool hasStoredValue(const QString& name) const { return m_stored.contains(name); }
    QVariant storedValue(const QString& name) const { return m_stored.value(name); }
    void setStoredValue(const QString& name, const QVariant& value) {
        m_stored.setValue(name, value);
    }

    // The window's first showing, after its own steps and before the settings are read.
    virtual void windowShown() {}
    // The page has become the current one.
    virtual void pageShown() {}
    // One step of the window's close.
    virtual void close(CloseStep) {}

protected:
    TabHost& host() const { return m_host; }
    // The control that takes the focus when the page is chosen; none by default.
    virtual QWidget* focusTarget() const { return nullptr; }
    // The windows "Clear All Windows" empties.
    virtual QList<QPlainTextEdit*> clearableWindows() const { return {}; }
    // Makes `control` hold the stored value `name`.
    void storeControl(const QString& name, QWidget* control) { m_stored.add(name, control); }
    // What the tab's link is given.
    LinkSite linkSite();
    // The send lines' values: `stem` + "_Send1" and "_SendHex1" and so on.
    void storeSendLines(const QString& stem);
    // Where the send lines leave the focus.
    virtual SendFocus sendFocus() const { return SendFocus::SentWindow; }
    // The windows the tab's pane writes to (`sent` is `received` on one-window panes) and
    // where it shows its logging.
    void setPaneWindows(QPlainTextEdit* received, QPlainTextEdit* sent, LogPanel* log);

    SendGroup* m_send = nullptr;

private:
    TabHost& m_host;
    QWidget* m_page;
    QPlainTextEdit* m_paneReceived = nullptr;
    QPlainTextEdit* m_paneSent = nullptr;
    LogPanel* m_paneLog = nullptr;
    StoredControls m_stored;
};

} // namespace kestrum
