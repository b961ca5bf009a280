#include "tests/support/wayfold_test.h"
#include "tests/testterm/tabs/network_fixture.h"

#include "platform/message_box.h"
#include "testterm/panes/terminal.h"
#include "testterm/send/auth_code.h"
#include "testterm/tabs/test_mode_link.h"
#include "testterm/tabs/test_mode_tab.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace kestrum;
using namespace network_test;
namespace box_test = platform::box_test;

namespace {
const QByteArray kReadFrames = QByteArray::fromHex("FFFA2C3200FFF0FFFA2C3230FFF0");
}

// The Test Mode tab against a device on 127.0.0.1 that speaks the I/O pin frames.
class TestModeTabTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TForm1> form;
    TestModeTab* tab = nullptr;
    TestModeLink* link = nullptr;

    QString received() const { return text(tab->TestRecievedRichEdit); }
    QString sent() const { return text(tab->TestSentRichEdit); }
    bool connectToDevice(LoopbackDevice& device) {
        tab->TestIPAddressEdit->setText("127.0.0.1");
        tab->TestPortEdit->setText(device.port());
        tab->TestConnectDisconnectBitBtn->click();
        if (!device.accept())
            return false;
        return QTest::qWaitFor([&] { return link->isConnected(); }, kWaitMs);
    }
    QString pinBoxes() const {
        QString out;
        for (QCheckBox* box : link->PinBoxes)
            out += box->isChecked() ? '1' : '0';
        return out;
    }
    QString litLeds() const {
        QString out;
        for (QLabel* led : link->LitLeds)
            out += led->isHidden() ? '0' : '1';
        return out;
    }

