#include "tests/support/wayfold_test.h"

#include "testterm/address_boxes.h"
#include "testterm/license_form.h"
#include "testterm/main_form.h"
#include "testterm/serial_receive_ring.h"
#include "testterm/window_messages.h"

#include "platform/message_box.h"
#include "platform/registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBrowser>

#include <atomic>
#include <memory>
#include <thread>

using namespace kestrum;
namespace box_test = platform::box_test;

namespace {

// A started main window whose modal windows never block.
std::unique_ptr<TForm1> startedWindow(int* licenseShown = nullptr) {
    auto form = std::make_unique<TForm1>();
    form->runModal = [licenseShown](QDialog&) {
        if (licenseShown)
            ++*licenseShown;
        return 0;
    };
    form->SaveSettingsOnClose = false;
    form->show();
    return form;
}

// A serial thread that only idles until it is asked to stop.
class IdleSerialThread : public SerialPortWorker {
protected:
    void run() override {
        while (!isInterruptionRequested())
            msleep(1);
    }
};

class IdleUploadThread : public UploadWorker {
public:
    qint64 fileSize() const override { return 4096; }

protected:
    void run() override {
        while (!isInterruptionRequested())
            msleep(1);
    }
};

// Records the order in which the window stops its threads.
QStringList stopOrder;

template <class Base> class RecordingThread : public Base {
public:
    explicit RecordingThread(QString name) : m_name(std::move(name)) {}
    void requestStop() override {
        stopOrder.append(m_name);
        Base::requestStop();
    }

protected:
    void run() override {
        while (!this->isInterruptionRequested())
            QThread::msleep(1);
    }

private:
    QString m_name;
};

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void init() {
        platform::RegistryKey::deleteKey(QStringLiteral("Software"));
        box_test::clear();
    }

    void startShowAndClose() {
        int licenseShown = 0;
        bool commandLineRead = false;
        auto form = std::make_unique<TForm1>();
        form->runModal = [&](QDialog&) {
            ++licenseShown;
            return 0;
        };
        form->ReadCommandLine = [&] { commandLineRead = true; };
        QCOMPARE(form->windowTitle(), QString("Kestrum SETUP utility by www.norvik.example"));
        QCOMPARE(form->size(), QSize(637, 550));
        const QStringList captions = {"UDP Setup", "Serial",    "TCP Client", "TCP Server",
                                      "UDP",       "Test Mode", "About"};
        QCOMPARE(form->PageControl1->count(), 7);
        for (int i = 0; i < 7; ++i)
            QCOMPARE(form->PageControl1->tabText(i), captions[i]);
        QCOMPARE(form->PageControl1->widget(3)->objectName(), QString("TabSheet5"));
        QCOMPARE(form->ComPortNameComboBox->count(), 100);
        QCOMPARE(form->ComPortNameComboBox->itemText(99), QString("COM100"));
        QVERIFY(form->CountersTimer->isActive());
        QCOMPARE(form->VersionLabel->text(), QString("3.2.8"));
        QVERIFY(form->TestSend.edits[2]->toolTip().startsWith("Add sending string."));

        form->show();
        QCOMPARE(form->PageControl1->currentIndex(), int(PageUdpSetup));
        QCOMPARE(form->IOFrame, QByteArray::fromHex("FFFA2C3200FFF0"));
        QVERIFY(form->HelpRichEdit->toPlainText().contains("Kestrum"));
        QCOMPARE(licenseShown, 1);
        QVERIFY(!commandLineRead); // posted, handled by the next event loop
        QTRY_VERIFY(commandLineRead);
        QVERIFY(form->InitSearchTimer->isActive());
        form->close();
        QVERIFY(form->panesDestroyed());
        QVERIFY(platform::RegistryKey::keyExists(QString::fromLatin1(SettingsKeyPath)));
    }

