#include "testterm/tabs/udp_tab.h"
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

namespace kestrum {

namespace {
const QString kLocalPortDefault = QStringLiteral("4023");
} // namespace

UdpTab::UdpTab(TabHost& host, QWidget* page) : Tab(host, page) {
    auto* grid = new QGridLayout(page);
    const AddressRow row =
        makeAddressRow(page, {QStringLiteral(" UDP "), QStringLiteral("UDPServerIPAddressEdit"),
                              QStringLiteral("UDPServerModulePortEdit"),
                              QStringLiteral("UDPServerOpenCloseBitBtn"), QStringLiteral("Listen"),
                              QStringLiteral("Open UDP connection")});
    UDPServerIPAddressEdit = row.address;
    UDPServerModulePortEdit = row.port;
    UDPServerOpenCloseBitBtn = row.button;
    // The local port comes first in the row.
    UDPServerLocalPortEdit =
        makeEdit(row.group, QStringLiteral("UDPServerLocalPortEdit"), kLocalPortDefault);
    UDPServerLocalPortEdit->setAccessibleName(QStringLiteral("Local port"));
    row.layout->insertWidget(0, makeLabel(row.group, QStringLiteral("Local port")));
    row.layout->insertWidget(1, UDPServerLocalPortEdit, 1);
    grid->addWidget(row.group, 0, 0, 1, -1);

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
    auto* settings = new QGroupBox(QStringLiteral(" Server settings "), page);
    auto* settingsLayout = new QHBoxLayout(settings);
    UDPServerEchoCheckBox =
        makeCheck(settings, QStringLiteral("UDPServerEchoCheckBox"), QStringLiteral("Server echo"));
    TCPServerRedirectCheckBox = makeCheck(settings, QStringLiteral("TCPServerRedirectCheckBox"),
                                          QStringLiteral("Redirect to TCP Server"));
    TCPClientRedirectCheckBox = makeCheck(settings, QStringLiteral("TCPClientRedirectCheckBox"),
                                          QStringLiteral("Redirect to TCP Client"));
    settingsLayout->addWidget(UDPServerEchoCheckBox);
    settingsLayout->addWidget(TCPServerRedirectCheckBox);
    settingsLayout->addWidget(TCPClientRedirectCheckBox);
    grid->addWidget(settings, 3, 0, 1, -1);
    log = makeLogPanel(page, grid, 4, QStringLiteral("UDPServer"));
    setPaneWindows(udpServerRecievedRichEdit, udpServerSentRichEdit, log);

    link = std::make_unique<UdpLink>(
        host, PaneUdp, page,
        UdpLink::Controls{UDPServerLocalPortEdit, UDPServerIPAddressEdit, UDPServerModulePortEdit,
                          UDPServerOpenCloseBitBtn, m_send, UDPServerEchoCheckBox,
                          TCPServerRedirectCheckBox, TCPClientRedirectCheckBox,
                          udpServerSentRichEdit, &broadcastFilePath});
    link->placeOn(*grid, 5);
    connection.isOpen = [this] { return link->isOpen(); };
    connection.transmit = [this](const QByteArray& bytes) { link->send(bytes); };
    paneSend = [this](QByteArrayView bytes) { link->send(bytes); };

    storeSendLines(QStringLiteral("UDPServer"));
    storeControl(QStringLiteral("UDPServer_IPAddress"), UDPServerIPAddressEdit);
    storeControl(QStringLiteral("UDPServer_ModulePort"), UDPServerModulePortEdit);
    storeControl(QStringLiteral("UDPServer_LocalPort"), UDPServerLocalPortEdit);
    storeControl(QStringLiteral("UDPServer_Echo"), UDPServerEchoCheckBox);
    storeControl(QStringLiteral("UDPServer_RedirectToTCPS"), TCPServerRedirectCheckBox);
    storeControl(QStringLiteral("UDPServer_RedirectToTCPC"), TCPClientRedirectCheckBox);
}

void UdpTab::close(CloseStep step) {
    if (step == CloseStep::Connections)
        link->closeSocket();
}

void UdpTab::setDevice(const QString& ip) {
    UDPServerIPAddressEdit->setText(ip);
}

} // namespace kestrum
