/*
 * Lays out the server page with its received, sent and client status windows, and leaves the
 * listening, the clients and their data to link. What the tab sends goes through
 * connection.transmit or paneSend to link->sendToAll and so reaches every client that may receive
 * sends. The tab counts as open when such a client is connected, not merely when the server
 * listens.
 */
#include "testterm/tabs/tcp_server_tab.h"

#include "testterm/widgets/form_builders.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QVBoxLayout>

namespace kestrum {

TcpServerTab::TcpServerTab(TabHost& host, QWidget* page) : Tab(host, page) {
    auto* grid = new QGridLayout(page);
    // The splitter lets the user share the height between the two data windows.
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
    // Spans rows 1 and 2, beside both the caption and the data windows.
    grid->addWidget(clients, 1, 1, 2, 1);
    grid->setRowStretch(2, 1);
    // The send line shares its row with " Cursor decode ", which takes the right column.
    m_send = makeSendGroup(page, grid, 3, QStringLiteral("TCPServer"), 1, 1);
    log = makeLogPanel(page, grid, 4, QStringLiteral("TCPServer"));
    setPaneWindows(TCPServerRecievedRichEdit, TCPServerSentRichEdit, log);

    // The link keeps references to these three windows, so they have to be made first.
    link = std::make_unique<TcpServerLink>(linkSite(), *TCPServerRecievedRichEdit,
                                           *TCPServerSentRichEdit, *TCPServerStatusRichEdit);
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(makeLabel(clients, QStringLiteral("Clients count:")));
    // Appends the count behind the caption already in countRow, puts " Cursor decode " on the send
    // line's row 3 and the TEA group on row 5, below the log.
    link->placeOn(*countRow, *grid, 3, 5);
    // Index 0 puts the count above the status window that was added earlier.
    clientsLayout->insertLayout(0, countRow);
    connection.isOpen = [this] { return link->hasClients(); };
    connection.transmit = [this](const QByteArray& bytes) { link->sendToAll(bytes); };
    paneSend = [this](QByteArrayView bytes) { link->sendToAll(bytes); };

    storeSendLines(QStringLiteral("TCPServer"));
}

// Only the Connections step matters here, as this tab has no transfer thread to end.
void TcpServerTab::close(CloseStep step) {
    if (step == CloseStep::Connections)
        link->stopListening();
}

QList<QPlainTextEdit*> TcpServerTab::clearableWindows() const {
    return {TCPServerRecievedRichEdit, TCPServerSentRichEdit, TCPServerStatusRichEdit};
}

} // namespace kestrum
