/*
 * Tests a pane's context menu inside a real main window, from its items and shortcuts to the
 * options it sets and the properties dialog beside it. Most tests look up an action by its object
 * name, trigger it and read the TTerminal's fields, or set those fields and call popupMenuPopup,
 * which brings the items up to date and takes the window that Clear Window then acts on. File
 * choosers and modal dialogs are replaced by callbacks, so nothing waits for a user. Settings live
 * in the registry key that init deletes, so each test starts from the defaults.
 */
#include "tests/support/wayfold_test.h"
#include "tests/testterm/controls.h"
#include "tests/testterm/started_window.h"
#include "tests/testterm/tabs/network_fixture.h"

#include "testterm/panes/pane_menu.h"
#include "testterm/panes/properties_dialog.h"
#include "testterm/settings_store.h"
#include "testterm/tabs/tcp_client_link.h"

#include "platform/registry.h"
#include "platform/widgets/message_box.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

using namespace kestrum;
using control_test::find;
namespace box_test = platform::box_test;

namespace {

// A main window that stores its settings when it closes.
std::unique_ptr<TForm1> storingWindow() {
    auto form = std::make_unique<TForm1>();
    // A dialog opened during start-up would wait for input that never comes, so each one returns
    // 0, the value of QDialog::Rejected, at once. This and the next line have to come before
    // showStarted.
    form->runModal = [](QDialog&) { return 0; };
    form->ShowLicense = false;
    control_test::showStarted(*form);
    return form;
}

// The items of a menu, one a line: separators "-", sub-menus "name>" followed by their
// items indented, shortcuts after a tab.
QStringList layoutOf(const QMenu* menu, const QString& indent = {}) {
    QStringList lines;
    for (const QAction* item : menu->actions()) {
        if (item->isSeparator()) {
            lines << indent + "-";
            continue;
        }
        QString line = indent + item->text();
        // toString gives the portable form, so the expected "Ctrl+L" is the same on each platform.
        if (!item->shortcut().isEmpty())
            line += "\t" + item->shortcut().toString();
        // A sub-menu's own line comes first and its items follow two spaces deeper, so "Special
        // Chars>" is followed by "  ASCII Names". The recursion repeats this at each level.
        if (item->menu()) {
            lines << line + ">";
            lines += layoutOf(item->menu(), indent + "  ");
        } else {
            lines << line;
        }
    }
    return lines;
}

// The layouts are put together from these pieces; the items that differ between panes go in
// between them.
const QStringList kHead = {"HEX Enable", "CR/LF Enable"};
const QStringList kMiddle = {"-",
                             "Special Chars>",
                             "  ASCII Names",
                             "  Dots",
                             "  Hexadecimal",
                             "  Decimal",
                             "  -",
                             "  Text Mode",
                             "Transmit EOL>",
                             "  CRLF (DOS/Windows)",
                             "  LF (Unix)",
                             "  CR (Mac)",
                             "Word-Wrap Enable",
                             "-",
                             "Log to File>",
                             "  Log Enable\tCtrl+L",
                             "  Overwrite LOG File",
                             "  Log File..."};
// Its last line is still inside the sub-menu, so a layout can add more indented items before
// kTail, as the serial one does.
const QStringList kSendFile = {"Send File>", "  Send File...\tCtrl+O", "  Send File Again\tCtrl+S",
                               "  Abort\tCtrl+Q", "  Double \"FF\" Enable"};
const QStringList kTail = {"Hide Recieved Data\tCtrl+H",
                           "-",
                           "Copy to Clipboard\tCtrl+C",
                           "Send Clipboard As Text (max. 1024 Bytes)\tCtrl+V",
                           "-",
                           "Clear Window"};

} // namespace

class PaneMenuTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this before each test function and each data row. Without the deletion,
    // settings stored by one test would be read by the next window that loads them.
    void init() {
        box_test::clear();
        platform::RegistryKey::deleteKey(QString::fromLatin1(kSettingsKeyPath));
    }

    void menuLayout_data() {
        QTest::addColumn<int>("pane");
        QTest::addColumn<QStringList>("layout");
        // The serial pane has the fullest menu: its Send File sub-menu goes on with a separator
        // and the file generator.
        const QStringList serial = kHead + QStringList{"Local Echo", "Delete EOL", "NVT Enable"} +
                                   kMiddle + kSendFile +
                                   QStringList{"  -", "  Test File Generator..."} + kTail;
        const QStringList client = kHead + QStringList{"Local Echo", "Delete EOL", "NVT Enable"} +
                                   kMiddle + kSendFile + kTail;
        // The server and UDP panes have neither Local Echo nor a Send File sub-menu, so one layout
        // does for both.
        const QStringList server =
            kHead + QStringList{"Delete EOL", "NVT Enable"} + kMiddle + kTail;
        QTest::newRow("Serial") << int(PaneSerial) << serial;
        QTest::newRow("TCP Client") << int(PaneTcpClient) << client;
        QTest::newRow("TCP Server") << int(PaneTcpServer) << server;
        QTest::newRow("UDP") << int(PaneUdp) << server;
        // The Test pane also lacks NVT Enable, which leaves Delete EOL alone between the head and
        // the middle.
        QTest::newRow("Test") << int(PaneTest)
                              << kHead + QStringList{"Delete EOL"} + kMiddle + kTail;
    }
    void menuLayout() {
        QFETCH(int, pane);
        QFETCH(QStringList, layout);
        auto form = network_test::startedWindow();
        const PaneMenu* menu = form->panes.menu(pane);
        QVERIFY(menu);
        QCOMPARE(layoutOf(control_test::paneMenu(*form->panes[pane])), layout);
        // Both windows of the pane open it.
        for (const bool sent : {false, true})
            QCOMPARE(control_test::paneWindow(form.get(), pane, sent)->contextMenuPolicy(),
                     Qt::CustomContextMenu);
    }

    // A fresh pane, then options changed behind the menu: each opening shows them.
    void checksAndEnabledStatesFollowTheOptions() {
        auto form = network_test::startedWindow();
        PaneMenu& menu = *form->panes.menu(PaneSerial);
        TTerminal& pane = *form->panes[PaneSerial];
        // Called by hand in place of a right click. No window is named, since nothing in this test
        // acts on one.
        menu.popupMenuPopup(nullptr);
        // Without a log file name there is nothing to switch on or overwrite, so of the three log
        // items only the one that chooses the file is open.
        QVERIFY(!find<QAction>(&menu, "LogEnableItem")->isEnabled());
        QVERIFY(!find<QAction>(&menu, "OverwriteLogItem")->isEnabled());
        QVERIFY(find<QAction>(&menu, "LogFileItem")->isEnabled());
        QVERIFY(find<QAction>(&menu, "OverwriteLogItem")->isChecked());
        QVERIFY(!find<QAction>(&menu, "HexEnableItem")->isEnabled()); // Text Mode
        QVERIFY(find<QAction>(&menu, "CRLFEnableItem")->isEnabled());
        // The items of a choice are named after the value they set, so the name is built from the
        // enum value, not written out.
        QVERIFY(find<QAction>(&menu, QStringLiteral("SpecialCharsItem%1").arg(TTerminal::kTextMode))
                    ->isChecked());
        QVERIFY(!find<QAction>(&menu, "DeleteEOLItem")->isEnabled()); // no local echo
        QVERIFY(!find<QAction>(&menu, "SendFileAgainItem")->isEnabled());
        QVERIFY(find<QAction>(&menu, "WordWrapItem")->isChecked());

        // These go straight into the pane without an action being triggered, so it is the next
        // popup call that has to carry them to the items. Each differs from what the first half of
        // the test saw or relied on, where it saw one.
        pane.LocalEchoEnable = true;
        pane.DeleteEOLEnable = false;
        pane.EOLMode = TTerminal::kEolCR;
        pane.LogFileName = "/tmp/x.log";
        // Neither file is created here: a name is enough to enable the items that use it.
        pane.SendFileName = "/tmp/x.bin";
        pane.DoubleEnable = true;
        pane.NVTEnable = false;
        menu.popupMenuPopup(nullptr);
        QVERIFY(find<QAction>(&menu, "LocalEchoItem")->isChecked());
        QVERIFY(find<QAction>(&menu, "DeleteEOLItem")->isEnabled());
        QVERIFY(!find<QAction>(&menu, "DeleteEOLItem")->isChecked());
        QVERIFY(find<QAction>(&menu, QStringLiteral("TransmitEOLItem%1").arg(TTerminal::kEolCR))
                    ->isChecked());
        // The choice holds one mark at a time, so CRLF must be clear once CR is checked.
        QVERIFY(!find<QAction>(&menu, QStringLiteral("TransmitEOLItem%1").arg(TTerminal::kEolCRLF))
                     ->isChecked());
        QVERIFY(find<QAction>(&menu, "LogEnableItem")->isEnabled());
        QVERIFY(find<QAction>(&menu, "OverwriteLogItem")->isEnabled());
        QVERIFY(find<QAction>(&menu, "SendFileAgainItem")->isEnabled());
        QVERIFY(find<QAction>(&menu, "DoubleFFItem")->isChecked());
        QVERIFY(!find<QAction>(&menu, "NVTEnableItem")->isChecked());
    }

    // The HEX check mark survives Text Mode, which has no hex display.
    void hexDisplayComesBackAfterTextMode() {
        auto form = network_test::startedWindow();
        PaneMenu& menu = *form->panes.menu(PaneUdp);
        TTerminal& pane = *form->panes[PaneUdp];
        // Leaving Text Mode swaps the two display options: HEX can now be chosen and CR/LF cannot.
        find<QAction>(&menu, QStringLiteral("SpecialCharsItem%1").arg(TTerminal::kHexadecimal))
            ->trigger();
        QVERIFY(find<QAction>(&menu, "HexEnableItem")->isEnabled());
        QVERIFY(!find<QAction>(&menu, "CRLFEnableItem")->isEnabled());
        find<QAction>(&menu, "HexEnableItem")->trigger();
        QVERIFY(pane.HexEnable);
        find<QAction>(&menu, QStringLiteral("SpecialCharsItem%1").arg(TTerminal::kTextMode))
            ->trigger();
        // Text Mode switches the pane's option off, while the item, now disabled, remembers that
        // it was on.
        QVERIFY(!pane.HexEnable);
        QVERIFY(!find<QAction>(&menu, "HexEnableItem")->isEnabled());
        find<QAction>(&menu, QStringLiteral("SpecialCharsItem%1").arg(TTerminal::kHexadecimal))
            ->trigger();
        // Nobody triggered the HEX item again; choosing a display mode that has hex brings the
        // option back by itself.
        QVERIFY(pane.HexEnable);
        pane.ShowReceived("A\r");
        QCOMPARE(
            network_test::text(find<QPlainTextEdit>(form->udpTab(), "UDPServerRecievedRichEdit")),
            QString("{41}{0D}"));
    }

    // What the menu toggles is stored when the window closes and read when it starts.
    void togglesPersistAcrossARestart() {
        {
            // This window is gone before the second one is built, so the values checked further
            // down have to come from the store.
            auto form = storingWindow();
            PaneMenu& serial = *form->panes.menu(PaneSerial);
            // The mode comes first because a disabled QAction ignores trigger(), and the HEX item
            // is disabled in Text Mode.
            find<QAction>(&serial, QStringLiteral("SpecialCharsItem%1").arg(TTerminal::kDecimal))
                ->trigger();
            find<QAction>(&serial, "HexEnableItem")->trigger();
            find<QAction>(&serial, "WordWrapItem")->trigger();
            // Local Echo has to go on before Delete EOL for the same reason: the second item is
            // disabled without the first.
            find<QAction>(&serial, "LocalEchoItem")->trigger();
            find<QAction>(&serial, "DeleteEOLItem")->trigger();
            find<QAction>(&serial, QStringLiteral("TransmitEOLItem%1").arg(TTerminal::kEolLF))
                ->trigger();
            find<QAction>(&serial, "DoubleFFItem")->trigger();
            // One option each is changed in two other panes, to show that every pane's values are
            // stored apart. UDP is left alone and must still have NVT on afterwards.
            find<QAction>(form->panes.menu(PaneTcpServer), "NVTEnableItem")->trigger();
            find<QAction>(form->panes.menu(PaneTest), "CRLFEnableItem")->trigger();
            form->close();
        }
        auto form = storingWindow();
        // A failed load is reported with its own error text, which says more than the wrong values
        // that would follow from it.
        QVERIFY2(form->settingsLoad().values.ok(), qPrintable(form->settingsLoad().values.error()));
        const TTerminal& serial = *form->panes[PaneSerial];
        QCOMPARE(int(serial.Mode), int(TTerminal::kDecimal));
        QVERIFY(serial.HexEnable);
        QVERIFY(!serial.WordWrapEnable);
        QVERIFY(serial.LocalEchoEnable);
        QVERIFY(!serial.DeleteEOLEnable);
        QCOMPARE(int(serial.EOLMode), int(TTerminal::kEolLF));
        QVERIFY(serial.DoubleEnable);
        QVERIFY(!form->panes[PaneTcpServer]->NVTEnable);
        QVERIFY(!form->panes[PaneTest]->CRLFEnable);
        QVERIFY(form->panes[PaneUdp]->NVTEnable);
        PaneMenu& menu = *form->panes.menu(PaneSerial);
        // The items are brought up to date first, then must agree with the loaded options: Decimal
        // is a mode with HEX, so HEX is open and checked while CR/LF is disabled.
        menu.popupMenuPopup(nullptr);
        QVERIFY(find<QAction>(&menu, "HexEnableItem")->isEnabled());
        QVERIFY(find<QAction>(&menu, "HexEnableItem")->isChecked());
        QVERIFY(!find<QAction>(&menu, "CRLFEnableItem")->isEnabled());
        QVERIFY(find<QAction>(&menu, QStringLiteral("SpecialCharsItem%1").arg(TTerminal::kDecimal))
                    ->isChecked());
        QVERIFY(!find<QAction>(&menu, "WordWrapItem")->isChecked());
        // Checks the window itself as well, since a loaded flag that never reached the edit would
        // pass the test above.
        QCOMPARE(find<QPlainTextEdit>(form->serialTab(), "SerialRichEdit")->lineWrapMode(),
                 QPlainTextEdit::NoWrap);
        // No file was chosen in either window, so the caption ends in the blank after which a name
        // would follow.
        QCOMPARE(find<QAction>(&menu, "SendFileItem")->text(), QString("Send File... "));
        QCOMPARE(find<QAction>(&menu, "LogFileItem")->text(), QString("Log to File... "));
    }

    // Logging hides received data and greys the window; showing data again keeps the log.
    void logFromTheMenu() {
        QTemporaryDir dir;
        auto form = network_test::startedWindow();
        PaneMenu& menu = *form->panes.menu(PaneTcpServer);
        TTerminal& pane = *form->panes[PaneTcpServer];
        QPlainTextEdit* received = control_test::paneWindow(form.get(), PaneTcpServer, false);
        // Kept so that the greying can be seen as a change and its end as a return to the same
        // colour, whatever the platform's palette is.
        const QColor normal = received->palette().color(QPalette::Base);
        QString path = dir.filePath("a-rather-long-folder-name/and-a-long-file-name.log");
        // The folder has to exist, because a log in a missing folder cannot be opened, as the end
        // of this test shows.
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        // Stands in for the file dialog. It holds path by reference, so path must live as long as
        // the menu may call it.
        menu.chooseLogFile = [&] { return path; };
        find<QAction>(&menu, "LogFileItem")->trigger();
        QCOMPARE(pane.LogFileName, path);
        // A long path is cut to its last 30 characters: the caption ends in "...
        // -name/and-a-long-file-name.log", where 5 characters of the folder, the slash and the 24
        // of the file name make 30.
        QCOMPARE(find<QAction>(&menu, "LogFileItem")->text(),
                 "Log to File... ... " + path.right(30));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // The file gets content beforehand so that appending can be told from overwriting.
        old.write(QByteArray(1234, 'o'));
        // Closing writes the bytes out before the pane opens the file, and lets the same QFile be
        // opened again for reading later.
        old.close();
        // Overwriting is on in a fresh pane, so one trigger turns it off. This has to happen
        // before logging starts, since the item is disabled while the log is open.
        find<QAction>(&menu, "OverwriteLogItem")->trigger(); // append
        QVERIFY(!pane.OverwriteLog);

        find<QAction>(&menu, "LogEnableItem")->trigger();
        QVERIFY(pane.LogEnable);
        // Switching the log on hides received data too, though nobody asked for that separately.
        QVERIFY(pane.HideReceived);
        QVERIFY(!control_test::logPanel(form.get(), pane)->isHidden());
        // The count starts from what the file already holds, as the log is being appended to.
        QCOMPARE(control_test::logBytesLabel(form.get(), pane)->text(), QString("1234 bytes"));
        QVERIFY(received->palette().color(QPalette::Base) != normal);
        menu.popupMenuPopup(received);
        QVERIFY(!find<QAction>(&menu, "OverwriteLogItem")->isEnabled());
        QVERIFY(!find<QAction>(&menu, "LogFileItem")->isEnabled());
        // Hidden text leaves the window empty but still goes into the log, which the file's
        // content proves below.
        pane.ShowReceived("hidden");
        QCOMPARE(network_test::text(received), QString());

        // Hiding is already on, so this trigger turns it off; the log stays open and takes "shown"
        // as well.
        find<QAction>(&menu, "HideReceivedItem")->trigger();
        QCOMPARE(received->palette().color(QPalette::Base), normal);
        pane.ShowReceived("shown");
        QCOMPARE(network_test::text(received), QString("shown"));

        // The second trigger closes the log, and only then is the file read back.
        find<QAction>(&menu, "LogEnableItem")->trigger();
        QVERIFY(!pane.LogEnable);
        QVERIFY(control_test::logPanel(form.get(), pane)->isHidden());
        QVERIFY(old.open(QIODevice::ReadOnly));
        // The 1234 old bytes come first, then the 6 of "hidden" and the 5 of "shown", with nothing
        // between them: 1245 in all.
        QCOMPARE(old.readAll(), QByteArray(1234, 'o') + "hiddenshown");

        // A log that cannot be opened.
        pane.LogFileName = dir.filePath("missing/folder/x.log");
        // A failed open must leave the option off and show an error box. box_test keeps the last
        // box, so no real one has to be closed.
        find<QAction>(&menu, "LogEnableItem")->trigger();
        QVERIFY(!pane.LogEnable);
        QCOMPARE(box_test::last().text, QString("Log file can not open"));
        QCOMPARE(box_test::last().kind, platform::BoxKind::Error);
    }

    // The menu's keys act on the focused pane window instead of typing control bytes.
    void copyClearAndHideKeys() {
        auto form = network_test::startedWindow();
        form->activateWindow();
        // Keyboard focus needs an active window, so the focus checks below would time out without
        // this wait.
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        // A widget on a page that is not showing cannot take the focus, so the pane's page is
        // brought to the front first.
        find<QTabWidget>(form.get(), "PageControl1")->setCurrentIndex(PageTcpServer);
        TTerminal& pane = *form->panes[PaneTcpServer];
        PaneMenu& menu = *form->panes.menu(PaneTcpServer);
        QPlainTextEdit* received = control_test::paneWindow(form.get(), PaneTcpServer, false);
        QPlainTextEdit* sentWindow = control_test::paneWindow(form.get(), PaneTcpServer, true);
        // The two texts differ so that the clipboard shows which window a copy came from.
        pane.ShowReceived("received text");
        pane.ShowSent("sent text");
        // Shown text can wait in the view before it reaches the edit, and selectAll would miss
        // what has not arrived yet.
        flushTerminalWindow(received);
        flushTerminalWindow(sentWindow);
        received->selectAll();
        // Both windows hold a selection at the same time, so it is the focus alone that decides
        // what Ctrl+C copies.
        sentWindow->selectAll();

        received->setFocus();
        QTRY_VERIFY(received->hasFocus());
        QTest::keyClick(received, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QString("received text"));
        sentWindow->setFocus();
        QTRY_VERIFY(sentWindow->hasFocus());
        QTest::keyClick(sentWindow, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QString("sent text"));
        // The option belongs to the pane, so the key works from the sent window although it is
        // received data that gets hidden.
        QTest::keyClick(sentWindow, Qt::Key_H, Qt::ControlModifier);
        QVERIFY(pane.HideReceived);

        // A right click on the sent window opens the menu there; Clear Window clears it.
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5),
                                sentWindow->viewport()->mapToGlobal(QPoint(5, 5)));
        // The event goes to the viewport, the child that receives mouse and context menu events in
        // a scrolling widget.
        QApplication::sendEvent(sentWindow->viewport(), &click);
        QMenu* popup = control_test::paneMenu(*form->panes[PaneTcpServer]);
        QTRY_VERIFY(popup->isVisible());
        QVERIFY(find<QAction>(&menu, "HideReceivedItem")->isChecked());
        popup->hide();
        // The window chosen when the menu opened still counts after the menu is hidden, so the
        // sent text goes and the received text stays.
        find<QAction>(&menu, "ClearWindowItem")->trigger();
        QCOMPARE(sentWindow->toPlainText(), QString());
        QCOMPARE(received->toPlainText(), QString("received text"));
        // Opening the menu for the other window moves the target, and the same item now clears
        // that one.
        menu.popupMenuPopup(received);
        find<QAction>(&menu, "ClearWindowItem")->trigger();
        QCOMPARE(received->toPlainText(), QString());
    }

    // The clipboard goes out on the TCP client's connection, at most 1024 characters,
    // echoed as plain text; without the focus on the sent window nothing goes out. The
    // file items send through the tab.
    void clipboardAndFileOverTcp() {
        network_test::LoopbackDevice device;
        auto form = network_test::startedWindow();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        find<QTabWidget>(form.get(), "PageControl1")->setCurrentIndex(PageTcpClient);
        TcpClientTab& tab = form->tcpClientTab();
        find<QLineEdit>(tab, "TCPClientIPAddressEdit")->setText("127.0.0.1");
        find<QLineEdit>(tab, "TCPClientPortEdit")->setText(device.port());
        find<QPushButton>(tab, "TCPClientConnectDisconnectBitBtn")->click();
        // The device accepting is not enough: the client learns of its connection in its own event
        // loop, so the next line waits for the link as well.
        QVERIFY(device.accept());
        QVERIFY(QTest::qWaitFor([&] { return tab.link->isConnected(); }, network_test::kWaitMs));
        TTerminal& pane = *form->panes[PaneTcpClient];
        // Without local echo the window would not show what was sent, and the comparison with the
        // text would fail.
        pane.LocalEchoEnable = true;
        // Empties the window, so that the later comparison sees the echo and nothing older.
        find<QPlainTextEdit>(tab, "TCPClientRichEdit")->clear();

        // The text has 1000 + 1 + 100 = 1101 characters, more than the limit of 1024. Character E9
        // lies outside ASCII and shows how such characters are sent.
        const QString text = QString(1000, 'a') + QChar(0xE9) + QString(100, 'b');
        QApplication::clipboard()->setText(text);
        find<QPlainTextEdit>(tab, "TCPClientRichEdit")->setFocus();
        QTRY_VERIFY(find<QPlainTextEdit>(tab, "TCPClientRichEdit")->hasFocus());
        QTest::keyClick(find<QPlainTextEdit>(tab, "TCPClientRichEdit"), Qt::Key_V,
                        Qt::ControlModifier);
        // The limit leaves 1024 - 1000 - 1 = 23 of the b's. E9 goes out as one byte and not as the
        // two of UTF-8, so characters and bytes count the same.
        const QByteArray expected = QByteArray(1000, 'a') + "\xe9" + QByteArray(23, 'b');
        QCOMPARE(device.take(1024), expected);
        QCOMPARE(network_test::text(find<QPlainTextEdit>(tab, "TCPClientRichEdit")),
                 text.left(1024));
        // The key of a disabled item (no log file chosen) is typed as usual.
        QTest::keyClick(find<QPlainTextEdit>(tab, "TCPClientRichEdit"), Qt::Key_L,
                        Qt::ControlModifier);
        // Ctrl with a letter types the letter's code less 64: L is 76, which gives 12, or 0c.
        QCOMPARE(device.take(1), QByteArray("\x0c"));
        QVERIFY(!pane.LogEnable);

        // From here on the focus is moved elsewhere, to show that opening the menu for a window is
        // not the same as that window having the focus.
        PaneMenu& menu = *form->panes.menu(PaneTcpClient);
        find<QLineEdit>(tab, "TCPClientSendEdit1")
            ->setFocus(); // the address boxes are off while connected
        QTRY_VERIFY(!find<QPlainTextEdit>(tab, "TCPClientRichEdit")->hasFocus());
        menu.popupMenuPopup(find<QPlainTextEdit>(tab, "TCPClientRichEdit"));
        find<QAction>(&menu, "SendClipboardItem")->trigger();
        // Nothing arriving cannot be waited for as such, so the device listens for a while and
        // must come back with no bytes. The clipboard still holds the long text.
        QCOMPARE(device.drain(300), QByteArray());

        // "Send File..." sends the chosen file on the connection and shows it in its caption.
        QTemporaryDir dir;
        QFile file(dir.filePath("out.bin"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("file\xff");
        // The file is closed before it is sent, so that its 5 bytes are on disk and not in the
        // buffer.
        file.close();
        tab.chooseSendFile = [&] { return file.fileName(); };
        // Doubling is turned on before the send: the single FF of the file goes out twice, which
        // makes 6 bytes of 5.
        find<QAction>(&menu, "DoubleFFItem")->trigger();
        find<QAction>(&menu, "SendFileItem")->trigger();
        QCOMPARE(device.take(6), QByteArray("file\xff\xff"));
        QCOMPARE(find<QAction>(&menu, "SendFileItem")->text(), "Send File... " + file.fileName());
    }

    void propertiesApplyToOnePageOrAll_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("closeBy");
        QTest::addColumn<QList<int>>("values"); // typed NVT length, time-out, window length
        QTest::addColumn<QList<int>>("taken");  // what the changed panes hold afterwards
        // In the order NVT length, time-out and window length. Each differs from the defaults 20,
        // 2000 and 5, so a pane that took them can be told from one that did not.
        const QList<int> typed{50, 3000, 20};
        // The page number is the index in the dialog's list: 0 to 4 are the panes in their own
        // order and 5 is all of them.
        QTest::newRow("TCP Client, OK") << 1 << "ok" << typed << typed;
        QTest::newRow("All pages, OK") << 5 << "ok" << typed << typed;
        // Cancel is expected to apply the values just as OK does; it is the close box that drops
        // them.
        QTest::newRow("Test, Cancel applies") << 4 << "cancel" << typed << typed;
        // An empty list means that no pane may change.
        QTest::newRow("UDP, close box applies nothing") << 3 << "close" << typed << QList<int>{};
        // Values below a range are raised to its start: 1 becomes 2, 5 becomes 100 and 0 becomes
        // 1.
        QTest::newRow("all pages, values held to the ranges")
            << 5 << "ok" << QList<int>{1, 5, 0} << QList<int>{2, 100, 1};
        // Values above a range are lowered to its end, so the three ranges are 2 to 1000, 100 to
        // 100000 and 1 to 1000.
        QTest::newRow("largest values")
            << 5 << "ok" << QList<int>{5000, 200000, 3000} << QList<int>{1000, 100000, 1000};
    }
    void propertiesApplyToOnePageOrAll() {
        QFETCH(int, page);
        QFETCH(QString, closeBy);
        QFETCH(QList<int>, values);
        QFETCH(QList<int>, taken);
        auto form = network_test::startedWindow();
        // Gives the serial pane a length other than the default 20, so that the boxes show whose
        // limits they hold.
        form->panes[PaneSerial]->NVTMaxLength = 33;
        // Works the dialog in place of a user and returns the result the caller would get from
        // running it. QVERIFY returns no value and so cannot be used in here; a wrong starting
        // value gives -1 instead, which is neither Accepted nor Rejected.
        form->runModal = [&](QDialog& dialog) {
            auto& properties = static_cast<TPropertiesForm&>(dialog);
            // The dialog is never really shown, so the step that fills its boxes is called by
            // hand.
            properties.FormShow();
            // The chosen pane's limits are shown; "All pages" keeps them.
            if (find<QSpinBox>(&properties, "NVTMaxLengthCSpinEdit")->value() != 33)
                return -1;
            find<QComboBox>(&properties, "PagesComboBox")->setCurrentIndex(page);
            // Choosing a single page loads that pane's limits, so the box must go from 33 to the
            // default 20.
            if (page != TPropertiesForm::kAllPages &&
                find<QSpinBox>(&properties, "NVTMaxLengthCSpinEdit")->value() != 20)
                return -1;
            // Typed after the page is chosen, since that choice would replace the values in the
            // boxes.
            find<QSpinBox>(&properties, "NVTMaxLengthCSpinEdit")->setValue(values[0]);
            find<QSpinBox>(&properties, "NVTErrorTimeoutCSpinEdit")->setValue(values[1]);
            find<QSpinBox>(&properties, "WindowMaxLengthCSpinEdit")->setValue(values[2]);
            if (closeBy == "cancel") {
                // Clicks the real button, so the result is the one that the button itself sets and
                // not one assumed by the test.
                find<QPushButton>(&properties, "CancelBitBtn")->click();
                return int(properties.result());
            }
            // The typed values are still in the boxes here; the Rejected result has to be enough
            // to drop them.
            if (closeBy == "close")
                return int(QDialog::Rejected);
            return int(QDialog::Accepted);
        };
        find<QAction>(form.get(), "PropertiesItem")->trigger();
        // Goes through every pane and not just the chosen one, so that a value that lands in the
        // wrong pane is found too.
        for (int pane = 0; pane < PaneCount; ++pane) {
            const TTerminal& t = *form->panes[pane];
            const QList<int> holds{t.NVTMaxLength, t.TimeoutTime, t.WindowMaxLength};
            // The list's index and the pane's number are compared directly, which holds only while
            // both have the same order.
            const bool changed =
                !taken.isEmpty() && (page == TPropertiesForm::kAllPages || page == pane);
            // For "TCP Client, OK" pane 1 holds 50, 3000 and 20, the serial pane keeps 33, 2000
            // and 5, and the others keep 20, 2000 and 5.
            const QList<int> defaults{pane == PaneSerial ? 33 : 20, 2000, 5};
            QCOMPARE(holds, changed ? taken : defaults);
        }
    }
};

// The class uses Q_OBJECT in a source file, so its moc output is included below, once the class is
// complete.
WAYFOLD_TEST(PaneMenuTest)
#include "tst_pane_menu.moc"
