#include "tests/support/wayfold_test.h"
#include "tests/testterm/controls.h"
#include "tests/testterm/links/socat_pair.h"
#include "tests/testterm/started_window.h"

#include "testterm/core/transfer/xmodem.h"
#include "testterm/main_form.h"
#include "testterm/tabs/firmware_upload.h"
#include "testterm/widgets/path_label.h"

#include "platform/registry.h"
#include "platform/widgets/message_box.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSerialPort>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace kestrum;
using control_test::find;

namespace {

constexpr int kWaitMs = 60000;
const QString kKestrum = QStringLiteral(WAYFOLD_BINARY_DIR "/bin/Kestrum");

QByteArray firmwareOf(int size) {
    QByteArray data;
    for (int i = 0; i < size; ++i)
        data.append(char((i * 31) ^ (i >> 8)));
    return data;
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& content) {
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return {};
    return file.fileName();
}

// The received file holds the firmware, then at most the padding of its last block.
bool receivedIsFirmware(const QByteArray& received, const QByteArray& firmware) {
    if (!received.startsWith(firmware) || received.size() - firmware.size() >= 1024)
        return false;
    for (qsizetype i = firmware.size(); i < received.size(); ++i) {
        if (received[i] != xmodem::kPadding)
            return false;
    }
    return true;
}

// A device's XMODEM receiver played by the test: it asks with "C" until a block comes,
// acknowledges every block (or cancels at block `cancelAt`) and the EOT.
class TestReceiver {
public:
    explicit TestReceiver(const QString& path) {
        m_port.setPortName(path);
        m_open = m_port.open(QIODevice::ReadWrite);
    }
    bool open() const { return m_open; }
    // Runs until the EOT was acknowledged, the cancel sent, or `ms` passed.
    bool run(int cancelAt, int ms) {
        QElapsedTimer timer;
        timer.start();
        QElapsedTimer sinceAsk;
        bool started = false;
        while (timer.elapsed() < ms) {
            if (!started && (!sinceAsk.isValid() || sinceAsk.elapsed() > 200)) {
                write("C");
                sinceAsk.start();
            }
            if (m_port.bytesAvailable() == 0)
                m_port.waitForReadyRead(20);
            m_pending += m_port.readAll();
            if (m_pending.startsWith(xmodem::kEot)) {
                write(QByteArray(1, xmodem::kAck));
                return true;
            }
            if (m_pending.size() >= xmodem::kBlockSize) {
                started = true;
                data += m_pending.mid(3, xmodem::kBlockData);
                m_pending.remove(0, xmodem::kBlockSize);
                if (++blocks == cancelAt) {
                    write(QByteArray(1, xmodem::kCan));
                    return true;
                }
                write(QByteArray(1, xmodem::kAck));
            }
        }
        return false;
    }
    QByteArray data;
    int blocks = 0;

private:
    void write(const QByteArray& bytes) {
        m_port.write(bytes);
        m_port.waitForBytesWritten(5000);
    }
    QSerialPort m_port;
    QByteArray m_pending;
    bool m_open = false;
};

} // namespace

class FirmwareUploadTest : public QObject {
    Q_OBJECT
private slots:
    void init() { platform::box_test::clear(); }

