#include "testterm/tabs/tcp_server_tab.h"

#include "testterm/pictures.h"
#include "testterm/widgets/form_builders.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace kestrum {

TcpServerTab::TcpServerTab(TabHost& host, QWidget* page) : Tab(host, page) {
    auto* grid = new QGridLayout(page);
    auto* status = new QGroupBox(QStringLiteral(" Server status "), page);
    auto* form = new QHBoxLayout(status);
    TCPServerPortEdit = makeEdit(status, QStringLiteral("TCPServerPortEdit"), kTelnetPortDefault);
    TCPServerListenCloseBitBtn = makeButton(status, QStringLiteral("TCPServerListenCloseBitBtn"),
                                            QStringLiteral("&Listen"), openPicture());
    TCPServerPortEdit->setAccessibleName(QStringLiteral("Port"));
    TCPServerListenCloseBitBtn->setToolTip(
        QStringLiteral("Allows a server to listen for a client connection."));
    form->addWidget(makeLabel(status, QStringLiteral("Port")));
    form->addWidget(TCPServerPortEdit, 1);
    form->addWidget(TCPServerListenCloseBitBtn);
    grid->addWidget(status, 0, 0);

    auto* settings = new QGroupBox(QStringLiteral(" Server settings "), page);
    auto* settingsLayout = new QVBoxLayout(settings);
    TCPServerEchoCheckBox =
        makeCheck(settings, QStringLiteral("TCPServerEchoCheckBox"), QStringLiteral("Server echo"));
    RedirectS2UDPCheckBox = makeCheck(settings, QStringLiteral("RedirectS2UDPCheckBox"),
                                      QStringLiteral("Redirect to UDP"));
    TCPServerAuthCheckBox = makeCheck(settings, QStringLiteral("TCPServerAuthCheckBox"),
                                      QStringLiteral("Client authorization"));
    settingsLayout->addWidget(TCPServerEchoCheckBox);
    settingsLayout->addWidget(RedirectS2UDPCheckBox);
    settingsLayout->addWidget(TCPServerAuthCheckBox);
    grid->addWidget(settings, 0, 1);

    auto* splitter = new QSplitter(Qt::Vertical, page);
    TCPServerRecievedRichEdit =
        makeWindow(splitter, QStringLiteral("TCPServerRecievedRichEdit"), true);
    TCPServerSentRichEdit = makeWindow(splitter, QStringLiteral("TCPServerSentRichEdit"), false);
    TCPServerRecievedRichEdit->setAccessibleName(QStringLiteral("Received data"));
    TCPServerSentRichEdit->setAccessibleName(QStringLiteral("Sent data"));
    splitter->addWidget(TCPServerRecievedRichEdit);
    splitter->addWidget(TCPServerSentRichEdit);
    grid->addWidget(makeLabel(page, QStringLiteral("Received data / Sent data")), 1, 0);
    grid->addWidget(splitter, 2, 0);
    auto* clients = new QGroupBox(QStringLiteral(" Client connection status "), page);
    auto* clientsLayout = new QVBoxLayout(clients);
    TCPServerStatusRichEdit = makeWindow(clients, QStringLiteral("TCPServerStatusRichEdit"), true);
    TCPServerStatusRichEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    TCPServerStatusRichEdit->setAccessibleName(QStringLiteral("Client connection status"));
    clientsLayout->addWidget(TCPServerStatusRichEdit);
    grid->addWidget(clients, 1, 1, 2, 1);
    grid->setRowStretch(2, 1);
    // The send line shares its row with " Cursor decode ", which takes the right column.
    m_send = makeSendGroup(page, grid, 3, QStringLiteral("TCPServer"), 1, 1);
    log = makeLogPanel(page, grid, 4, QStringLiteral("TCPServer"));
    setPaneWindows(TCPServerRecievedRichEdit, TCPServerSentRichEdit, log);

    link = std::make_unique<TcpServerLink>(
        host, PaneTcpServer, page,
        TcpServerLink::Controls{TCPServerPortEdit, TCPServerListenCloseBitBtn, m_send,
                                TCPServerAuthCheckBox, TCPServerEchoCheckBox, RedirectS2UDPCheckBox,
                                TCPServerRecievedRichEdit, TCPServerSentRichEdit,
                                TCPServerStatusRichEdit});
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(makeLabel(clients, QStringLiteral("Clients count:")));
    link->placeOn(*countRow, *grid, 3, 5);
    clientsLayout->insertLayout(0, countRow);
    connection.isOpen = [this] { return link->hasClients(); };
    connection.transmit = [this](const QByteArray& bytes) { link->sendToAll(bytes); };
    paneSend = [this](QByteArrayView bytes) { link->sendToAll(bytes); };

    storeSendLines(QStringLiteral("TCPServer"));
    storeControl(QStringLiteral("TCPServer_Port"), TCPServerPortEdit);
    storeControl(QStringLiteral("TCPServer_Auth"), TCPServerAuthCheckBox);
    storeControl(QStringLiteral("TCPServer_Echo"), TCPServerEchoCheckBox);
    storeControl(QStringLiteral("TCPServer_RedirectToUDP"), RedirectS2UDPCheckBox);
}

void TcpServerTab::close(CloseStep step) {
    if (step == CloseStep::Connections)
        link->stopListening();
}

QList<QPlainTextEdit*> TcpServerTab::clearableWindows() const {
    return {TCPServerRecievedRichEdit, TCPServerSentRichEdit, TCPServerStatusRichEdit};
}

} // namespace kestrum
