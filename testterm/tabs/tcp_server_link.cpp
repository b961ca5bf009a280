/*
 * Runs a listening socket and keeps one Client record per accepted connection. Data passes from
 * ClientConnect, through challenge when authorization is on, to ClientRead and then received,
 * which echoes, redirects and displays it. Until a client is authorized its bytes go to its
 * ChallengeAnswer instead, and sendToAll passes it over. Signal handlers know a client by its
 * socket pointer and look the record up with find, since records move within m_clients and may be
 * gone. The number shown comes from m_counter, which is kept beside m_clients and has to be
 * updated along with it.
 */
#include "testterm/tabs/tcp_server_link.h"

#include "platform/socket_errors.h"
#include "platform/widgets/message_box.h"
#include "testterm/core/links/link_errors.h"
#include "testterm/core/panes/terminal.h"
#include "testterm/core/send/auth_code.h"
#include "testterm/panes/qt_terminal_view.h"
#include "testterm/pictures.h"
#include "testterm/tabs/tab.h"
#include "testterm/tabs/tcp_client_link.h"
#include "testterm/tabs/tea_group.h"
#include "testterm/widgets/error_boxes.h"
#include "testterm/widgets/form_builders.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

namespace kestrum {

namespace {
constexpr int kStatusMaxLines = 20;
constexpr int kSentWindowMaxLines = 100;
// What may wait to be sent to one client before the server stops reading from it: a
// client that sends but never reads (with "Server echo" on) then slows itself down
// instead of filling this program's memory.
constexpr qint64 kClientQueueLimit = 1 << 20;

QString addressText(quint32 address) {
    return QHostAddress(address).toString();
}

// Deletes whole blocks from the top until maxLines remain: with 23 blocks and a limit of 20 the
// loop runs three times. maxLines must be at least 1, because a QTextDocument never has fewer than
// one block and the loop would not end.
void removeFirstLinesBeyond(QPlainTextEdit* window, int maxLines) {
    flushTerminalWindow(window);
    QTextDocument* doc = window->document();
    while (doc->blockCount() > maxLines) {
        QTextCursor first(doc->firstBlock());
        // Selecting up to the start of the next block takes the line break along with the text, so
        // the block count really drops by one.
        first.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
        first.removeSelectedText();
    }
}

// Catches the key presses of "Decoder Input" before the box inserts them.
class KeyPressHook : public QObject {
public:
    // The parent owns the hook, so it lives as long as the box it watches.
    KeyPressHook(QObject* parent, std::function<void()> pressed)
        : QObject(parent), m_pressed(std::move(pressed)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress)
            m_pressed();
        // QObject's filter returns false, so the key still reaches the box after the callback has
        // run.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_pressed;
};
} // namespace

TcpServerLink::TcpServerLink(const LinkSite& site, QPlainTextEdit& received, QPlainTextEdit& sent,
                             QPlainTextEdit& status)
    : m_host(site.host), m_paneIndex(site.paneIndex), m_enableSend(site.enableSend),
      m_received(received), m_sent(sent), m_status(status) {
    QWidget* page = site.page;
    statusGroup = new QGroupBox(QStringLiteral(" Server status "), page);
    auto* form = new QHBoxLayout(statusGroup);
    TCPServerPortEdit =
        makeEdit(statusGroup, QStringLiteral("TCPServerPortEdit"), kTelnetPortDefault);
    TCPServerListenCloseBitBtn =
        makeButton(statusGroup, QStringLiteral("TCPServerListenCloseBitBtn"),
                   QStringLiteral("&Listen"), openPicture());
    TCPServerPortEdit->setAccessibleName(QStringLiteral("Port"));
    TCPServerListenCloseBitBtn->setToolTip(
        QStringLiteral("Allows a server to listen for a client connection."));
    form->addWidget(makeLabel(statusGroup, QStringLiteral("Port")));
    form->addWidget(TCPServerPortEdit, 1);
    form->addWidget(TCPServerListenCloseBitBtn);

    settingsGroup = new QGroupBox(QStringLiteral(" Server settings "), page);
    auto* settingsLayout = new QVBoxLayout(settingsGroup);
    TCPServerEchoCheckBox = makeCheck(settingsGroup, QStringLiteral("TCPServerEchoCheckBox"),
                                      QStringLiteral("Server echo"));
    RedirectS2UDPCheckBox = makeCheck(settingsGroup, QStringLiteral("RedirectS2UDPCheckBox"),
                                      QStringLiteral("Redirect to UDP"));
    settingsLayout->addWidget(TCPServerEchoCheckBox);
    settingsLayout->addWidget(RedirectS2UDPCheckBox);

    decodeGroup = new QGroupBox(QStringLiteral(" Cursor decode "), page);
    auto* decode = new QGridLayout(decodeGroup);
    TCPServerDecodeHexEdit =
        makeEdit(decodeGroup, QStringLiteral("TCPServerDecodeHexEdit"), QString());
    TCPServerDecodeDecimalEdit =
        makeEdit(decodeGroup, QStringLiteral("TCPServerDecodeDecimalEdit"), QString());
    TCPServerDecodeDecInputEdit =
        makeEdit(decodeGroup, QStringLiteral("TCPServerDecodeDecInputEdit"), QString());
    TCPServerDecodeHexEdit->setReadOnly(true);
    TCPServerDecodeDecimalEdit->setReadOnly(true);
    decode->addWidget(makeLabel(decodeGroup, QStringLiteral("HEX")), 0, 0);
    decode->addWidget(TCPServerDecodeHexEdit, 0, 1);
    decode->addWidget(makeLabel(decodeGroup, QStringLiteral("Decimal")), 1, 0);
    decode->addWidget(TCPServerDecodeDecimalEdit, 1, 1);
    decode->addWidget(makeLabel(decodeGroup, QStringLiteral("Decoder Input")), 2, 0);
    decode->addWidget(TCPServerDecodeDecInputEdit, 2, 1);

    teaGroup = new TeaGroup(page, QStringLiteral("TCPServer"));
    TCPServerAuthCheckBox = makeCheck(teaGroup, QStringLiteral("TCPServerAuthCheckBox"),
                                      QStringLiteral("Client authorization"));
    teaGroup->addRow(TCPServerAuthCheckBox);

    site.stored.add(QStringLiteral("TCPServer_Port"), TCPServerPortEdit);
    site.stored.add(QStringLiteral("TCPServer_Auth"), TCPServerAuthCheckBox);
    site.stored.add(QStringLiteral("TCPServer_Echo"), TCPServerEchoCheckBox);
    site.stored.add(QStringLiteral("TCPServer_RedirectToUDP"), RedirectS2UDPCheckBox);

    TCPServerClientsCountLabel =
        makeLabel(page, QStringLiteral("0"), QStringLiteral("TCPServerClientsCountLabel"));

    // Replaces the text window's standard context menu with the single clear command.
    m_status.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&m_status, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QMenu menu;
        menu.addAction(QStringLiteral("Clear Status Window"), this,
                       &TcpServerLink::clearStatusWindowClick);
        menu.exec(m_status.mapToGlobal(pos));
    });
    connect(TCPServerListenCloseBitBtn, &QPushButton::clicked, this,
            &TcpServerLink::tcpServerListenCloseBitBtnClick);
    connect(&ServerSocket1, &ServerSocket::accepted, this, &TcpServerLink::ClientConnect);
    connect(&m_received, &QPlainTextEdit::cursorPositionChanged, this,
            &TcpServerLink::receivedSelectionChange);
    // The filter runs ahead of the box, so decoderInputKeyPress sees the text as it was before the
    // key took effect.
    TCPServerDecodeDecInputEdit->installEventFilter(
        new KeyPressHook(TCPServerDecodeDecInputEdit, [this] { decoderInputKeyPress(); }));
}