    void panesAreBuiltFromTheTable() {
        auto form = startedWindow();
        struct Expected {
            const char* prefix;
            bool echoItem, nvtItem, oneWindow;
        };
        const Expected rows[PaneCount] = {{"Serial", true, true, true},
                                          {"TCPClient", true, true, true},
                                          {"TCPServer", false, true, false},
                                          {"UDPServer", false, true, false},
                                          {"Test", false, false, false}};
        for (int pane = 0; pane < PaneCount; ++pane) {
            const TTerminal* terminal = form->Panes[pane].get();
            QVERIFY(terminal);
            QCOMPARE(terminal->Prefix, QString(rows[pane].prefix));
            QCOMPARE(terminal->Config().LocalEchoItem, rows[pane].echoItem);
            QCOMPARE(terminal->Config().NVTEnableItem, rows[pane].nvtItem);
            QCOMPARE(terminal->ReceivedWindow() == terminal->SentWindow(), rows[pane].oneWindow);
            QCOMPARE(terminal->Config().LogPanel, form->LogPanels[pane].panel);
            QCOMPARE(bool(terminal->Config().OnNVTCommand),
                     pane == PaneTcpClient || pane == PaneTest);
            QCOMPARE(bool(terminal->Config().OnTestFileGenerator), pane == PaneSerial);
            QCOMPARE(bool(terminal->Config().OnAbort), pane <= PaneTcpClient);
        }
        QByteArray sent;
        form->PaneSend[PaneUdp] = [&](QByteArrayView bytes) { sent += bytes.toByteArray(); };
        form->Panes[PaneUdp]->KeyPressSend(U'a');
        QCOMPARE(sent, QByteArray("a"));
    }

    void tcpClientAnswersTheEchoOffer() {
        auto form = startedWindow();
        QByteArray sent;
        bool connected = false;
        form->PaneSend[PaneTcpClient] = [&](QByteArrayView bytes) { sent += bytes.toByteArray(); };
        form->TcpClientConnected = [&] { return connected; };
        TTerminal& pane = *form->Panes[PaneTcpClient];
        pane.SetLocalEcho(true);
        pane.ShowReceived(QByteArray::fromHex("FFFB01"));
        QVERIFY(!pane.LocalEchoEnable);
        QVERIFY(sent.isEmpty()); // not connected: no answer
        connected = true;
        pane.ShowReceived(QByteArray::fromHex("FFFD03FFFB01"));
        QCOMPARE(sent, QByteArray::fromHex("FFFD01"));
        QCOMPARE(pane.SentNVT(), QByteArray::fromHex("FFFD01")); // shown as sent
    }

    void initialSearchAndProxyMode() {
        auto form = std::make_unique<TForm1>();
        form->runModal = [](QDialog&) { return 0; };
        form->SaveSettingsOnClose = false;
        int searches = 0;
        form->ProxyServiceRunning = [] { return true; };
        form->FindDevicesOperation = [&] { ++searches; };
        form->show();
        QCOMPARE(form->PageControl1->tabText(0), QString("UDP Setup (proxy mode)"));
        QTRY_COMPARE(searches, 1);
    }

