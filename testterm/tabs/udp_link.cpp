/*
 * Opens and closes one UDP socket on a local port, sends bytes to the module's address and passes
 * received datagrams to the pane, the echo and two redirect targets. A null socket pointer means
 * closed, and the sender, the reader and the button test it. Reading may pause for the time budget
 * or the TCP server's queue; the rest then waits in the socket until one scheduled call resumes
 * it. The broadcast group is separate: it picks a file, checks it on sending and takes both ports
 * from it.
 */
#include "testterm/tabs/udp_link.h"

#include "platform/turn_budget.h"
#include "platform/udp_broadcast.h"
#include "platform/widgets/message_box.h"
#include "testterm/core/links/broadcast_file.h"
#include "testterm/core/links/datagram_dispatch.h"
#include "testterm/core/links/link_errors.h"
#include "testterm/core/panes/terminal.h"
#include "testterm/tabs/tab.h"
#include "testterm/widgets/address_row.h"
#include "testterm/widgets/error_boxes.h"
#include "testterm/widgets/form_builders.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHostInfo>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkDatagram>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QUdpSocket>

namespace kestrum {

namespace {
const QString kLocalPortDefault = QStringLiteral("4023");
const QString kBroadcastCaption = QStringLiteral("UDP Broadcast");
// How soon a read held back for the TCP server's queue looks at the queue again.
constexpr int kHoldRecheckMs = 10;

// "Module IP" as an address: dotted IPv4 at once, a host name through a lookup.
QHostAddress moduleAddress(const QString& text) {
    // Trimming keeps a blank around a dotted address from sending it to the lookup.
    const QString host = text.trimmed();
    if (const auto ip = parseIpv4(host.toLatin1()))
        return QHostAddress(*ip);
    // fromName blocks until the lookup ends. The first IPv4 result is taken and IPv6 ones are
    // passed over, since the socket is bound to an IPv4 address.
    for (const QHostAddress& a : QHostInfo::fromName(host).addresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol)
            return a;
    // A null address stands for a failed lookup or one without IPv4 results; send reports it as an
    // unknown host.
    return {};
}
} // namespace

// sentWindow is kept by reference and must outlive the link. enableSend may be empty and is tested
// before it is called.
UdpLink::UdpLink(const LinkSite& site, QPlainTextEdit& sentWindow)
    : m_host(site.host), m_paneIndex(site.paneIndex), m_sentWindow(sentWindow),
      m_enableSend(site.enableSend) {
    QWidget* page = site.page;
    m_row = new AddressRow(page, {QStringLiteral(" UDP "), QStringLiteral("UDPServerIPAddressEdit"),
                                  QStringLiteral("UDPServerModulePortEdit"),
                                  QStringLiteral("UDPServerOpenCloseBitBtn"),
                                  QStringLiteral("Listen"), QStringLiteral("Open UDP connection")});
    // The local port comes first in the row.
    UDPServerLocalPortEdit =
        makeEdit(m_row, QStringLiteral("UDPServerLocalPortEdit"), kLocalPortDefault);
    UDPServerLocalPortEdit->setAccessibleName(QStringLiteral("Local port"));
    m_row->insertControl(0, makeLabel(m_row, QStringLiteral("Local port")));
    m_row->insertControl(1, UDPServerLocalPortEdit, 1);

    settingsGroup = new QGroupBox(QStringLiteral(" Server settings "), page);
    auto* settingsLayout = new QHBoxLayout(settingsGroup);
    UDPServerEchoCheckBox = makeCheck(settingsGroup, QStringLiteral("UDPServerEchoCheckBox"),
                                      QStringLiteral("Server echo"));
    TCPServerRedirectCheckBox =
        makeCheck(settingsGroup, QStringLiteral("TCPServerRedirectCheckBox"),
                  QStringLiteral("Redirect to TCP Server"));
    TCPClientRedirectCheckBox =
        makeCheck(settingsGroup, QStringLiteral("TCPClientRedirectCheckBox"),
                  QStringLiteral("Redirect to TCP Client"));
    settingsLayout->addWidget(UDPServerEchoCheckBox);
    settingsLayout->addWidget(TCPServerRedirectCheckBox);
    settingsLayout->addWidget(TCPClientRedirectCheckBox);

    // The lambdas capture the row pointer and not this, so they depend on the row's lifetime
    // rather than the link's.
    AddressRow* row = m_row;
    site.stored.addText(
        QStringLiteral("UDPServer_IPAddress"), [row] { return row->address(); },
        [row](const QString& text) { row->setAddress(text); });
    site.stored.addText(
        QStringLiteral("UDPServer_ModulePort"), [row] { return row->port(); },
        [row](const QString& text) { row->setPort(text); });
    site.stored.add(QStringLiteral("UDPServer_LocalPort"), UDPServerLocalPortEdit);
    site.stored.add(QStringLiteral("UDPServer_Echo"), UDPServerEchoCheckBox);
    site.stored.add(QStringLiteral("UDPServer_RedirectToTCPS"), TCPServerRedirectCheckBox);
    site.stored.add(QStringLiteral("UDPServer_RedirectToTCPC"), TCPClientRedirectCheckBox);

    broadcastGroup = new QGroupBox(QStringLiteral(" UDP broadcast "), page);
    auto* layout = new QGridLayout(broadcastGroup);
    UDPBrodcastFileName =
        makeLabel(broadcastGroup, QStringLiteral("No file"), QStringLiteral("UDPBrodcastFileName"));
    UDPBroadcastLoadFileButton = makeButton(
        broadcastGroup, QStringLiteral("UDPBroadcastLoadFileButton"), QStringLiteral("Load file"));
    UDPBroadcastLoadFileButton->setToolTip(QStringLiteral("Select configuration file"));
    UDPBroadcastSendButton = makeButton(broadcastGroup, QStringLiteral("UDPBroadcastSendButton"),
                                        QStringLiteral("Send"));
    UDPBroadcastSendButton->setToolTip(QStringLiteral("Send UDP broadcast"));
    // Off until udpBroadcastLoadFileButtonClick has a path to send from.
    UDPBroadcastSendButton->setEnabled(false);
    layout->addWidget(makeLabel(broadcastGroup, QStringLiteral("File name:")), 0, 0);
    layout->addWidget(UDPBrodcastFileName, 0, 1, 1, 2);
    layout->addWidget(UDPBroadcastLoadFileButton, 1, 1);
    layout->addWidget(UDPBroadcastSendButton, 1, 2);

    connect(m_row, &AddressRow::buttonClicked, this, &UdpLink::udpServerOpenCloseBitBtnClick);
    connect(UDPBroadcastLoadFileButton, &QPushButton::clicked, this,
            &UdpLink::udpBroadcastLoadFileButtonClick);
    connect(UDPBroadcastSendButton, &QPushButton::clicked, this,
            &UdpLink::udpBroadcastSendButtonClick);
}

// Deletes the socket directly, because the button's close path would also write to the pane and
// change widgets during destruction. A closed link has a null pointer, which delete accepts.
UdpLink::~UdpLink() {
    delete UDPServerIdUDPServer;
}

bool UdpLink::hasWaitingDatagrams() const {
    return UDPServerIdUDPServer && UDPServerIdUDPServer->hasPendingDatagrams();
}

TTerminal* UdpLink::pane() const {
    return m_host.pane(m_paneIndex);
}

// Bytes sent while the socket is closed are dropped without a message. Address and port are read
// from the row on each call, so a module set through setModule while the socket is open counts
// from the next send.
void UdpLink::send(QByteArrayView bytes) {
    if (!UDPServerIdUDPServer)
        return;
    QString error;
    const auto port = parsePortNumber(m_row->port(), &error);
    const QHostAddress address = moduleAddress(m_row->address());
    // The port is judged first: when both boxes are wrong, only the port error is written.
    if (!port || address.isNull()) {
        if (TTerminal* p = pane())
            p->AddErrorLine(port ? QStringLiteral("UDP send error: unknown host '") +
                                       m_row->address() + QStringLiteral("'")
                                 : QStringLiteral("UDP send error: ") + error);
        return;
    }
    // writeDatagram returns -1 on failure and otherwise the bytes sent, so the 0 of an empty
    // datagram is not an error.
    if (UDPServerIdUDPServer->writeDatagram(bytes.data(), bytes.size(), address, *port) < 0)
        if (TTerminal* p = pane())
            p->AddErrorLine(QStringLiteral("UDP send error: ") +
                            UDPServerIdUDPServer->errorString());
}

void UdpLink::placeOn(QGridLayout& grid, int settingsRow, int broadcastRow) {
    grid.addWidget(m_row, 0, 0, 1, -1);
    grid.addWidget(settingsGroup, settingsRow, 0, 1, -1);
    grid.addWidget(broadcastGroup, broadcastRow, 0, 1, -1);
}

void UdpLink::setModule(const QString& address) {
    m_row->setAddress(address);
}

void UdpLink::closeSocket() {
    // The button's slot is a toggle; without this test, closing a closed link would open a socket.
    if (isOpen())
        udpServerOpenCloseBitBtnClick();
}

// Toggles on the socket pointer. Opening changes the controls only after the bind has succeeded,
// so a refused port or a failed bind leaves the page as it was.
void UdpLink::udpServerOpenCloseBitBtnClick() {
    const auto setSendButtons = [this](bool enabled) {
        if (m_enableSend)
            m_enableSend(enabled);
    };
    const auto setBoxesEnabled = [this](bool enabled) {
        UDPServerLocalPortEdit->setEnabled(enabled);
        m_row->setBoxesEnabled(enabled);
    };
    if (UDPServerIdUDPServer) {
        // Deleting the socket also drops the datagrams not yet read. The pointer is cleared right
        // after it because the read loop tests it before each datagram.
        delete UDPServerIdUDPServer;
        UDPServerIdUDPServer = nullptr;
        if (TTerminal* p = pane())
            p->AddMessageLine(QStringLiteral("UDP socket deleted"));
        setBoxesEnabled(true);
        m_row->showButton(QStringLiteral("Listen"), false);
        setSendButtons(false);
        return;
    }
    const auto localPort = portNumberWithBox(m_host.hostWindow(), UDPServerLocalPortEdit->text());
    if (!localPort)
        return;
    // Held in a local until the bind succeeds, so that no other method takes an unbound socket for
    // an open link.
    auto* socket = new QUdpSocket(this);
    // No address sharing: a port another socket holds fails here, as it does on Windows.
    if (!socket->bind(QHostAddress::AnyIPv4, *localPort, QUdpSocket::DontShareAddress)) {
        showProgramErrorBox(m_host.hostWindow(), socket->errorString());
        delete socket;
        return;
    }
    UDPServerIdUDPServer = socket;
    connect(socket, &QUdpSocket::readyRead, this, &UdpLink::UDPServerIdUDPServerUDPRead);
    setSendButtons(true);
    m_row->showButton(QStringLiteral("Close"), true);
    setBoxesEnabled(false);
    if (TTerminal* p = pane())
        p->AddMessageLine(QStringLiteral("UDP socket created"));
    m_sentWindow.setFocus();
}

// Runs on readyRead and again from the two delayed calls below, so it may start with the socket
// closed or with nothing waiting. The socket does not signal further datagrams while one is left
// unread; a return that leaves some behind must therefore have a later call scheduled.
void UdpLink::UDPServerIdUDPServerUDPRead() {
    // Each datagram's effects end before the next one is looked at; an effect may close
    // the socket. A flood is taken in batches: once this loop turn's reading time is
    // spent, the rest waits in the socket until the window has answered its other events,
    // and is then taken in the same order.
    platform::TurnBudget& budget = platform::TurnBudget::instance();
    while (UDPServerIdUDPServer && UDPServerIdUDPServer->hasPendingDatagrams()) {
        if (budget.spent()) {
            // The flag keeps a readyRead in the meantime from queueing a second call. It is
            // cleared before the read resumes, so that the new pass can queue the next one.
            if (!m_readWaiting) {
                m_readWaiting = true;
                budget.afterTurn(this, [this] {
                    m_readWaiting = false;
                    UDPServerIdUDPServerUDPRead();
                });
            }
            return;
        }
        // Tested before the datagram is taken, so a held one stays in the socket and needs no
        // buffer here. The hold stops the echo, the pane and the TCP client too, which keeps the
        // datagrams in order for every target. Without a tcpServerBacklogged callback nothing is
        // held.
        if (TCPServerRedirectCheckBox->isChecked() && tcpServerBacklogged &&
            tcpServerBacklogged()) {
            // The socket tells of no write progress: look again shortly.
            if (!m_heldForTcpServer) {
                m_heldForTcpServer = true;
                // A queue that stays full for 35 ms is looked at again after about 10, 20, 30 and
                // 40 ms, and the last look goes on reading. Passing this as the context cancels
                // the call if the link is deleted first.
                QTimer::singleShot(kHoldRecheckMs, this, [this] {
                    m_heldForTcpServer = false;
                    UDPServerIdUDPServerUDPRead();
                });
            }
            return;
        }
        const QByteArray datagram = UDPServerIdUDPServer->receiveDatagram().data();
        DatagramRoutes routes;
        // The boxes are read for each datagram, so a change made during a pause applies to those
        // still waiting.
        routes.echo = UDPServerEchoCheckBox->isChecked();
        routes.toTcpServer = TCPServerRedirectCheckBox->isChecked();
        // A ticked box is not enough: without a connected client, or without the callback that
        // tells, this route is off.
        routes.toTcpClient =
            TCPClientRedirectCheckBox->isChecked() && tcpClientConnected && tcpClientConnected();
        DatagramTargets targets;
        // The echo goes through send, so it reaches the module address in the row; the datagram's
        // own sender is not kept.
        targets.echo = [this](QByteArrayView bytes) { send(bytes); };
        targets.tcpServer = sendToTcpServer;
        targets.tcpClient = sendToTcpClient;
        targets.pane = [this](QByteArrayView bytes) {
            if (TTerminal* p = pane())
                p->ShowReceived(bytes);
        };
        dispatchDatagram(datagram, routes, targets);
    }
}

void UdpLink::udpBroadcastLoadFileButtonClick() {
    const QString filter = QStringLiteral("Broadcast file (*.brf);;All files (*)");
    // chooseBroadcastFile, when set, takes the place of the file dialog.
    const QString path =
        chooseBroadcastFile
            ? chooseBroadcastFile(filter)
            : QFileDialog::getOpenFileName(m_host.hostWindow(), QString(), QString(), filter);
    // An empty path means the choice was cancelled; the file chosen before stays in use.
    if (path.isEmpty())
        return;
    // Only the path is kept. The file is opened and checked on Send, so a bad file is still
    // accepted here.
    broadcastFilePath = path;
    UDPBrodcastFileName->setText(broadcastFileLabel(path));
    UDPBroadcastSendButton->setEnabled(true);
}

void UdpLink::broadcastBox(const QString& text) {
    platform::messageBox(m_host.hostWindow(), text, kBroadcastCaption, platform::BoxKind::Error);
}

void UdpLink::udpBroadcastSendButtonClick() {
    // The file is read anew on each send, so changes saved after it was chosen are included. Each
    // failed check returns before anything is sent.
    QFile file(broadcastFilePath);
    if (broadcastFilePath.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        broadcastBox(QStringLiteral("Can't open file"));
        return;
    }
    // At most kBroadcastFileLimit bytes are read; anything after them plays no part in the check.
    const QByteArray text = file.read(kBroadcastFileLimit);
    file.close();
    const auto parsed = parseBroadcastFile(text);
    // An IP or MASK that does not parse would make a broadcast to every device of the
    // segment; such a file is refused like one that lacks a key.
    const auto destination =
        parsed ? directedBroadcastAddress(parsed->ip, parsed->mask) : std::nullopt;
    if (!destination) {
        broadcastBox(QStringLiteral("File not valid."));
        return;
    }
    // Both ports come from the file, not from the boxes of the address row.
    const auto localPort =
        portNumberWithBox(m_host.hostWindow(), QString::fromLatin1(parsed->localPort));
    if (!localPort)
        return;
    const auto port = portNumberWithBox(m_host.hostWindow(), QString::fromLatin1(parsed->port));
    if (!port)
        return;
    // The call does not use the link's socket, so a broadcast does not need the link to be open.
    const platform::Outcome<> sent = platform::sendBroadcastDatagram(
        *localPort, *destination, *port, broadcastDatagram(parsed->data));
    if (sent.ok())
        return;
    // subject tells which step failed. Creating, binding and setting the option have a box each;
    // any other failure goes to the pane with its code, if there is a pane.
    if (sent.subject() == platform::kBroadcastCreateStep)
        broadcastBox(QStringLiteral("Can't create socket"));
    else if (sent.subject() == platform::kBroadcastBindStep)
        broadcastBox(QStringLiteral("Error bind socket"));
    else if (sent.subject() == platform::kBroadcastOptionStep)
        broadcastBox(QStringLiteral("Socket option setup error"));
    else if (TTerminal* p = pane())
        p->AddErrorLine(QStringLiteral("UDP broadcast send error :%1").arg(sent.code()));
}

} // namespace kestrum