TcpServerLink::~TcpServerLink() {
    for (Client& client : m_clients)
        client.socket->abort();
    ServerSocket1.close();
}

TTerminal* TcpServerLink::pane() const {
    return m_host.pane(m_paneIndex);
}

QList<platform::StreamSocket*> TcpServerLink::clientSockets() const {
    QList<platform::StreamSocket*> sockets;
    for (const Client& client : m_clients)
        sockets << client.socket.get();
    return sockets;
}

bool TcpServerLink::hasClients() const {
    for (const Client& client : m_clients)
        if (client.authorized() && client.socket->isConnected())
            return true;
    return false;
}

// Offers the bytes to the authorized clients and counts those whose send did not return a negative
// value. With three clients, one still owing its answer and one whose send fails, the result is 1.
// The mutex is not recursive, so nothing reached from send may call this again on the same thread.
int TcpServerLink::sendToAll(QByteArrayView bytes) {
    std::lock_guard guard(m_sendLock);
    int reached = 0;
    for (Client& client : m_clients)
        if (client.authorized() && client.socket->send(bytes) >= 0)
            ++reached;
    return reached;
}

// One slow client is enough to report a full queue. The comparison is strict: exactly 1,048,576
// waiting bytes still count as room, one more does not. Clients that are not authorized are
// ignored, as they get no forwarded data.
bool TcpServerLink::sendQueueFull() const {
    for (const Client& client : m_clients)
        if (client.authorized() && client.socket->bytesToWrite() > kClientQueueLimit)
            return true;
    return false;
}