    // lrzsz's XMODEM receiver takes the firmware over a pseudo-terminal pair.
    void uploadIntoRx_data() {
        QTest::addColumn<int>("size");
        QTest::newRow("2500 bytes") << 2500;
        QTest::newRow("100 KB") << 100 * 1024;
    }
    void uploadIntoRx() {
        QFETCH(int, size);
        if (QStandardPaths::findExecutable("rx").isEmpty())
            QSKIP("lrzsz's rx is not installed");
        SocatPair pair;
        if (!pair.ready())
            QSKIP("socat is not available");
        QTemporaryDir dir;
        const QByteArray firmware = firmwareOf(size);
        const QString path = writeFile(dir, "fw.nvk", firmware);
        QVERIFY(!path.isEmpty());

        auto form = std::make_unique<TForm1>();
        form->runModal = [](QDialog&) { return 0; };
        form->SaveSettingsOnClose = false;
        control_test::showStarted(*form);
        SerialTab& tab = form->serialTab();
        QVERIFY(tab.firmware->StartFirmwareUpdate(path, pair.first()));
        QVERIFY(!find<QPushButton>(tab, "SerialOpenCloseBitBtn")->isEnabled());
        // The receiver starts once the upload waits for it, so its first "C" is heard.
        QTRY_VERIFY_WITH_TIMEOUT(tab.uploadThread != nullptr, kWaitMs);
        QVERIFY(!find<QWidget>(tab, "NVKFWUpdatePanel")->isHidden());
        QVERIFY(find<QLabel>(tab, "NVKFWUpdateMemo")
                    ->text()
                    .startsWith("- Connect device's Port 0 (USART0) to your selected serial port " +
                                pair.first()));

        // rx talks through pipes that socat joins to the far end: rx flushes its terminal
        // when it ends, and on a pseudo-terminal that would drop its last ACK before it
        // was read. The far end also stays open after the relay has gone, as a real line
        // does (a pseudo-terminal pair hangs up when its last user goes, losing what the
        // other side has not read yet); this end only holds it, it never reads.
        QFile holder(pair.second());
        QVERIFY(holder.open(QIODevice::ReadWrite | QIODevice::Unbuffered));
        QProcess rx; // socat, with rx as its child
        rx.setWorkingDirectory(dir.path());
        // rx asks again every 3 s, well within the upload's wait for the start.
        rx.start("socat",
                 {"FILE:" + pair.second() + ",raw,echo=0", "EXEC:rx -c -b -t 30 received.bin"});
        QVERIFY(rx.waitForStarted(kWaitMs));
        QTRY_VERIFY_WITH_TIMEOUT(!tab.serialThread, kWaitMs); // the end closes the port
        QVERIFY2(platform::box_test::records().isEmpty(),
                 qPrintable(platform::box_test::last().text));
        QVERIFY(find<QWidget>(tab, "NVKFWUpdatePanel")->isHidden());
        QVERIFY(find<QPushButton>(tab, "SerialOpenCloseBitBtn")->isEnabled());
        QCOMPARE(find<QLabel>(tab, "NVKFWUpdateCountLabel")->text(), QString("%1/%1").arg(size));
        // The success has its line in the pane, before the port's closing line.
        const QString closed = "Serial port " + pair.first() + " closed";
        QTRY_VERIFY(find<QPlainTextEdit>(tab, "SerialRichEdit")->toPlainText().contains(closed));
        const QString pane = find<QPlainTextEdit>(tab, "SerialRichEdit")->toPlainText();
        const qsizetype doneAt = pane.indexOf(uploadDoneText(size));
        QVERIFY2(doneAt >= 0, qPrintable(pane));
        QVERIFY(doneAt < pane.indexOf(closed));
        QVERIFY(rx.state() == QProcess::NotRunning || rx.waitForFinished(kWaitMs));
        QCOMPARE(rx.exitCode(), 0);
        QFile received(dir.filePath("received.bin"));
        QVERIFY(received.open(QIODevice::ReadOnly));
        QVERIFY(receivedIsFirmware(received.readAll(), firmware));
        QCOMPARE(tab.uploadExitStatus, 0);
    }

