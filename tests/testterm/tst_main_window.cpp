/*
 * Drives the main window as a user and its worker threads would, and checks what its pages, panes
 * and stored settings then show. Tests build a TForm1, often through startedWindow(), replace the
 * callbacks that the window and its tabs expose, and then trigger commands, keys, clicks or posted
 * messages. A posted message is handled only when the event loop runs, so processEvents() or a
 * QTRY macro comes between posting and looking. Worker threads are replaced by idle ones that run
 * until they are interrupted, which lets the tests watch how the window stops and releases them.
 * The tests share the registry, the remembered page size and the recorded message boxes, so the
 * order of setup and closing matters.
 */
#include "tests/support/wayfold_test.h"
#include "tests/testterm/controls.h"
#include "tests/testterm/started_window.h"

#include "testterm/core/links/serial_receive_ring.h"
#include "testterm/core/window_messages.h"
#include "testterm/main_form.h"
#include "testterm/panes/qt_terminal_view.h"
#include "testterm/remembered_page_size.h"
#include "testterm/tabs/firmware_upload.h"
#include "testterm/widgets/license_form.h"

#include "platform/registry.h"
#include "platform/widgets/message_box.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSerialPortInfo>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QWindow>

#include <atomic>
#include <memory>
#include <thread>

using namespace kestrum;
using control_test::find;
using control_test::pageSheet;
using control_test::windowCommand;
namespace box_test = platform::box_test;

