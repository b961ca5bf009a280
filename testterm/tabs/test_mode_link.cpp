/*
 * Drives the eight I/O pins of a connected module with short command frames and shows its replies
 * on check boxes and lamp pictures. Clicks on the pin controls end in sendIOFrame, which fills the
 * shared frame and sends it while connected; replies come back through HandleIOReply, which
 * changes the widgets without sending. The socket's signals lead to apply, which sets the controls
 * and the keep-alive timer from the link state. A new connection must be applied before the pins
 * are read, so that the controls are ready for the answers.
 */
#include "testterm/tabs/test_mode_link.h"

#include "platform/socket_errors.h"
#include "testterm/core/links/code_from_pane.h"
#include "testterm/core/links/link_errors.h"
#include "testterm/core/panes/terminal.h"
#include "testterm/core/send/auth_code.h"
#include "testterm/pictures.h"
#include "testterm/tabs/tab.h"
#include "testterm/tabs/tcp_client_link.h"
#include "testterm/tabs/tea_group.h"
#include "testterm/widgets/address_row.h"
#include "testterm/widgets/error_boxes.h"
#include "testterm/widgets/form_builders.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

namespace kestrum {

namespace {
const QString kInverseLedOnHint = QStringLiteral(
    "LED lit signalize the Log H = 1 on the input pin. Uncheck for the LED lit signalization "
    "Log L = 0");
const QString kInverseLedOffHint = QStringLiteral(
    "LED lit signalize the Log L = 0 on the input pin. Check for the LED lit signalization Log "
    "H = 1.");
constexpr int kSentWindowMaxLines = 100;
} // namespace

// ioFrame is kept by reference: it belongs to the caller and must outlive this link. The base
// class gets the names of the address row and TEA controls, and its socket is the one
// ClientSocket2 refers to.
TestModeLink::TestModeLink(const LinkSite& site, QPlainTextEdit& sentWindow, QByteArray& ioFrame)
    : StreamLink(site, sentWindow,
                 {{QStringLiteral(" TCP "), QStringLiteral("TestIPAddressEdit"),
                   QStringLiteral("TestPortEdit"), QStringLiteral("TestConnectDisconnectBitBtn"),
                   QStringLiteral("Connect"), QStringLiteral("Connect to module")},
                  QStringLiteral("Test"),
                  QStringLiteral("Test"),
                  QStringLiteral("TestTEAStartSpeedButton")}),
      m_ioFrame(ioFrame) {
    QWidget* page = site.page;
    TestKeepConCheckBox =
        makeCheck(page, QStringLiteral("TestKeepConCheckBox"), QStringLiteral("Keep Connection"));
    addressRow().addControl(TestKeepConCheckBox);
    site.stored.add(QStringLiteral("Test_KeepCon"), TestKeepConCheckBox);

    pinsGroup = new QGroupBox(QStringLiteral(" Data I/O pins "), page);
    auto* pins = new QGridLayout(pinsGroup);
    // The numbering differs between the widgets of one pin: index 2 is labelled D2, its box is
    // CheckBox3 and its lit lamp Image22.
    for (int i = 0; i < 8; ++i) {
        const QString name = QStringLiteral("D%1").arg(i);
        pinBoxes[i] = makeCheck(pinsGroup, QStringLiteral("CheckBox%1").arg(i + 1), name);
        pinLabels[i] = makeLabel(pinsGroup, name, QStringLiteral("PinLabel%1").arg(i + 1));
        pinLabels[i]->setEnabled(false);
        unlitLeds[i] = makeLabel(pinsGroup, QString());
        unlitLeds[i]->setPixmap(lampPicture(false));
        litLeds[i] = makeLabel(pinsGroup, QString(), QStringLiteral("Image%1").arg(20 + i));
        litLeds[i]->setPixmap(lampPicture(true));
        // Hidden until a reply reports the input as lit. The unlit picture in the same cell stays
        // put and shows through whenever this one is hidden.
        litLeds[i]->hide();
        // The lit picture lies over the unlit one.
        pins->addWidget(pinBoxes[i], 0, i);
        pins->addWidget(pinLabels[i], 1, i);
        pins->addWidget(unlitLeds[i], 2, i);
        pins->addWidget(litLeds[i], 2, i);
        // clicked, unlike toggled, is not emitted by setChecked. HandleIOReply relies on this to
        // update the boxes without sending a write back to the device.
        connect(pinBoxes[i], &QCheckBox::clicked, this, [this, i] { pinBoxClick(i); });
    }
    ReadValueBtn = makeButton(pinsGroup, QStringLiteral("ReadValueBtn"), QStringLiteral("&Read"));
    WriteValueBtn =
        makeButton(pinsGroup, QStringLiteral("WriteValueBtn"), QStringLiteral("&Write"));
    DirectChBox = makeCheck(pinsGroup, QStringLiteral("DirectChBox"), QStringLiteral("Inverse"));
    DirectChBox->setToolTip(QStringLiteral(
        "If option used, unchecked input checkbox = L (log. 0), checked H (log.1). It's "
        "recommended to use with development kits, where LED lit = L level."));
    DirectLEDChBox =
        makeCheck(pinsGroup, QStringLiteral("DirectLEDChBox"), QStringLiteral("Inverse LED"));
    DirectLEDChBox->setToolTip(kInverseLedOffHint);
    WriteModeChBox =
        makeCheck(pinsGroup, QStringLiteral("WriteModeChBox"), QStringLiteral("Write together"));
    CheckBox13 =
        makeCheck(pinsGroup, QStringLiteral("CheckBox13"), QStringLiteral("Show I/O commands"));
    CheckBox13->setChecked(true);
    CheckBox13->setToolTip(
        QStringLiteral("Show commands to Sent data window use for direct Data I/O pins controll."));
    // The buttons stand right of the pins, so that the page fits a screen 720 pixels high.
    pins->addWidget(ReadValueBtn, 0, 8);
    pins->addWidget(WriteValueBtn, 2, 8);
    pins->addWidget(DirectChBox, 3, 0, 1, 2);
    pins->addWidget(DirectLEDChBox, 3, 2, 1, 2);
    pins->addWidget(WriteModeChBox, 3, 4, 1, 2);
    pins->addWidget(CheckBox13, 3, 6, 1, 3);
    // All but the pin boxes start disabled.
    for (QWidget* w : std::initializer_list<QWidget*>{ReadValueBtn, WriteValueBtn, DirectChBox,
                                                      DirectLEDChBox, WriteModeChBox, CheckBox13})
        w->setEnabled(false);

    // The timer is only prepared here; apply and TestKeepConCheckBoxClick start and stop it.
    KeepConTimer = new QTimer(this);
    KeepConTimer->setObjectName(QStringLiteral("KeepConTimer"));
    KeepConTimer->setInterval(kKeepAliveIntervalMs);

    connect(&addressRow(), &AddressRow::buttonClicked, this,
            &TestModeLink::TestConnectDisconnectBitBtnClick);
    connect(ReadValueBtn, &QPushButton::clicked, this, &TestModeLink::ReadValueBtnClick);
    connect(WriteValueBtn, &QPushButton::clicked, this, &TestModeLink::WriteValueBtnClick);
    connect(WriteModeChBox, &QCheckBox::clicked, this, &TestModeLink::WriteModeChBoxClick);
    connect(DirectChBox, &QCheckBox::clicked, this, &TestModeLink::DirectChBoxClick);
    connect(DirectLEDChBox, &QCheckBox::clicked, this, &TestModeLink::DirectLEDChBoxClick);
    connect(&tea(), &TeaGroup::answerClicked, this, &TestModeLink::TestTEAStartSpeedButtonClick);
    connect(TestKeepConCheckBox, &QCheckBox::clicked, this,
            &TestModeLink::TestKeepConCheckBoxClick);
    connect(KeepConTimer, &QTimer::timeout, this, &TestModeLink::KeepConTimerTimer);
    connect(&ClientSocket2, &platform::StreamSocket::connected, this,
            &TestModeLink::ClientSocket2Connect);
    connect(&ClientSocket2, &platform::StreamSocket::disconnected, this,
            &TestModeLink::ClientSocket2Disconnect);
    connect(&ClientSocket2, &platform::StreamSocket::errorOccurred, this,
            &TestModeLink::ClientSocket2Error);
    connect(&ClientSocket2, &platform::StreamSocket::readyRead, this,
            &TestModeLink::ClientSocket2Read);
}

TestModeLink::~TestModeLink() = default;

// A failed lookup takes the same path as a socket error, so controls, lamps and timer are reset in
// one place.
void TestModeLink::hostNotFound() {
    ClientSocket2Error(platform::wsa::kHostNotFound);
}

void TestModeLink::apply(LinkState state) {
    // The enables depend on the two check boxes as well as on the state, and the boxes are read at
    // the moment of the call.
    const TestModeEnables e =
        testModeEnablesFor(state, WriteModeChBox->isChecked(), TestKeepConCheckBox->isChecked());
    applyShared(state, {e.connectButton, e.addressEdits, e.sendControls, e.caption});
    // While connecting, only the shared controls change. The pin controls and the timer keep what
    // the previous state gave them until the attempt succeeds or fails.
    if (state == LinkState::Connecting)
        return;
    for (int i = 0; i < 8; ++i) {
        pinBoxes[i]->setEnabled(e.pinControls);
        pinLabels[i]->setEnabled(e.pinControls);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{ReadValueBtn, WriteModeChBox, DirectLEDChBox,
                                                      DirectChBox, CheckBox13})
        w->setEnabled(e.pinControls);
    // Write has a flag of its own, because WriteModeChBoxClick also switches this button between
    // two calls of apply.
    WriteValueBtn->setEnabled(e.writeButton);
    if (e.keepAliveTimer)
        KeepConTimer->start();
    else
        KeepConTimer->stop();
}

void TestModeLink::placeOn(QGridLayout& grid, int pinsRow, int teaRow) {
    grid.addWidget(&addressRow(), 0, 0, 1, -1);
    grid.addWidget(pinsGroup, pinsRow, 0, 1, -1);
    grid.addWidget(&tea(), teaRow, 0, 1, -1);
}

void TestModeLink::stopKeepAlive() {
    KeepConTimer->stop();
}

// Uncovers the unlit pictures and greys the pin labels. apply handles the labels but not the
// lamps, so a caller that wants them dark has to ask for it here.
void TestModeLink::hideLitLeds() {
    for (int i = 0; i < 8; ++i) {
        litLeds[i]->hide();
        pinLabels[i]->setEnabled(false);
    }
}

void TestModeLink::TestConnectDisconnectBitBtnClick() {
    // An active link makes the button a disconnect button. The timer stops before closeLink, so it
    // cannot fire while the link is closing.
    if (isActive()) {
        KeepConTimer->stop();
        hideLitLeds();
        closeLink(); // the Disconnect event does the rest
        return;
    }
    connectByBoxes();
}

void TestModeLink::ClientSocket2Connect() {
    // Clears the code left from an earlier connection, so that it is not used to answer a
    // challenge on this one.
    tea().setCode(QString());
    apply(LinkState::Connected);
    // Reads the pins at once, so that the boxes and lamps follow the device and not what the last
    // connection left. sendIOFrame checks isConnected, so this works only once the socket is
    // connected.
    ReadValueBtnClick();
    showConnected();
}

void TestModeLink::ClientSocket2Disconnect() {
    apply(LinkState::Disconnected);
    showClosed();
}

// The controls go to the disconnected state before the error is shown, and the socket is aborted
// after it. The last stop leaves the timer off whatever the earlier steps did with it.
void TestModeLink::ClientSocket2Error(int winsockError) {
    ClientSocket2Disconnect();
    hideLitLeds();
    showError(winsockError);
    abortLink();
    KeepConTimer->stop();
}

void TestModeLink::ClientSocket2Read() {
    showReceived(takeReceived());
}

void TestModeLink::sendIOFrame(uint8_t command, uint8_t value) {
    QByteArray& frame = m_ioFrame;
    // The frame is empty until someone fills it, so a wrong length is replaced by the initial
    // frame before the writes below. After the three leading bytes IAC, SB and COM-PORT, index 3
    // is the command and index 4 the value.
    if (frame.size() != kIOFrameSize)
        frame = initialIoFrame();
    frame[3] = char(command);
    frame[4] = char(value);
    TTerminal* p = pane();
    // The command stays in the frame even when it cannot be sent; the next call overwrites both
    // bytes.
    if (!isConnected()) {
        if (p)
            p->AddErrorLine(QStringLiteral("Not connected"));
        return;
    }
    if (CheckBox13->isChecked() && p)
        p->ShowSent(frame);
    send(frame);
}

void TestModeLink::pinBoxClick(int pin) {
    // With "Write together" on, a click changes only the box; WriteValueBtnClick later sends all
    // eight states as one value.
    if (WriteModeChBox->isChecked())
        return;
    WritePin(pin, pinBoxes[pin]->isChecked());
}

void TestModeLink::WritePin(int pin, bool checked) {
    sendIOFrame(kPinCommand, writePinValue(pin, checked, DirectChBox->isChecked()));
}

void TestModeLink::WriteValueBtnClick() {
    // Index 0 is D0 and index 7 is D7, the same order as the boxes on the page.
    PinStates checked{};
    for (int i = 0; i < 8; ++i)
        checked[i] = pinBoxes[i]->isChecked();
    sendIOFrame(kWriteAllCommand, writeTogetherValue(checked, DirectChBox->isChecked()));
}

void TestModeLink::ReadValueBtnClick() {
    // The requests go out one after another without waiting, and the widgets change only when
    // HandleIOReply gets the answers. While disconnected, each request writes its own "Not
    // connected" line to the pane.
    for (const uint8_t request : kReadRequests)
        sendIOFrame(kPinCommand, request);
}

void TestModeLink::WriteModeChBoxClick() {
    // Leaving the mode reads the pins back, so ticks that were never written give way to the
    // device's state.
    if (!WriteModeChBox->isChecked())
        ReadValueBtnClick();
    WriteValueBtn->setEnabled(WriteModeChBox->isChecked());
}

void TestModeLink::DirectChBoxClick() {
    // The ticks stay while their meaning changes, so all the pins are written at once under the
    // new meaning, whether or not "Write together" is on.
    WriteValueBtnClick();
}

void TestModeLink::DirectLEDChBoxClick() {
    DirectLEDChBox->setToolTip(DirectLEDChBox->isChecked() ? kInverseLedOnHint
                                                           : kInverseLedOffHint);
    // This option changes the display alone, so no pin is written. The last reply is not kept,
    // which is why the inputs must be asked for again.
    ReadValueBtnClick();
}

void TestModeLink::HandleIOReply(QByteArrayView command) {
    // Commands that are no I/O reply end here without effect.
    const auto reply = parseIoReply(command);
    if (!reply)
        return;
    if (reply->kind == IOReply::Inputs) {
        // The namespace is spelled out because the member array litLeds hides the free function of
        // the same name.
        const PinStates lit = kestrum::litLeds(reply->value, DirectLEDChBox->isChecked());
        for (int i = 0; i < 8; ++i)
            litLeds[i]->setVisible(lit[i]);
        return;
    }
    // Setting a box from a reply is no click: nothing is sent.
    const PinStates boxes = pinBoxStates(reply->value, DirectChBox->isChecked());
    for (int i = 0; i < 8; ++i)
        if (pinBoxes[i]->isChecked() != boxes[i])
            pinBoxes[i]->setChecked(boxes[i]);
}

void TestModeLink::TestTEAStartSpeedButtonClick() {
    // The sent window takes the focus before a box can say what is wrong.
    window().setFocus();
    const auto answer = teaAnswer(testModeCodeFromPane);
    if (!answer)
        return;
    // The answer goes to the socket as raw bytes and to the window as Latin-1, which turns each
    // byte into exactly one character.
    send(*answer);
    addAnswerLines(&window(), QString::fromLatin1(*answer), kSentWindowMaxLines);
}

void TestModeLink::TestKeepConCheckBoxClick() {
    // Takes effect at once in any link state; KeepConTimerTimer ignores the ticks that come while
    // there is no connection.
    if (TestKeepConCheckBox->isChecked())
        KeepConTimer->start();
    else
        KeepConTimer->stop();
}

void TestModeLink::KeepConTimerTimer() {
    if (isConnected())
        send(keepAliveBytes());
}

} // namespace kestrum
