#pragma once
// The UDP tab's socket (UDPServerIdUDPServer) and the broadcast: listening on the local
// port, the send operation to "Module IP" and "Port" (also the target of the TCP tabs'
// "Redirect to UDP"), received datagrams dispatched in their order of arrival (echo, to
// the TCP server's clients, to the TCP client, to the pane), and one broadcast datagram
// described by a ".brf" file.
#include <QObject>
#include <QString>

#include <functional>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QUdpSocket;

namespace kestrum {

class AddressRow;
class TabHost;
class TTerminal;
struct LinkSite;

class UdpLink : public QObject {
    Q_OBJECT
public:
    // Makes the socket's controls on the site's page (the tab places them): the address
    // row with the local port, the " Server settings " and the " UDP broadcast " group.
    // `sentWindow` takes the focus once the socket is open.
    UdpLink(const LinkSite& site, QPlainTextEdit& sentWindow);
    ~UdpLink() override;

    bool isOpen() const { return UDPServerIdUDPServer != nullptr; }
    // Whether datagrams wait in the open socket to be taken.
    bool hasWaitingDatagrams() const;
    // The UDP send operation: one datagram to "Module IP" and "Port" while the socket is
    // open, nothing otherwise; not shown in the pane. A send that fails is reported in the
    // pane.
    void send(QByteArrayView bytes);

    // Takes the waiting datagrams in their order of arrival, as far as this loop turn's
    // reading time and the TCP server's queue allow; the socket's readyRead runs it.
    void UDPServerIdUDPServerUDPRead();

    // Places the address row across the top of the tab's grid, " Server settings " on
    // `settingsRow` and " UDP broadcast " on `broadcastRow`, across its width.
    void placeOn(QGridLayout& grid, int settingsRow, int broadcastRow);
    // A device chosen elsewhere: its address goes to "Module IP".
    void setModule(const QString& address);
    // The window's close: the socket closes as "Close" does; nothing when it is closed.
    void closeSocket();

    // Where "Redirect to TCP Server" and "Redirect to TCP Client" send; the client's
    // answers whether it is connected.
    std::function<void(QByteArrayView bytes)> sendToTcpServer;
    // Whether the TCP server's clients have so much waiting to go out that no more
    // datagrams are taken while "Redirect to TCP Server" is on: they wait in the socket
    // until the queue shrinks, so a client that never reads cannot fill the memory.
    std::function<bool()> tcpServerBacklogged;
    std::function<void(QByteArrayView bytes)> sendToTcpClient;
    std::function<bool()> tcpClientConnected;
    // The file " UDP broadcast " sends; empty until one is loaded.
    const QString& broadcastFile() const { return broadcastFilePath; }
    // The broadcast file from the file dialog (filter); empty when cancelled.
    std::function<QString(const QString& filter)> chooseBroadcastFile;

private slots:
    void udpServerOpenCloseBitBtnClick();
    void udpBroadcastLoadFileButtonClick();
    void udpBroadcastSendButtonClick();

private:
    TTerminal* pane() const;
    void broadcastBox(const QString& text);

    // Open between "Listen" and "Close"; absent while closed.
    QUdpSocket* UDPServerIdUDPServer = nullptr;

    AddressRow* m_row = nullptr;
    QLineEdit* UDPServerLocalPortEdit = nullptr; // in the address row
    // " Server settings ".
    QGroupBox* settingsGroup = nullptr;
    QCheckBox* UDPServerEchoCheckBox = nullptr;
    QCheckBox* TCPServerRedirectCheckBox = nullptr;
    QCheckBox* TCPClientRedirectCheckBox = nullptr;
    // " UDP broadcast " and the file it sends.
    QGroupBox* broadcastGroup = nullptr;
    QString broadcastFilePath;
    QLabel* UDPBrodcastFileName = nullptr;
    QPushButton* UDPBroadcastLoadFileButton = nullptr;
    QPushButton* UDPBroadcastSendButton = nullptr;

    TabHost& m_host;
    int m_paneIndex;
    QPlainTextEdit& m_sentWindow;
    std::function<void(bool enabled)> m_enableSend;
    bool m_readWaiting = false;      // the rest of a flood waits for the next loop turn
    bool m_heldForTcpServer = false; // reading waits for the TCP server's queue
};

} // namespace kestrum
