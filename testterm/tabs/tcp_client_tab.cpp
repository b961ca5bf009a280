#include "testterm/tabs/tcp_client_tab.h"

#include "testterm/window_messages.h"

#include "platform/message_box.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kestrum {

TcpClientTab::TcpClientTab(TabHost& host, QWidget* page) : Tab(host, page) {
    auto* grid = new QGridLayout(page);
    const AddressRow row = makeAddressRow(
        page,
        {QStringLiteral(" TCP "), QStringLiteral("TCPClientIPAddressEdit"),
         QStringLiteral("TCPClientPortEdit"), QStringLiteral("TCPClientConnectDisconnectBitBtn"),
         QStringLiteral("&Connect"), QStringLiteral("Connect/disconnect to module")});
    TCPClientIPAddressEdit = row.address;
    TCPClientPortEdit = row.port;
    TCPClientConnectDisconnectBitBtn = row.button;
    grid->addWidget(row.group, 0, 0, 1, -1);

    TCPClientRichEdit = makeWindow(page, QStringLiteral("TCPClientRichEdit"), false);
    grid->addWidget(makeLabel(page, QStringLiteral("Received/Sent data")), 1, 0);
    grid->addWidget(TCPClientRichEdit, 2, 0, 1, -1);
    grid->setRowStretch(2, 1);
    m_send = makeSendGroup(page, grid, 3, QStringLiteral("TCPClient"), 3);
    RedirectC2UDPCheckBox =
        makeCheck(page, QStringLiteral("RedirectC2UDPCheckBox"), QStringLiteral("Redirect to UDP"));
    grid->addWidget(RedirectC2UDPCheckBox, 4, 0);
    TCPSendFilePanel = makeProgressPanel(page, grid, 5, QStringLiteral("TCPSendFilePanel"),
                                         QStringLiteral("Sending file:"));
    Log = makeLogPanel(page, grid, 6, QStringLiteral("TCPClient"));

    storeSendLines(QStringLiteral("TCPClient"));
    storeControl(QStringLiteral("TCPClient_IPAddress"), TCPClientIPAddressEdit);
    storeControl(QStringLiteral("TCPClient_Port"), TCPClientPortEdit);
    storeControl(QStringLiteral("TCPClient_RedirectToUDP"), RedirectC2UDPCheckBox);

    host.messages().setHandler(UM_TCP_SEND_END, [this](std::uintptr_t how) { tcpSendEnd(how); });
    host.messages().setHandler(UM_TCP_SEND_PROGRESS,
                               [this](std::uintptr_t sent) { tcpSendProgress(sent); });
}

TcpClientTab::~TcpClientTab() {
    close(CloseStep::Transfers);
}

PaneWidgets TcpClientTab::paneWidgets() const {
    return {TCPClientRichEdit, TCPClientRichEdit, Log.panel, Log.bytes};
}

void TcpClientTab::configurePane(TTerminalConfig& config) {
    Tab::configurePane(config);
    config.OnNVTCommand = [this](QByteArrayView command) { nvtCommand(command); };
    config.OnSendFile = forwardTo(FileCommands[0]);
    config.OnSendFileAgain = forwardTo(FileCommands[1]);
    config.OnAbort = forwardTo(FileCommands[2]);
}

void TcpClientTab::close(CloseStep step) {
    if (step != CloseStep::Transfers || !TcpSendFileThread)
        return;
    TcpSendFileThread->stopAndJoin();
    TcpSendFileThread.reset();
}

// A device that offers to echo (IAC WILL ECHO) takes over the echo: the pane stops
// echoing and, while connected, the client agrees with IAC DO ECHO.
void TcpClientTab::nvtCommand(QByteArrayView command) {
    static const QByteArray willEcho = QByteArray::fromHex("FFFB01");
    static const QByteArray doEcho = QByteArray::fromHex("FFFD01");
    TTerminal* terminal = pane();
    if (command != QByteArrayView(willEcho) || !terminal)
        return;
    terminal->SetLocalEcho(false);
    if (TcpClientConnected && TcpClientConnected()) {
        if (PaneSend)
            PaneSend(doEcho);
        terminal->ShowSent(doEcho);
    }
}

void TcpClientTab::tcpSendEnd(std::uintptr_t how) {
    if (TcpSendFileThread) {
        TcpSendFileThread->stopAndJoin();
        TcpSendFileThread.reset();
    }
    TCPSendFilePanel.panel->hide();
    if (how == TcpSendConnectionClosed)
        platform::messageBox(host().hostWindow(),
                             QStringLiteral("TCP Conection was closed. File not send"),
                             QStringLiteral("Send file"), platform::BoxKind::Error);
}

void TcpClientTab::tcpSendProgress(std::uintptr_t sent) {
    showProgress(TCPSendFilePanel, sent, TcpSendFileThread ? TcpSendFileThread->fileSize() : 0);
}

} // namespace kestrum
