/*
 * Drives the Test Mode tab inside a real started window and plays the device at the other end of a
 * loopback connection. A test connects through the tab's own edits and button, then checks the
 * exact bytes that reach the device, or writes frames from the device and waits for the boxes,
 * LEDs and text panes to follow. Bytes are consumed in order, so a test has to take the frames
 * sent on connecting before it can compare the ones its own clicks cause. Each test gets a fresh
 * window from init().
 */
#include "tests/support/wayfold_test.h"
#include "tests/testterm/controls.h"
#include "tests/testterm/tabs/network_fixture.h"

#include "platform/widgets/message_box.h"
#include "testterm/core/panes/terminal.h"
#include "testterm/core/send/auth_code.h"
#include "testterm/tabs/test_mode_link.h"
#include "testterm/tabs/test_mode_tab.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace kestrum;
using namespace network_test;
using control_test::find;
namespace box_test = platform::box_test;

namespace {
// Two seven-byte frames, 14 bytes in all, which the tab sends for each full read of the pins:
// after connecting, on leaving write mode and on switching the LED sense.
const QByteArray kReadFrames = QByteArray::fromHex("FFFA2C3200FFF0FFFA2C3230FFF0");
}

// The Test Mode tab against a device on 127.0.0.1 that speaks the I/O pin frames.
class TestModeTabTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TForm1> form;
    // This pointer and the next lead into the window held by form. init() sets them again for each
    // test, and they must not be used after cleanup() has destroyed the window.
    TestModeTab* tab = nullptr;
    TestModeLink* link = nullptr;

    QString received() const { return text(find<QPlainTextEdit>(*tab, "TestRecievedRichEdit")); }
    QString sent() const { return text(find<QPlainTextEdit>(*tab, "TestSentRichEdit")); }
    // Returns false instead of asserting, so that the caller's QVERIFY ends the test itself. The
    // device accepting is not enough: the link learns of the connection through the event loop,
    // which qWaitFor keeps running.
    bool connectToDevice(LoopbackDevice& device) {
        find<QLineEdit>(*tab, "TestIPAddressEdit")->setText("127.0.0.1");
        find<QLineEdit>(*tab, "TestPortEdit")->setText(device.port());
        find<QPushButton>(*tab, "TestConnectDisconnectBitBtn")->click();
        if (!device.accept())
            return false;
        return QTest::qWaitFor([&] { return link->isConnected(); }, kWaitMs);
    }
    // Gives the boxes in order, CheckBox1 first, with 1 for checked. Read as a number the string
    // therefore runs from the lowest pin bit to the highest.
    QString pinBoxes() const {
        QString out;
        for (int i = 1; i <= 8; ++i)
            out +=
                find<QCheckBox>(*tab, QStringLiteral("CheckBox%1").arg(i))->isChecked() ? '1' : '0';
        return out;
    }
    // Gives Image20 to Image27 from left to right, with 1 for lit. isHidden() looks at the label's
    // own state alone, whereas isVisible() would also be false whenever the tab's page is not the
    // one in front.
    QString litLeds() const {
        QString out;
        for (int i = 20; i < 28; ++i)
            out += find<QLabel>(*tab, QStringLiteral("Image%1").arg(i))->isHidden() ? '0' : '1';
        return out;
    }

