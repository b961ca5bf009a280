#include "testterm/tabs/stream_link.h"

#include "testterm/core/links/broadcast_file.h"
#include "testterm/core/links/link_errors.h"
#include "testterm/core/panes/terminal.h"
#include "testterm/pictures.h"
#include "testterm/tabs/tab.h"
#include "testterm/widgets/error_boxes.h"
#include "testterm/widgets/send_group.h"

#include <QHostInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kestrum {

LinkConnector::LinkConnector(platform::StreamSocket& socket, std::function<void()> notFound)
    : m_socket(socket), m_notFound(std::move(notFound)) {}

void LinkConnector::start(const QString& address, quint16 port, int timeoutMs) {
    const QString host = address.trimmed();
    if (const auto ip = parseIpv4(host.toLatin1())) {
        m_socket.connectTo(*ip, port, timeoutMs);
        return;
    }
    m_lookup = QHostInfo::lookupHost(host, this, [this, port, timeoutMs](const QHostInfo& info) {
        if (info.lookupId() != m_lookup)
            return; // cancelled
        m_lookup = -1;
        for (const QHostAddress& a : info.addresses()) {
            if (a.protocol() == QAbstractSocket::IPv4Protocol) {
                m_socket.connectTo(a.toIPv4Address(), port, timeoutMs);
                return;
            }
        }
        m_notFound();
    });
}

StreamLink::StreamLink(TabHost& host, int paneIndex, QWidget* page, const Controls& controls,
                       const QString& teaStem, const QString& teaStartName)
    : m_host(host), m_paneIndex(paneIndex), m_controls(controls),
      m_tea(makeTeaAnswerGroup(page, teaStem, teaStartName)),
      m_connector(socket, [this] { hostNotFound(); }) {}

StreamLink::~StreamLink() {
    socket.abort();
}

TTerminal* StreamLink::pane() const {
    return m_host.pane(m_paneIndex);
}

void StreamLink::send(QByteArrayView bytes) {
    socket.send(bytes);
}

void StreamLink::applyShared(LinkState state, const Enables& e) {
    m_controls.connectButton->setEnabled(e.connectButton);
    m_controls.address->setEnabled(e.addressEdits);
    m_controls.port->setEnabled(e.addressEdits);
    if (m_controls.send)
        m_controls.send->setSendEnabled(e.sendControls);
    m_tea.start->setEnabled(e.sendControls);
    m_tea.code->setEnabled(e.sendControls);
    if (state == LinkState::Connecting)
        return;
    m_controls.connectButton->setText(e.caption);
    m_controls.connectButton->setIcon(state == LinkState::Connected ? closePicture()
                                                                    : openPicture());
}

bool StreamLink::connectByBoxes() {
    const auto port = portNumberWithBox(m_host.hostWindow(), m_controls.port->text());
    if (!port)
        return false;
    apply(LinkState::Connecting);
    m_controls.window->setFocus();
    connecting();
    startConnecting(m_controls.address->text(), *port);
    return true;
}

std::optional<QByteArray> StreamLink::teaAnswer(QString (*codeFromPane)(const QString&)) {
    TTerminal* p = pane();
    if (m_tea.code->text().isEmpty() && p) {
        const TerminalView* view = p->ReceivedWindow();
        m_tea.code->setText(codeFromPane(view->lastChars(view->length())));
    }
    return answerAuthCodeWithBox(m_host.hostWindow(), m_tea.keyTexts(), m_tea.code->text());
}

void StreamLink::startConnecting(const QString& address, quint16 port) {
    m_address = address;
    if (TTerminal* p = pane())
        p->AddMessageLine(QStringLiteral("Connecting to ") + m_address + QStringLiteral(" ..."));
    m_connector.start(m_address, port, connectTimeoutMs);
}

void StreamLink::closeLink() {
    m_connector.cancel();
    socket.close();
}

void StreamLink::abortLink() {
    m_connector.cancel();
    socket.abort();
}

void StreamLink::showConnected() {
    if (TTerminal* p = pane())
        p->AddMessageLine(QStringLiteral("Connected to ") + m_address);
}

void StreamLink::showClosed() {
    if (TTerminal* p = pane())
        p->AddMessageLine(QStringLiteral("Connection closed"));
}

void StreamLink::showError(int winsockError) {
    if (TTerminal* p = pane())
        p->AddErrorLine(tcpErrorLine(winsockError));
}

void StreamLink::showReceived(QByteArrayView bytes) {
    if (bytes.isEmpty())
        return;
    if (TTerminal* p = pane())
        p->ShowReceived(bytes);
}

} // namespace kestrum
