/*
 * Lays out the UDP tab's page and joins its windows to one UdpLink. Bytes from the connection
 * hooks and from paneSend all end in the link's send, while the link itself holds the socket. The
 * constructor creates the windows first, then the link that refers to one of them, then the hooks
 * that call the link.
 */
#include "testterm/tabs/udp_tab.h"
#include "testterm/widgets/form_builders.h"

#include <QGridLayout>
#include <QPlainTextEdit>
#include <QSplitter>

namespace kestrum {

UdpTab::UdpTab(TabHost& host, QWidget* page) : Tab(host, page) {
    auto* grid = new QGridLayout(page);
    auto* splitter = new QSplitter(Qt::Vertical, page);
    udpServerRecievedRichEdit =
        makeWindow(splitter, QStringLiteral("UDPServerRecievedRichEdit"), true);
    udpServerSentRichEdit = makeWindow(splitter, QStringLiteral("UDPServerSentRichEdit"), false);
    udpServerRecievedRichEdit->setAccessibleName(QStringLiteral("Received data"));
    udpServerSentRichEdit->setAccessibleName(QStringLiteral("Sent data"));
    splitter->addWidget(udpServerRecievedRichEdit);
    splitter->addWidget(udpServerSentRichEdit);
    grid->addWidget(splitter, 1, 0, 1, 3);
    grid->setRowStretch(1, 1);
    m_send = makeSendGroup(page, grid, 2, QStringLiteral("UDPServer"), 3);
    log = makeLogPanel(page, grid, 4, QStringLiteral("UDPServer"));
    setPaneWindows(udpServerRecievedRichEdit, udpServerSentRichEdit, log);

    // The link takes the sent window by reference, so that window has to exist by now. The lambdas
    // below capture this and look the link up at each call.
    link = std::make_unique<UdpLink>(linkSite(), *udpServerSentRichEdit);
    link->placeOn(*grid, 3, 5);
    connection.isOpen = [this] { return link->isOpen(); };
    connection.transmit = [this](const QByteArray& bytes) { link->send(bytes); };
    paneSend = [this](QByteArrayView bytes) { link->send(bytes); };

    storeSendLines(QStringLiteral("UDPServer"));
}

void UdpTab::close(CloseStep step) {
    // Other closing steps leave the socket alone.
    if (step == CloseStep::Connections)
        link->closeSocket();
}

void UdpTab::setDevice(const QString& ip) {
    link->setModule(ip);
}

} // namespace kestrum