    // Cancel while blocks go out: every time, the device hears the eight CAN bytes before
    // the port closes (after the block in flight, when there is one), and nothing after.
    void cancelDeliversCan() {
        SocatPair pair;
        if (!pair.ready())
            QSKIP("socat is not available");
        QTemporaryDir dir;
        const QString path = writeFile(dir, "fw.nvk", firmwareOf(512 * 1024));
        auto form = std::make_unique<TForm1>();
        form->runModal = [](QDialog&) { return 0; };
        form->SaveSettingsOnClose = false;
        control_test::showStarted(*form);
        SerialTab& tab = form->serialTab();
        // The near end is held open as well, so that the pair outlives each close of the
        // port; the holder never reads.
        QFile holder(pair.first());
        QVERIFY(holder.open(QIODevice::ReadWrite | QIODevice::Unbuffered));
        QSerialPort device;
        device.setPortName(pair.second());
        QVERIFY(device.open(QIODevice::ReadWrite));
        const QByteArray cans(xmodem::kCancelCount, xmodem::kCan);
        constexpr int kCancels = 20;
        int delivered = 0;
        for (int i = 0; i < kCancels; ++i) {
            QVERIFY(tab.firmware->StartFirmwareUpdate(path, pair.first()));
            QTRY_VERIFY_WITH_TIMEOUT(tab.uploadThread != nullptr, kWaitMs);
            // The port is purged as it opens: ask until the first block comes.
            QByteArray heard;
            QElapsedTimer sinceAsk;
            QTRY_VERIFY_WITH_TIMEOUT(
                [&] {
                    if (heard.isEmpty() && (!sinceAsk.isValid() || sinceAsk.elapsed() > 200)) {
                        device.write("C");
                        device.waitForBytesWritten(5000);
                        sinceAsk.start();
                    }
                    heard += device.readAll();
                    return heard.size() >= xmodem::kBlockSize;
                }(),
                kWaitMs);
            heard.remove(0, xmodem::kBlockSize);
            device.write(QByteArray(1, xmodem::kAck));
            device.waitForBytesWritten(5000);
            find<QPushButton>(tab, "NVKFWUpdateCancelBitBtn")->click();
            QTRY_VERIFY_WITH_TIMEOUT(!tab.serialThread, kWaitMs);
            QVERIFY(find<QPushButton>(tab, "SerialOpenCloseBitBtn")->isEnabled());
            QVERIFY(find<QWidget>(tab, "NVKFWUpdatePanel")->isHidden());
            // What follows the first block: the second one when the ACK came first, then
            // the cancel.
            const auto complete = [&] {
                heard += device.readAll();
                const qsizetype at = heard.startsWith(xmodem::kStx) ? xmodem::kBlockSize : 0;
                return heard.size() >= at + cans.size();
            };
            (void)QTest::qWaitFor(complete, 5000); // what came is judged below
            const qsizetype at = heard.startsWith(xmodem::kStx) ? xmodem::kBlockSize : 0;
            if (heard.mid(at) == cans)
                ++delivered;
            else
                qWarning("cancel %d: the device heard %s after the block", i + 1,
                         heard.mid(at).toHex().constData());
            device.clear();
        }
        QCOMPARE(delivered, kCancels);
        QVERIFY2(platform::box_test::records().isEmpty(),
                 qPrintable(platform::box_test::last().text));
    }

