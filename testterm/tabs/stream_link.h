#pragma once
// What the TCP Client and Test Mode tabs' connections to a module share: the socket, the
// address row and the TEA answer group they make on the tab's page, the start of a
// connection by the address box's text, the connection's lines in the tab's pane and the
// hand-over of received bytes to it.
//
// The socket reads on the window thread within the loop turn's reading budget
// (platform/turn_budget.h): a stream at full rate leaves the window its turns, and what
// one wake-up has read reaches the pane in one piece.
#include "platform/stream_socket.h"
#include "testterm/core/links/link_state.h"
#include "testterm/widgets/address_row.h"

#include <QByteArrayView>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QPlainTextEdit;
class QWidget;

namespace kestrum {

class AddressRow;
class TabHost;
class TeaGroup;
class TTerminal;
struct LinkSite;

// Starts a connection by the address box's text: a dotted IPv4 address at once, a host
// name after a lookup in the background.
class LinkConnector : public QObject {
public:
    // `notFound` runs when a host name has no IPv4 address.
    LinkConnector(platform::StreamSocket& socket, std::function<void()> notFound);

    void start(const QString& address, quint16 port, int timeoutMs);
    // Forgets a lookup under way (its answer is then ignored).
    void cancel() { m_lookup = -1; }
    bool lookingUp() const { return m_lookup >= 0; }

private:
    platform::StreamSocket& m_socket;
    std::function<void()> m_notFound;
    int m_lookup = -1;
};

class StreamLink : public QObject {
public:
    // The names of the controls a stream link makes: the address row, the stored values
    // of its boxes (`stored` + "_IPAddress" and "_Port") and the " TEA authorization "
    // group with its code box and answer button.
    struct Names {
        AddressRowNames row;
        QString stored;
        QString teaStem;
        QString teaStartName;
    };
    // Makes the address row and the TEA group on the site's page; `window` is the pane
    // window that takes the focus when a connection starts.
    StreamLink(const LinkSite& site, QPlainTextEdit& window, const Names& names);
    ~StreamLink() override;

    platform::StreamSocket socket;

    // Connecting or connected (a host name being looked up counts as connecting).
    bool isActive() const { return socket.isActive() || m_connector.lookingUp(); }
    bool isConnected() const { return socket.isConnected(); }
    // Sends on the connection from the window thread; nothing while not connected.
    void send(QByteArrayView bytes);
    // A device chosen elsewhere: its address, and its port unless `port` is empty, go to
    // the address row.
    void setModule(const QString& address, const QString& port);

    // How long a connection attempt may take.
    int connectTimeoutMs = platform::StreamSocket::kDefaultConnectTimeoutMs;

protected:
    // What a state enables of the controls every stream link has.
    struct Enables {
        bool connectButton;
        bool addressEdits;
        bool sendControls; // the Send buttons, the TEA button and the code box
        QString caption;   // of the Connect/Disconnect button
    };
    // Shows `state` on the link's controls and the tab's Send buttons.
    virtual void apply(LinkState state) = 0;
    // The shared part of apply: the address row, the send lines and the TEA answer; the
    // button keeps its caption and picture while connecting.
    void applyShared(LinkState state, const Enables& enables);
    // "Connect": takes the port box's number (a box says what is wrong with it), shows
    // the Connecting state, focuses the window and starts the attempt. False when the
    // port box holds no port.
    bool connectByBoxes();
    // Runs once the Connecting state shows, before the attempt starts.
    virtual void connecting() {}
    // The answer to the device's challenge: the code box's, or when that is empty the one
    // `codeFromPane` finds in what the pane received (written into the box). None when a
    // box said what is wrong with the keys or the code.
    std::optional<QByteArray> teaAnswer(QString (*codeFromPane)(const QString&));
    AddressRow& addressRow() const { return *m_row; }
    TeaGroup& tea() const { return *m_tea; }
    // The pane window that takes the focus when a connection starts.
    QPlainTextEdit& window() const { return m_window; }

    TTerminal* pane() const;
    const QString& address() const { return m_address; }
    // Writes "Connecting to <address> ..." and starts the attempt.
    void startConnecting(const QString& address, quint16 port);
    // Forgets a host lookup under way and closes the socket (its Disconnect event
    // follows when it was open).
    void closeLink();
    // Forgets a host lookup under way and drops the socket at once.
    void abortLink();
    // The pane's lines for the connection's events.
    void showConnected();
    void showClosed();
    void showError(int winsockError);
    // Bytes the socket has received so far; empty when none wait.
    QByteArray takeReceived() { return socket.readAll(); }
    // Received bytes into the pane.
    void showReceived(QByteArrayView bytes);
    // A host name without an IPv4 address: the tab's error handling.
    virtual void hostNotFound() = 0;

    TabHost& m_host;

private:
    int m_paneIndex;
    QPlainTextEdit& m_window;
    std::function<void(bool enabled)> m_enableSend;
    AddressRow* m_row;
    TeaGroup* m_tea;
    QString m_address;
    LinkConnector m_connector;
};

} // namespace kestrum