void TcpServerLink::statusLine(const QString& address, ServerEvent event) {
    QTextCursor cursor(m_status.document());
    cursor.movePosition(QTextCursor::End);
    // An empty document already has its first block; inserting another would leave a blank line at
    // the top.
    if (!m_status.document()->isEmpty())
        cursor.insertBlock();
    QTextCharFormat format;
    format.setForeground(toQColor(serverStatusColor(event)));
    cursor.insertText(serverStatusLine(QTime::currentTime(), address, event), format);
    // Moves the window's own caret to the end, so that the newest line is in view.
    m_status.setTextCursor(cursor);
}

void TcpServerLink::showCount() {
    TCPServerClientsCountLabel->setText(QString::number(m_counter.count()));
}

void TcpServerLink::placeOn(QBoxLayout& countRow, QGridLayout& grid, int decodeRow, int teaRow) {
    grid.addWidget(statusGroup, 0, 0);
    grid.addWidget(settingsGroup, 0, 1);
    countRow.addWidget(TCPServerClientsCountLabel, 1);
    grid.addWidget(decodeGroup, decodeRow, 1);
    grid.addWidget(teaGroup, teaRow, 0, 1, -1);
}

void TcpServerLink::stopListening() {
    // The click handler is a toggle, so without this test closing an idle server would start it
    // listening.
    if (isListening())
        tcpServerListenCloseBitBtnClick();
}

// Serves both as "Listen" and as "Close", chosen by the socket's real state and not by the
// button's text. Closing drops the clients, resets the counter and unlocks the port box; listening
// does the reverse once the port has been accepted.
void TcpServerLink::tcpServerListenCloseBitBtnClick() {
    if (ServerSocket1.isListening()) {
        ServerSocket1.close();
        for (Client& client : m_clients)
            client.socket->abort();
        // The sockets are destroyed at once here, unlike in forget, because this runs from the
        // button or the window's close and not from a client's signal.
        m_clients.clear();
        m_counter.closeAll();
        TCPServerListenCloseBitBtn->setEnabled(true);
        TCPServerListenCloseBitBtn->setText(QStringLiteral("Listen"));
        TCPServerListenCloseBitBtn->setIcon(openPicture());
        if (m_enableSend)
            m_enableSend(false);
        TCPServerPortEdit->setEnabled(true);
        showCount();
        statusLine(QString(), ServerEvent::AllClosed);
        return;
    }
    // The button stays disabled while the port is checked and opened. Every way out below has to
    // enable it again, or the server could no longer be started.
    TCPServerListenCloseBitBtn->setEnabled(false);
    const auto port = portNumberWithBox(m_host.hostWindow(), TCPServerPortEdit->text());
    if (!port) {
        TCPServerListenCloseBitBtn->setEnabled(true);
        return;
    }
    // AnyIPv4 accepts clients on all IPv4 interfaces of the machine, but none over IPv6.
    if (!ServerSocket1.listen(QHostAddress::AnyIPv4, *port)) {
        TCPServerListenCloseBitBtn->setEnabled(true);
        showProgramErrorBox(m_host.hostWindow(), QStringLiteral("TCP Server listen failed!\n\n") +
                                                     ServerSocket1.errorString());
        return;
    }
    m_sent.setFocus();
    m_counter.closeAll();
    showCount();
    // Listening has begun.
    TCPServerListenCloseBitBtn->setEnabled(true);
    TCPServerListenCloseBitBtn->setText(QStringLiteral("Close"));
    TCPServerListenCloseBitBtn->setIcon(closePicture());
    if (m_enableSend)
        m_enableSend(true);
    // The port cannot be edited while it is in use; the closing branch enables the box again.
    TCPServerPortEdit->setEnabled(false);
}

