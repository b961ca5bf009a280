/*
 * Drives the serial tab of a real main window over a pseudo-terminal pair made by socat: the tab
 * opens one end and a Peer in the test reads and writes the other. The tests work the controls as
 * a user would, then wait for text in the pane, since opening and receiving finish later than the
 * click that starts them. Tests that need the pair are skipped where socat is missing. Message
 * boxes are recorded instead of answered, and the record is cleared before each test, so a check
 * on the last box speaks of the running test only.
 */
#include "tests/support/wayfold_test.h"
#include "tests/testterm/controls.h"
#include "tests/testterm/links/socat_pair.h"
#include "tests/testterm/started_window.h"

#include "testterm/main_form.h"
#include "testterm/panes/qt_terminal_view.h"
#include "testterm/widgets/mode_notice_dialog.h"

#include "platform/widgets/message_box.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSerialPort>
#include <QTemporaryDir>

#include <memory>

using namespace kestrum;
using control_test::find;

namespace {

// Dialogs are answered with 0 without being shown, as nobody is there to close one and a modal
// loop would hang the test. A test that cares about a dialog puts in its own runModal afterwards.
std::unique_ptr<TForm1> startedWindow() {
    auto form = std::make_unique<TForm1>();
    form->runModal = [](QDialog&) { return 0; };
    form->SaveSettingsOnClose = false;
    control_test::showStarted(*form);
    return form;
}

// The far end of the line, read and written by the test.
class Peer {
public:
    // A failed open is only remembered, so a test has to check open() before it relies on the
    // peer.
    explicit Peer(const QString& path) {
        m_port.setPortName(path);
        m_open = m_port.open(QIODevice::ReadWrite);
    }
    bool open() const { return m_open; }
    // Waits until `count` bytes have arrived.
    QByteArray read(int count, int ms = 10000) {
        // `count` is the total since the peer was made, not the number of new bytes: after
        // read(7), read(8, 200) waits for one more byte and returns all that came. When the time
        // runs out it returns what there is, so callers compare the content.
        QElapsedTimer timer;
        timer.start();
        while (m_received.size() < count && timer.elapsed() < ms) {
            // Events may already have moved bytes into the port's buffer, and
            // waitForReadyRead() waits only for newer ones: take what is there each time.
            if (m_port.bytesAvailable() == 0)
                m_port.waitForReadyRead(50);
            m_received += m_port.readAll();
            // The window lives in this same thread, so its events must run here or it could not
            // send what the loop waits for.
            QCoreApplication::processEvents();
        }
        return m_received;
    }
    void write(const QByteArray& bytes) {
        // The wait pushes the bytes out at once instead of leaving them for the next turn of the
        // event loop.
        m_port.write(bytes);
        m_port.waitForBytesWritten(5000);
    }

private:
    QSerialPort m_port;
    QByteArray m_received;
    bool m_open = false;
};

// The flush comes before each look, so a QTRY loop that polls this function flushes on every try.
QString paneText(TForm1& form) {
    flushTerminalWindow(find<QPlainTextEdit>(form.serialTab(), "SerialRichEdit"));
    return find<QPlainTextEdit>(form.serialTab(), "SerialRichEdit")->toPlainText();
}

// Types the name as a user would and presses the button. The same button closes an open port, so
// call this only while the port is closed. The outcome shows up in the pane, where callers wait
// for it.
void openPort(TForm1& form, const QString& name) {
    SerialTab& tab = form.serialTab();
    find<QComboBox>(tab, "ComPortNameComboBox")->setEditText(name);
    find<QPushButton>(tab, "SerialOpenCloseBitBtn")->click();
}

} // namespace

class SerialTabTest : public QObject {
    Q_OBJECT
private slots:
    // QTest calls this before each test and each data row.
    void init() { platform::box_test::clear(); }

