#include "testterm/main_form.h"

#include "testterm/address_boxes.h"
#include "testterm/license_form.h"
#include "testterm/pictures.h"
#include "testterm/qt_terminal_view.h"
#include "testterm/resources.h"
#include "testterm/send_lines.h"

#include "testterm/discovery/nvudps.h"

#include "platform/message_box.h"
#include "platform/registry.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace kestrum {

namespace {

const QString ModuleIp = QStringLiteral("192.168.1.60");
const QString TelnetPort = QStringLiteral("23");
constexpr int HintDisplayMs = 10000;

QPlainTextEdit* makeWindow(QWidget* parent, const QString& name, bool readOnly) {
    auto* edit = new QPlainTextEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(readOnly);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    edit->setFont(font);
    return edit;
}

QLineEdit* makeEdit(QWidget* parent, const QString& name, const QString& text) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    return edit;
}

QCheckBox* makeCheck(QWidget* parent, const QString& name, const QString& caption) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption,
                        const QIcon& icon = QIcon()) {
    auto* button = new QPushButton(icon, caption, parent);
    button->setObjectName(name);
    return button;
}

QComboBox* makeList(QWidget* parent, const QString& name, const QStringList& items, int index,
                    bool editable = false) {
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->setEditable(editable);
    list->addItems(items);
    list->setCurrentIndex(index);
    return list;
}

// A group of `count` send boxes, each with its "HEX" box and "Send" button.
SendGroup makeSendGroup(QWidget* parent, QGridLayout* grid, int row, const QString& stem,
                        int count) {
    SendGroup group;
    auto* box = new QGroupBox(QStringLiteral(" Send "), parent);
    auto* layout = new QGridLayout(box);
    for (int i = 0; i < count; ++i) {
        const QString n = QString::number(i + 1);
        group.edits[i] = makeEdit(box, stem + QStringLiteral("SendEdit") + n, QString());
        group.edits[i]->setMaxLength(kSendEditMaxLength);
        group.hexBoxes[i] =
            makeCheck(box, stem + QStringLiteral("SendCheckBox") + n, QStringLiteral("HEX"));
        group.hexBoxes[i]->setToolTip(
            QStringLiteral("If checked then data is sent in hexadecimal format."));
        group.buttons[i] =
            makeButton(box, stem + QStringLiteral("SendButton") + n, QStringLiteral("Send"));
        group.buttons[i]->setToolTip(
            QStringLiteral("Send macro (Press F%1 to send this macro)").arg(i + 1));
        group.buttons[i]->setEnabled(false);
        layout->addWidget(group.edits[i], i, 0);
        layout->addWidget(group.hexBoxes[i], i, 1);
        layout->addWidget(group.buttons[i], i, 2);
    }
    grid->addWidget(box, row, 0, 1, -1);
    return group;
}

LogPanel makeLogPanel(QWidget* parent, QGridLayout* grid, int row, const QString& stem) {
    LogPanel log;
    log.panel = new QWidget(parent);
    log.panel->setObjectName(stem + QStringLiteral("LogPanel"));
    auto* layout = new QHBoxLayout(log.panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Logging to file:"), log.panel));
    log.bytes = new QLabel(QStringLiteral("0 bytes"), log.panel);
    log.bytes->setObjectName(stem + QStringLiteral("LogBytesLabel"));
    layout->addWidget(log.bytes, 1);
    log.panel->hide();
    grid->addWidget(log.panel, row, 0, 1, -1);
    return log;
}

ProgressPanel makeProgressPanel(QWidget* parent, QGridLayout* grid, int row, const QString& name,
                                const QString& caption) {
    ProgressPanel progress;
    progress.panel = new QWidget(parent);
    progress.panel->setObjectName(name);
    auto* layout = new QHBoxLayout(progress.panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(caption, progress.panel));
    progress.bar = new QProgressBar(progress.panel);
    progress.bar->setTextVisible(false);
    layout->addWidget(progress.bar, 1);
    progress.count = new QLabel(QStringLiteral("0/0"), progress.panel);
    layout->addWidget(progress.count);
    progress.panel->hide();
    grid->addWidget(progress.panel, row, 0, 1, -1);
    return progress;
}

QLabel* makeLabel(QWidget* parent, const QString& caption, const QString& name = QString()) {
    auto* label = new QLabel(caption, parent);
    if (!name.isEmpty())
        label->setObjectName(name);
    return label;
}

// Progress values arrive as a message's word parameter; the bar works in int.
int progressValue(std::uintptr_t value) {
    return value > static_cast<std::uintptr_t>(INT_MAX) ? INT_MAX : static_cast<int>(value);
}

// The bar's range follows the file size, so that the value always fits in it.
void setProgress(QProgressBar* bar, int value, qint64 size) {
    const int maximum =
        static_cast<int>(qBound<qint64>(1, qMax<qint64>(size, qint64(value)), qint64(INT_MAX)));
    if (bar->maximum() != maximum)
        bar->setRange(0, maximum);
    bar->setValue(value);
}

} // namespace