private slots:
    void init() {
        box_test::clear();
        form = startedWindow();
        tab = &form->testModeTab();
        link = tab->Link.get();
    }
    void cleanup() { form.reset(); }

    void connectReadsThePins() {
        LoopbackDevice device;
        QVERIFY(connectToDevice(device));
        QCOMPARE(device.take(14), kReadFrames);
        QVERIFY(received().contains("Connecting to 127.0.0.1 ..."));
        QVERIFY(received().contains("Connected to 127.0.0.1"));
        QVERIFY(sent().contains("NVT: FF FA 2C 32 00 FF F0"));
        QCOMPARE(tab->TestConnectDisconnectBitBtn->text(), QString("Disconnect"));
        QVERIFY(link->ReadValueBtn->isEnabled());
        QVERIFY(!link->WriteValueBtn->isEnabled());
        QVERIFY(link->PinLabels[0]->isEnabled());

        tab->TestConnectDisconnectBitBtn->click();
        QVERIFY(received().contains("Connection closed"));
        QVERIFY(!link->ReadValueBtn->isEnabled());
        QVERIFY(!link->PinBoxes[0]->isEnabled());
        QVERIFY(tab->TestIPAddressEdit->isEnabled());
    }

    void pinCommands() {
        LoopbackDevice device;
        QVERIFY(connectToDevice(device));
        device.take(14);
        link->PinBoxes[3]->click(); // checked
        QCOMPARE(device.take(7), QByteArray::fromHex("FFFA2C3223FFF0"));
        link->PinBoxes[3]->click(); // unchecked
        QCOMPARE(device.take(7), QByteArray::fromHex("FFFA2C3213FFF0"));
        QCOMPARE(tab->IOFrame, QByteArray::fromHex("FFFA2C3213FFF0"));

        link->CheckBox13->setChecked(false); // commands no longer shown
        const QString before = sent();
        link->WriteModeChBox->click();
        QVERIFY(link->WriteValueBtn->isEnabled());
        link->PinBoxes[0]->click();
        link->PinBoxes[7]->click(); // nothing sent while writing together
        link->WriteValueBtn->click();
        QCOMPARE(device.take(7), QByteArray::fromHex("FFFA2C337EFFF0"));
        QCOMPARE(sent(), before);
        link->WriteModeChBox->click(); // unchecked: read again
        QCOMPARE(device.take(14), kReadFrames);
        QVERIFY(!link->WriteValueBtn->isEnabled());
    }

    void repliesSetBoxesAndLeds() {
        LoopbackDevice device;
        QVERIFY(connectToDevice(device));
        device.take(14);
        device.write(QByteArray::fromHex("FFFA2C9701FFF0"));
        QTRY_COMPARE_WITH_TIMEOUT(pinBoxes(), QString("01111111"), kWaitMs);
        device.write(QByteArray::fromHex("FFFA2C9605FFF0"));
        QTRY_COMPARE_WITH_TIMEOUT(litLeds(), QString("01011111"), kWaitMs);
        device.write(QByteArray::fromHex("FFFA2C3403FFF0")); // kind 52 as 150
        QTRY_COMPARE_WITH_TIMEOUT(litLeds(), QString("00111111"), kWaitMs);
        QCOMPARE(pinBoxes(), QString("01111111")); // inputs never change the boxes
        QVERIFY(device.drain(300).isEmpty());      // replies are answered with nothing

        link->DirectLEDChBox->click(); // reads again, LEDs lit for 1
        QCOMPARE(device.take(14), kReadFrames);
        device.write(QByteArray::fromHex("FFFA2C9603FFF0"));
        QTRY_COMPARE_WITH_TIMEOUT(litLeds(), QString("11000000"), kWaitMs);
    }

    void keepAlive() {
        LoopbackDevice device;
        tab->TestKeepConCheckBox->setChecked(true);
        link->KeepConTimer->setInterval(100);
        QVERIFY(connectToDevice(device));
        QVERIFY(link->KeepConTimer->isActive());
        QCOMPARE(device.take(14), kReadFrames);
        QCOMPARE(device.take(4), QByteArray::fromHex("FFF1FFF1"));
        QVERIFY(!sent().contains("FF F1"));
        tab->TestKeepConCheckBox->click(); // off
        QVERIFY(!link->KeepConTimer->isActive());
        device.peer->disconnectFromHost();
        QTRY_VERIFY_WITH_TIMEOUT(received().contains("Connection closed"), kWaitMs);
        QVERIFY(!link->KeepConTimer->isActive());
    }

    void answersAChallengeFollowedByAnIoReply() {
        LoopbackDevice device;
        QVERIFY(connectToDevice(device));
        device.take(14);
        const QByteArray challenge = MakeChallenge({9, 8, 7, 6, 5, 4, 3, 2});
        device.write(challenge + QByteArray::fromHex("FFFA2C9600FFF0"));
        QTRY_VERIFY_WITH_TIMEOUT(received().contains("NVT: FF FA 2C 96 00 FF F0"), kWaitMs);
        link->TestTEAStartSpeedButton->click();
        QCOMPARE(link->TestAutEdit->text(), QString::fromLatin1(challenge));
        const QByteArray answer =
            AnswerAuthCode(QByteArrayView(challenge), defaultAuthKey()).valueOr({});
        QCOMPARE(device.take(12), answer);
        QVERIFY(sent().contains(QString::fromLatin1(answer)));
    }

    void ioActionsWhileDisconnected() {
        link->ReadValueBtnClick();
        QCOMPARE(received().count("Not connected"), 2);
        link->WritePin(2, true);
        QCOMPARE(received().count("Not connected"), 3);
        link->WriteValueBtnClick();
        QCOMPARE(received().count("Not connected"), 4);
    }

    void refusedConnection() {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const QString port = QString::number(probe.serverPort());
        probe.close();
        tab->TestIPAddressEdit->setText("127.0.0.1");
        tab->TestPortEdit->setText(port);
        tab->TestConnectDisconnectBitBtn->click();
        QTRY_VERIFY_WITH_TIMEOUT(received().contains("TCP connection error :10061"), kWaitMs);
        QVERIFY(tab->TestConnectDisconnectBitBtn->isEnabled());
        QCOMPARE(tab->TestConnectDisconnectBitBtn->text(), QString("Connect"));
    }
};
WAYFOLD_TEST(TestModeTabTest)

#include "tst_test_mode_tab.moc"
