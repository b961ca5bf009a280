/*
 * Builds the page of an outgoing TCP connection, where one window shows both received and sent
 * data, and leaves the socket itself to link. The host's general send paths, connection.transmit
 * and paneSend, both end in link->send. A file takes another way: SendFileAgain opens a reader and
 * starts a thread on link's socket, and the thread's progress and end come back as window messages
 * to tcpSendProgress and tcpSendEnd. A non-null tcpSendFileThread is the sign that a send is
 * running, so it must be reset before another file can start.
 */
#include "testterm/tabs/tcp_client_tab.h"

#include "testterm/core/panes/terminal.h"
#include "testterm/core/transfer/send_file_thread.h"
#include "testterm/core/transfer/tcp_send_loop.h"
#include "testterm/core/window_messages.h"
#include "testterm/widgets/form_builders.h"

#include "platform/widgets/message_box.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>

namespace kestrum {

TcpClientTab::TcpClientTab(TabHost& host, QWidget* page) : Tab(host, page) {
    auto* grid = new QGridLayout(page);
    TCPClientRichEdit = makeWindow(page, QStringLiteral("TCPClientRichEdit"), false);
    TCPClientRichEdit->setAccessibleName(QStringLiteral("Received/Sent data"));
    grid->addWidget(makeLabel(page, QStringLiteral("Received/Sent data")), 1, 0);
    grid->addWidget(TCPClientRichEdit, 2, 0, 1, -1);
    grid->setRowStretch(2, 1);
    m_send = makeSendGroup(page, grid, 3, QStringLiteral("TCPClient"), 3);
    tcpSendFilePanel = makeProgressPanel(page, grid, 5, QStringLiteral("TCPSendFilePanel"),
                                         QStringLiteral("Sending file:"));
    tcpSendFileNameLabel =
        makeLabel(tcpSendFilePanel, QString(), QStringLiteral("TCPSendFileNameLabel"));
    // The label goes in at index 1, behind the first item of the panel's layout.
    if (auto* layout = qobject_cast<QBoxLayout*>(tcpSendFilePanel->layout()))
        layout->insertWidget(1, tcpSendFileNameLabel);
    log = makeLogPanel(page, grid, 6, QStringLiteral("TCPClient"));
    setPaneWindows(TCPClientRichEdit, TCPClientRichEdit, log);

    // The window must exist before this, because the link takes a reference to it. The callbacks
    // below capture only this and look link up when they are called.
    link = std::make_unique<TcpClientLink>(linkSite(), *TCPClientRichEdit);
    link->placeOn(*grid, 4, 7);
    connection.isOpen = [this] { return link->isConnected(); };
    connection.transmit = [this](const QByteArray& bytes) { link->send(bytes); };
    paneSend = [this](QByteArrayView bytes) { link->send(bytes); };
    tcpClientConnected = [this] { return link->isConnected(); };
    fileCommands[0] = [this] { SendFileBtnClick(); };
    fileCommands[1] = [this] { SendFileAgain(); };
    fileCommands[2] = [this] { SerialAbortSendFile(); };
    chooseSendFile = [this] { return chooseFileToSend(this->host().hostWindow()); };

    storeSendLines(QStringLiteral("TCPClient"));

    // These handlers do the clean-up of a file send: until the end message is handled the thread
    // object stays in place and further sends are refused.
    host.messages().setHandler(UM_TCP_SEND_END, [this](std::uintptr_t how) { tcpSendEnd(how); });
    host.messages().setHandler(UM_TCP_SEND_PROGRESS,
                               [this](std::uintptr_t sent) { tcpSendProgress(sent); });
}

// The file thread works on link's socket, so it is stopped and joined before the members are
// destroyed.
TcpClientTab::~TcpClientTab() {
    close(CloseStep::Transfers);
}

// Port 0 means unknown and is passed on as an empty text, while 23 becomes "23".
void TcpClientTab::setDevice(const QString& ip, int port) {
    link->setModule(ip, port != 0 ? QString::number(port) : QString());
}

void TcpClientTab::connectToDevice(const QString& ip, const QString& port) {
    link->connectTo(ip, port);
}

// The base class fills in the configuration first, so the handlers set afterwards are the ones
// that stand.
void TcpClientTab::configurePane(TTerminalConfig& config) {
    Tab::configurePane(config);
    config.OnNVTCommand = [this](QByteArrayView command) { nvtCommand(command); };
    config.onSendFile = forwardTo(fileCommands[0]);
    config.onSendFileAgain = forwardTo(fileCommands[1]);
    config.onAbort = forwardTo(fileCommands[2]);
}

// Acts on two steps only: Connections aborts the socket and Transfers ends a running file send.
// Another step, or Transfers without a thread, changes nothing.
void TcpClientTab::close(CloseStep step) {
    if (step == CloseStep::Connections)
        link->ClientSocket1.abort();
    if (step != CloseStep::Transfers || !tcpSendFileThread)
        return;
    // Blocks until the thread has ended; only then may its object go.
    tcpSendFileThread->stopAndJoin();
    tcpSendFileThread.reset();
}

// A device that offers to echo (IAC WILL ECHO) takes over the echo: the pane stops
// echoing and, while connected, the client agrees with IAC DO ECHO.
void TcpClientTab::nvtCommand(QByteArrayView command) {
    static const QByteArray willEcho = QByteArray::fromHex("FFFB01");
    static const QByteArray doEcho = QByteArray::fromHex("FFFD01");
    TTerminal* terminal = pane();
    // The whole command has to match: FF FB 01 is answered, but FF FB 03, an offer of another
    // option, leaves the echo as it is.
    if (command != QByteArrayView(willEcho) || !terminal)
        return;
    terminal->SetLocalEcho(false);
    if (tcpClientConnected && tcpClientConnected()) {
        if (paneSend)
            paneSend(doEcho);
        terminal->ShowSent(doEcho);
    }
}

// The connection and pane are tested before the user is asked, so no file is requested that could
// not go out. A send already running is not tested here; sendFile then turns the chosen path down.
void TcpClientTab::SendFileBtnClick() {
    if (!link->isConnected() || !pane() || !chooseSendFile)
        return;
    const QString path = chooseSendFile();
    if (!path.isEmpty())
        sendFile(path);
}

// Stores the path in the pane and lets SendFileAgain do the work. No thread exists on entry to
// that call, so a thread afterwards proves that this file was started. The path stays remembered
// even if the file cannot be opened.
bool TcpClientTab::sendFile(const QString& path) {
    TTerminal* terminal = pane();
    if (!link->isConnected() || !terminal || tcpSendFileThread || path.isEmpty())
        return false;
    terminal->SendFileName = path;
    SendFileAgain();
    return tcpSendFileThread != nullptr;
}

void TcpClientTab::SendFileAgain() {
    TTerminal* terminal = pane();
    if (!link->isConnected() || !terminal || terminal->SendFileName.isEmpty() || tcpSendFileThread)
        return;
    tcpSendFileNameLabel->setText(terminal->SendFileName);
    auto reader = openPaneSendFile(*terminal, kTcpSendBlock, host().hostWindow());
    if (!reader)
        return;
    // The size is read here because the reader is moved into the thread just below and is null
    // afterwards.
    tcpSendFilePanel->showProgress(0, reader->fileSize());
    tcpSendFilePanel->show();
    tcpSendFileThread = std::make_unique<TSendFileThread>(host().hostWindow(), link->ClientSocket1,
                                                          std::move(reader));
    tcpSendFileThread->start();
}

// The thread finishes the block in progress and reports the end as stopped.
void TcpClientTab::SerialAbortSendFile() {
    // Only asks and does not wait; the object stays until tcpSendEnd joins and frees it.
    if (tcpSendFileThread)
        tcpSendFileThread->requestStop();
}

void TcpClientTab::tcpSendEnd(std::uintptr_t how) {
    // The thread may already be gone when this message is handled, for instance after close(), so
    // a null pointer is accepted.
    if (tcpSendFileThread) {
        tcpSendFileThread->stopAndJoin();
        tcpSendFileThread.reset();
    }
    // Panel and thread are cleared before a box opens, so the tab is ready for a new send while
    // the user reads it. Values of how other than the two tested below end without a box.
    tcpSendFilePanel->hide();
    if (how == TcpSendConnectionClosed)
        platform::messageBox(host().hostWindow(),
                             QStringLiteral("TCP Conection was closed. File not send"),
                             QStringLiteral("Send file"), platform::BoxKind::Error);
    else if (how == TcpSendReadError)
        platform::messageBox(host().hostWindow(), QStringLiteral("Can't read file. File not sent"),
                             QStringLiteral("Send file"), platform::BoxKind::Error);
}

void TcpClientTab::tcpSendProgress(std::uintptr_t sent) {
    // The total comes from the running thread; a message handled after the thread was freed shows
    // a total of 0.
    tcpSendFilePanel->showProgress(sent, tcpSendFileThread ? tcpSendFileThread->fileSize() : 0);
}

} // namespace kestrum