    void sendAndReceiveOverAPseudoTerminal() {
        SocatPair pair;
        if (!pair.ready())
            QSKIP("socat is not available");
        auto form = startedWindow();
        SerialTab& tab = form->serialTab();
        find<QComboBox>(tab, "ComPortBaudComboBox")->setCurrentIndex(5); // 14400, a rate of its own
        openPort(*form, pair.first());
        QTRY_VERIFY_WITH_TIMEOUT(paneText(*form).contains(" opened"), 10000);
        QVERIFY(paneText(*form).contains(QStringLiteral("Serial port ") + pair.first()));
        QCOMPARE(find<QPushButton>(tab, "SerialOpenCloseBitBtn")->text(), QString("Close"));
        QVERIFY(find<QPushButton>(tab, "SerialSendButton1")->isEnabled());
        QVERIFY(!find<QComboBox>(tab, "ComPortBaudComboBox")->isEnabled());

        Peer peer(pair.second());
        QVERIFY(peer.open());
        // #111 is a character given by its decimal code, 0x6F or 'o', so ten typed characters go
        // out as the seven bytes of "Hey You".
        find<QLineEdit>(tab, "SerialSendEdit1")->setText("Hey Y#111u");
        find<QPushButton>(tab, "SerialSendButton1")->click();
        // fromHex() skips the blank in the middle of the digits.
        QCOMPARE(peer.read(7), QByteArray::fromHex("4865792059 6F75"));
        QTest::qWait(100);
        // Asks for one byte more than was sent and gives it 200 ms; getting the same seven back
        // shows that nothing followed.
        QCOMPARE(peer.read(8, 200), QByteArray::fromHex("48657920596F75")); // nothing more

        peer.write("from the device");
        QTRY_VERIFY_WITH_TIMEOUT(paneText(*form).contains("from the device"), 10000);

        // Modem lines a pseudo-terminal does not have stay silent.
        find<QCheckBox>(tab, "DTRCheck")->click();
        find<QCheckBox>(tab, "RTSCheck")->click();
        QTest::qWait(200);
        QVERIFY2(!paneText(*form).contains("refused"), qPrintable(paneText(*form)));

        find<QPushButton>(tab, "SerialOpenCloseBitBtn")->click();
        // Checked without waiting: the thread has to be gone by the time the click returns.
        QVERIFY(!tab.serialThread);
        QVERIFY(paneText(*form).contains(" closed"));
        QCOMPARE(find<QPushButton>(tab, "SerialOpenCloseBitBtn")->text(), QString("Open"));
        QVERIFY(find<QComboBox>(tab, "ComPortBaudComboBox")->isEnabled());
        QVERIFY(!find<QPushButton>(tab, "SerialSendButton1")->isEnabled());
        QVERIFY(!find<QCheckBox>(tab, "DTRCheck")->isEnabled());
    }

    // A stream without pauses arrives whole, also when it is many times the ring.
    void streamArrivesWhole() {
        SocatPair pair;
        if (!pair.ready())
            QSKIP("socat is not available");
        auto form = startedWindow();
        openPort(*form, pair.first());
        QTRY_VERIFY_WITH_TIMEOUT(paneText(*form).contains(" opened"), 10000);
        // The pane's log is the measure here, because it can be compared byte for byte with what
        // was sent. It is put in after the port has opened and before the peer writes, so it holds
        // the stream alone.
        auto log = std::make_unique<QBuffer>();
        log->open(QIODevice::WriteOnly);
        // The pane takes ownership of the buffer below; this pointer stays good as long as the
        // pane keeps its log.
        QBuffer* received = log.get();
        TTerminal& pane = *form->panes[PaneSerial];
        pane.LogHandle = std::move(log);
        pane.LogEnable = true;

        QByteArray stream;
        // The letters repeat every 26 bytes, so a gap in the middle shifts what follows and shows
        // up in the comparison.
        for (int i = 0; i < 40000; ++i)
            stream.append(char('A' + i % 26));
        Peer peer(pair.second());
        QVERIFY(peer.open());
        peer.write(stream);
        QTRY_COMPARE_WITH_TIMEOUT(received->data().size(), stream.size(), 30000);
        QCOMPARE(received->data(), stream);
        // Lost bytes would be announced in the pane, so this line must be absent as well.
        QVERIFY(!paneText(*form).contains("overrun"));
    }