int sendButtonForKey(int page, int fkey) {
    if (fkey < 1 || fkey > 3)
        return -1;
    switch (page) {
    case PageSerial:
    case PageTcpClient:
    case PageUdp:
    case PageTestMode:
        return fkey - 1;
    case PageTcpServer:
        return fkey == 1 ? 0 : -1;
    default:
        return -1;
    }
}

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    initKestrumResources();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Kestrum SETUP utility by ") + makerWebDomain());
    resize(637, 550);
    runModal = [](QDialog& dialog) { return dialog.exec(); };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setUsesScrollButtons(false);
    PageControl1->installEventFilter(this);
    layout->addWidget(PageControl1);

    static const char* const sheetNames[PageCount] = {
        "TabSheet1", "TabSheet2", "TabSheet3", "TabSheet5", "TabSheet7", "TabSheet4", "TabSheet6"};
    static const char* const captions[PageCount] = {
        "UDP Setup", "Serial", "TCP Client", "TCP Server", "UDP", "Test Mode", "About"};
    for (int i = 0; i < PageCount; ++i) {
        TabSheets[i] = new QWidget(PageControl1);
        TabSheets[i]->setObjectName(QString::fromLatin1(sheetNames[i]));
        PageControl1->addTab(TabSheets[i], QString::fromLatin1(captions[i]));
    }
    buildUdpSetupPage(TabSheets[PageUdpSetup]);
    buildSerialPage(TabSheets[PageSerial]);
    buildTcpClientPage(TabSheets[PageTcpClient]);
    buildTcpServerPage(TabSheets[PageTcpServer]);
    buildUdpPage(TabSheets[PageUdp]);
    buildTestModePage(TabSheets[PageTestMode]);
    buildAboutPage(TabSheets[PageAbout]);

    // The logo and the version in the lower right corner.
    auto* corner = new QWidget(this);
    auto* cornerLayout = new QHBoxLayout(corner);
    cornerLayout->setContentsMargins(4, 0, 4, 2);
    cornerLayout->addStretch(1);
    cornerLayout->addWidget(makeLabel(corner, QStringLiteral("Version")));
    VersionLabel =
        makeLabel(corner, QString::fromLatin1(ProgramVersion), QStringLiteral("VersionLabel"));
    cornerLayout->addWidget(VersionLabel);
    LogoImage = makeLabel(corner, QString(), QStringLiteral("Image1"));
    LogoImage->setCursor(Qt::PointingHandCursor);
    LogoImage->installEventFilter(this);
    cornerLayout->addWidget(LogoImage);
    layout->addWidget(corner);

    buildMenuAndActions();
    connectSendButtons();
    registerStoredControls();
    installMessageHandlers();

    CountersTimer = new QTimer(this);
    CountersTimer->setObjectName(QStringLiteral("CountersTimer"));
    CountersTimer->setInterval(1000);
    connect(CountersTimer, &QTimer::timeout, this, &TForm1::CountersTimerTimer);
    CountersTimer->start();

    InitSearchTimer = new QTimer(this);
    InitSearchTimer->setObjectName(QStringLiteral("InitSearchTimer"));
    InitSearchTimer->setSingleShot(true);
    InitSearchTimer->setInterval(500);
    connect(InitSearchTimer, &QTimer::timeout, BitBtn1, &QPushButton::click);
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        if (FindDevicesOperation)
            FindDevicesOperation();
    });

    connect(PageControl1, &QTabWidget::currentChanged, this, &TForm1::focusPageControl);

    FormCreate();

    if (QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

TForm1::~TForm1() {
    runClosingSteps();
}

void TForm1::buildUdpSetupPage(QWidget* page) {
    auto* grid = new QGridLayout(page);
    BitBtn1 = makeButton(page, QStringLiteral("BitBtn1"), QStringLiteral("&Find devices"));
    BitBtn1->setToolTip(QStringLiteral("Search for all devices on the network"));
    grid->addWidget(BitBtn1, 0, 0);
    auto* local = new QGroupBox(QStringLiteral(" Local network "), page);
    auto* form = new QGridLayout(local);
    LIPLabel = makeLabel(local, QString(), QStringLiteral("LIPLabel"));
    LNetmaskLabel = makeLabel(local, QString(), QStringLiteral("LNetmaskLabel"));
    LGatewayLabel = makeLabel(local, QString(), QStringLiteral("LGatewayLabel"));
    form->addWidget(makeLabel(local, QStringLiteral("IP address:")), 0, 0);
    form->addWidget(LIPLabel, 0, 1);
    form->addWidget(makeLabel(local, QStringLiteral("Netmask:")), 1, 0);
    form->addWidget(LNetmaskLabel, 1, 1);
    form->addWidget(makeLabel(local, QStringLiteral("Gateway:")), 2, 0);
    form->addWidget(LGatewayLabel, 2, 1);
    grid->addWidget(local, 1, 0);
    grid->setRowStretch(2, 1);
}

void TForm1::buildSerialPage(QWidget* page) {
    auto* grid = new QGridLayout(page);
    auto* settings = new QGroupBox(QStringLiteral(" Serial port "), page);
    auto* form = new QGridLayout(settings);
    QStringList ports;
    ComPortNameComboBox =
        makeList(settings, QStringLiteral("ComPortNameComboBox"), ports, -1, true);
    ComPortBaudComboBox = makeList(settings, QStringLiteral("ComPortBaudComboBox"),
                                   {"600", "1200", "2400", "4800", "9600", "14400", "19200",
                                    "38400", "56000", "57600", "115200"},
                                   4);
    ComPortDataSizeComboBox =
        makeList(settings, QStringLiteral("ComPortDataSizeComboBox"), {"7", "8"}, 1);
    ComPortParityComboBox = makeList(settings, QStringLiteral("ComPortParityComboBox"),
                                     {"none", "even", "odd", "mark"}, 0);
    ComPortHandshakeComboBox = makeList(settings, QStringLiteral("ComPortHandshakeComboBox"),
                                        {"OFF", "RTS/CTS", "Xon/Xoff"}, 0);
    ComPortModeComboBox = makeList(settings, QStringLiteral("ComPortModeComboBox"),
                                   {"Free", "Kelvane test", "Data", "Setup"}, 0);
    const QStringList captions = {"Baud", "Parity", "Handshake", "Mode", "Name"};
    QComboBox* const lists[5] = {ComPortBaudComboBox, ComPortParityComboBox,
                                 ComPortHandshakeComboBox, ComPortModeComboBox,
                                 ComPortNameComboBox};
    for (int i = 0; i < 5; ++i) {
        SerialSettingLabels[i] = makeLabel(settings, captions[i]);
        form->addWidget(SerialSettingLabels[i], 0, i);
        form->addWidget(lists[i], 1, i);
    }
    form->addWidget(makeLabel(settings, QStringLiteral("Data size")), 0, 5);
    form->addWidget(ComPortDataSizeComboBox, 1, 5);
    SerialOpenCloseBitBtn = makeButton(settings, QStringLiteral("SerialOpenCloseBitBtn"),
                                       QStringLiteral("Open"), openPicture());
    form->addWidget(SerialOpenCloseBitBtn, 1, 6);
    grid->addWidget(settings, 0, 0, 1, -1);

    auto* lines = new QWidget(page);
    auto* lineLayout = new QHBoxLayout(lines);
    lineLayout->setContentsMargins(0, 0, 0, 0);
    DTRCheck = makeCheck(lines, QStringLiteral("DTRCheck"), QStringLiteral("DTR"));
    RTSCheck = makeCheck(lines, QStringLiteral("RTSCheck"), QStringLiteral("RTS"));
    DTRCheck->setEnabled(false);
    RTSCheck->setEnabled(false);
    lineLayout->addWidget(DTRCheck);
    lineLayout->addWidget(RTSCheck);
    static const char* const lampNames[4] = {"CTS", "DSR", "RI", "RLSD"};
    for (int i = 0; i < 4; ++i) {
        ModemLamps[i] =
            makeLabel(lines, QString(), QString::fromLatin1(lampNames[i]) + QStringLiteral("Lamp"));
        ModemLamps[i]->setPixmap(lampPicture(false));
        ModemLamps[i]->setProperty("lit", false);
        lineLayout->addWidget(ModemLamps[i]);
        lineLayout->addWidget(makeLabel(lines, QString::fromLatin1(lampNames[i])));
    }
    lineLayout->addStretch(1);
    NVKFWUpdateButton =
        makeButton(lines, QStringLiteral("NVKFWUpdateButton"), QStringLiteral("FW update"));
    lineLayout->addWidget(NVKFWUpdateButton);
    grid->addWidget(lines, 1, 0, 1, -1);

    SerialRichEdit = makeWindow(page, QStringLiteral("SerialRichEdit"), false);
    grid->addWidget(makeLabel(page, QStringLiteral("Received/Sent data")), 2, 0);
    grid->addWidget(SerialRichEdit, 3, 0, 1, -1);
    grid->setRowStretch(3, 1);
    SerialSend = makeSendGroup(page, grid, 4, QStringLiteral("Serial"), 3);
    SerialSendFilePanel = makeProgressPanel(page, grid, 5, QStringLiteral("SerialSendFilePanel"),
                                            QStringLiteral("Sending file:"));
    FirmwarePanel = makeProgressPanel(page, grid, 6, QStringLiteral("NVKFWUpdatePanel"),
                                      QStringLiteral("Firmware update:"));
    NVKFWUpdateTryAgainBitBtn =
        makeButton(FirmwarePanel.panel, QStringLiteral("NVKFWUpdateTryAgainBitBtn"),
                   QStringLiteral("Try again"));
    NVKFWUpdateTryAgainBitBtn->setEnabled(false);
    FirmwarePanel.panel->layout()->addWidget(NVKFWUpdateTryAgainBitBtn);
    LogPanels[PaneSerial] = makeLogPanel(page, grid, 7, QStringLiteral("Serial"));
}

void TForm1::buildTcpClientPage(QWidget* page) {
    auto* grid = new QGridLayout(page);
    auto* tcp = new QGroupBox(QStringLiteral(" TCP "), page);
    auto* form = new QHBoxLayout(tcp);
    TCPClientIPAddressEdit = makeEdit(tcp, QStringLiteral("TCPClientIPAddressEdit"), ModuleIp);
    TCPClientPortEdit = makeEdit(tcp, QStringLiteral("TCPClientPortEdit"), TelnetPort);
    TCPClientConnectDisconnectBitBtn =
        makeButton(tcp, QStringLiteral("TCPClientConnectDisconnectBitBtn"),
                   QStringLiteral("&Connect"), openPicture());
    TCPClientConnectDisconnectBitBtn->setToolTip(QStringLiteral("Connect/disconnect to module"));
    form->addWidget(makeLabel(tcp, QStringLiteral("Module IP")));
    form->addWidget(TCPClientIPAddressEdit, 2);
    form->addWidget(makeLabel(tcp, QStringLiteral("Port")));
    form->addWidget(TCPClientPortEdit, 1);
    form->addWidget(TCPClientConnectDisconnectBitBtn);
    grid->addWidget(tcp, 0, 0, 1, -1);
    new AddressBoxKeys(TCPClientIPAddressEdit, TCPClientPortEdit, TCPClientConnectDisconnectBitBtn);

    TCPClientRichEdit = makeWindow(page, QStringLiteral("TCPClientRichEdit"), false);
    grid->addWidget(makeLabel(page, QStringLiteral("Received/Sent data")), 1, 0);
    grid->addWidget(TCPClientRichEdit, 2, 0, 1, -1);
    grid->setRowStretch(2, 1);
    TCPClientSend = makeSendGroup(page, grid, 3, QStringLiteral("TCPClient"), 3);
    RedirectC2UDPCheckBox =
        makeCheck(page, QStringLiteral("RedirectC2UDPCheckBox"), QStringLiteral("Redirect to UDP"));
    grid->addWidget(RedirectC2UDPCheckBox, 4, 0);
    TCPSendFilePanel = makeProgressPanel(page, grid, 5, QStringLiteral("TCPSendFilePanel"),
                                         QStringLiteral("Sending file:"));
    LogPanels[PaneTcpClient] = makeLogPanel(page, grid, 6, QStringLiteral("TCPClient"));
}

void TForm1::buildTcpServerPage(QWidget* page) {
    auto* grid = new QGridLayout(page);
    auto* status = new QGroupBox(QStringLiteral(" Server status "), page);
    auto* form = new QHBoxLayout(status);
    TCPServerPortEdit = makeEdit(status, QStringLiteral("TCPServerPortEdit"), TelnetPort);
    TCPServerListenCloseBitBtn = makeButton(status, QStringLiteral("TCPServerListenCloseBitBtn"),
                                            QStringLiteral("&Listen"), openPicture());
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
    splitter->addWidget(TCPServerRecievedRichEdit);
    splitter->addWidget(TCPServerSentRichEdit);
    grid->addWidget(makeLabel(page, QStringLiteral("Received data / Sent data")), 1, 0);
    grid->addWidget(splitter, 2, 0);
    auto* clients = new QGroupBox(QStringLiteral(" Client connection status "), page);
    auto* clientsLayout = new QVBoxLayout(clients);
    TCPServerStatusRichEdit = makeWindow(clients, QStringLiteral("TCPServerStatusRichEdit"), true);
    TCPServerStatusRichEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    clientsLayout->addWidget(TCPServerStatusRichEdit);
    grid->addWidget(clients, 1, 1, 2, 1);
    grid->setRowStretch(2, 1);
    TCPServerSend = makeSendGroup(page, grid, 3, QStringLiteral("TCPServer"), 1);
    LogPanels[PaneTcpServer] = makeLogPanel(page, grid, 4, QStringLiteral("TCPServer"));
}

void TForm1::buildUdpPage(QWidget* page) {
    auto* grid = new QGridLayout(page);
    auto* udp = new QGroupBox(QStringLiteral(" UDP "), page);
    auto* form = new QHBoxLayout(udp);
    UDPServerLocalPortEdit =
        makeEdit(udp, QStringLiteral("UDPServerLocalPortEdit"), QStringLiteral("4023"));
    UDPServerIPAddressEdit = makeEdit(udp, QStringLiteral("UDPServerIPAddressEdit"), ModuleIp);
    UDPServerModulePortEdit = makeEdit(udp, QStringLiteral("UDPServerModulePortEdit"), TelnetPort);
    UDPServerOpenCloseBitBtn = makeButton(udp, QStringLiteral("UDPServerOpenCloseBitBtn"),
                                          QStringLiteral("Listen"), openPicture());
    UDPServerOpenCloseBitBtn->setToolTip(QStringLiteral("Open UDP connection"));
    form->addWidget(makeLabel(udp, QStringLiteral("Local port")));
    form->addWidget(UDPServerLocalPortEdit, 1);
    form->addWidget(makeLabel(udp, QStringLiteral("Module IP")));
    form->addWidget(UDPServerIPAddressEdit, 2);
    form->addWidget(makeLabel(udp, QStringLiteral("Port")));
    form->addWidget(UDPServerModulePortEdit, 1);
    form->addWidget(UDPServerOpenCloseBitBtn);
    grid->addWidget(udp, 0, 0, 1, -1);
    new AddressBoxKeys(UDPServerIPAddressEdit, UDPServerModulePortEdit, UDPServerOpenCloseBitBtn);

    auto* splitter = new QSplitter(Qt::Vertical, page);
    UDPServerRecievedRichEdit =
        makeWindow(splitter, QStringLiteral("UDPServerRecievedRichEdit"), true);
    UDPServerSentRichEdit = makeWindow(splitter, QStringLiteral("UDPServerSentRichEdit"), false);
    splitter->addWidget(UDPServerRecievedRichEdit);
    splitter->addWidget(UDPServerSentRichEdit);
    grid->addWidget(splitter, 1, 0, 1, 3);
    grid->setRowStretch(1, 1);
    UDPServerSend = makeSendGroup(page, grid, 2, QStringLiteral("UDPServer"), 3);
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
    LogPanels[PaneUdp] = makeLogPanel(page, grid, 4, QStringLiteral("UDPServer"));
}

void TForm1::buildTestModePage(QWidget* page) {
    auto* grid = new QGridLayout(page);
    auto* tcp = new QGroupBox(QStringLiteral(" TCP "), page);
    auto* form = new QHBoxLayout(tcp);
    TestIPAddressEdit = makeEdit(tcp, QStringLiteral("TestIPAddressEdit"), ModuleIp);
    TestPortEdit = makeEdit(tcp, QStringLiteral("TestPortEdit"), TelnetPort);
    TestConnectDisconnectBitBtn = makeButton(tcp, QStringLiteral("TestConnectDisconnectBitBtn"),
                                             QStringLiteral("Connect"), openPicture());
    TestConnectDisconnectBitBtn->setToolTip(QStringLiteral("Connect to module"));
    TestKeepConCheckBox =
        makeCheck(tcp, QStringLiteral("TestKeepConCheckBox"), QStringLiteral("Keep Connection"));
    form->addWidget(makeLabel(tcp, QStringLiteral("Module IP")));
    form->addWidget(TestIPAddressEdit, 2);
    form->addWidget(makeLabel(tcp, QStringLiteral("Port")));
    form->addWidget(TestPortEdit, 1);
    form->addWidget(TestConnectDisconnectBitBtn);
    form->addWidget(TestKeepConCheckBox);
    grid->addWidget(tcp, 0, 0, 1, -1);
    new AddressBoxKeys(TestIPAddressEdit, TestPortEdit, TestConnectDisconnectBitBtn);

    auto* splitter = new QSplitter(Qt::Vertical, page);
    TestRecievedRichEdit = makeWindow(splitter, QStringLiteral("TestRecievedRichEdit"), true);
    TestSentRichEdit = makeWindow(splitter, QStringLiteral("TestSentRichEdit"), false);
    splitter->addWidget(TestRecievedRichEdit);
    splitter->addWidget(TestSentRichEdit);
    grid->addWidget(splitter, 1, 0, 1, -1);
    grid->setRowStretch(1, 1);
    TestSend = makeSendGroup(page, grid, 2, QStringLiteral("Test"), 3);
    LogPanels[PaneTest] = makeLogPanel(page, grid, 3, QStringLiteral("Test"));
}

void TForm1::buildAboutPage(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    HelpRichEdit = new QTextBrowser(page);
    HelpRichEdit->setObjectName(QStringLiteral("HelpRichEdit"));
    HelpRichEdit->setReadOnly(true);
    HelpRichEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(HelpRichEdit, 1);
    ShowLicenseButton =
        makeButton(page, QStringLiteral("ShowLicenseButton"), QStringLiteral("Show &License"));
    layout->addWidget(ShowLicenseButton, 0, Qt::AlignLeft);
    connect(ShowLicenseButton, &QPushButton::clicked, this, &TForm1::ShowLicenseClick);
}

void TForm1::buildMenuAndActions() {
    GlobalPopupMenu = new QMenu(this);
    GlobalPopupMenu->setObjectName(QStringLiteral("GlobalPopupMenu"));
    ClearAllWindowsItem = GlobalPopupMenu->addAction(QStringLiteral("Clear All Windows"));
    GlobalPopupMenu->addSeparator();
    SetDefaultSettingsItem = GlobalPopupMenu->addAction(
        QStringLiteral("Set Default Settings an (Clear Windows Register)"));
    PropertiesItem = GlobalPopupMenu->addAction(QStringLiteral("Properties..."));
    connect(ClearAllWindowsItem, &QAction::triggered, this, &TForm1::ClearAllWindowsClick);
    connect(SetDefaultSettingsItem, &QAction::triggered, this, &TForm1::SetDefaultSettingsClick);
    connect(PropertiesItem, &QAction::triggered, this, &TForm1::PropertiesClick);

    static const char* const names[10] = {"UDPSetup",  "Serial",   "TCPClient", "TCPServer",
                                          "UDPServer", "TestMode", "About",     "KeyF1",
                                          "KeyF2",     "KeyF3"};
    const QKeySequence keys[10] = {QKeySequence(Qt::CTRL | Qt::Key_F1),
                                   QKeySequence(Qt::CTRL | Qt::Key_F2),
                                   QKeySequence(Qt::CTRL | Qt::Key_F3),
                                   QKeySequence(Qt::CTRL | Qt::Key_F4),
                                   QKeySequence(Qt::CTRL | Qt::Key_F5),
                                   QKeySequence(Qt::CTRL | Qt::Key_F6),
                                   QKeySequence(Qt::CTRL | Qt::Key_F7),
                                   QKeySequence(Qt::Key_F1),
                                   QKeySequence(Qt::Key_F2),
                                   QKeySequence(Qt::Key_F3)};
    for (int i = 0; i < 10; ++i) {
        auto* action = new QAction(QString::fromLatin1(names[i]), this);
        action->setObjectName(QString::fromLatin1(names[i]));
        action->setShortcut(keys[i]);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        connect(action, &QAction::triggered, this, [this, action] { ActionListExecute(action); });
        Actions[i] = action;
    }
}

// The controls behind the stored values, by value name.
void TForm1::registerStoredControls() {
    auto& c = m_storedControls;
    c.insert("Serial_ComPortName", ComPortNameComboBox);
    c.insert("Serial_ComPortBaud", ComPortBaudComboBox);
    c.insert("Serial_ComPortParity", ComPortParityComboBox);
    c.insert("Serial_ComPortHandshake", ComPortHandshakeComboBox);
    c.insert("Serial_ComPortMode", ComPortModeComboBox);
    c.insert("Serial_ComPortDataSize", ComPortDataSizeComboBox);
    const std::pair<const char*, const SendGroup*> groups[] = {{"Serial", &SerialSend},
                                                               {"TCPClient", &TCPClientSend},
                                                               {"TCPServer", &TCPServerSend},
                                                               {"UDPServer", &UDPServerSend},
                                                               {"Test", &TestSend}};
    for (const auto& [stem, group] : groups) {
        for (int i = 0; i < 3 && group->edits[i]; ++i) {
            const QString n = QString::number(i + 1);
            c.insert(QString::fromLatin1(stem) + QStringLiteral("_Send") + n, group->edits[i]);
            c.insert(QString::fromLatin1(stem) + QStringLiteral("_SendHex") + n,
                     group->hexBoxes[i]);
        }
    }
    c.insert("TCPClient_IPAddress", TCPClientIPAddressEdit);
    c.insert("TCPClient_Port", TCPClientPortEdit);
    c.insert("TCPClient_RedirectToUDP", RedirectC2UDPCheckBox);
    c.insert("TCPServer_Port", TCPServerPortEdit);
    c.insert("TCPServer_Auth", TCPServerAuthCheckBox);
    c.insert("TCPServer_Echo", TCPServerEchoCheckBox);
    c.insert("TCPServer_RedirectToUDP", RedirectS2UDPCheckBox);
    c.insert("UDPServer_IPAddress", UDPServerIPAddressEdit);
    c.insert("UDPServer_ModulePort", UDPServerModulePortEdit);
    c.insert("UDPServer_LocalPort", UDPServerLocalPortEdit);
    c.insert("UDPServer_Echo", UDPServerEchoCheckBox);
    c.insert("UDPServer_RedirectToTCPS", TCPServerRedirectCheckBox);
    c.insert("UDPServer_RedirectToTCPC", TCPClientRedirectCheckBox);
    c.insert("Test_IPAddress", TestIPAddressEdit);
    c.insert("Test_Port", TestPortEdit);
    c.insert("Test_KeepCon", TestKeepConCheckBox);
}

void TForm1::installMessageHandlers() {
    m_messages.setHandler(UM_SERIAL_DATA, [this](std::uintptr_t) { serialData(); });
    m_messages.setHandler(UM_SERIAL_OPEN_FAILED, [this](std::uintptr_t) { serialOpenFailed(); });
    m_messages.setHandler(UM_SERIAL_OPENED, [this](std::uintptr_t) { serialOpened(); });
    m_messages.setHandler(UM_MODEM_STATUS, [this](std::uintptr_t bits) { modemStatus(bits); });
    m_messages.setHandler(UM_SERIAL_SEND_PROGRESS,
                          [this](std::uintptr_t sent) { serialSendProgress(sent); });
    m_messages.setHandler(UM_SERIAL_SEND_DONE,
                          [this](std::uintptr_t) { SerialSendFilePanel.panel->hide(); });
    m_messages.setHandler(UM_TCP_SEND_END, [this](std::uintptr_t how) { tcpSendEnd(how); });
    m_messages.setHandler(UM_TCP_SEND_PROGRESS,
                          [this](std::uintptr_t sent) { tcpSendProgress(sent); });
    m_messages.setHandler(UM_XMODEM_END, [this](std::uintptr_t how) { xmodemEnd(how); });
    m_messages.setHandler(UM_XMODEM_PROGRESS,
                          [this](std::uintptr_t sent) { xmodemProgress(sent); });
    m_messages.setHandler(UM_COMMAND_LINE, [this](std::uintptr_t) {
        if (ReadCommandLine)
            ReadCommandLine();
    });
}

void TForm1::FormCreate() {
    nvudps_init();
    SaveSettingsOnClose = true;
    QuitAfterUpload = false;
    ShowLicense = true;
    PreviousItems.clear();
    LogoImage->setPixmap(logoPicture());
    LogoImage->setToolTip(QStringLiteral("Open web site ") + makerWebAddress());
    // The thirteen send boxes: their hint, and the Send operation of every button.
    installSendLines(*this);
    createPanes();
    for (int i = 1; i <= 100; ++i)
        ComPortNameComboBox->addItem(QStringLiteral("COM") + QString::number(i));
    ComPortNameComboBox->setCurrentIndex(-1);
    ComPortNameComboBox->setEditText(QString());
    // Hints stay up for ten seconds.
    for (QWidget* widget : findChildren<QWidget*>()) {
        if (!widget->toolTip().isEmpty())
            widget->setToolTipDuration(HintDisplayMs);
    }
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TForm1::FormShow() {
    IOFrame = QByteArray::fromHex("FFFA2C3200FFF0");
    QFile help(QStringLiteral(":/kestrum/help.html"));
    if (help.open(QIODevice::ReadOnly))
        HelpRichEdit->setHtml(QString::fromUtf8(help.readAll()));
    PageControl1->setCurrentIndex(PageUdpSetup);
    focusPageControl(PageUdpSetup);
    // Handled by the next event loop that runs: the licence window's, when it is shown.
    postWindowMessage(this, UM_COMMAND_LINE);
    m_load = LoadMainSettings(*this);
    if (!m_load.ok)
        return;
    if (ProxyServiceRunning && ProxyServiceRunning()) {
        PageControl1->setTabText(PageUdpSetup, QStringLiteral("UDP Setup (proxy mode)"));
        nvudps_set_proxy("127.0.0.1", 9999, "Kestrum");
    }
    InitSearchTimer->start();
}

void TForm1::closeEvent(QCloseEvent* event) {
    runClosingSteps();
    event->accept();
}

void TForm1::runClosingSteps() {
    if (m_closed)
        return;
    m_closed = true;
    CountersTimer->stop();
    InitSearchTimer->stop();
    nvudps_uninit();
    // The threads end before anything they report to goes away: the upload first (it
    // reads what the serial port receives), then the TCP file sender, then the port.
    for (WorkerThread* thread :
         {static_cast<WorkerThread*>(UploadThread.get()), TcpSendFileThread.get(),
          static_cast<WorkerThread*>(SerialThread.get())}) {
        if (thread)
            thread->stopAndJoin();
    }
    UploadThread.reset();
    TcpSendFileThread.reset();
    SerialThread.reset();
    // A store written by a later release keeps its values: this version does not know
    // them all and would replace them with older ones.
    if (SaveSettingsOnClose && !m_load.storeIsLater) {
        QString error;
        if (!SaveMainSettings(*this, &error))
            platform::messageBox(this, QStringLiteral("Settings could not be saved: ") + error,
                                 QStringLiteral("Kestrum"), platform::BoxKind::Error);
    }
    // Nothing reports to the panes any more: the threads have ended and no message is
    // dispatched after this point.
    for (auto& pane : Panes)
        pane.reset();
    m_views.clear();
    for (auto& timers : m_timers)
        timers.reset();
    PreviousItems.clear();
}

bool TForm1::event(QEvent* event) {
    if (event->type() == WindowMessage::eventType()) {
        // Once the window has closed, nothing is left to report to.
        if (m_closed)
            return true;
        if (m_messages.dispatch(event))
            return true;
    }
    if (event->type() == QEvent::WhatsThis) {
        FormHelp();
        return true;
    }
    return QWidget::event(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (watched == PageControl1 && mouse->button() == Qt::RightButton) {
            if (PageControlRightPress(mouse->position().toPoint(),
                                      mouse->globalPosition().toPoint()))
                return true;
        } else if (watched == LogoImage && mouse->button() == Qt::LeftButton) {
            QDesktopServices::openUrl(QUrl(makerWebAddress()));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool TForm1::inTabStrip(const QPoint& pos) const {
    const QWidget* sheet = PageControl1->currentWidget();
    const int sheetHeight = sheet ? sheet->height() : 0;
    return pos.y() >= 0 && pos.y() <= PageControl1->height() - sheetHeight;
}

bool TForm1::PageControlRightPress(const QPoint& pos, const QPoint& globalPos) {
    if (!inTabStrip(pos))
        return false;
    GlobalPopupMenu->popup(globalPos);
    return true;
}

void TForm1::focusPageControl(int page) {
    QWidget* target = nullptr;
    switch (page) {
    case PageUdpSetup:
        target = BitBtn1;
        break;
    case PageSerial:
        target = SerialRichEdit;
        break;
    case PageTcpClient:
        target = TCPClientRichEdit;
        break;
    case PageTcpServer:
        target = TCPServerSentRichEdit;
        break;
    case PageUdp:
        target = UDPServerSentRichEdit;
        break;
    case PageTestMode:
        target = TestSentRichEdit;
        break;
    default:
        break;
    }
    if (target)
        target->setFocus(Qt::OtherFocusReason);
}

void TForm1::setSendOperation(int page, int index, std::function<void()> operation) {
    if (page < 0 || page >= PageCount || index < 0 || index > 2)
        return;
    m_sendOperations[page][index] = std::move(operation);
}

void TForm1::connectSendButtons() {
    const std::pair<int, const SendGroup*> groups[] = {{PageSerial, &SerialSend},
                                                       {PageTcpClient, &TCPClientSend},
                                                       {PageTcpServer, &TCPServerSend},
                                                       {PageUdp, &UDPServerSend},
                                                       {PageTestMode, &TestSend}};
    for (const auto& [page, group] : groups) {
        for (int index = 0; index < 3; ++index) {
            if (QPushButton* button = group->buttons[index])
                connect(button, &QPushButton::clicked, this,
                        [this, page, index] { pressSend(page, index); });
        }
    }
}

void TForm1::pressSend(int page, int index) {
    if (page < 0 || page >= PageCount || index < 0 || index > 2)
        return;
    if (const auto& operation = m_sendOperations[page][index])
        operation();
}

void TForm1::ActionListExecute(QAction* action) {
    const QKeySequence key = action->shortcut();
    for (int page = 0; page < PageCount; ++page) {
        if (key == QKeySequence(Qt::CTRL | (Qt::Key_F1 + page))) {
            PageControl1->setCurrentIndex(page);
            return;
        }
    }
    for (int fkey = 1; fkey <= 3; ++fkey) {
        if (key == QKeySequence(Qt::Key_F1 + fkey - 1)) {
            const int page = PageControl1->currentIndex();
            const int button = sendButtonForKey(page, fkey);
            if (button >= 0)
                pressSend(page, button);
            return;
        }
    }
}

void TForm1::ClearAllWindowsClick() {
    for (QPlainTextEdit* window :
         {SerialRichEdit, TCPClientRichEdit, TCPServerRecievedRichEdit, TCPServerSentRichEdit,
          TCPServerStatusRichEdit, UDPServerRecievedRichEdit, UDPServerSentRichEdit,
          TestRecievedRichEdit, TestSentRichEdit})
        window->clear();
}

void TForm1::SetDefaultSettingsClick() {
    if (!ClearStoredSettings(this))
        return;
    SaveSettingsOnClose = false;
    close();
}

void TForm1::PropertiesClick() {
    if (PropertiesOperation)
        PropertiesOperation();
}

void TForm1::ShowLicenseClick() {
    showLicenseWindow();
}

void TForm1::showLicenseWindow() {
    TLicenseForm license(ShowLicense, this);
    runModal(license);
}

void TForm1::CountersTimerTimer() {
    for (const auto& pane : Panes) {
        if (!pane || !pane->LogChanged)
            continue;
        if (QLabel* label = pane->Config().LogBytesLabel) {
            pane->LogChanged = false;
            label->setText(QString::number(pane->LogBytes) + QStringLiteral(" bytes"));
        }
    }
}

void TForm1::FormHelp() {
    PageControl1->setCurrentIndex(PageTestMode);
}

QString TForm1::versionText() const {
    return VersionLabel->text();
}

QVariant TForm1::storedValue(const QString& name) const {
    if (name == QLatin1String("ShowLicense"))
        return ShowLicense;
    QWidget* control = m_storedControls.value(name);
    if (auto* list = qobject_cast<QComboBox*>(control)) {
        if (list == ComPortNameComboBox)
            return list->currentText();
        return list->currentIndex();
    }
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->text();
    if (auto* box = qobject_cast<QCheckBox*>(control))
        return box->isChecked();
    return {};
}

void TForm1::setStoredValue(const QString& name, const QVariant& value) {
    if (name == QLatin1String("ShowLicense")) {
        ShowLicense = value.toBool();
        return;
    }
    QWidget* control = m_storedControls.value(name);
    if (auto* list = qobject_cast<QComboBox*>(control)) {
        if (list == ComPortNameComboBox) {
            const int index = list->findText(value.toString());
            list->setCurrentIndex(index);
            if (index < 0)
                list->setEditText(value.toString());
        } else {
            // An index the list does not have keeps the list's choice.
            const int index = value.toInt();
            if (index >= 0 && index < list->count())
                list->setCurrentIndex(index);
        }
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(value.toString());
    } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
        box->setChecked(value.toBool());
    }
}

void TForm1::savePanes(platform::RegistryKey& key) {
    for (const auto& save : PaneSave) {
        if (save)
            save(key);
    }
}

QString TForm1::loadPanes(platform::RegistryKey& key) {
    for (const auto& load : PaneLoad) {
        if (!load)
            continue;
        const QString error = load(key);
        if (!error.isEmpty())
            return error;
    }
    return {};
}

QPlainTextEdit* TForm1::paneWindow(int pane, bool sent) const {
    switch (pane) {
    case PaneSerial:
        return SerialRichEdit;
    case PaneTcpClient:
        return TCPClientRichEdit;
    case PaneTcpServer:
        return sent ? TCPServerSentRichEdit : TCPServerRecievedRichEdit;
    case PaneUdp:
        return sent ? UDPServerSentRichEdit : UDPServerRecievedRichEdit;
    case PaneTest:
        return sent ? TestSentRichEdit : TestRecievedRichEdit;
    default:
        return nullptr;
    }
}

void TForm1::createPanes() {
    struct Row {
        const char* prefix;
        bool localEchoItem;
        bool nvtEnableItem;
    };
    static const Row rows[PaneCount] = {{"Serial", true, true},
                                        {"TCPClient", true, true},
                                        {"TCPServer", false, true},
                                        {"UDPServer", false, true},
                                        {"Test", false, false}};
    for (int pane = 0; pane < PaneCount; ++pane) {
        QPlainTextEdit* receivedEdit = paneWindow(pane, false);
        QPlainTextEdit* sentEdit = paneWindow(pane, true);
        m_views.push_back(std::make_unique<QtTerminalView>(receivedEdit));
        QtTerminalView* received = m_views.back().get();
        QtTerminalView* sent = received;
        if (sentEdit != receivedEdit) {
            m_views.push_back(std::make_unique<QtTerminalView>(sentEdit));
            sent = m_views.back().get();
        }
        m_timers[pane] = std::make_unique<QtTimerService>();

        TTerminalConfig config;
        config.Prefix = QString::fromLatin1(rows[pane].prefix);
        config.LocalEchoItem = rows[pane].localEchoItem;
        config.NVTEnableItem = rows[pane].nvtEnableItem;
        config.ReceivedWindow = received;
        config.SentWindow = sent;
        config.OnSend = [this, pane](QByteArrayView bytes) {
            if (PaneSend[pane])
                PaneSend[pane](bytes);
        };
        if (pane == PaneTcpClient)
            config.OnNVTCommand = [this](QByteArrayView command) { tcpClientNVTCommand(command); };
        else if (pane == PaneTest)
            config.OnNVTCommand = [this](QByteArrayView command) {
                if (TestNVTCommand)
                    TestNVTCommand(command);
            };
        config.SentTimerProc = m_timers[pane].get();
        config.ReceivedTimerProc = m_timers[pane].get();
        const auto command = [](const std::function<void()>& f) {
            return [&f] {
                if (f)
                    f();
            };
        };
        if (pane == PaneSerial) {
            config.OnSendFile = command(SerialFileCommands[0]);
            config.OnSendFileAgain = command(SerialFileCommands[1]);
            config.OnAbort = command(SerialFileCommands[2]);
            config.OnTestFileGenerator = command(SerialFileCommands[3]);
        } else if (pane == PaneTcpClient) {
            config.OnSendFile = command(TcpClientFileCommands[0]);
            config.OnSendFileAgain = command(TcpClientFileCommands[1]);
            config.OnAbort = command(TcpClientFileCommands[2]);
        }
        config.LogPanel = LogPanels[pane].panel;
        config.LogBytesLabel = LogPanels[pane].bytes;
        Panes[pane] = std::make_unique<TTerminal>(config);
    }
}

// A device that offers to echo (IAC WILL ECHO) takes over the echo: the pane stops
// echoing and, while connected, the client agrees with IAC DO ECHO.
void TForm1::tcpClientNVTCommand(QByteArrayView command) {
    static const QByteArray willEcho = QByteArray::fromHex("FFFB01");
    static const QByteArray doEcho = QByteArray::fromHex("FFFD01");
    if (command != QByteArrayView(willEcho) || !Panes[PaneTcpClient])
        return;
    Panes[PaneTcpClient]->SetLocalEcho(false);
    if (TcpClientConnected && TcpClientConnected()) {
        if (PaneSend[PaneTcpClient])
            PaneSend[PaneTcpClient](doEcho);
        Panes[PaneTcpClient]->ShowSent(doEcho);
    }
}

void TForm1::setSerialSettingsEnabled(bool enabled) {
    for (QLabel* label : SerialSettingLabels)
        label->setEnabled(enabled);
    for (QComboBox* list : {ComPortNameComboBox, ComPortBaudComboBox, ComPortParityComboBox,
                            ComPortHandshakeComboBox, ComPortModeComboBox, ComPortDataSizeComboBox})
        list->setEnabled(enabled);
    NVKFWUpdateButton->setEnabled(enabled);
}

void TForm1::paneMessageLine(int pane, const QString& text) {
    if (pane >= 0 && pane < PaneCount && Panes[pane])
        Panes[pane]->AddMessageLine(text);
}

void TForm1::paneErrorLine(int pane, const QString& text) {
    if (pane >= 0 && pane < PaneCount && Panes[pane])
        Panes[pane]->AddErrorLine(text);
}

void TForm1::paneShowReceived(int pane, const QByteArray& bytes) {
    if (pane >= 0 && pane < PaneCount && Panes[pane])
        Panes[pane]->ShowReceived(bytes);
}

void TForm1::serialData() {
    if (!SerialThread)
        return;
    const QByteArray bytes = SerialThread->receiveRing().takeNew();
    if (bytes.isEmpty())
        return;
    paneShowReceived(PaneSerial, bytes);
    if (UploadThread)
        UploadThread->received().deliver(bytes);
}

void TForm1::serialOpenFailed() {
    if (SerialThread) {
        SerialThread->stopAndJoin();
        SerialThread.reset();
    }
    paneErrorLine(PaneSerial, QStringLiteral("Serial port ") + SerialPortName +
                                  QStringLiteral(" opening error"));
    setSerialSettingsEnabled(true);
    modemStatus(0);
    SerialOpenCloseBitBtn->setText(QStringLiteral("Open"));
    SerialOpenCloseBitBtn->setIcon(openPicture());
}

void TForm1::serialOpened() {
    paneMessageLine(PaneSerial,
                    QStringLiteral("Serial port ") + SerialPortName + QStringLiteral(" opened"));
    if (SerialOpenCloseBitBtn->isEnabled()) {
        for (QPushButton* button : SerialSend.buttons)
            button->setEnabled(true);
    }
    setSerialSettingsEnabled(false);
    DTRCheck->setEnabled(true);
    RTSCheck->setEnabled(true);
    SerialOpenCloseBitBtn->setText(QStringLiteral("Close"));
    SerialOpenCloseBitBtn->setIcon(closePicture());
}

void TForm1::modemStatus(std::uintptr_t bits) {
    const std::uintptr_t masks[4] = {ModemCts, ModemDsr, ModemRi, ModemRlsd};
    for (int i = 0; i < 4; ++i) {
        const bool lit = (bits & masks[i]) != 0;
        if (ModemLamps[i]->property("lit").toBool() == lit)
            continue;
        ModemLamps[i]->setProperty("lit", lit);
        ModemLamps[i]->setPixmap(lampPicture(lit));
    }
}

void TForm1::serialSendProgress(std::uintptr_t sent) {
    const int value = progressValue(sent);
    const qint64 size = SerialSendFileSize >= 0 ? SerialSendFileSize : qint64(value);
    setProgress(SerialSendFilePanel.bar, value, size);
    SerialSendFilePanel.count->setText(QString::number(value) + QLatin1Char('/') +
                                       QString::number(size));
}

void TForm1::tcpSendEnd(std::uintptr_t how) {
    if (TcpSendFileThread) {
        TcpSendFileThread->stopAndJoin();
        TcpSendFileThread.reset();
    }
    TCPSendFilePanel.panel->hide();
    if (how == TcpSendConnectionClosed)
        platform::messageBox(this, QStringLiteral("TCP Conection was closed. File not send"),
                             QStringLiteral("Send file"), platform::BoxKind::Error);
}

void TForm1::tcpSendProgress(std::uintptr_t sent) {
    const int value = progressValue(sent);
    const qint64 size = TcpSendFileThread ? TcpSendFileThread->fileSize() : 0;
    setProgress(TCPSendFilePanel.bar, value, size);
    TCPSendFilePanel.count->setText(QString::number(value) + QLatin1Char('/') +
                                    QString::number(size));
}

void TForm1::xmodemEnd(std::uintptr_t how) {
    if (UploadThread) {
        UploadThread->stopAndJoin();
        UploadThread.reset();
    }
    if (how == 1) {
        platform::messageBox(this, QStringLiteral("Timeout error. Firmware not updated."),
                             QStringLiteral("NVK FW update"), platform::BoxKind::Error);
        NVKFWUpdateTryAgainBitBtn->setEnabled(true);
        return;
    }
    SerialRichEdit->setEnabled(true);
    FirmwarePanel.panel->hide();
    SerialOpenCloseBitBtn->setEnabled(true);
    SerialOpenCloseBitBtn->click();
    if (QuitAfterUpload)
        close();
}

void TForm1::xmodemProgress(std::uintptr_t sent) {
    const int value = progressValue(sent);
    const qint64 size = UploadThread ? UploadThread->fileSize() : 0;
    setProgress(FirmwarePanel.bar, value, size);
    FirmwarePanel.count->setText(QString::number(value) + QLatin1Char('/') + QString::number(size));
}

} // namespace kestrum
