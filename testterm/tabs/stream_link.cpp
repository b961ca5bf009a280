/*
 * Drives one TCP connection for a tab, from the text in the address row to lines and bytes in the
 * tab's pane. A connect request checks the port, shows the Connecting state, then gives the
 * address to the connector, which calls the socket directly or after a host lookup. The derived
 * class supplies the state display and the handling of an unknown host, and calls the show
 * functions to report events. Pane output is skipped while the host has no pane for this index.
 */
#include "testterm/tabs/stream_link.h"

#include "testterm/core/links/broadcast_file.h"
#include "testterm/core/links/link_errors.h"
#include "testterm/core/panes/terminal.h"
#include "testterm/tabs/tab.h"
#include "testterm/tabs/tea_group.h"
#include "testterm/widgets/address_row.h"
#include "testterm/widgets/error_boxes.h"

#include <QHostInfo>
#include <QPlainTextEdit>

namespace kestrum {

LinkConnector::LinkConnector(platform::StreamSocket& socket, std::function<void()> notFound)
    : m_socket(socket), m_notFound(std::move(notFound)) {}

void LinkConnector::start(const QString& address, quint16 port, int timeoutMs) {
    const QString host = address.trimmed();
    if (const auto ip = parseIpv4(host.toLatin1())) {
        m_socket.connectTo(*ip, port, timeoutMs);
        return;
    }
    // The returned id marks the lookup whose answer counts. A cancel sets it to -1 and a newer
    // lookup replaces it, so a late answer no longer matches and opens nothing.
    m_lookup = QHostInfo::lookupHost(host, this, [this, port, timeoutMs](const QHostInfo& info) {
        if (info.lookupId() != m_lookup)
            return; // cancelled
        // Cleared before the outcome is acted on, so lookingUp() is already false when the socket
        // starts or m_notFound runs.
        m_lookup = -1;
        // Takes the first IPv4 address and tries no other. A failed lookup has an empty list and
        // so also ends in m_notFound.
        for (const QHostAddress& a : info.addresses()) {
            if (a.protocol() == QAbstractSocket::IPv4Protocol) {
                m_socket.connectTo(a.toIPv4Address(), port, timeoutMs);
                return;
            }
        }
        m_notFound();
    });
}

StreamLink::StreamLink(const LinkSite& site, QPlainTextEdit& window, const Names& names)
    : m_host(site.host), m_paneIndex(site.paneIndex), m_window(window),
      m_enableSend(site.enableSend), m_row(new AddressRow(site.page, names.row)),
      m_tea(new TeaGroup(site.page, names.teaStem, names.teaStartName)),
      m_connector(socket, [this] { hostNotFound(); }) {
    AddressRow* row = m_row;
    site.stored.addText(
        names.stored + QStringLiteral("_IPAddress"), [row] { return row->address(); },
        [row](const QString& text) { row->setAddress(text); });
    site.stored.addText(
        names.stored + QStringLiteral("_Port"), [row] { return row->port(); },
        [row](const QString& text) { row->setPort(text); });
}

StreamLink::~StreamLink() {
    socket.abort();
}

TTerminal* StreamLink::pane() const {
    return m_host.pane(m_paneIndex);
}

void StreamLink::send(QByteArrayView bytes) {
    socket.send(bytes);
}

void StreamLink::setModule(const QString& address, const QString& port) {
    m_row->setAddress(address);
    if (!port.isEmpty())
        m_row->setPort(port);
}

void StreamLink::applyShared(LinkState state, const Enables& e) {
    m_row->setButtonEnabled(e.connectButton);
    m_row->setBoxesEnabled(e.addressEdits);
    if (m_enableSend)
        m_enableSend(e.sendControls);
    m_tea->setAnswerEnabled(e.sendControls);
    // Leaving here keeps the button's old look, so e.caption has no effect for Connecting.
    if (state == LinkState::Connecting)
        return;
    m_row->showButton(e.caption, state == LinkState::Connected);
}

bool StreamLink::connectByBoxes() {
    // Checked before anything changes: a bad port leaves the controls and the focus as they were.
    const auto port = portNumberWithBox(m_host.hostWindow(), m_row->port());
    if (!port)
        return false;
    apply(LinkState::Connecting);
    m_window.setFocus();
    connecting();
    startConnecting(m_row->address(), *port);
    return true;
}

std::optional<QByteArray> StreamLink::teaAnswer(QString (*codeFromPane)(const QString&)) {
    TTerminal* p = pane();
    // A code already in the box wins; otherwise the pane's whole text is searched.
    if (m_tea->code().isEmpty() && p) {
        const TerminalView* view = p->ReceivedWindow();
        m_tea->setCode(codeFromPane(view->lastChars(view->length())));
    }
    return answerAuthCodeWithBox(m_host.hostWindow(), m_tea->keyTexts(), m_tea->code());
}

void StreamLink::startConnecting(const QString& address, quint16 port) {
    // Kept because showConnected names it later, when the address box may hold other text.
    m_address = address;
    if (TTerminal* p = pane())
        p->AddMessageLine(QStringLiteral("Connecting to ") + m_address + QStringLiteral(" ..."));
    m_connector.start(m_address, port, connectTimeoutMs);
}

void StreamLink::closeLink() {
    // Closing the socket alone would not stop a pending lookup, whose answer would then open a
    // connection.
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