    void somethingThatIsNoTerminalIsNotOpened_data() {
        QTest::addColumn<bool>("folder");
        QTest::newRow("regular file") << false;
        QTest::newRow("folder") << true;
    }
    void somethingThatIsNoTerminalIsNotOpened() {
        QFETCH(bool, folder);
        QTemporaryDir dir;
        // Both paths are absolute, so they are tried as typed and not turned into a device name.
        const QString path = folder ? dir.path() : dir.filePath("settings.txt");
        if (!folder) {
            // The block closes the file, so "keep" is on disk before the tab tries the path.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("keep");
        }
        auto form = startedWindow();
        openPort(*form, path);
        QTRY_VERIFY_WITH_TIMEOUT(paneText(*form).contains(" opening error"), 10000);
        QVERIFY(!form->serialTab().serialThread);
        QCOMPARE(find<QPushButton>(form->serialTab(), "SerialOpenCloseBitBtn")->text(),
                 QString("Open"));
        if (!folder) {
            // Trying to open the path must not empty or change a file that turns out to be no
            // terminal.
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("keep"));
        }
    }

    void overfullTransmitIsRefusedWithALine() {
        SocatPair pair;
        if (!pair.ready())
            QSKIP("socat is not available");
        auto form = startedWindow();
        SerialTab& tab = form->serialTab();
        openPort(*form, pair.first());
        QTRY_VERIFY_WITH_TIMEOUT(paneText(*form).contains(" opened"), 10000);
        // More than the transmit buffer holds at once: refused whole, with a line.
        QVERIFY(!tab.WriteSerial(QByteArray(SerialTransmitBuffer::kSize + 1, 'x')));
        // 2048 bytes fit, so 2049 are one too many, and the line counts them all as unsent because
        // no part was taken.
        QVERIFY(paneText(*form).contains("Transmit buffer full: 2049 bytes not sent"));
        QVERIFY(tab.WriteSerial(QByteArray("ok")));
        Peer peer(pair.second());
        QVERIFY(peer.open());
        // Had part of the refused block gone in, the peer would read 'x' here first.
        QCOMPARE(peer.read(2), QByteArray("ok"));
    }

    void fileGoesOutInChunks() {
        SocatPair pair;
        if (!pair.ready())
            QSKIP("socat is not available");
        QTemporaryDir dir;
        QByteArray content;
        // Every seventh byte from the first is 0xFF, 429 of 3000, and the letters between are
        // never that value. Doubled, the file comes to 3429 bytes.
        for (int i = 0; i < 3000; ++i)
            content.append(char(i % 7 == 0 ? 0xFF : 'a' + i % 26));
        QFile file(dir.filePath("data.bin"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();

        auto form = startedWindow();
        SerialTab& tab = form->serialTab();
        openPort(*form, pair.first());
        QTRY_VERIFY_WITH_TIMEOUT(paneText(*form).contains(" opened"), 10000);
        Peer peer(pair.second());
        QVERIFY(peer.open());
        // Makes the pane send each 0xFF twice, which `doubled` below copies.
        form->panes[PaneSerial]->DoubleEnable = true;
        // Stands in for the file dialog. Command 0 asks it for a name, while command 1 takes the
        // name already in SendFileName, as the later sends do.
        tab.chooseSendFile = [&] { return file.fileName(); };
        tab.fileCommands[0](); // Send File...
        QVERIFY(!find<QWidget>(tab, "SerialSendFilePanel")->isHidden());
        QByteArray doubled = content;
        doubled.replace("\xFF", "\xFF\xFF");
        const QByteArray arrived = peer.read(int(doubled.size()), 30000);
        // Counts how far both agree, so that a failure tells a stream cut short from one that went
        // wrong midway.
        int same = 0;
        while (same < qMin(arrived.size(), doubled.size()) && arrived[same] == doubled[same])
            ++same;
        QVERIFY2(arrived == doubled, qPrintable(QString("%1 of %2 bytes, the same up to %3")
                                                    .arg(arrived.size())
                                                    .arg(doubled.size())
                                                    .arg(same)));
        QTRY_VERIFY_WITH_TIMEOUT(find<QWidget>(tab, "SerialSendFilePanel")->isHidden(), 10000);
        // -1 means that no file is being sent; 0 would not do, as a file can be empty.
        QCOMPARE(tab.serialSendFileSize, qint64(-1));

        // A file that cannot be opened sends nothing.
        form->panes[PaneSerial]->SendFileName = dir.filePath("missing.bin");
        tab.fileCommands[1]();
        // A failed open is reported within the command itself, so no wait is needed, and the panel
        // does not stay up.
        QCOMPARE(platform::box_test::last().text, QString("Can't open file"));
        QVERIFY(find<QWidget>(tab, "SerialSendFilePanel")->isHidden());

        // A file that opens but cannot be read (the unmapped start of this process's
        // memory) is reported unsent, not ended as if it had gone out whole.
        platform::box_test::clear();
        form->panes[PaneSerial]->SendFileName = QStringLiteral("/proc/self/mem");
        tab.fileCommands[1]();
        QTRY_VERIFY_WITH_TIMEOUT(find<QWidget>(tab, "SerialSendFilePanel")->isHidden(), 10000);
        // Unlike the failed open, this one is waited for, since the read may fail only after the
        // command has returned.
        QTRY_COMPARE_WITH_TIMEOUT(platform::box_test::last().text,
                                  QString("Can't read file. File not sent"), 10000);
        QCOMPARE(platform::box_test::last().caption, QString("Send file"));
    }

    void closingThePortStopsTheFile() {
        SocatPair pair;
        if (!pair.ready())
            QSKIP("socat is not available");
        QTemporaryDir dir;
        QFile file(dir.filePath("big.bin"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Large, and nobody reads the far end, so the file is still on its way when the port is
        // closed.
        file.write(QByteArray(200000, 'z'));
        file.close();
        auto form = startedWindow();
        SerialTab& tab = form->serialTab();
        openPort(*form, pair.first());
        QTRY_VERIFY_WITH_TIMEOUT(paneText(*form).contains(" opened"), 10000);
        form->panes[PaneSerial]->SendFileName = file.fileName();
        tab.fileCommands[1](); // Send File Again
        QVERIFY(tab.serialThread->fileSendRunning());
        find<QPushButton>(tab, "SerialOpenCloseBitBtn")->click();
        // Close has to stop the file, report it unsent, hide the panel and end the thread before
        // the click returns; the checks below do not wait for any of it.
        QCOMPARE(platform::box_test::last().text, QString("Serial port was closed. File not send"));
        QCOMPARE(platform::box_test::last().caption, QString("Send file"));
        QVERIFY(find<QWidget>(tab, "SerialSendFilePanel")->isHidden());
        QVERIFY(!tab.serialThread);
    }

    void portWhoseDeviceGoesAwayCloses_data() {
        QTest::addColumn<bool>("sendingFile");
        QTest::newRow("receiving") << false;
        QTest::newRow("sending a file") << true;
    }
    // The other end of the line goes (socat killed, as a cable pulled out) while data
    // arrives: the pane says so in red, the tab is back in its closed state without the
    // user pressing Close, the thread has ended, and the port opens again.
    void portWhoseDeviceGoesAwayCloses() {
        QFETCH(bool, sendingFile);
        SocatPair pair;
        if (!pair.ready())
            QSKIP("socat is not available");
        auto form = startedWindow();
        SerialTab& tab = form->serialTab();
        openPort(*form, pair.first());
        QTRY_VERIFY_WITH_TIMEOUT(paneText(*form).contains(" opened"), 10000);
        Peer peer(pair.second());
        QVERIFY(peer.open());
        // Shows that the line works before it is cut, so the later message cannot come from a port
        // that never ran.
        peer.write("before the cable went");
        QTRY_VERIFY_WITH_TIMEOUT(paneText(*form).contains("before the cable went"), 10000);
        QTemporaryDir dir;
        if (sendingFile) {
            // Nobody reads the far end: the file waits in the line when the cable goes.
            QFile file(dir.filePath("big.bin"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(400000, 'z'));
            file.close();
            form->panes[PaneSerial]->SendFileName = file.fileName();
            tab.fileCommands[1](); // Send File Again
            QVERIFY(tab.serialThread->fileSendRunning());
        }
        // From here on the test touches no control until the tab has closed itself.
        pair.hangUp();

        const QString lost =
            QStringLiteral("Serial port ") + pair.first() + " closed: the device went away";
        // The wait is for the pane's line alone; the state checked below must already be in place
        // when that line can be seen.
        QTRY_VERIFY_WITH_TIMEOUT(paneText(*form).contains(lost), 10000);
        QVERIFY(!tab.serialThread);
        QCOMPARE(find<QPushButton>(tab, "SerialOpenCloseBitBtn")->text(), QString("Open"));
        QVERIFY(find<QComboBox>(tab, "ComPortNameComboBox")->isEnabled());
        QVERIFY(find<QComboBox>(tab, "ComPortBaudComboBox")->isEnabled());
        QVERIFY(!find<QPushButton>(tab, "SerialSendButton1")->isEnabled());
        QVERIFY(!find<QCheckBox>(tab, "DTRCheck")->isEnabled());
        QVERIFY(!find<QCheckBox>(tab, "RTSCheck")->isEnabled());
        QVERIFY(find<QWidget>(tab, "SerialSendFilePanel")->isHidden());
        // A file cut off is reported in a box, as when the user closes the port. With no file
        // under way the loss is told in the pane only, and no box may appear.
        if (sendingFile) {
            QCOMPARE(platform::box_test::last().text,
                     QString("Serial port was closed. File not send"));
            QCOMPARE(platform::box_test::last().caption, QString("Send file"));
        } else {
            QVERIFY(platform::box_test::records().isEmpty());
        }
        QCOMPARE(paneText(*form).count("the device went away"), 1);
        // Close said once: the user's Close would have been the second.
        QCOMPARE(paneText(*form).count(" closed"), 1);

        // Asserted and not skipped: the first pair has already shown that socat is there.
        SocatPair again;
        QVERIFY(again.ready());
        openPort(*form, again.first());
        // The first " opened" is still in the pane, so the wait has to name the new port to avoid
        // matching the old line.
        QTRY_VERIFY_WITH_TIMEOUT(paneText(*form).contains(again.first() + " opened"), 10000);
        QCOMPARE(find<QPushButton>(tab, "SerialOpenCloseBitBtn")->text(), QString("Close"));
    }

    void modeNoticeUntilItsBoxIsTicked() {
        auto form = startedWindow();
        SerialTab& tab = form->serialTab();
        int notices = 0;
        QString title;
        // Replaces the runModal of startedWindow() to count the notices and to tick the box on the
        // second one only. The title is copied here because the dialog may be gone once the call
        // returns.
        form->runModal = [&](QDialog& dialog) -> int {
            if (auto* notice = qobject_cast<TTMessageForm*>(&dialog)) {
                ++notices;
                title = notice->windowTitle();
                control_test::find<QCheckBox>(notice, "DontShowAgainCheckBox")
                    ->setChecked(notices == 2);
            }
            return 1;
        };
        // This is the user's own rate, set before any mode is chosen, which Data has to bring back
        // after Setup has changed it.
        find<QComboBox>(tab, "ComPortBaudComboBox")->setCurrentIndex(2);
        // The second notice has its box ticked, so the choices left after it must pass without one
        // and the count stops at 2.
        for (int mode : {2, 2, 3, 2}) {
            find<QComboBox>(tab, "ComPortModeComboBox")->setCurrentIndex(mode);
            // setCurrentIndex() does not emit activated(), which Qt sends only for a choice made
            // by the user, so the test emits it itself.
            emit find<QComboBox>(tab, "ComPortModeComboBox")->activated(mode);
        }
        QCOMPARE(notices, 2);
        QCOMPARE(title, QString("Kestrum Setup"));
        QVERIFY(tab.modeNoticeSuppressed());
        QCOMPARE(find<QComboBox>(tab, "ComPortBaudComboBox")->currentIndex(),
                 2); // "Data" put the user's rate back
        // Data ticks DTR and Setup, chosen next, clears it.
        QVERIFY(find<QCheckBox>(tab, "DTRCheck")->isChecked());
        // With the notice suppressed, a mode must still change the line; only the dialog stays
        // away.
        find<QComboBox>(tab, "ComPortModeComboBox")->setCurrentIndex(3);
        emit find<QComboBox>(tab, "ComPortModeComboBox")->activated(3);
        QCOMPARE(find<QComboBox>(tab, "ComPortBaudComboBox")->currentIndex(), 4); // "Setup": 9600
        QVERIFY(!find<QCheckBox>(tab, "DTRCheck")->isChecked());
        QCOMPARE(notices, 2);
    }
};

WAYFOLD_TEST(SerialTabTest)
#include "tst_serial_tab.moc"
