#pragma once
// What the TCP Client and Test Mode tabs' connections to a module share: the socket, the
// start of a connection by the address box's text, the connection's lines in the tab's
// pane and the hand-over of received bytes to it.
//
// The socket reads on the window thread within the loop turn's reading budget
// (platform/turn_budget.h): a stream at full rate leaves the window its turns, and what
// one wake-up has read reaches the pane in one piece.
#include "platform/stream_socket.h"

#include <QByteArrayView>
#include <QObject>
#include <QString>

#include <functional>

namespace kestrum {

class TabHost;
class TTerminal;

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
    StreamLink(TabHost& host, int paneIndex);
    ~StreamLink() override;

    platform::StreamSocket Socket;

    // Connecting or connected (a host name being looked up counts as connecting).
    bool isActive() const { return Socket.isActive() || m_connector.lookingUp(); }
    bool isConnected() const { return Socket.isConnected(); }
    // Sends on the connection from the window thread; nothing while not connected.
    void send(QByteArrayView bytes);

    // How long a connection attempt may take.
    int ConnectTimeoutMs = platform::StreamSocket::kDefaultConnectTimeoutMs;

protected:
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
    QByteArray takeReceived() { return Socket.readAll(); }
    // Received bytes into the pane.
    void showReceived(QByteArrayView bytes);
    // A host name without an IPv4 address: the tab's error handling.
    virtual void hostNotFound() = 0;

    TabHost& m_host;

private:
    int m_paneIndex;
    QString m_address;
    LinkConnector m_connector;
};

} // namespace kestrum