    // While an upload runs, its panel reads whole within the window's width: the window
    // keeps its size, the instructions show every line, the file's path gives way rather
    // than widening the window, and the Send group's buttons stay where they were.
    void panelFitsTheWindow() {
        SocatPair pair;
        if (!pair.ready())
            QSKIP("socat is not available");
        QTemporaryDir dir;
        const QString folder = dir.filePath(QString(120, u'f'));
        QVERIFY(QDir().mkpath(folder));
        QTemporaryDir shortDir;
        const QString path = writeFile(shortDir, "fw.nvk", firmwareOf(4096));
        const QString longPath = folder + "/fw.nvk";
        QVERIFY(QFile::copy(path, longPath));
        auto form = std::make_unique<TForm1>();
        form->runModal = [](QDialog&) { return 0; };
        form->SaveSettingsOnClose = false;
        control_test::showStarted(*form);
        SerialTab& tab = form->serialTab();
        find<QTabWidget>(form.get(), "PageControl1")->setCurrentIndex(PageSerial);
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        const int width = form->width();
        QCOMPARE(width, 637);
        QPushButton* send = find<QPushButton>(tab, "SerialSendButton3");
        const QPoint sendAt = send->mapTo(form.get(), QPoint());

        QVERIFY(tab.firmware->StartFirmwareUpdate(longPath, pair.first()));
        QTRY_VERIFY_WITH_TIMEOUT(tab.uploadThread != nullptr, kWaitMs);
        QTRY_VERIFY(find<QWidget>(tab, "NVKFWUpdatePanel")->isVisible());
        QCoreApplication::processEvents();
        QCOMPARE(form->width(), width);
        QVERIFY(form->minimumSizeHint().width() <= width);
        QLabel* memo = find<QLabel>(tab, "NVKFWUpdateMemo");
        QVERIFY(memo->text().contains(pair.first()));
        QVERIFY(memo->height() >= memo->heightForWidth(memo->width()));
        // Where the window has room for the page with the panel, the Send buttons stay
        // where they were; in a smaller window (a small test screen) the page scrolls.
        const auto* scroller = qobject_cast<QScrollArea*>(
            find<QTabWidget>(form.get(), "PageControl1")->currentWidget());
        QVERIFY(scroller);
        if (!scroller->verticalScrollBar()->isVisible())
            QCOMPARE(send->mapTo(form.get(), QPoint()), sendAt);
        const QRect page = tab.page()->rect();
        for (QWidget* button :
             {static_cast<QWidget*>(find<QPushButton>(tab, "NVKFWUpdateCancelBitBtn")),
              static_cast<QWidget*>(find<QPushButton>(tab, "NVKFWUpdateTryAgainBitBtn"))}) {
            const QRect at(button->mapTo(tab.page(), QPoint()), button->size());
            QVERIFY(page.contains(at));
        }
        QCOMPARE(find<PathLabel>(tab, "NVKFWUpdateFileLabel")->text(), longPath);
        find<QPushButton>(tab, "NVKFWUpdateCancelBitBtn")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!tab.serialThread, kWaitMs);
        QCOMPARE(form->width(), width);
    }

    void missingFirmwareFile() {
        auto form = std::make_unique<TForm1>();
        form->runModal = [](QDialog&) { return 0; };
        form->SaveSettingsOnClose = false;
        control_test::showStarted(*form);
        QTemporaryDir dir;
        const QString path = dir.filePath("none.nvk");
        QVERIFY(!form->serialTab().firmware->StartFirmwareUpdate(path, "COM3"));
        QCOMPARE(platform::box_test::last().text, "Can't open file '" + path + "'.");
        QCOMPARE(platform::box_test::last().caption, QString("NVK FW update"));
        QVERIFY(!form->serialTab().serialThread);
        QVERIFY(find<QPushButton>(form->serialTab(), "SerialOpenCloseBitBtn")->isEnabled());
    }

    // "fw.nvk -cCOM7 -q" uploads over COM7 (mapped to a pseudo-terminal) and ends the
    // program: with status 0 when the device took the firmware, else not 0.
    void commandLineUpload_data() {
        QTest::addColumn<int>("cancelAt");
        QTest::addColumn<int>("status");
        QTest::newRow("device takes it") << 0 << 0;
        QTest::newRow("device cancels") << 2 << 1;
    }
    void commandLineUpload() {
        QFETCH(int, cancelAt);
        QFETCH(int, status);
        SocatPair pair;
        if (!pair.ready())
            QSKIP("socat is not available");
        QTemporaryDir dir;
        const QByteArray firmware = firmwareOf(5000);
        const QString path = writeFile(dir, "fw.nvk", firmware);
        {
            // A store of this version, without the licence window, and COM7 on the pty.
            TForm1 form;
            form.runModal = [](QDialog&) { return 0; };
            form.ShowLicense = false;
            QVERIFY(SaveMainSettings(form));
            form.SaveSettingsOnClose = false;
            platform::RegistryKey ports(QString::fromLatin1(kSettingsKeyPath) + "\\Ports", true);
            QVERIFY(ports.writeString("COM7", pair.first().toLocal8Bit()));
        }
        TestReceiver device(pair.second());
        QVERIFY(device.open());
        QProcess kestrum;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("KESTRUM_SEARCH_TARGET", "127.0.0.1:9"); // nothing listens there
        kestrum.setProcessEnvironment(env);
        kestrum.start(kKestrum, {path, "-cCOM7", "-q"});
        QVERIFY(kestrum.waitForStarted(kWaitMs));
        QVERIFY(device.run(cancelAt, kWaitMs));
        QVERIFY(kestrum.waitForFinished(kWaitMs));
        QCOMPARE(kestrum.exitStatus(), QProcess::NormalExit);
        QCOMPARE(kestrum.exitCode(), status);
        if (cancelAt == 0)
            QVERIFY(receivedIsFirmware(device.data, firmware));
        else
            QCOMPARE(device.blocks, cancelAt);
    }
};

WAYFOLD_TEST(FirmwareUploadTest)
#include "tst_firmware_upload.moc"
