#pragma once
// The TCP Server tab's listening socket (ServerSocket1) and its clients: the status
// window and the clients count, the echo, the redirection to UDP, the sends to every
// client, the cursor decoder and the TEA challenge of each new client.
//
// With "Client authorization" on, a new client first gets a challenge; until it has sent
// the right 12-character answer it receives no sends and its bytes are shown but neither
// echoed nor forwarded. A wrong answer, or none within kChallengeAnswerTimeoutMs, closes
// its connection.
#include "platform/stream_socket.h"
#include "testterm/core/links/server_rules.h"

#include <QObject>
#include <QTcpServer>

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QBoxLayout;
class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace kestrum {

class TabHost;
class TeaGroup;
class TTerminal;
struct LinkSite;

// A listening socket that hands each accepted connection's descriptor over.
class ServerSocket : public QTcpServer {
    Q_OBJECT
public:
    using QTcpServer::QTcpServer;
signals:
    void accepted(qintptr descriptor);

protected:
    void incomingConnection(qintptr descriptor) override { emit accepted(descriptor); }
};

class TcpServerLink : public QObject {
    Q_OBJECT
public:
    // Makes the server's controls on the site's page (the tab places them). The server
    // writes its challenges into `sent`, which takes the focus once it listens, decodes the
    // byte before the caret of `received` and writes a line for each client's event into
    // `status`.
    TcpServerLink(const LinkSite& site, QPlainTextEdit& received, QPlainTextEdit& sent,
                  QPlainTextEdit& status);
    ~TcpServerLink() override;

    ServerSocket ServerSocket1;

    bool isListening() const { return ServerSocket1.isListening(); }
    int clientsCount() const { return m_counter.count(); }
    // The clients' sockets in connection order.
    QList<platform::StreamSocket*> clientSockets() const;
    // Whether a client may receive sends (connected and, when challenged, authorized).
    bool hasClients() const;
    // Sends to every client that may receive sends, in connection order, under the
    // server's lock. Returns the number of clients reached.
    int sendToAll(QByteArrayView bytes);
    // Whether a client that may receive sends has more than the client queue limit
    // (1 MB) waiting to go out: a forwarder then holds back, as the echo does.
    bool sendQueueFull() const;

    // A client's socket failed with `winsockError`: its status line, and the client is
    // counted off and forgotten.
    void ClientError(platform::StreamSocket* socket, int winsockError);

    // Places " Server status " and " Server settings " side by side across the top of the
    // tab's grid, the clients count at the end of `countRow`, " Cursor decode " on
    // `decodeRow` of the grid (second column) and the TEA group on `teaRow`, across the
    // grid.
    void placeOn(QBoxLayout& countRow, QGridLayout& grid, int decodeRow, int teaRow);
    // The window's close: the server stops listening as "Close" does; nothing when it
    // does not listen.
    void stopListening();

    // The UDP tab's send operation ("Redirect to UDP").
    std::function<void(QByteArrayView bytes)> sendToUdp;
    int challengeTimeoutMs = kChallengeAnswerTimeoutMs;

private slots:
    void tcpServerListenCloseBitBtnClick();
    void clearStatusWindowClick();
    // The decoder: the received window's caret moved; a key pressed in "Decoder Input".
    void receivedSelectionChange();
    void decoderInputKeyPress();

private:
    struct Client {
        std::unique_ptr<platform::StreamSocket> socket;
        std::unique_ptr<ChallengeAnswer> challenge; // while the client must answer
        std::unique_ptr<QTimer> answerTimer;
        QString address;
        bool authorized() const {
            return !challenge || challenge->verdict() == ChallengeAnswer::Verdict::Authorized;
        }
    };
    void ClientConnect(qintptr descriptor);
    void ClientRead(platform::StreamSocket* socket);
    void ClientDisconnect(platform::StreamSocket* socket);
    TTerminal* pane() const;
    Client* find(platform::StreamSocket* socket);
    void forget(platform::StreamSocket* socket);
    void statusLine(const QString& address, ServerEvent event);
    void showCount();
    void challenge(Client& client);
    void received(Client& client, const QByteArray& bytes);
    void showDecoded(std::optional<uint8_t> byte);

    TabHost& m_host;
    int m_paneIndex;
    std::function<void(bool enabled)> m_enableSend;
    QPlainTextEdit& m_received;
    QPlainTextEdit& m_sent;
    QPlainTextEdit& m_status;
    // " Server status " and " Server settings ".
    QGroupBox* statusGroup = nullptr;
    QLineEdit* TCPServerPortEdit = nullptr;
    QPushButton* TCPServerListenCloseBitBtn = nullptr;
    QGroupBox* settingsGroup = nullptr;
    QCheckBox* TCPServerEchoCheckBox = nullptr;
    QCheckBox* RedirectS2UDPCheckBox = nullptr;
    // " Cursor decode ".
    QGroupBox* decodeGroup = nullptr;
    QLineEdit* TCPServerDecodeHexEdit = nullptr;
    QLineEdit* TCPServerDecodeDecimalEdit = nullptr;
    QLineEdit* TCPServerDecodeDecInputEdit = nullptr;
    // " TEA authorization ": the key boxes and "Client authorization".
    TeaGroup* teaGroup = nullptr;
    QCheckBox* TCPServerAuthCheckBox = nullptr;
    QLabel* TCPServerClientsCountLabel = nullptr;
    ClientCounter m_counter;
    std::vector<Client> m_clients; // in connection order
    std::mutex m_sendLock;         // the server socket's lock around sends to all clients
};

} // namespace kestrum