// Returns null once the client has been forgotten. The result points into m_clients, so it is good
// only until a client is added or removed; keep the socket pointer for anything longer.
TcpServerLink::Client* TcpServerLink::find(platform::StreamSocket* socket) {
    for (Client& client : m_clients)
        if (client.socket.get() == socket)
            return &client;
    return nullptr;
}

// Removes the client's record and leaves the deletion of its objects to the event loop. A socket
// that is not in the list is ignored, so an error followed by a disconnect does no harm.
void TcpServerLink::forget(platform::StreamSocket* socket) {
    for (auto it = m_clients.begin(); it != m_clients.end(); ++it) {
        if (it->socket.get() == socket) {
            // The socket may be the one whose signal is running.
            it->socket.release()->deleteLater();
            // The timer gets the same treatment, since its timeout closes the socket and may lead
            // here while its own signal is still running.
            if (it->answerTimer)
                it->answerTimer.release()->deleteLater();
            m_clients.erase(it);
            // The erase has invalidated the iterator, so the loop must not go on.
            return;
        }
    }
}

void TcpServerLink::ClientConnect(qintptr descriptor) {
    auto socket = std::make_unique<platform::StreamSocket>();
    // When the descriptor cannot be taken over, the new socket is dropped here, before anything
    // was listed or counted.
    if (!socket->adopt(descriptor))
        return;
    platform::StreamSocket* s = socket.get();
    s->setReadLimit(kClientQueueLimit);
    // The handlers capture the socket's address, which stays the same while the Client that owns
    // it is moved about in the vector.
    connect(s, &platform::StreamSocket::readyRead, this, [this, s] { ClientRead(s); });
    connect(s, &platform::StreamSocket::disconnected, this, [this, s] { ClientDisconnect(s); });
    connect(s, &platform::StreamSocket::errorOccurred, this,
            [this, s](int code) { ClientError(s, code); });
    Client client;
    client.address = addressText(s->peerAddress());
    client.socket = std::move(socket);
    m_clients.push_back(std::move(client));

    // One status line per connection; the window keeps the last ones.
    removeFirstLinesBeyond(&m_status, kStatusMaxLines);
    // The window was trimmed before this line is added, so right after a connection it holds at
    // most 21 lines: 20 kept and the new one.
    statusLine(m_clients.back().address, ServerEvent::ClientConnected);
    m_counter.connected(ClientCounter::ClientId(s));
    showCount();
    // Comes last because challenge looks the client up with find, which works only once it is in
    // m_clients.
    if (TCPServerAuthCheckBox->isChecked())
        challenge(m_clients.back());
}

// Issues a challenge from the key in the TEA group, starts the time limit and sends the text. The
// expected answer is stored in the client first, so authorized() is already false when the text
// goes out. With an unusable key the connection is closed after the error box.
void TcpServerLink::challenge(Client& client) {
    platform::StreamSocket* s = client.socket.get();
    QString keyError;
    const auto key = parseAuthKey(teaGroup->keyTexts(), &keyError);
    if (!key) {
        // Without a key no answer can be checked: the client is refused.
        client.challenge = std::make_unique<ChallengeAnswer>(QByteArray());
        showProgramErrorBox(m_host.hostWindow(), keyError);
        // The client may leave while the box is open, which would free its record and socket. From
        // here on the client reference is not used, and s is only compared until find confirms it.
        if (find(s))
            s->close();
        return;
    }
    const Challenge c = issueChallenge(*key);
    client.challenge = std::make_unique<ChallengeAnswer>(c.expectedAnswer);
    client.answerTimer = std::make_unique<QTimer>();
    client.answerTimer->setSingleShot(true);
    // Looks the client up again when the time is over, and spares one that has been authorized
    // meanwhile. The limit is read when the timer starts, so a changed challengeTimeoutMs affects
    // later challenges only.
    connect(client.answerTimer.get(), &QTimer::timeout, this, [this, s] {
        if (Client* c = find(s); c && !c->authorized())
            s->close();
    });
    client.answerTimer->start(challengeTimeoutMs);
    s->send(c.text);
    removeFirstLinesBeyond(&m_sent, kSentWindowMaxLines);
    addAnswerLines(&m_sent, QString::fromLatin1(c.text));
}