    void pageShortcuts() {
        auto form = startedWindow();
        for (int page = 6; page >= 0; --page) {
            form->Actions[page]->trigger();
            QCOMPARE(form->PageControl1->currentIndex(), page);
        }
        QCOMPARE(form->Actions[3]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F4));
        // The keys themselves reach the actions.
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QTest::keyClick(form.get(), Qt::Key_F5, Qt::ControlModifier);
        QCOMPARE(form->PageControl1->currentIndex(), int(PageUdp));
        QTRY_VERIFY(form->UDPServerSentRichEdit->hasFocus());
        QTest::keyClick(form.get(), Qt::Key_F1, Qt::ControlModifier);
        QTRY_VERIFY(form->BitBtn1->hasFocus());
        QTest::keyClick(form.get(), Qt::Key_F5, Qt::ControlModifier);
        int sent = 0;
        form->setSendOperation(PageUdp, 1, [&] { ++sent; });
        QTest::keyClick(form.get(), Qt::Key_F2);
        QCOMPARE(sent, 1);
        QCOMPARE(form->Actions[9]->shortcut(), QKeySequence(Qt::Key_F3));
    }

    void sendKeys_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QList<int>>("pressed"); // button pressed by F1, F2, F3; -1 none
        QTest::newRow("UDP Setup") << int(PageUdpSetup) << QList<int>{-1, -1, -1};
        QTest::newRow("Serial") << int(PageSerial) << QList<int>{0, 1, 2};
        QTest::newRow("TCP Client") << int(PageTcpClient) << QList<int>{0, 1, 2};
        QTest::newRow("TCP Server") << int(PageTcpServer) << QList<int>{0, -1, -1};
        QTest::newRow("UDP") << int(PageUdp) << QList<int>{0, 1, 2};
        QTest::newRow("Test Mode") << int(PageTestMode) << QList<int>{0, 1, 2};
        QTest::newRow("About") << int(PageAbout) << QList<int>{-1, -1, -1};
    }
    void sendKeys() {
        QFETCH(int, page);
        QFETCH(QList<int>, pressed);
        auto form = startedWindow();
        QList<QPair<int, int>> calls;
        for (int p = 0; p < PageCount; ++p) {
            for (int b = 0; b < 3; ++b)
                form->setSendOperation(p, b, [&calls, p, b] { calls.append({p, b}); });
        }
        form->PageControl1->setCurrentIndex(page);
        for (int fkey = 1; fkey <= 3; ++fkey) {
            calls.clear();
            QCOMPARE(sendButtonForKey(page, fkey), pressed[fkey - 1]);
            form->Actions[6 + fkey]->trigger();
            if (pressed[fkey - 1] < 0)
                QVERIFY(calls.isEmpty());
            else
                QCOMPARE(calls, (QList<QPair<int, int>>{{page, pressed[fkey - 1]}}));
        }
    }

    void sendButtonsAndKeysShareTheOperation() {
        auto form = startedWindow();
        int sent = 0;
        form->setSendOperation(PageSerial, 0, [&] { ++sent; });
        QVERIFY(!form->SerialSend.buttons[0]->isEnabled()); // port closed
        form->PageControl1->setCurrentIndex(PageSerial);
        form->Actions[7]->trigger(); // F1 works on a disabled button
        QCOMPARE(sent, 1);
        form->SerialSend.buttons[0]->setEnabled(true);
        form->SerialSend.buttons[0]->click();
        QCOMPARE(sent, 2);
    }

    void addressSplit_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("port");
        QTest::newRow("address and port") << "192.168.1.7:4001"
                                          << "192.168.1.7"
                                          << "4001";
        QTest::newRow("no colon") << "192.168.1.7"
                                  << "192.168.1.7"
                                  << "23";
        QTest::newRow("split at the first colon") << "a:b:c"
                                                  << "a"
                                                  << "b:c";
        QTest::newRow("port only") << ":99"
                                   << ""
                                   << "99";
        QTest::newRow("empty port") << "10.0.0.1:"
                                    << "10.0.0.1"
                                    << "";
    }
    void addressSplit() {
        QFETCH(QString, text);
        QFETCH(QString, address);
        QFETCH(QString, port);
        auto form = startedWindow();
        const std::pair<QLineEdit*, QLineEdit*> boxes[] = {
            {form->TCPClientIPAddressEdit, form->TCPClientPortEdit},
            {form->UDPServerIPAddressEdit, form->UDPServerModulePortEdit},
            {form->TestIPAddressEdit, form->TestPortEdit}};
        for (const auto& [addressBox, portBox] : boxes) {
            addressBox->setText(text);
            QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
            QCoreApplication::sendEvent(addressBox, &leave);
            QCOMPARE(addressBox->text(), address);
            QCOMPARE(portBox->text(), port);
        }
    }

    void enterMovesFromAddressToPortToButton() {
        auto form = startedWindow();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        const std::tuple<QLineEdit*, QLineEdit*, QWidget*, int> tabs[] = {
            {form->TCPClientIPAddressEdit, form->TCPClientPortEdit,
             form->TCPClientConnectDisconnectBitBtn, PageTcpClient},
            {form->UDPServerIPAddressEdit, form->UDPServerModulePortEdit,
             form->UDPServerOpenCloseBitBtn, PageUdp},
            {form->TestIPAddressEdit, form->TestPortEdit, form->TestConnectDisconnectBitBtn,
             PageTestMode}};
        for (const auto& [addressBox, portBox, button, page] : tabs) {
            form->PageControl1->setCurrentIndex(page);
            addressBox->setFocus();
            addressBox->setText("10.0.0.9:2000");
            QTRY_VERIFY(addressBox->hasFocus());
            QTest::keyClick(addressBox, Qt::Key_Return);
            QTRY_VERIFY(portBox->hasFocus());
            QCOMPARE(addressBox->text(), QString("10.0.0.9"));
            QCOMPARE(portBox->text(), QString("2000"));
            QTest::keyClick(portBox, Qt::Key_Enter);
            QTRY_VERIFY(button->hasFocus());
        }
    }

    void globalMenuOnlyOnTheTabStrip() {
        auto form = startedWindow();
        QTabBar* tabs = form->PageControl1->tabBar();
        QTest::mousePress(form->TabSheets[0], Qt::RightButton, {}, QPoint(40, 40));
        QVERIFY(!form->GlobalPopupMenu->isVisible());
        QTest::mousePress(tabs, Qt::RightButton, {}, tabs->tabRect(2).center());
        QTRY_VERIFY(form->GlobalPopupMenu->isVisible());
        form->GlobalPopupMenu->hide();
        QVERIFY(form->inTabStrip(QPoint(5, 2)));
        QVERIFY(!form->inTabStrip(QPoint(5, form->PageControl1->height() - 5)));
        const QList<QAction*> items = form->GlobalPopupMenu->actions();
        QCOMPARE(items.size(), 4);
        QCOMPARE(items[0]->text(), QString("Clear All Windows"));
        QVERIFY(items[1]->isSeparator());
        QCOMPARE(items[2]->text(), QString("Set Default Settings an (Clear Windows Register)"));
        QCOMPARE(items[3]->text(), QString("Properties..."));
    }

    void clearAllWindows() {
        auto form = startedWindow();
        const QList<QPlainTextEdit*> windows = {form->SerialRichEdit,
                                                form->TCPClientRichEdit,
                                                form->TCPServerRecievedRichEdit,
                                                form->TCPServerSentRichEdit,
                                                form->TCPServerStatusRichEdit,
                                                form->UDPServerRecievedRichEdit,
                                                form->UDPServerSentRichEdit,
                                                form->TestRecievedRichEdit,
                                                form->TestSentRichEdit};
        for (QPlainTextEdit* window : windows)
            window->setPlainText("data");
        form->ClearAllWindowsItem->trigger();
        for (QPlainTextEdit* window : windows)
            QVERIFY2(window->toPlainText().isEmpty(), qPrintable(window->objectName()));
    }

    void licenseWindow() {
        auto form = startedWindow();
        QVERIFY(form->ShowLicense);
        {
            bool flag = true;
            TLicenseForm license(flag, form.get());
            QCOMPARE(license.windowTitle(), QString("License information"));
            QVERIFY(license.dontShowLaterBox()->isEnabled());
            QVERIFY(license.document()->toPlainText().contains("Distribution"));
            license.dontShowLaterBox()->setChecked(true);
            license.reject(); // closed by the frame: nothing changes
            QVERIFY(flag);
            license.closeButton()->click();
            QVERIFY(!flag);
        }
        {
            bool flag = false;
            TLicenseForm license(flag, form.get());
            QVERIFY(!license.dontShowLaterBox()->isEnabled());
            license.closeButton()->click();
            QVERIFY(!flag); // stays off
        }
        int opened = 0;
        form->runModal = [&](QDialog& dialog) {
            ++opened;
            return qobject_cast<TLicenseForm*>(&dialog) ? 1 : 0;
        };
        form->ShowLicenseButton->click();
        QCOMPARE(opened, 1);
    }

    void postedMessagesRunOnTheWindowThreadInOrder() {
        auto form = startedWindow();
        QList<std::uintptr_t> seen;
        bool onWindowThread = true;
        form->messages().setHandler(1040, [&](std::uintptr_t w) {
            onWindowThread = onWindowThread && QThread::currentThread() == form->thread();
            seen.append(w);
        });
        std::thread worker([target = form.get()] {
            for (std::uintptr_t i = 0; i < 50; ++i)
                postWindowMessage(target, 1040, i);
        });
        worker.join();
        QTRY_COMPARE(seen.size(), 50);
        QVERIFY(onWindowThread);
        for (int i = 0; i < 50; ++i)
            QCOMPARE(seen[i], std::uintptr_t(i));
        // A number without a handler goes to the standard handling and changes nothing.
        postWindowMessage(form.get(), 1041, 7);
        QCoreApplication::processEvents();
        QCOMPARE(seen.size(), 50);
    }

    void serialDataIsShownAndHandedToTheUpload() {
        auto form = startedWindow();
        postWindowMessage(form.get(), UM_SERIAL_DATA); // no serial thread: nothing happens
        QCoreApplication::processEvents();
        QVERIFY(form->SerialRichEdit->toPlainText().isEmpty());

        form->SerialThread = std::make_unique<IdleSerialThread>();
        form->UploadThread = std::make_unique<IdleUploadThread>();
        SerialReceiveRing& ring = form->SerialThread->receiveRing();
        ring.put(QByteArray(2040, 'x'));
        postWindowMessage(form.get(), UM_SERIAL_DATA);
        QCoreApplication::processEvents();
        QCOMPARE(ring.readPosition(), 2040);
        form->SerialRichEdit->clear();
        ring.put(QByteArray("ABCDEFGHIJKL")); // wraps round the end of the ring
        postWindowMessage(form.get(), UM_SERIAL_DATA);
        QCoreApplication::processEvents();
        QCOMPARE(form->SerialRichEdit->toPlainText(), QString("ABCDEFGHIJKL"));
        QCOMPARE(ring.readPosition(), 4);
        QByteArray handed;
        QVERIFY(form->UploadThread->received().take(&handed, 0));
        QCOMPARE(handed, QByteArray("ABCDEFGHIJKL"));
    }

    void serialPortMessages() {
        auto form = startedWindow();
        form->SerialPortName = "COM7";
        postWindowMessage(form.get(), UM_SERIAL_OPENED);
        postWindowMessage(form.get(), UM_MODEM_STATUS, ModemCts | ModemRlsd);
        QCoreApplication::processEvents();
        QVERIFY(form->SerialRichEdit->toPlainText().contains("Serial port COM7 opened"));
        QCOMPARE(form->SerialOpenCloseBitBtn->text(), QString("Close"));
        QVERIFY(!form->ComPortBaudComboBox->isEnabled());
        QVERIFY(!form->NVKFWUpdateButton->isEnabled());
        QVERIFY(form->DTRCheck->isEnabled());
        QVERIFY(form->SerialSend.buttons[2]->isEnabled());
        const QList<bool> lit = {true, false, false, true};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(form->ModemLamps[i]->property("lit").toBool(), lit[i]);

        form->SerialThread = std::make_unique<IdleSerialThread>();
        form->SerialThread->start();
        postWindowMessage(form.get(), UM_SERIAL_OPEN_FAILED);
        QCoreApplication::processEvents();
        QVERIFY(!form->SerialThread);
        QVERIFY(form->SerialRichEdit->toPlainText().contains("Serial port COM7 opening error"));
        QCOMPARE(form->SerialOpenCloseBitBtn->text(), QString("Open"));
        QVERIFY(form->ComPortBaudComboBox->isEnabled());
        for (QLabel* lamp : form->ModemLamps)
            QVERIFY(!lamp->property("lit").toBool());
    }

    void fileSendMessages() {
        auto form = startedWindow();
        form->SerialSendFilePanel.panel->show();
        postWindowMessage(form.get(), UM_SERIAL_SEND_PROGRESS, 300);
        QCoreApplication::processEvents();
        QCOMPARE(form->SerialSendFilePanel.count->text(), QString("300/300"));
        form->SerialSendFileSize = 1000;
        postWindowMessage(form.get(), UM_SERIAL_SEND_PROGRESS, 400);
        postWindowMessage(form.get(), UM_SERIAL_SEND_DONE, 12345);
        QCoreApplication::processEvents();
        QCOMPARE(form->SerialSendFilePanel.count->text(), QString("400/1000"));
        QCOMPARE(form->SerialSendFilePanel.bar->value(), 400);
        QVERIFY(form->SerialSendFilePanel.panel->isHidden());

        form->TCPSendFilePanel.panel->show();
        postWindowMessage(form.get(), UM_TCP_SEND_END, TcpSendConnectionClosed);
        QCoreApplication::processEvents();
        QVERIFY(form->TCPSendFilePanel.panel->isHidden());
        QCOMPARE(box_test::last().text, QString("TCP Conection was closed. File not send"));
        QCOMPARE(box_test::last().caption, QString("Send file"));
        box_test::clear();
        postWindowMessage(form.get(), UM_TCP_SEND_END, TcpSendEndOfFile);
        QCoreApplication::processEvents();
        QVERIFY(box_test::records().isEmpty());
    }

    void uploadEndTimeoutAndQuit() {
        auto form = startedWindow();
        form->UploadThread = std::make_unique<IdleUploadThread>();
        postWindowMessage(form.get(), UM_XMODEM_PROGRESS, 1024);
        QCoreApplication::processEvents();
        QCOMPARE(form->FirmwarePanel.count->text(), QString("1024/4096"));
        form->UploadThread->start();
        form->UploadThread->requestStop();
        postWindowMessage(form.get(), UM_XMODEM_END, 1);
        QCoreApplication::processEvents();
        QVERIFY(!form->UploadThread);
        QCOMPARE(box_test::last().text, QString("Timeout error. Firmware not updated."));
        QCOMPARE(box_test::last().caption, QString("NVK FW update"));
        QVERIFY(form->NVKFWUpdateTryAgainBitBtn->isEnabled());
        QVERIFY(!form->panesDestroyed());

        bool portPressed = false;
        connect(form->SerialOpenCloseBitBtn, &QPushButton::clicked, [&] { portPressed = true; });
        form->QuitAfterUpload = true;
        form->FirmwarePanel.panel->show();
        postWindowMessage(form.get(), UM_XMODEM_END, 0);
        QCoreApplication::processEvents();
        QVERIFY(portPressed);
        QVERIFY(form->FirmwarePanel.panel->isHidden());
        QVERIFY(form->panesDestroyed()); // the window closed
    }

    void closingStopsAndJoinsThreads() {
        auto form = startedWindow();
        stopOrder.clear();
        form->SerialThread = std::make_unique<RecordingThread<SerialPortWorker>>("serial");
        form->TcpSendFileThread = std::make_unique<RecordingThread<WorkerThread>>("tcp");
        form->UploadThread = std::make_unique<RecordingThread<UploadWorker>>("upload");
        form->SerialThread->start();
        form->TcpSendFileThread->start();
        form->UploadThread->start();
        form->close();
        QCOMPARE(stopOrder, (QStringList{"upload", "tcp", "serial"}));
        for (const auto& pane : form->Panes)
            QVERIFY(!pane);
        QVERIFY(!form->SerialThread);
        QVERIFY(!form->UploadThread);
        // Messages that arrive after the close find nothing to act on.
        form->SerialPortName = "COM1";
        postWindowMessage(form.get(), UM_SERIAL_OPENED);
        QCoreApplication::processEvents();
        QVERIFY(!form->SerialRichEdit->toPlainText().contains("opened"));
    }

    void countersTimerAndHelp() {
        auto form = startedWindow();
        QCOMPARE(form->CountersTimer->interval(), 1000);
        form->CountersTimer->setInterval(5);
        TTerminal& tcp = *form->Panes[PaneTcpServer];
        tcp.LogBytes = 1234;
        tcp.LogChanged = true;
        form->Panes[PaneSerial]->LogBytes = 99; // unchanged: its label stays
        QTRY_COMPARE(form->LogPanels[PaneTcpServer].bytes->text(), QString("1234 bytes"));
        QVERIFY(!tcp.LogChanged);
        QCOMPARE(form->LogPanels[PaneSerial].bytes->text(), QString("0 bytes"));
        QEvent help(QEvent::WhatsThis);
        QCoreApplication::sendEvent(form.get(), &help);
        QCOMPARE(form->PageControl1->currentIndex(), int(PageTestMode));
    }

    void receiveRingWrapsAround() {
        SerialReceiveRing ring;
        ring.put(QByteArray(SerialReceiveRing::Size - 1, 'a'));
        QCOMPARE(ring.takeNew().size(), SerialReceiveRing::Size - 1);
        ring.put(QByteArray("xyz"));
        QCOMPARE(ring.writePosition(), 2);
        QCOMPARE(ring.takeNew(), QByteArray("xyz"));
        QCOMPARE(ring.takeNew(), QByteArray());
    }
};

WAYFOLD_TEST(TestMainWindow)
#include "tst_main_window.moc"
