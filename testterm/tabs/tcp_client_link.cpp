/*
 * Builds the TCP client page's controls and turns clicks and socket events into link state, button
 * switches and pane output. A connection starts from connectOrClose or, for a test, from
 * receivedTestDataClick; the socket's events then lead to apply, which sets the controls for the
 * new state. receivingTestData decides where received bytes go, to the pattern checker or to the
 * pane, and also which controls apply enables, so it has to change before the step that depends on
 * it. The window's hooks are tested before they are called and may stay unset. Writing a test file
 * needs no connection.
 */
#include "testterm/tabs/tcp_client_link.h"

#include "platform/safe_file.h"
#include "platform/socket_errors.h"
#include "platform/widgets/message_box.h"
#include "testterm/core/links/broadcast_file.h"
#include "testterm/core/links/code_from_pane.h"
#include "testterm/core/links/icmp_echo.h"
#include "testterm/core/links/link_errors.h"
#include "testterm/core/panes/terminal.h"
#include "testterm/core/send/auth_code.h"
#include "testterm/panes/qt_terminal_view.h"
#include "testterm/tabs/tab.h"
#include "testterm/tabs/tea_group.h"
#include "testterm/widgets/address_row.h"
#include "testterm/widgets/error_boxes.h"
#include "testterm/widgets/form_builders.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>