// Takes what has arrived and sends it either to the challenge or to received. A socket that is no
// longer listed is not touched, and an empty read does nothing.
void TcpServerLink::ClientRead(platform::StreamSocket* socket) {
    Client* client = find(socket);
    if (!client)
        return;
    const QByteArray bytes = socket->readAll();
    if (bytes.isEmpty())
        return;
    // A client that was never challenged has a null challenge and skips this block, as does one
    // that has passed.
    if (client->challenge && client->challenge->verdict() != ChallengeAnswer::Verdict::Authorized) {
        const ChallengeAnswer::Outcome outcome = client->challenge->feed(bytes);
        if (TTerminal* p = pane())
            p->ShowReceived(outcome.answerPart);
        if (outcome.verdict == ChallengeAnswer::Verdict::Refused) {
            // Closing may remove the client's record, so the method leaves without using client
            // again.
            socket->close();
            return;
        }
        if (outcome.verdict == ChallengeAnswer::Verdict::Authorized) {
            client->answerTimer->stop();
            // Data can arrive in the same read as the end of the answer; it is handled like any
            // later data and is not lost.
            if (!outcome.data.isEmpty())
                received(*client, outcome.data);
        }
        // This also covers an answer that is still incomplete: the part received has been shown,
        // and the next read continues it.
        return;
    }
    received(*client, bytes);
}

// Handles the data of an accepted client; the two check boxes work independently and are read
// afresh for each block. The echo goes back to the sender alone, not to the other clients, and the
// pane shows the data in either case.
void TcpServerLink::received(Client& client, const QByteArray& bytes) {
    if (TCPServerEchoCheckBox->isChecked())
        client.socket->send(bytes);
    if (RedirectS2UDPCheckBox->isChecked() && sendToUdp)
        sendToUdp(bytes);
    if (TTerminal* p = pane())
        p->ShowReceived(bytes);
}

// The counter tells whether this call changed the count, so a client already counted off by
// ClientError is not subtracted twice. No status line is written here.
void TcpServerLink::ClientDisconnect(platform::StreamSocket* socket) {
    if (m_counter.disconnected(ClientCounter::ClientId(socket)))
        showCount();
    forget(socket);
}

// Writes the status line, counts the client off and forgets it. A second error for the same socket
// finds no record and stops at the top.
void TcpServerLink::ClientError(platform::StreamSocket* socket, int winsockError) {
    Client* client = find(socket);
    if (!client)
        return;
    // The socket has already ended the connection, whatever the error; the client is
    // counted off once, here.
    const bool closedByPeer = winsockError == platform::wsa::kConnectionAborted;
    // Must come before forget, which destroys the address used here.
    statusLine(client->address,
               closedByPeer ? ServerEvent::ClientClosedConnection : ServerEvent::ClientError);
    if (m_counter.countOff(ClientCounter::ClientId(socket)))
        showCount();
    // The result is not needed, as the label was already brought up to date by countOff.
    m_counter.disconnected(ClientCounter::ClientId(socket));
    forget(socket);
}

void TcpServerLink::clearStatusWindowClick() {
    m_status.clear();
}

void TcpServerLink::showDecoded(std::optional<uint8_t> byte) {
    // Without a byte to decode, the boxes keep their last values.
    if (!byte)
        return;
    TCPServerDecodeHexEdit->setText(decoderHex(*byte));
    TCPServerDecodeDecimalEdit->setText(decoderDecimal(*byte));
}

void TcpServerLink::receivedSelectionChange() {
    flushTerminalWindow(&m_received);
    const int caret = m_received.textCursor().position();
    if (caret <= 0)
        return;
    // A caret at 5 stands behind character 4. That character is passed as a string of its own with
    // the caret at 1, so it is the one before the caret; a caret at 0 has none and was turned away
    // above.
    showDecoded(byteBeforeCaret(QString(m_received.document()->characterAt(caret - 1)), 1));
}

// Uses the text and caret from before the pressed key: with "AB" and the caret at its end,
// pressing C decodes the B.
void TcpServerLink::decoderInputKeyPress() {
    showDecoded(byteBeforeCaret(TCPServerDecodeDecInputEdit->text(),
                                TCPServerDecodeDecInputEdit->cursorPosition()));
}

} // namespace kestrum