namespace {
// The modem line lamps of the serial tab: CTS, DSR, RI, RLSD.
const char* const kLampNames[4] = {"CTSLamp", "DSRLamp", "RILamp", "RLSDLamp"};

// A started main window whose modal windows never block.
std::unique_ptr<TForm1> startedWindow(int* licenseShown = nullptr) {
    auto form = std::make_unique<TForm1>();
    form->runModal = [licenseShown](QDialog&) {
        if (licenseShown)
            ++*licenseShown;
        return 0;
    };
    // Closing such a window leaves the registry as the test arranged it.
    form->SaveSettingsOnClose = false;
    control_test::showStarted(*form);
    return form;
}

// A window that builds its shown page first, its boxes answered at once.
std::unique_ptr<TForm1> shownPageFirstWindow() {
    auto form = std::make_unique<TForm1>(nullptr, PageBuild::ShownPageFirst);
    form->runModal = [](QDialog&) { return 0; };
    return form;
}

// Holds only if the UDP Setup page is built and each other page is not; a window with no page
// built fails too.
bool onlyTheShownPageBuilt(const TForm1& form) {
    for (int page = 0; page < PageCount; ++page) {
        if (form.pageBuilt(page) != (page == PageUdpSetup))
            return false;
    }
    return true;
}

// What a window shows, its waiting text included.
QString shown(QPlainTextEdit* window) {
    flushTerminalWindow(window);
    return window->toPlainText();
}

// A serial thread that only idles until it is asked to stop.
class IdleSerialThread : public SerialPortWorker {
protected:
    void run() override {
        // Polls every millisecond, so the thread ends soon after the interruption request without
        // keeping a core busy.
        while (!isInterruptionRequested())
            msleep(1);
    }
};

class IdleUploadThread : public UploadWorker {
public:
    // The total that the upload's progress label shows, as in "1024/4096".
    qint64 fileSize() const override { return 4096; }

protected:
    void run() override {
        while (!isInterruptionRequested())
            msleep(1);
    }
};

// Records the order in which the window stops its threads.
QStringList stopOrder;

// Adds recording to whichever worker class it is given, so threads of different kinds write their
// names into the one list stopOrder. Members of Base are reached through this-> or Base:: because
// the base depends on the template parameter.
template <class Base> class RecordingThread : public Base {
public:
    explicit RecordingThread(QString name) : m_name(std::move(name)) {}
    void requestStop() override {
        stopOrder.append(m_name);
        // The name is noted first, then the request is passed on. Without the base call run()
        // might never see an interruption, and whoever waits for the thread would wait without
        // end.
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
    // Qt Test calls this before each test function and each data row. Settings stored by an
    // earlier window would otherwise be loaded by the next one, and boxes recorded earlier would
    // be counted again.
    void init() {
        platform::RegistryKey::deleteKey(QStringLiteral("Software"));
        box_test::clear();
    }

    // Follows one window from its constructor through the start to its close, and checks at each
    // stage also what must not have happened yet: the port list, the command line and the help
    // text each come later than the window itself.
    void startShowAndClose() {
        int licenseShown = 0;
        bool commandLineRead = false;
        bool readBeforeLicense = false;
        auto form = std::make_unique<TForm1>();
        form->runModal = [&](QDialog&) {
            ++licenseShown;
            // Keeps whether the command line had been read when the licence window came up; the
            // order is checked further down.
            readBeforeLicense = commandLineRead;
            return 0;
        };
        form->ReadCommandLine = [&] { commandLineRead = true; };
        QCOMPARE(form->windowTitle(), QString("Kestrum SETUP utility by www.norvik.example"));
        // 637 x 550, or taller where the pages need it (as far as the screen has room): the
        // size it shows is the one it was centred at.
        QCOMPARE(form->width(), 637);
        QVERIFY(form->height() >= 550);
        const QStringList captions = {"UDP Setup", "Serial",    "TCP Client", "TCP Server",
                                      "UDP",       "Test Mode", "About"};
        QCOMPARE(find<QTabWidget>(form.get(), "PageControl1")->count(), 7);
        for (int i = 0; i < 7; ++i)
            QCOMPARE(find<QTabWidget>(form.get(), "PageControl1")->tabText(i), captions[i]);
        // tab() goes by the position of the page, not by the number in its object name: position
        // 3, TCP Server, holds TabSheet5.
        QCOMPARE(form->tab(3).page()->objectName(), QString("TabSheet5"));
        QVERIFY(find<QTabWidget>(form.get(), "PageControl1")
                    ->widget(3)
                    ->isAncestorOf(form->tab(3).page()));
        // The port list is made when its page is first shown, not while the window opens:
        // COM1..COM100 at once, then the serial devices this machine has.
        QCOMPARE(find<QComboBox>(form->serialTab(), "ComPortNameComboBox")->count(), 0);
        find<QTabWidget>(form.get(), "PageControl1")->setCurrentIndex(PageSerial);
        QVERIFY(find<QComboBox>(form->serialTab(), "ComPortNameComboBox")->count() >= 100);
        // The serial devices come from a search that answers later, so the final count has to be
        // waited for, while the 100 fixed names are there at once.
        QTRY_COMPARE(find<QComboBox>(form->serialTab(), "ComPortNameComboBox")->count(),
                     100 + int(QSerialPortInfo::availablePorts().size()));
        QCOMPARE(find<QComboBox>(form->serialTab(), "ComPortNameComboBox")->itemText(99),
                 QString("COM100"));
        QVERIFY(find<QTimer>(form.get(), "CountersTimer")->isActive());
        QCOMPARE(find<QLabel>(form.get(), "VersionLabel")->text(), QString("3.2.8"));
        QVERIFY(find<QLineEdit>(form->testModeTab(), "TestSendEdit3")
                    ->toolTip()
                    .startsWith("Add sending string."));

        control_test::showStarted(*form);
        // The Serial page was chosen before the start, and the start brings the window back to the
        // first page.
        QCOMPARE(find<QTabWidget>(form.get(), "PageControl1")->currentIndex(), int(PageUdpSetup));
        QCOMPARE(form->testModeTab().IOFrame, QByteArray::fromHex("FFFA2C3200FFF0"));
        QCOMPARE(licenseShown, 1);
        QVERIFY(!readBeforeLicense);
        QVERIFY(!commandLineRead); // posted, handled by the next event loop
        QTRY_VERIFY(commandLineRead);
        QTRY_VERIFY(find<QTimer>(form->udpSetupTab(), "InitSearchTimer")
                        ->isActive()); // after the proxy check
        // The help text is loaded when its page is first shown.
        QVERIFY(find<QTextBrowser>(form->aboutTab(), "HelpRichEdit")->toPlainText().isEmpty());
        find<QTabWidget>(form.get(), "PageControl1")->setCurrentIndex(PageAbout);
        QVERIFY(find<QTextBrowser>(form->aboutTab(), "HelpRichEdit")
                    ->toPlainText()
                    .contains("Kestrum"));
        form->close();
        QVERIFY(form->panesDestroyed());
        // init() deleted the whole branch and this window kept its default of saving, so the key
        // can only come from the close just made.
        QVERIFY(platform::RegistryKey::keyExists(QString::fromLatin1(kSettingsKeyPath)));
    }

    // A start that knows the pages' size builds the shown page alone, opens at the whole
    // size and builds the others once it has painted: with the values stored for them, the
    // panes' stored values, and the tabs wired to each other.
    void shownPageFirstBuildsTheOthersAfterThePaint() {
        // Without the file the first window has no size to open at, which forces it to build every
        // page in its constructor.
        QFile::remove(rememberedPageSizeFile());
        QSize wholeSize;
        {
            // No size remembered yet: every page is built before the window shows.
            auto first = shownPageFirstWindow();
            for (int page = 0; page < PageCount; ++page)
                QVERIFY(first->pageBuilt(page));
            wholeSize = first->size();
            control_test::showStarted(*first);
            // Two kinds of stored value are changed, a field of a page and a flag of a pane. The
            // close writes both, and the second window must show them on a page that it builds
            // late.
            find<QLineEdit>(first->tcpClientTab(), "TCPClientIPAddressEdit")->setText("10.1.2.3");
            first->panes[PaneTcpClient]->LocalEchoEnable = true;
            first->close();
        }
        QVERIFY(QFile::exists(rememberedPageSizeFile()));

        auto form = shownPageFirstWindow();
        QVERIFY(onlyTheShownPageBuilt(*form));
        // The size must already be right while the other pages do not exist: it comes from the
        // remembered size, not from measuring them.
        QCOMPARE(form->size(), wholeSize);
        control_test::showStarted(*form);
        // Showing the window builds nothing more by itself; the other pages follow from the event
        // loop, which the QTRY below runs.
        QVERIFY(onlyTheShownPageBuilt(*form));
        QTRY_VERIFY(form->pageBuilt(PageTestMode));
        // Once the Test Mode page exists, the others are expected without further waiting.
        for (int page = 0; page < PageCount; ++page)
            QVERIFY(form->pageBuilt(page));
        QCOMPARE(form->size(), wholeSize);
        QCOMPARE(find<QLineEdit>(form->tcpClientTab(), "TCPClientIPAddressEdit")->text(),
                 QString("10.1.2.3"));
        QVERIFY(form->panes[PaneTcpClient]->LocalEchoEnable);
        QCOMPARE(form->testModeTab().IOFrame, QByteArray::fromHex("FFFA2C3200FFF0"));
        QVERIFY(form->udpSetupTab().deviceChosen);
        // Stands in for choosing a device on the UDP Setup page. The port has to arrive on the
        // Test Mode page, which was built later, so this shows that the two were wired after the
        // late build.
        form->udpSetupTab().deviceChosen("10.9.8.7", 4001);
        QCOMPARE(find<QLineEdit>(form->testModeTab(), "TestPortEdit")->text(), QString("4001"));
        QTRY_VERIFY(find<QTimer>(form->udpSetupTab(), "InitSearchTimer")
                        ->isActive()); // after the proxy check
        form->SaveSettingsOnClose = false;
        form->close();

        // A remembered size that is too small (the fonts resolve to others now) is mended:
        // the window takes the whole size after the paint and remembers it.
        writeRememberedPageSize(pageSizeConditions(*form), QSize(100, 100));
        auto small = shownPageFirstWindow();
        QVERIFY(onlyTheShownPageBuilt(*small));
        // Before the paint the window trusts the remembered 100 x 100 and is therefore too low;
        // the QTRY below waits for the correction.
        QVERIFY(small->height() < wholeSize.height());
        small->SaveSettingsOnClose = false;
        control_test::showStarted(*small);
        QTRY_COMPARE(small->size(), wholeSize);
        // Only checks that both sides outgrew the 100 x 100 written above. The record is looked up
        // by the conditions of the window, so the same kind of conditions has to be used for
        // writing and reading.
        const std::optional<QSize> mended = readRememberedPageSize(pageSizeConditions(*small));
        QVERIFY(mended && mended->height() > 100 && mended->width() > 100);
    }

    // A click before the other pages are built waits for them; so does a pane
    // whose stored values cannot be read, whose error then comes after the paint.
    void shownPageFirstBeforeTheBuild() {
        // Opened and closed only to leave a remembered page size behind; without one the windows
        // below would build all pages at once and there would be nothing to wait for.
        auto first = shownPageFirstWindow();
        control_test::showStarted(*first);
        first->close();
        first.reset();
        {
            auto form = shownPageFirstWindow();
            form->SaveSettingsOnClose = false;
            control_test::showStarted(*form);
            QVERIFY(onlyTheShownPageBuilt(*form));
            QTabBar* tabs = find<QTabWidget>(form.get(), "PageControl1")->tabBar();
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(PageSerial).center());
            // Checked without waiting: the click itself must have built the page by the time
            // mouseClick() returns, or the user would be shown an empty one.
            QVERIFY(form->pageBuilt(PageSerial));
            QCOMPARE(find<QTabWidget>(form.get(), "PageControl1")->currentIndex(), int(PageSerial));
        }
        {
            platform::RegistryKey key;
            QVERIFY(key.open(QString::fromLatin1(kSettingsKeyPath), true));
            // Puts text where the UDP pane expects a flag. The value's name is made from the
            // prefix in the pane table, so it follows a change there.
            QVERIFY(key.writeString(QString::fromLatin1(paneRow(PaneUdp).prefix) + "_HexEnable",
                                    "not a flag"));
            key.close();
            box_test::clear();
            auto form = shownPageFirstWindow();
            form->SaveSettingsOnClose = false;
            control_test::showStarted(*form);
            // The UDP page is not built yet, so its stored values have not been read and the load
            // still counts as good.
            QVERIFY(form->settingsLoad().values.ok());
            QVERIFY(box_test::records().isEmpty());
            QTRY_VERIFY(form->pageBuilt(PageUdp));
            // Reading the bad value turns the result of the whole load, and the user is told once,
            // with the name of the value.
            QVERIFY(!form->settingsLoad().values.ok());
            QCOMPARE(box_test::records().size(), 1);
            QVERIFY(box_test::last().text.contains("HexEnable"));
        }
    }

    // Compares each pane with a row written out here. The rows have to stand in the order of the
    // pane numbers, because the loop uses the number as the index.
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
            const TTerminal* terminal = form->panes[pane];
            QVERIFY(terminal);
            QCOMPARE(terminal->Prefix, QString(rows[pane].prefix));
            QCOMPARE(terminal->config().localEchoItem, rows[pane].echoItem);
            QCOMPARE(terminal->config().nvtEnableItem, rows[pane].nvtItem);
            // Serial and TCP Client show both directions in one window, so the two getters must
            // return the same widget; the other panes have one for each direction.
            QCOMPARE(terminal->ReceivedWindow() == terminal->SentWindow(), rows[pane].oneWindow);
            QCOMPARE(dynamic_cast<QWidget*>(terminal->config().logIndicator),
                     control_test::logPanel(form.get(), *terminal));
            QCOMPARE(bool(terminal->config().OnNVTCommand),
                     pane == PaneTcpClient || pane == PaneTest);
            QCOMPARE(bool(terminal->config().onTestFileGenerator), pane == PaneSerial);
            // Relies on the order of the pane numbers: only Serial and TCP Client, the first two,
            // have an abort callback.
            QCOMPARE(bool(terminal->config().onAbort), pane <= PaneTcpClient);
        }
        QByteArray sent;
        form->udpTab().paneSend = [&](QByteArrayView bytes) { sent += bytes.toByteArray(); };
        // A key typed into the pane must leave through the callback of its tab, which is set after
        // the pane was built, so the pane has to look it up when it sends.
        form->panes[PaneUdp]->KeyPressSend(U'a');
        QCOMPARE(sent, QByteArray("a"));
    }

    // FF FB 01 is Telnet's WILL ECHO, the server's offer to echo, and FF FD 01 is DO ECHO, the
    // client's acceptance.
    void tcpClientAnswersTheEchoOffer() {
        auto form = startedWindow();
        QByteArray sent;
        bool connected = false;
        form->tcpClientTab().paneSend = [&](QByteArrayView bytes) { sent += bytes.toByteArray(); };
        form->tcpClientTab().tcpClientConnected = [&] { return connected; };
        TTerminal& pane = *form->panes[PaneTcpClient];
        // Switched on first, so that the offer has something to switch off: with both sides
        // echoing, each typed character would appear twice.
        pane.SetLocalEcho(true);
        pane.ShowReceived(QByteArray::fromHex("FFFB01"));
        QVERIFY(!pane.LocalEchoEnable);
        QVERIFY(sent.isEmpty()); // not connected: no answer
        connected = true;
        // FF FD 03 in front asks for another option and gets no answer; only the echo offer does.
        // It is accepted although local echo is already off.
        pane.ShowReceived(QByteArray::fromHex("FFFD03FFFB01"));
        QCOMPARE(sent, QByteArray::fromHex("FFFD01"));
        QCOMPARE(pane.SentNVT(), QByteArray::fromHex("FFFD01")); // shown as sent
    }

    void initialSearchAndProxyMode() {
        auto form = std::make_unique<TForm1>();
        form->runModal = [](QDialog&) { return 0; };
        form->SaveSettingsOnClose = false;
        int searches = 0;
        // Replaces the question about the proxy service, so the result does not depend on the
        // machine. The search is replaced as well and only counted.
        form->proxyServiceRunning = [] { return true; };
        form->udpSetupTab().findDevicesOperation = [&] { ++searches; };
        control_test::showStarted(*form);
        // The proxy check runs after the start, from the event loop, so the caption changes late.
        // The search still takes place in proxy mode.
        QTRY_COMPARE(find<QTabWidget>(form.get(), "PageControl1")->tabText(0),
                     QString("UDP Setup (proxy mode)"));
        QTRY_COMPARE(searches, 1);
    }

    void pageShortcuts() {
        auto form = startedWindow();
        // Counts down so that each command really changes the page: the window starts on page 0,
        // and the first step goes to 6.
        for (int page = 6; page >= 0; --page) {
            windowCommand(form.get(), page)->trigger();
            QCOMPARE(find<QTabWidget>(form.get(), "PageControl1")->currentIndex(), page);
        }
        // Commands 0 to 6 choose the pages with Ctrl+F1 to Ctrl+F7, so number 3 has F4. Commands 7
        // to 9 are the send keys F1 to F3.
        QCOMPARE(windowCommand(form.get(), 3)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F4));
        // The keys themselves reach the actions.
        form->activateWindow();
        // Keyboard focus exists only in an active window; the focus checks below would fail
        // without it.
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QTest::keyClick(form.get(), Qt::Key_F5, Qt::ControlModifier);
        QCOMPARE(find<QTabWidget>(form.get(), "PageControl1")->currentIndex(), int(PageUdp));
        QTRY_VERIFY(find<QPlainTextEdit>(form->udpTab(), "UDPServerSentRichEdit")->hasFocus());
        QTest::keyClick(form.get(), Qt::Key_F1, Qt::ControlModifier);
        QTRY_VERIFY(find<QPushButton>(form->udpSetupTab(), "BitBtn1")->hasFocus());
        // Ctrl+F1 left the UDP Setup page in front, which has no send buttons, so the UDP page is
        // chosen again before F2 is pressed.
        QTest::keyClick(form.get(), Qt::Key_F5, Qt::ControlModifier);
        int sent = 0;
        form->setSendOperation(PageUdp, 1, [&] { ++sent; });
        QTest::keyClick(form.get(), Qt::Key_F2);
        QCOMPARE(sent, 1);
        QCOMPARE(windowCommand(form.get(), 9)->shortcut(), QKeySequence(Qt::Key_F3));
    }

    void sendKeys_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QList<int>>("pressed"); // button pressed by F1, F2, F3; -1 none
        QTest::newRow("UDP Setup") << int(PageUdpSetup) << QList<int>{-1, -1, -1};
        QTest::newRow("Serial") << int(PageSerial) << QList<int>{0, 1, 2};
        QTest::newRow("TCP Client") << int(PageTcpClient) << QList<int>{0, 1, 2};
        // Only F1 sends on this page; F2 and F3 must do nothing.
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
            // Gives an operation to each page and button, also where no key leads to it. A key
            // that reached the wrong page or button is then recorded as the wrong pair instead of
            // passing unnoticed.
            for (int b = 0; b < 3; ++b)
                form->setSendOperation(p, b, [&calls, p, b] { calls.append({p, b}); });
        }
        find<QTabWidget>(form.get(), "PageControl1")->setCurrentIndex(page);
        for (int fkey = 1; fkey <= 3; ++fkey) {
            calls.clear();
            QCOMPARE(sendButtonForKey(page, fkey), pressed[fkey - 1]);
            // Send commands follow the seven pages, so F1 is command 7 and F3 is command 9.
            windowCommand(form.get(), 6 + fkey)->trigger();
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
        QVERIFY(
            !find<QPushButton>(form->serialTab(), "SerialSendButton1")->isEnabled()); // port closed
        find<QTabWidget>(form.get(), "PageControl1")->setCurrentIndex(PageSerial);
        // The key calls the operation itself and not the button's click(), which would do nothing
        // while the button is disabled.
        windowCommand(form.get(), 7)->trigger(); // F1 works on a disabled button
        QCOMPARE(sent, 1);
        find<QPushButton>(form->serialTab(), "SerialSendButton1")->setEnabled(true);
        find<QPushButton>(form->serialTab(), "SerialSendButton1")->click();
        QCOMPARE(sent, 2);
    }

    void addressSplit_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("port");
        QTest::newRow("address and port") << "192.168.1.7:4001"
                                          << "192.168.1.7"
                                          << "4001";
        // Without a colon the port box gets 23, the Telnet port. A colon with nothing behind it,
        // as in the last row, gives an empty port instead.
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
            {find<QLineEdit>(form->tcpClientTab(), "TCPClientIPAddressEdit"),
             find<QLineEdit>(form->tcpClientTab(), "TCPClientPortEdit")},
            {find<QLineEdit>(form->udpTab(), "UDPServerIPAddressEdit"),
             find<QLineEdit>(form->udpTab(), "UDPServerModulePortEdit")},
            {find<QLineEdit>(form->testModeTab(), "TestIPAddressEdit"),
             find<QLineEdit>(form->testModeTab(), "TestPortEdit")}};
        for (const auto& [addressBox, portBox] : boxes) {
            addressBox->setText(text);
            // The split happens when the address box loses the focus. The event is sent by hand,
            // so the box needs neither the focus nor an active window.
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
            {find<QLineEdit>(form->tcpClientTab(), "TCPClientIPAddressEdit"),
             find<QLineEdit>(form->tcpClientTab(), "TCPClientPortEdit"),
             find<QPushButton>(form->tcpClientTab(), "TCPClientConnectDisconnectBitBtn"),
             PageTcpClient},
            {find<QLineEdit>(form->udpTab(), "UDPServerIPAddressEdit"),
             find<QLineEdit>(form->udpTab(), "UDPServerModulePortEdit"),
             find<QPushButton>(form->udpTab(), "UDPServerOpenCloseBitBtn"), PageUdp},
            {find<QLineEdit>(form->testModeTab(), "TestIPAddressEdit"),
             find<QLineEdit>(form->testModeTab(), "TestPortEdit"),
             find<QPushButton>(form->testModeTab(), "TestConnectDisconnectBitBtn"), PageTestMode}};
        for (const auto& [addressBox, portBox, button, page] : tabs) {
            find<QTabWidget>(form.get(), "PageControl1")->setCurrentIndex(page);
            addressBox->setFocus();
            addressBox->setText("10.0.0.9:2000");
            // The focus has to be in the box before the key is pressed: the split depends on the
            // box losing it.
            QTRY_VERIFY(addressBox->hasFocus());
            // Return here and Enter on the port box below are two different keys in Qt, the main
            // one and the one on the keypad, so both are covered.
            QTest::keyClick(addressBox, Qt::Key_Return);
            QTRY_VERIFY(portBox->hasFocus());
            // Moving on to the port box has already split the text, so the port is filled in when
            // the user arrives there.
            QCOMPARE(addressBox->text(), QString("10.0.0.9"));
            QCOMPARE(portBox->text(), QString("2000"));
            QTest::keyClick(portBox, Qt::Key_Enter);
            QTRY_VERIFY(button->hasFocus());
        }
    }

    void paneFocusKeysStayOnThePage_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("sentWindow"); // the pane's sent window, else its received one
        QTest::addColumn<bool>("back");       // Ctrl+Shift+Tab, else Ctrl+Tab
        const std::pair<const char*, int> pages[] = {{"Serial", PageSerial},
                                                     {"TCP Client", PageTcpClient},
                                                     {"TCP Server", PageTcpServer},
                                                     {"UDP", PageUdp},
                                                     {"Test Mode", PageTestMode}};
        // Five pages, two windows and two directions make 20 rows, named like "UDP sent Ctrl+Tab".
        for (const auto& [name, page] : pages)
            for (bool sent : {false, true})
                for (bool back : {false, true})
                    QTest::addRow("%s %s %s", name, sent ? "sent" : "received",
                                  back ? "Ctrl+Shift+Tab" : "Ctrl+Tab")
                        << page << sent << back;
    }
    // In every pane window, the one that sends what is typed and the one that only shows,
    // Ctrl+Tab and Ctrl+Shift+Tab move the focus to another control of the same page; the
    // page stays.
    void paneFocusKeysStayOnThePage() {
        QFETCH(int, page);
        QFETCH(bool, sentWindow);
        QFETCH(bool, back);
        auto form = startedWindow();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        find<QTabWidget>(form.get(), "PageControl1")->setCurrentIndex(page);
        QPlainTextEdit* window =
            control_test::paneWindow(form.get(), form->tab(page).paneIndex(), sentWindow);
        QVERIFY(window);
        window->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(window->hasFocus());
        // Compared at the end, because a pane window takes typed keys and could treat Tab as one
        // of them.
        const QString before = window->toPlainText();
        // Qt reports Shift+Tab as Key_Backtab, so that is the key to send for the way back.
        if (back)
            QTest::keyClick(window, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        else
            QTest::keyClick(window, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(find<QTabWidget>(form.get(), "PageControl1")->currentIndex(), page);
        QWidget* now = QApplication::focusWidget();
        QVERIFY(now);
        QVERIFY2(now != window, qPrintable(window->objectName()));
        // A focus that left the page, for the tab strip or a control around it, fails here even
        // though the shown page did not change.
        QVERIFY2(pageSheet(form.get(), page)->isAncestorOf(now), qPrintable(now->objectName()));
        QCOMPARE(window->toPlainText(), before); // nothing was typed into the pane
    }

    // A page's scrolling area is no Tab stop of its own: the focus goes from control to
    // control of the page.
    void pageAreaTakesNoFocus() {
        auto form = startedWindow();
        for (int page = 0; page < PageCount; ++page) {
            QWidget* sheet = pageSheet(form.get(), page);
            // Climbs from the page to the tab control and checks each widget between them. The tab
            // control itself is left out, since its strip may take the focus.
            for (QWidget* around = sheet->parentWidget();
                 around && around != find<QTabWidget>(form.get(), "PageControl1");
                 around = around->parentWidget())
                QVERIFY2(
                    !(around->focusPolicy() & Qt::TabFocus),
                    qPrintable(QString("%1 around %2")
                                   .arg(around->metaObject()->className(), sheet->objectName())));
        }
    }

    void globalMenuOnlyOnTheTabStrip() {
        auto form = startedWindow();
        QTabBar* tabs = find<QTabWidget>(form.get(), "PageControl1")->tabBar();
        // The press on the page comes first, while the menu has not been opened yet; afterwards a
        // visible menu could be left from the press on the strip.
        QTest::mousePress(pageSheet(form.get(), 0), Qt::RightButton, {}, QPoint(40, 40));
        QVERIFY(!find<QMenu>(form.get(), "GlobalPopupMenu")->isVisible());
        QTest::mousePress(tabs, Qt::RightButton, {}, tabs->tabRect(2).center());
        QTRY_VERIFY(find<QMenu>(form.get(), "GlobalPopupMenu")->isVisible());
        // An open popup menu takes the mouse and keyboard, so it is closed before the test goes
        // on.
        find<QMenu>(form.get(), "GlobalPopupMenu")->hide();
        // A point near the top lies in the strip, one 5 pixels above the bottom of the tab control
        // lies in the page.
        QVERIFY(form->inTabStrip(QPoint(5, 2)));
        QVERIFY(!form->inTabStrip(
            QPoint(5, find<QTabWidget>(form.get(), "PageControl1")->height() - 5)));
        const QList<QAction*> items = find<QMenu>(form.get(), "GlobalPopupMenu")->actions();
        QCOMPARE(items.size(), 4);
        QCOMPARE(items[0]->text(), QString("Clear All Windows"));
        QVERIFY(items[1]->isSeparator());
        QCOMPARE(items[2]->text(), QString("Set Default Settings an (Clear Windows Register)"));
        QCOMPARE(items[3]->text(), QString("Properties..."));
    }

    void clearAllWindows() {
        auto form = startedWindow();
        // All nine windows, the status window of the TCP server included. A new pane window has to
        // be added here, or the command could miss it without a failure.
        const QList<QPlainTextEdit*> windows = {
            find<QPlainTextEdit>(form->serialTab(), "SerialRichEdit"),
            find<QPlainTextEdit>(form->tcpClientTab(), "TCPClientRichEdit"),
            find<QPlainTextEdit>(form->tcpServerTab(), "TCPServerRecievedRichEdit"),
            find<QPlainTextEdit>(form->tcpServerTab(), "TCPServerSentRichEdit"),
            find<QPlainTextEdit>(form->tcpServerTab(), "TCPServerStatusRichEdit"),
            find<QPlainTextEdit>(form->udpTab(), "UDPServerRecievedRichEdit"),
            find<QPlainTextEdit>(form->udpTab(), "UDPServerSentRichEdit"),
            find<QPlainTextEdit>(form->testModeTab(), "TestRecievedRichEdit"),
            find<QPlainTextEdit>(form->testModeTab(), "TestSentRichEdit")};
        for (QPlainTextEdit* window : windows)
            window->setPlainText("data");
        find<QAction>(form.get(), "ClearAllWindowsItem")->trigger();
        for (QPlainTextEdit* window : windows)
            QVERIFY2(window->toPlainText().isEmpty(), qPrintable(window->objectName()));
    }

    void licenseWindow() {
        auto form = startedWindow();
        QVERIFY(form->ShowLicense);
        {
            // The dialog holds a reference to the caller's flag, so the flag has to outlive it and
            // changes while the dialog is still there.
            bool flag = true;
            TLicenseForm license(flag, form.get());
            QCOMPARE(license.windowTitle(), QString("License information"));
            QVERIFY(find<QCheckBox>(&license, "DontShowLaterCheckBox")->isEnabled());
            QVERIFY(find<QTextBrowser>(&license, "LicenseText")
                        ->toPlainText()
                        .contains("Distribution"));
            find<QCheckBox>(&license, "DontShowLaterCheckBox")->setChecked(true);
            license.reject(); // closed by the frame: nothing changes
            QVERIFY(flag);
            // The check mark is still set after reject(), so the button now applies it: later
            // starts no longer show the window.
            find<QPushButton>(&license, "CloseBitBtn")->click();
            QVERIFY(!flag);
        }
        {
            // Once the window has been switched off, opening it by hand offers no way to change
            // that; closing it must not turn the flag on again.
            bool flag = false;
            TLicenseForm license(flag, form.get());
            QVERIFY(!find<QCheckBox>(&license, "DontShowLaterCheckBox")->isEnabled());
            find<QPushButton>(&license, "CloseBitBtn")->click();
            QVERIFY(!flag); // stays off
        }
        int opened = 0;
        form->runModal = [&](QDialog& dialog) {
            ++opened;
            // Returns 1 only for the licence window, the way a dialog's result is given back; the
            // count below shows that the button opened one dialog.
            return qobject_cast<TLicenseForm*>(&dialog) ? 1 : 0;
        };
        find<QPushButton>(form->aboutTab(), "ShowLicenseButton")->click();
        QCOMPARE(opened, 1);
    }

    // The licence window of a first start comes once the show has ended, over the window
    // already on the screen: never from inside the show, before the window is mapped,
    // where its event loop would leave the window manager nothing to give the focus back
    // to (that the window then takes the keyboard is the journey license_gives_focus_back).
    void licenseFollowsTheShownWindow() {
        auto form = std::make_unique<TForm1>();
        form->SaveSettingsOnClose = false;
        int shown = 0;
        bool windowOnScreen = false;
        bool parentIsWindow = false;
        form->runModal = [&](QDialog& dialog) {
            if (!qobject_cast<TLicenseForm*>(&dialog))
                return 0;
            ++shown;
            windowOnScreen = form->windowHandle() && form->windowHandle()->isVisible();
            parentIsWindow = dialog.parentWidget() == form.get();
            // Closed by its button from its own event loop, as a user closes it.
            QTimer::singleShot(0, &dialog, [&dialog] {
                control_test::find<QPushButton>(&dialog, QStringLiteral("CloseBitBtn"))->click();
            });
            // Runs the dialog's own event loop, in which the zero timer set above fires and clicks
            // the button. A direct click before exec() would come too early to end it.
            return dialog.exec();
        };
        form->show();
        // Right after show() neither the licence nor the rest of the start has run; both wait for
        // the event loop that the QTRY below turns.
        QCOMPARE(shown, 0);
        QVERIFY(!form->started());
        QTRY_VERIFY(form->started());
        QCOMPARE(shown, 1);
        QVERIFY(windowOnScreen);
        QVERIFY(parentIsWindow);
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
        // The window thread is blocked here, so all 50 messages are queued before the first is
        // handled. The test thus covers a full queue, and the worker cannot outlive the window it
        // posts to.
        worker.join();
        QTRY_COMPARE(seen.size(), 50);
        QVERIFY(onWindowThread);
        // The numbers must come back as 0 to 49: a lost message, a doubled one or a changed order
        // fails here.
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
        QVERIFY(shown(find<QPlainTextEdit>(form->serialTab(), "SerialRichEdit")).isEmpty());

        // Both threads are created but not started, so the test is the only one to write to the
        // ring and the positions checked below are fixed.
        form->serialTab().serialThread = std::make_unique<IdleSerialThread>();
        form->serialTab().uploadThread = std::make_unique<IdleUploadThread>();
        SerialReceiveRing& ring = form->serialTab().serialThread->receiveRing();
        ring.put(QByteArray(2040, 'x'));
        postWindowMessage(form.get(), UM_SERIAL_DATA);
        QCoreApplication::processEvents();
        QCOMPARE(ring.readPosition(), 2040);
        // The 2040 bytes of the first batch are removed, so that the comparison below sees the
        // second batch alone.
        find<QPlainTextEdit>(form->serialTab(), "SerialRichEdit")->clear();
        ring.put(QByteArray("ABCDEFGHIJKL")); // wraps round the end of the ring
        postWindowMessage(form.get(), UM_SERIAL_DATA);
        QCoreApplication::processEvents();
        QCOMPARE(shown(find<QPlainTextEdit>(form->serialTab(), "SerialRichEdit")),
                 QString("ABCDEFGHIJKL"));
        // The ring holds 2048 bytes: from position 2040 the first 8 letters reach its end and the
        // last 4 go to the start, so 2040 + 12 - 2048 = 4.
        QCOMPARE(ring.readPosition(), 4);
        // The upload sees both batches, in order.
        QByteArray handed;
        QCOMPARE(form->serialTab().uploadThread->received().take(&handed, 0),
                 ReceivedBytesQueue::Taken::Bytes);
        // The upload gets the bytes unchanged, whatever the window did with its text, and clearing
        // the window took nothing from it.
        QCOMPARE(handed, QByteArray(2040, 'x') + "ABCDEFGHIJKL");
    }

    void serialPortMessages() {
        auto form = startedWindow();
        form->serialTab().serialPortName = "COM7";
        postWindowMessage(form.get(), UM_SERIAL_OPENED);
        // The parameter is a set of bits, one per modem line. CTS and RLSD are set, so the first
        // and the last lamp light up.
        postWindowMessage(form.get(), UM_MODEM_STATUS, ModemCts | ModemRlsd);
        QCoreApplication::processEvents();
        QVERIFY(shown(find<QPlainTextEdit>(form->serialTab(), "SerialRichEdit"))
                    .contains("Serial port COM7 opened"));
        QCOMPARE(find<QPushButton>(form->serialTab(), "SerialOpenCloseBitBtn")->text(),
                 QString("Close"));
        QVERIFY(!find<QComboBox>(form->serialTab(), "ComPortBaudComboBox")->isEnabled());
        // An open port locks its settings and the firmware button, which would need the port for
        // itself, and frees the send buttons.
        QVERIFY(!find<QPushButton>(form->serialTab(), "NVKFWUpdateButton")->isEnabled());
        QVERIFY(find<QCheckBox>(form->serialTab(), "DTRCheck")->isEnabled());
        QVERIFY(find<QPushButton>(form->serialTab(), "SerialSendButton3")->isEnabled());
        const QList<bool> lit = {true, false, false, true};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(find<QLabel>(form->serialTab(), kLampNames[i])->property("lit").toBool(),
                     lit[i]);

        // A running thread is put in place, because the failure message has to stop it, wait for
        // it and release it, not merely change the labels.
        form->serialTab().serialThread = std::make_unique<IdleSerialThread>();
        form->serialTab().serialThread->start();
        postWindowMessage(form.get(), UM_SERIAL_OPEN_FAILED);
        QCoreApplication::processEvents();
        QVERIFY(!form->serialTab().serialThread);
        QVERIFY(shown(find<QPlainTextEdit>(form->serialTab(), "SerialRichEdit"))
                    .contains("Serial port COM7 opening error"));
        QCOMPARE(find<QPushButton>(form->serialTab(), "SerialOpenCloseBitBtn")->text(),
                 QString("Open"));
        QVERIFY(find<QComboBox>(form->serialTab(), "ComPortBaudComboBox")->isEnabled());
        // No modem status was posted after the failure, so closing the port must clear the lamps
        // by itself.
        for (const char* lamp : kLampNames)
            QVERIFY(!find<QLabel>(form->serialTab(), lamp)->property("lit").toBool());
    }

    void fileSendMessages() {
        auto form = startedWindow();
        find<QWidget>(form->serialTab(), "SerialSendFilePanel")->show();
        postWindowMessage(form.get(), UM_SERIAL_SEND_PROGRESS, 300);
        QCoreApplication::processEvents();
        // No file size is set yet, so the count stands for the total as well.
        QCOMPARE(find<QLabel>(form->serialTab(), "SerialSendFilePanelCount")->text(),
                 QString("300/300"));
        form->serialTab().serialSendFileSize = 1000;
        postWindowMessage(form.get(), UM_SERIAL_SEND_PROGRESS, 400);
        postWindowMessage(form.get(), UM_SERIAL_SEND_DONE, 12345);
        QCoreApplication::processEvents();
        QCOMPARE(find<QLabel>(form->serialTab(), "SerialSendFilePanelCount")->text(),
                 QString("400/1000"));
        // The 12345 that came with the end message is not shown: label and bar keep the last
        // progress, and the panel is hidden.
        QCOMPARE(find<QProgressBar>(form->serialTab(), "SerialSendFilePanelBar")->value(), 400);
        QVERIFY(find<QWidget>(form->serialTab(), "SerialSendFilePanel")->isHidden());

        find<QWidget>(form->tcpClientTab(), "TCPSendFilePanel")->show();
        postWindowMessage(form.get(), UM_TCP_SEND_END, TcpSendConnectionClosed);
        QCoreApplication::processEvents();
        QVERIFY(find<QWidget>(form->tcpClientTab(), "TCPSendFilePanel")->isHidden());
        QCOMPARE(box_test::last().text, QString("TCP Conection was closed. File not send"));
        QCOMPARE(box_test::last().caption, QString("Send file"));
        box_test::clear();
        // A file that was sent to its end closes quietly; only the broken connection above is
        // worth a box.
        postWindowMessage(form.get(), UM_TCP_SEND_END, TcpSendEndOfFile);
        QCoreApplication::processEvents();
        QVERIFY(box_test::records().isEmpty());
    }

    void uploadEndTimeoutAndQuit() {
        auto form = startedWindow();
        form->serialTab().uploadThread = std::make_unique<IdleUploadThread>();
        postWindowMessage(form.get(), UM_XMODEM_PROGRESS, 1024);
        QCoreApplication::processEvents();
        QCOMPARE(find<QLabel>(form->serialTab(), "NVKFWUpdateCountLabel")->text(),
                 QString("1024/4096"));
        form->serialTab().uploadThread->start();
        // The idle thread ends only when asked. The end message makes the window wait for the
        // thread and release it, so the request has to come first.
        form->serialTab().uploadThread->requestStop();
        postWindowMessage(form.get(), UM_XMODEM_END, 1);
        QCoreApplication::processEvents();
        QVERIFY(!form->serialTab().uploadThread);
        QCOMPARE(box_test::last().text, QString("Timeout error. Firmware not updated."));
        QCOMPARE(box_test::last().caption, QString("NVK FW update"));
        // After a time-out the user may try again, so the window stays open and the button is
        // enabled.
        QVERIFY(find<QPushButton>(form->serialTab(), "NVKFWUpdateTryAgainBitBtn")->isEnabled());
        QVERIFY(!form->panesDestroyed());

        // An end message after the upload is over changes nothing.
        postWindowMessage(form.get(), UM_XMODEM_END, 0);
        QCoreApplication::processEvents();
        QVERIFY(!form->panesDestroyed());

        // Cancel after the time-out ends the upload as a finished one does: the port
        // closes and, with "-q", the program ends, with a status that says it failed.
        form->serialTab().serialThread = std::make_unique<IdleSerialThread>();
        form->serialTab().serialThread->start();
        form->serialTab().QuitAfterUpload = true;
        find<QWidget>(form->serialTab(), "NVKFWUpdatePanel")->show();
        find<QPushButton>(form->serialTab(), "NVKFWUpdateCancelBitBtn")->click();
        QVERIFY(!form->serialTab().serialThread);
        QVERIFY(find<QWidget>(form->serialTab(), "NVKFWUpdatePanel")->isHidden());
        // The window closed by itself, so the status is how a script that started the program with
        // "-q" learns that the upload failed.
        QCOMPARE(form->serialTab().uploadExitStatus, 1);
        QVERIFY(form->panesDestroyed()); // the window closed
    }

    // The device search answers late (it may be as the window closes); its answer fills
    // the port list in place. The box keeps the model and the list it showed, so nothing
    // an accessibility client was told of goes away at a moment the search decides.
    void portListIsRefilledInPlace() {
        auto form = startedWindow();
        QComboBox* box = find<QComboBox>(form->serialTab(), "ComPortNameComboBox");
        find<QTabWidget>(form.get(), "PageControl1")->setCurrentIndex(PageSerial);
        QVERIFY(box->count() >= 100);
        // A QPointer turns null when its object is deleted, so a box that was given a new model or
        // list is noticed even if the new one had the same address.
        const QPointer<QAbstractItemModel> model = box->model();
        const QPointer<QAbstractItemView> list = box->view();
        // The refill removes the old rows before it adds new ones, and that is the sign that the
        // device search has answered.
        QSignalSpy refilled(model.data(), &QAbstractItemModel::rowsRemoved);
        // The search asks the system for its devices and may take long on some machines, hence the
        // 20 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(refilled.count() >= 1, 20000);
        QVERIFY(model);
        QVERIFY(list);
        QCOMPARE(box->model(), model.data());
        QCOMPARE(box->view(), list.data());
        QCOMPARE(box->count(), 100 + int(QSerialPortInfo::availablePorts().size()));
        QCOMPARE(box->itemText(99), QString("COM100"));
    }

    void closingStopsAndJoinsThreads() {
        auto form = startedWindow();
        // The list is shared by the whole program, so names from an earlier use are removed first.
        stopOrder.clear();
        form->serialTab().serialThread =
            std::make_unique<RecordingThread<SerialPortWorker>>("serial");
        form->tcpClientTab().tcpSendFileThread =
            std::make_unique<RecordingThread<WorkerThread>>("tcp");
        form->serialTab().uploadThread = std::make_unique<RecordingThread<UploadWorker>>("upload");
        form->serialTab().serialThread->start();
        form->tcpClientTab().tcpSendFileThread->start();
        form->serialTab().uploadThread->start();
        form->close();
        // The threads were started as serial, tcp, upload, so the expected order is the window's
        // own and not the order of starting.
        QCOMPARE(stopOrder, (QStringList{"upload", "tcp", "serial"}));
        for (const auto& pane : form->panes.terminals())
            QVERIFY(!pane);
        QVERIFY(!form->serialTab().serialThread);
        QVERIFY(!form->serialTab().uploadThread);
        // Messages that arrive after the close find nothing to act on.
        form->serialTab().serialPortName = "COM1";
        // close() ends the work but does not delete the window, which the test still owns.
        // Messages can therefore still reach it and have to be harmless.
        postWindowMessage(form.get(), UM_SERIAL_OPENED);
        QCoreApplication::processEvents();
        QVERIFY(
            !shown(find<QPlainTextEdit>(form->serialTab(), "SerialRichEdit")).contains("opened"));
    }

    void countersTimerAndHelp() {
        auto form = startedWindow();
        QCOMPARE(find<QTimer>(form.get(), "CountersTimer")->interval(), 1000);
        // Shortened from a second to 5 ms, so that the test does not wait for a full interval.
        find<QTimer>(form.get(), "CountersTimer")->setInterval(5);
        TTerminal& tcp = *form->panes[PaneTcpServer];
        tcp.LogBytes = 1234;
        // The timer only looks at panes with this flag, copies their count into the label and
        // clears the flag again.
        tcp.LogChanged = true;
        form->panes[PaneSerial]->LogBytes = 99; // unchanged: its label stays
        QTRY_COMPARE(control_test::logBytesLabel(form.get(), tcp)->text(), QString("1234 bytes"));
        QVERIFY(!tcp.LogChanged);
        QCOMPARE(control_test::logBytesLabel(form.get(), *form->panes[PaneSerial])->text(),
                 QString("0 bytes"));
        // A request for help, as from the question mark in a title bar, brings up the Test Mode
        // page.
        QEvent help(QEvent::WhatsThis);
        QCoreApplication::sendEvent(form.get(), &help);
        QCOMPARE(find<QTabWidget>(form.get(), "PageControl1")->currentIndex(), int(PageTestMode));
    }

    void receiveRingWrapsAround() {
        SerialReceiveRing ring;
        // Leaves the write position on the last place of the ring. The bytes are taken at once, so
        // there is room for the next ones.
        ring.put(QByteArray(SerialReceiveRing::kSize - 1, 'a'));
        QCOMPARE(ring.takeNew().size(), SerialReceiveRing::kSize - 1);
        ring.put(QByteArray("xyz"));
        // "x" goes to the last place, "y" and "z" to places 0 and 1, so the next byte belongs at
        // 2.
        QCOMPARE(ring.writePosition(), 2);
        QCOMPARE(ring.takeNew(), QByteArray("xyz"));
        // Taking twice gives nothing the second time: what was handed out once counts as read.
        QCOMPARE(ring.takeNew(), QByteArray());
    }
};

WAYFOLD_TEST(TestMainWindow)
#include "tst_main_window.moc"