namespace kestrum {

namespace {

// The suffix completes a name typed without one: "TestData" is returned as "TestData.tst" when the
// suffix is "tst". Cancelling and an empty selection both give an empty string.
QString defaultTestFileDialog(QWidget* parent, const QString& filter, const QString& suffix,
                              const QString& name) {
    QFileDialog dialog(parent);
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(suffix);
    dialog.selectFile(name);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

} // namespace

TcpClientLink::TcpClientLink(const LinkSite& site, QPlainTextEdit& window)
    : StreamLink(
          site, window,
          {{QStringLiteral(" TCP "), QStringLiteral("TCPClientIPAddressEdit"),
            QStringLiteral("TCPClientPortEdit"), QStringLiteral("TCPClientConnectDisconnectBitBtn"),
            QStringLiteral("&Connect"), QStringLiteral("Connect/disconnect to module")},
           QStringLiteral("TCPClient"),
           QStringLiteral("TCPClient"),
           QStringLiteral("TCPClientTEAStartBitBtn")}) {
    QWidget* page = site.page;
    RedirectC2UDPCheckBox =
        makeCheck(page, QStringLiteral("RedirectC2UDPCheckBox"), QStringLiteral("Redirect to UDP"));
    // The redirect choice joins the stored values here; the "NVT disable" box below is not added,
    // so it starts unchecked with each new page.
    site.stored.add(QStringLiteral("TCPClient_RedirectToUDP"), RedirectC2UDPCheckBox);
    TCPClientPingButton =
        makeButton(page, QStringLiteral("TCPClientPingButton"), QStringLiteral("Ping"));
    TCPClientPingButton->setToolTip(QStringLiteral("Send ICMP ECHO packet to module."));
    addressRow().addControl(TCPClientPingButton);

    kelvaneGroup = new QGroupBox(QStringLiteral(" Kelvane test "), page);
    auto* kelvane = new QHBoxLayout(kelvaneGroup);
    TestWithNVTCheckBox = makeCheck(kelvaneGroup, QStringLiteral("TestWithNVTCheckBox"),
                                    QStringLiteral("NVT disable"));
    ReceivedTestDataButton = makeButton(kelvaneGroup, QStringLiteral("ReceivedTestDataButton"),
                                        QStringLiteral("Received &test data"));
    kelvane->addWidget(TestWithNVTCheckBox);
    kelvane->addWidget(ReceivedTestDataButton);

    testDataPanel = new QWidget(page);
    testDataPanel->setObjectName(QStringLiteral("TestDataPanel"));
    auto* panel = new QGridLayout(testDataPanel);
    testDataCloseButton =
        makeButton(testDataPanel, QStringLiteral("TestDataCloseButton"), QStringLiteral("&Close"));
    auto* good = new QGroupBox(QStringLiteral(" Received successfull "), testDataPanel);
    auto* goodLayout = new QGridLayout(good);
    patternsLabel = makeLabel(good, QStringLiteral("0"), QStringLiteral("PatternsLabel"));
    totalBytesLabel = makeLabel(good, QStringLiteral("0"), QStringLiteral("TotalBytesLabel"));
    goodLayout->addWidget(makeLabel(good, QStringLiteral("Patterns :")), 0, 0);
    goodLayout->addWidget(patternsLabel, 0, 1);
    goodLayout->addWidget(makeLabel(good, QStringLiteral("Total bytes :")), 1, 0);
    goodLayout->addWidget(totalBytesLabel, 1, 1);
    auto* errors = new QGroupBox(QStringLiteral(" Errors "), testDataPanel);
    auto* errorLayout = new QGridLayout(errors);
    searchPatternsLabel =
        makeLabel(errors, QStringLiteral("0"), QStringLiteral("SearchPatternsLabel"));
    failedCrcLabel = makeLabel(errors, QStringLiteral("0"), QStringLiteral("FailedCrcLabel"));
    errorLayout->addWidget(makeLabel(errors, QStringLiteral("Search patterns :")), 0, 0);
    errorLayout->addWidget(searchPatternsLabel, 0, 1);
    errorLayout->addWidget(makeLabel(errors, QStringLiteral("Failed CRC :")), 1, 0);
    errorLayout->addWidget(failedCrcLabel, 1, 1);
    testDataProgressBar = new QProgressBar(testDataPanel);
    testDataProgressBar->setObjectName(QStringLiteral("TestDataProgressBar"));
    panel->addWidget(good, 0, 0);
    panel->addWidget(errors, 0, 1);
    panel->addWidget(testDataCloseButton, 0, 2);
    panel->addWidget(testDataProgressBar, 1, 0, 1, 3);
    // An explicit hide keeps the panel out of sight when the page itself is shown;
    // receivedTestDataClick brings it up.
    testDataPanel->hide();

    connect(&tea(), &TeaGroup::answerClicked, this, &TcpClientLink::teaStartClick);
    connect(TCPClientPingButton, &QPushButton::clicked, this, &TcpClientLink::pingClick);
    connect(ReceivedTestDataButton, &QPushButton::clicked, this,
            &TcpClientLink::receivedTestDataClick);
    connect(testDataCloseButton, &QPushButton::clicked, this, &TcpClientLink::testDataCloseClick);
    connect(&addressRow(), &AddressRow::buttonClicked, this, &TcpClientLink::connectOrClose);
    connect(&ClientSocket1, &platform::StreamSocket::connected, this,
            &TcpClientLink::clientSocket1Connect);
    connect(&ClientSocket1, &platform::StreamSocket::disconnected, this,
            &TcpClientLink::clientSocket1Disconnect);
    connect(&ClientSocket1, &platform::StreamSocket::errorOccurred, this,
            &TcpClientLink::clientSocket1Error);
    connect(&ClientSocket1, &platform::StreamSocket::readyRead, this,
            &TcpClientLink::clientSocket1Read);
    // Comes last, when the controls exist. During construction the virtual call reaches this
    // class's apply, and receivingTestData already has its initial false.
    apply(LinkState::Disconnected);
}

TcpClientLink::~TcpClientLink() = default;

// A name that cannot be resolved takes the path of a socket error, so the message, the abort and
// the button states are the same.
void TcpClientLink::hostNotFound() {
    clientSocket1Error(platform::wsa::kHostNotFound);
}

void TcpClientLink::setupButtons(bool closed) {
    if (setupButtonsEnabled)
        setupButtonsEnabled(closed);
}

// The enables depend on receivingTestData as well as on the state, so a change of that flag shows
// on the page only with the next apply.
void TcpClientLink::apply(LinkState state) {
    const TcpClientEnables e = tcpClientEnablesFor(state, receivingTestData);
    applyShared(state, {e.connectButton, e.addressEdits, e.sendControls, e.caption});
}

void TcpClientLink::connecting() {
    setupButtons(false);
}

// A column span of -1 reaches to the grid's last column. With kelvaneRow 1 and teaRow 2, the
// test-data panel lands in row 3, which the tab has to leave free.
void TcpClientLink::placeOn(QGridLayout& grid, int kelvaneRow, int teaRow) {
    grid.addWidget(&addressRow(), 0, 0, 1, -1);
    grid.addWidget(RedirectC2UDPCheckBox, kelvaneRow, 0);
    grid.addWidget(kelvaneGroup, kelvaneRow, 1);
    grid.addWidget(&tea(), teaRow, 0, 1, -1);
    grid.addWidget(testDataPanel, teaRow + 1, 0, 1, -1);
}

// connectOrClose is a toggle, so a caller that wants a connection has to call this while the link
// is closed, the time when setupButtons has the setup tab's buttons on.
void TcpClientLink::connectTo(const QString& address, const QString& port) {
    setModule(address, port);
    connectOrClose();
}

void TcpClientLink::connectOrClose() {
    if (isActive()) {
        setupButtons(true);
        closeLink(); // the Disconnect event follows
        return;
    }
    // A result other than 0 ends the click with the link still closed and the page unchanged. With
    // no check set, the connection goes ahead.
    if (CheckLocalNetwork && CheckLocalNetwork(addressRow().address()) != 0)
        return;
    connectByBoxes();
}

void TcpClientLink::clientSocket1Connect() {
    apply(LinkState::Connected);
    setupButtons(false);
    // Empties the TEA group's code, so that none from an earlier connection stays on the page.
    tea().setCode(QString());
    showConnected();
}

void TcpClientLink::clientSocket1Disconnect() {
    apply(LinkState::Disconnected);
    // Repeats the call in connectOrClose because a close that did not start there reaches only
    // this handler.
    setupButtons(true);
    showClosed();
}

// Reports the error first, then drops the link and sets the Disconnected state itself, so the page
// does not depend on a Disconnect event following the abort. Should one follow, it applies the
// same state again.
void TcpClientLink::clientSocket1Error(int winsockError) {
    showError(winsockError);
    abortLink();
    setupButtons(true);
    apply(LinkState::Disconnected);
}

void TcpClientLink::clientSocket1Read() {
    const QByteArray bytes = takeReceived();
    if (bytes.isEmpty())
        return;
    // During a test the bytes go to the checker alone: neither the pane nor the UDP redirection
    // gets them. The NVT box is read for each block, so a change during the test counts from the
    // next block on.
    if (receivingTestData) {
        checker.feed(bytes, TestWithNVTCheckBox->isChecked());
        showCounts();
        return;
    }
    // Redirection adds to the display and does not replace it: the same bytes go to UDP first and
    // then to the pane.
    if (RedirectC2UDPCheckBox->isChecked() && sendToUdp)
        sendToUdp(bytes);
    showReceived(bytes);
}

void TcpClientLink::teaStartClick() {
    const auto answer = teaAnswer(tcpClientCodeFromPane);
    if (!answer)
        return;
    // The answer goes to the device before its echo is written. fromLatin1 turns each byte into
    // one character, so the echo shows the bytes as sent.
    send(*answer);
    addAnswerLines(&window(), QString::fromLatin1(*answer));
    window().setFocus();
}

void TcpClientLink::pingClick() {
    TTerminal* p = pane();
    if (p)
        p->AddMessageLine(QStringLiteral("Sending ICMP ECHO REQUEST to module"));
    // Paints at once instead of waiting for the event loop, which does not run again until the
    // ping below has returned its result.
    window().repaint();
    // An address that does not parse is never sent to (it would read as the limited
    // broadcast address).
    const auto address = parseIpv4(addressRow().address().trimmed().toLatin1());
    // Without a parsed address the ping is skipped, and the pane shows the same "Ping timeout"
    // line as for a module that stays silent.
    const bool answered = address && CPing().run(*address);
    if (!p)
        return;
    if (answered)
        p->AddMessageLine(QStringLiteral("Received ICMP ECHO REPLY"));
    else
        p->AddErrorLine(QStringLiteral("Ping timeout"));
}

void TcpClientLink::showCounts() {
    patternsLabel->setText(QString::number(checker.patterns));
    failedCrcLabel->setText(QString::number(checker.failedCrcs));
    searchPatternsLabel->setText(QString::number(checker.searchErrors));
    totalBytesLabel->setText(QString::number(checker.totalBytes));
    // The smaller value is taken in 64 bits before the cast, so a large total cannot overflow int.
    // Bytes beyond kTestFileSize leave the bar full; a value outside its range would be ignored by
    // QProgressBar.
    testDataProgressBar->setValue(int(qMin<qint64>(checker.totalBytes, kTestFileSize)));
}

// Prepares the whole reception before connecting: the flag has to be set by then, or the first
// bytes would go to the pane. Unlike connectOrClose, this does not call CheckLocalNetwork.
void TcpClientLink::receivedTestDataClick() {
    checker.reset();
    testDataPanel->show();
    receivingTestData = true;
    ReceivedTestDataButton->setEnabled(false);
    // The range has to be set before showCounts, since a new progress bar runs from 0 to 100 and
    // ignores values beyond that.
    testDataProgressBar->setRange(0, int(kTestFileSize));
    testDataProgressBar->setValue(0);
    showCounts();
    connectByBoxes();
}

void TcpClientLink::testDataCloseClick() {
    // Reception ends first, so that the closing's Disconnect event finds the page's
    // normal state.
    receivingTestData = false;
    if (isActive()) {
        setupButtons(true);
        closeLink();
    }
    // When the link is already down, or was never up, no later event need come, so the normal
    // state is applied here. Otherwise the Disconnect event applies it.
    if (!isActive())
        apply(LinkState::Disconnected);
    ReceivedTestDataButton->setEnabled(true);
    // The labels keep their last numbers behind the hidden panel until the next
    // receivedTestDataClick resets the checker and calls showCounts.
    checker.patterns = 0;
    checker.failedCrcs = 0;
    testDataPanel->hide();
}

void TcpClientLink::generateTestFile() {
    const QString filter = QStringLiteral("Test file (*.tst);;All files (*)");
    const QString name =
        chooseTestFile ? chooseTestFile(filter, QStringLiteral("tst"), QStringLiteral("TestData"))
                       : defaultTestFileDialog(m_host.hostWindow(), filter, QStringLiteral("tst"),
                                               QStringLiteral("TestData"));
    // A cancelled dialog ends quietly, before anything is generated or opened.
    if (name.isEmpty())
        return;
    const auto box = [this](const QString& text) {
        platform::messageBox(m_host.hostWindow(), text, QStringLiteral("Test file"),
                             platform::BoxKind::Error);
    };
    // The file is made whole in memory and replaces the old one only once all of it is on
    // disk: a short test file would fail every later test.
    QBuffer content;
    content.open(QIODevice::WriteOnly);
    writeTestFile(content, uint32_t(QDateTime::currentSecsSinceEpoch()));
    platform::SafeFile file(name);
    if (!file.open()) {
        box(QStringLiteral("Can't create file '") + name + QStringLiteral("'."));
        return;
    }
    // commit runs only after a complete write, and a failure of either ends in the one box with
    // the file's error text.
    if (!file.write(content.data()) || !file.commit())
        box(QStringLiteral("Can't write file '") + name + QStringLiteral("'. ") +
            file.errorString() + QLatin1Char('.'));
}

void addAnswerLines(QPlainTextEdit* window, const QString& text, int maxLines) {
    flushTerminalWindow(window); // the pane's text so far comes first
    QTextDocument* doc = window->document();
    if (maxLines > 0) {
        // Trimming comes before the insertion, so the window may end above the limit: with
        // maxLines 3, five blocks shrink to three, and the answer then adds at least two.
        while (doc->blockCount() > maxLines) {
            QTextCursor first(doc->firstBlock());
            // The selection runs to the start of the next block and so takes in the line break.
            // Without it only the text would go, blockCount would stay the same and the loop would
            // not end. A next block exists, as the loop needs at least two.
            first.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
            first.removeSelectedText();
        }
    }
    QTextCursor cursor(doc);
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat plain;
    // An explicit colour keeps the answer from taking over the colour of the text before it.
    plain.setForeground(Qt::black);
    // A new block is started only when the last one holds text; an empty last line is used as it
    // is.
    if (!doc->isEmpty() && !cursor.block().text().isEmpty())
        cursor.insertBlock();
    cursor.insertText(text, plain);
    // The first block ends the answer's line and the second leaves an empty line under it: "AB"
    // added after "xyz" gives "xyz", "AB" and two empty blocks, the last one ready for the next
    // text.
    cursor.insertBlock();
    cursor.insertBlock();
    window->setTextCursor(cursor);
}

} // namespace kestrum