private slots:
    void init() {
        box_test::clear();
        form = startedWindow();
        tab = &form->testModeTab();
        link = tab->link.get();
    }
    void cleanup() { form.reset(); }

    void connectReadsThePins() {
        LoopbackDevice device;
        QVERIFY(connectToDevice(device));
        QCOMPARE(device.take(14), kReadFrames);
        QVERIFY(received().contains("Connecting to 127.0.0.1 ..."));
        QVERIFY(received().contains("Connected to 127.0.0.1"));
        QVERIFY(sent().contains("NVT: FF FA 2C 32 00 FF F0"));
        QCOMPARE(find<QPushButton>(*tab, "TestConnectDisconnectBitBtn")->text(),
                 QString("Disconnect"));
        QVERIFY(find<QPushButton>(*tab, "ReadValueBtn")->isEnabled());
        // Writing all pins together needs write mode, which is off after connecting.
        QVERIFY(!find<QPushButton>(*tab, "WriteValueBtn")->isEnabled());
        QVERIFY(find<QLabel>(*tab, "PinLabel1")->isEnabled());

        find<QPushButton>(*tab, "TestConnectDisconnectBitBtn")->click();
        QVERIFY(received().contains("Connection closed"));
        QVERIFY(!find<QPushButton>(*tab, "ReadValueBtn")->isEnabled());
        QVERIFY(!find<QCheckBox>(*tab, "CheckBox1")->isEnabled());
        QVERIFY(find<QLineEdit>(*tab, "TestIPAddressEdit")->isEnabled());
    }

    void pinCommands() {
        LoopbackDevice device;
        QVERIFY(connectToDevice(device));
        device.take(14);
        // CheckBox4 is pin 3 counted from zero. The command byte holds the pin in its low half and
        // the action in its high half: 0x23 for checked, 0x13 for unchecked.
        find<QCheckBox>(*tab, "CheckBox4")->click(); // checked
        QCOMPARE(device.take(7), QByteArray::fromHex("FFFA2C3223FFF0"));
        find<QCheckBox>(*tab, "CheckBox4")->click(); // unchecked
        QCOMPARE(device.take(7), QByteArray::fromHex("FFFA2C3213FFF0"));
        QCOMPARE(tab->IOFrame, QByteArray::fromHex("FFFA2C3213FFF0"));

        find<QCheckBox>(*tab, "CheckBox13")->setChecked(false); // commands no longer shown
        const QString before = sent();
        find<QCheckBox>(*tab, "WriteModeChBox")->click();
        QVERIFY(find<QPushButton>(*tab, "WriteValueBtn")->isEnabled());
        find<QCheckBox>(*tab, "CheckBox1")->click();
        find<QCheckBox>(*tab, "CheckBox8")->click(); // nothing sent while writing together
        // A checked box stands for a 0 bit. Only boxes 1 and 8 are checked here, so bits 0 and 7
        // are clear and the value is 01111110, or 0x7E.
        find<QPushButton>(*tab, "WriteValueBtn")->click();
        QCOMPARE(device.take(7), QByteArray::fromHex("FFFA2C337EFFF0"));
        QCOMPARE(sent(), before);
        find<QCheckBox>(*tab, "WriteModeChBox")->click(); // unchecked: read again
        QCOMPARE(device.take(14), kReadFrames);
        QVERIFY(!find<QPushButton>(*tab, "WriteValueBtn")->isEnabled());
    }

    void repliesSetBoxesAndLeds() {
        LoopbackDevice device;
        QVERIFY(connectToDevice(device));
        device.take(14);
        // Kind 0x97 sets the boxes and 0x96 the LEDs, both lit or checked for a 0 bit. Value 0x01
        // clears only the first box; value 0x05 has bits 0 and 2 set, so the first and third LEDs
        // go dark.
        device.write(QByteArray::fromHex("FFFA2C9701FFF0"));
        QTRY_COMPARE_WITH_TIMEOUT(pinBoxes(), QString("01111111"), kWaitMs);
        device.write(QByteArray::fromHex("FFFA2C9605FFF0"));
        QTRY_COMPARE_WITH_TIMEOUT(litLeds(), QString("01011111"), kWaitMs);
        device.write(QByteArray::fromHex("FFFA2C3403FFF0")); // kind 52 as 150
        QTRY_COMPARE_WITH_TIMEOUT(litLeds(), QString("00111111"), kWaitMs);
        QCOMPARE(pinBoxes(), QString("01111111")); // inputs never change the boxes
        QVERIFY(device.drain(300).isEmpty());      // replies are answered with nothing

        find<QCheckBox>(*tab, "DirectLEDChBox")->click(); // reads again, LEDs lit for 1
        QCOMPARE(device.take(14), kReadFrames);
        // The same value 0x03 that gave 00111111 above now gives 11000000, since a 1 bit lights
        // its LED in this mode.
        device.write(QByteArray::fromHex("FFFA2C9603FFF0"));
        QTRY_COMPARE_WITH_TIMEOUT(litLeds(), QString("11000000"), kWaitMs);
    }

    void keepAlive() {
        LoopbackDevice device;
        find<QCheckBox>(*tab, "TestKeepConCheckBox")->setChecked(true);
        // Shortened before connecting so that the first keep-alives come soon after the read
        // frames.
        find<QTimer>(link, "KeepConTimer")->setInterval(100);
        QVERIFY(connectToDevice(device));
        QVERIFY(find<QTimer>(link, "KeepConTimer")->isActive());
        QCOMPARE(device.take(14), kReadFrames);
        // Two keep-alives of two bytes each, which shows that the timer repeats. They are left out
        // of the pane of sent data.
        QCOMPARE(device.take(4), QByteArray::fromHex("FFF1FFF1"));
        QVERIFY(!sent().contains("FF F1"));
        find<QCheckBox>(*tab, "TestKeepConCheckBox")->click(); // off
        QVERIFY(!find<QTimer>(link, "KeepConTimer")->isActive());
        device.peer->disconnectFromHost();
        QTRY_VERIFY_WITH_TIMEOUT(received().contains("Connection closed"), kWaitMs);
        QVERIFY(!find<QTimer>(link, "KeepConTimer")->isActive());
    }

    void answersAChallengeFollowedByAnIoReply() {
        LoopbackDevice device;
        QVERIFY(connectToDevice(device));
        device.take(14);
        const QByteArray challenge = makeChallenge({9, 8, 7, 6, 5, 4, 3, 2});
        // Both go out in one write, so the link may receive them in one piece and has to split
        // them. Waiting for the second one to be shown ensures that the challenge before it has
        // arrived too.
        device.write(challenge + QByteArray::fromHex("FFFA2C9600FFF0"));
        QTRY_VERIFY_WITH_TIMEOUT(received().contains("NVT: FF FA 2C 96 00 FF F0"), kWaitMs);
        find<QPushButton>(*tab, "TestTEAStartSpeedButton")->click();
        QCOMPARE(find<QLineEdit>(*tab, "TestAutEdit")->text(), QString::fromLatin1(challenge));
        const QByteArray answer =
            answerAuthCode(QByteArrayView(challenge), defaultAuthKey()).valueOr({});
        QCOMPARE(device.take(12), answer);
        QVERIFY(sent().contains(QString::fromLatin1(answer)));
    }

    void ioActionsWhileDisconnected() {
        // Read and Write are disabled while disconnected; pressed all the same, they say so.
        auto* read = find<QPushButton>(*tab, "ReadValueBtn");
        auto* write = find<QPushButton>(*tab, "WriteValueBtn");
        read->setEnabled(true);
        write->setEnabled(true);
        read->click();
        // The count adds up over the whole test. A read reports twice, matching its two frames,
        // while a box or a write reports once: 2, then 3, then 4.
        QCOMPARE(received().count("Not connected"), 2);
        find<QCheckBox>(*tab, "CheckBox3")->click(); // D2 checked
        QCOMPARE(received().count("Not connected"), 3);
        write->click();
        QCOMPARE(received().count("Not connected"), 4);
    }

    void refusedConnection() {
        // Port 0 lets the system choose a free port. Closing the probe leaves a port number on
        // which nothing listens, so the connection is refused.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const QString port = QString::number(probe.serverPort());
        probe.close();
        find<QLineEdit>(*tab, "TestIPAddressEdit")->setText("127.0.0.1");
        find<QLineEdit>(*tab, "TestPortEdit")->setText(port);
        find<QPushButton>(*tab, "TestConnectDisconnectBitBtn")->click();
        // 10061 is the Windows socket error for a refused connection.
        QTRY_VERIFY_WITH_TIMEOUT(received().contains("TCP connection error :10061"), kWaitMs);
        QVERIFY(find<QPushButton>(*tab, "TestConnectDisconnectBitBtn")->isEnabled());
        QCOMPARE(find<QPushButton>(*tab, "TestConnectDisconnectBitBtn")->text(),
                 QString("Connect"));
    }
};
WAYFOLD_TEST(TestModeTabTest)

#include "tst_test_mode_tab.moc"
