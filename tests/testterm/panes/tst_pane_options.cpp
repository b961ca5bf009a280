/*
 * Runs the main window and single panes through saving, loading and logging, and checks what comes
 * back from the settings key or the log file. The settings tests write a complete set of values
 * through SaveSettings or a closing window, disturb one of them where needed, and read it back
 * with LoadSettings or a second window. The logging tests start a log, push bytes through
 * ShowReceived and compare LogBytes with what the file holds. Tests share the one settings key, so
 * it is deleted before each of them.
 */
#include "tests/support/small_disk.h"
#include "tests/support/wayfold_test.h"
#include "tests/testterm/panes/pane_fixture.h"
#include "tests/testterm/started_window.h"

#include "testterm/main_form.h"
#include "testterm/panes/pane_options.h"
#include "testterm/settings_store.h"

#include "platform/registry.h"
#include "platform/safe_file.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace kestrum;
using pane_test::Pane;
using pane_test::ViewKind;

namespace {

// Modal dialogs are answered with 0 at once, because a real one would hold the test run until
// somebody closed it.
std::unique_ptr<TForm1> window() {
    auto form = std::make_unique<TForm1>();
    form->runModal = [](QDialog&) { return 0; };
    form->ShowLicense = false;
    return form;
}

} // namespace

class PaneOptionsTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before every test function and every data row, so values stored by one
    // row cannot reach the next.
    void init() { platform::RegistryKey::deleteKey(QString::fromLatin1(kSettingsKeyPath)); }

    // What the panes hold is there again after a restart.
    void optionsPersistAcrossARestart() {
        {
            // The inner scope closes and destroys the first window before the second is built, so
            // the second has to take its values from the store.
            auto form = window();
            control_test::showStarted(*form);
            TTerminal& serial = *form->panes[PaneSerial];
            serial.Mode = TTerminal::kHexadecimal;
            serial.HexEnable = true;
            serial.WordWrapEnable = false;
            serial.DoubleEnable = true;
            serial.EOLMode = TTerminal::kEolLF;
            serial.NVTMaxLength = 1000;
            serial.WindowMaxLength = 1000;
            serial.TimeoutTime = 3000;
            serial.LogFileName = "/tmp/some.log";
            serial.SendFileName = "/tmp/fw.bin";
            // A second pane gets a different limit, 50 against 1000, which shows that the value is
            // kept for each pane and not once for the window.
            form->panes[PaneTest]->NVTMaxLength = 50;
            form->close();
        }
        auto form = window();
        control_test::showStarted(*form);
        // The load result is checked first, so a failed read reports its own error text instead of
        // a puzzling mismatch further down.
        QVERIFY2(form->settingsLoad().values.ok(), qPrintable(form->settingsLoad().values.error()));
        const TTerminal& serial = *form->panes[PaneSerial];
        QCOMPARE(int(serial.Mode), int(TTerminal::kHexadecimal));
        QVERIFY(serial.HexEnable);
        QVERIFY(!serial.WordWrapEnable);
        QVERIFY(serial.DoubleEnable);
        QCOMPARE(int(serial.EOLMode), int(TTerminal::kEolLF));
        QCOMPARE(serial.NVTMaxLength, 1000);
        QCOMPARE(serial.WindowMaxLength, 1000);
        QCOMPARE(serial.TimeoutTime, 3000);
        QCOMPARE(serial.LogFileName, QString("/tmp/some.log"));
        QCOMPARE(serial.SendFileName, QString("/tmp/fw.bin"));
        QCOMPARE(form->panes[PaneTest]->NVTMaxLength, 50);
        // Logging, overwrite and hidden data are never stored.
        QVERIFY(!serial.LogEnable);
        QVERIFY(serial.OverwriteLog);
        QVERIFY(!serial.HideReceived);
    }

    // Stored numbers are held to the dialog's ranges.
    void loadedValuesAreClamped_data() {
        // The suffix is joined to "Serial" to name the stored value. The rows pin these bounds:
        // window limit 1 to 1000, time-out 100 to 100000, NVT length from 2, mode up to 4 and EOL
        // mode up to 2.
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("loaded");
        // The window limit counts thousands of characters, so 3000000 would mean 3000000000, more
        // than the 2147483647 a signed 32-bit count can hold.
        QTest::newRow("window limit past the 32-bit count")
            << "_WindowMaxLength" << 3000000 << 1000;
        QTest::newRow("window limit 0") << "_WindowMaxLength" << 0 << 1;
        QTest::newRow("negative window limit") << "_WindowMaxLength" << -5 << 1;
        QTest::newRow("time-out too short") << "_TimeoutTime" << 5 << 100;
        QTest::newRow("time-out too long") << "_TimeoutTime" << 2000000000 << 100000;
        QTest::newRow("NVT length 1") << "_NVTMaxLength" << 1 << 2;
        QTest::newRow("NVT length 1000 stays") << "_NVTMaxLength" << 1000 << 1000;
        QTest::newRow("mode beyond Text Mode") << "_Mode" << 9 << 4;
        QTest::newRow("EOL mode beyond CR") << "_EOLMode" << 7 << 2;
    }
    void loadedValuesAreClamped() {
        QFETCH(QString, suffix);
        QFETCH(int, stored);
        QFETCH(int, loaded);
        Pane pane(ViewKind::Fake);
        platform::RegistryKey key(QString::fromLatin1(kSettingsKeyPath), true);
        // The full set is written first because LoadSettings gives up at a missing value. Only the
        // value under test is then overwritten.
        QVERIFY(SaveSettings(*pane.terminal, key));
        QVERIFY(key.writeInteger("Serial" + suffix, stored));
        // An empty string is the success result of LoadSettings; a clamped value is not reported
        // as an error.
        QCOMPARE(LoadSettings(*pane.terminal, key), QString());
        const TTerminal& t = *pane.terminal;
        // The two lists run in parallel: "_TimeoutTime" is at index 2 in names and its value is at
        // index 2 here. A new suffix needs an entry at the same place in both, since indexOf gives
        // -1 for an unknown one.
        const int values[] = {int(t.Mode), int(t.EOLMode), t.TimeoutTime, t.NVTMaxLength,
                              t.WindowMaxLength};
        const QStringList names = {"_Mode", "_EOLMode", "_TimeoutTime", "_NVTMaxLength",
                                   "_WindowMaxLength"};
        QCOMPARE(values[names.indexOf(suffix)], loaded);
    }

    // The error text carries the complete value name, so both checks also show at which value the
    // read stopped.
    void missingOrMistypedValueStopsTheRead() {
        Pane pane(ViewKind::Fake);
        platform::RegistryKey key(QString::fromLatin1(kSettingsKeyPath), true);
        QVERIFY(SaveSettings(*pane.terminal, key));
        QVERIFY(key.deleteValue("Serial_HexEnable"));
        QCOMPARE(LoadSettings(*pane.terminal, key),
                 QString("Failed to get data for 'Serial_HexEnable'"));
        // The text "1" would convert to a number, yet it is refused: the stored type has to match,
        // not just the content.
        QVERIFY(key.writeString("Serial_HexEnable", "1"));
        QCOMPARE(LoadSettings(*pane.terminal, key),
                 QString("Invalid data type for 'Serial_HexEnable'"));
    }

    // When appending, the count starts at the size of the old file: 1234, then 1237 after "new".
    // When overwriting it goes from 0 to 3.
    void logFile_data() {
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<qint64>("bytesAtStart");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("append to a 1234-byte log")
            << false << qint64(1234) << QByteArray(1234, 'o') + "new";
        QTest::newRow("overwrite") << true << qint64(0) << QByteArray("new");
    }
    void logFile() {
        QFETCH(bool, overwrite);
        QFETCH(qint64, bytesAtStart);
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        QFile old(dir.filePath("pane.log"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(1234, 'o'));
        old.close();
        Pane pane(ViewKind::Fake);
        pane.terminal->LogFileName = old.fileName();
        pane.terminal->OverwriteLog = overwrite;
        QVERIFY(startLog(*pane.terminal));
        QCOMPARE(pane.terminal->LogBytes, bytesAtStart);
        pane.terminal->ShowReceived("new");
        QCOMPARE(pane.terminal->LogBytes, bytesAtStart + 3);
        // The content is read after the log has stopped, because bytes may still be buffered while
        // it runs.
        QVERIFY(stopLog(*pane.terminal));
        QVERIFY(!pane.terminal->LogEnable);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), content);
    }

    // The file takes the data while logging runs, not only when logging stops: the
    // window's once-a-second tick hands the buffered bytes to it.
    void logFileGrowsWhileLogging() {
        QTemporaryDir dir;
        const QString path = dir.filePath("live.log");
        auto form = window();
        // The window has to be started here, as a pane on its own has no tick to pass the buffered
        // bytes on.
        control_test::showStarted(*form);
        TTerminal& pane = *form->panes[PaneTcpServer];
        pane.LogFileName = path;
        QVERIFY(startLog(pane));
        const auto sizeOnDisk = [&] { return QFileInfo(path).size(); };
        pane.ShowReceived("first");
        // The wait ends as soon as the size fits; the 20 seconds are the upper limit for a slow
        // machine. The sizes are 5 for "first" and 105 after 100 more bytes.
        QTRY_COMPARE_WITH_TIMEOUT(sizeOnDisk(), qint64(5), 20000);
        pane.ShowReceived(QByteArray(100, 'x'));
        QTRY_COMPARE_WITH_TIMEOUT(sizeOnDisk(), qint64(105), 20000);
        QVERIFY(pane.LogEnable);
        QVERIFY(stopLog(pane));
        QCOMPARE(sizeOnDisk(), qint64(105));
    }

    // Opening a file does not create its parent folders, so this path fails. The pane must then
    // look as if logging had not been asked for, with no flag set and no handle left.
    void logThatCannotBeOpened() {
        QTemporaryDir dir;
        Pane pane(ViewKind::Fake);
        pane.terminal->LogFileName = dir.filePath("missing/folder/pane.log");
        QVERIFY(!startLog(*pane.terminal));
        QVERIFY(!pane.terminal->LogEnable);
        QVERIFY(!pane.terminal->LogHandle);
    }

    // On a disk that fills, the count is what the file took, and the pane gives the
    // system's reason as logging stops.
    void logOnAFillingDisk_data() {
        // Small and large chunks make the disk fill up at different points, after many calls or
        // within a few, and the result has to be the same.
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<int>("chunk");
        QTest::newRow("overwrite, 2 KB writes") << true << 2048;
        QTest::newRow("append, 2 KB writes") << false << 2048;
        QTest::newRow("overwrite, 64 KiB writes") << true << 65536;
        QTest::newRow("append, 64 KiB writes") << false << 65536;
    }
    void logOnAFillingDisk() {
        QFETCH(bool, overwrite);
        QFETCH(int, chunk);
        WAYFOLD_SMALL_DISK(disk, 64);
        QVERIFY(disk.put(QStringLiteral("pane.log"), QByteArray(1000, 'o')));
        QVERIFY(disk.fill(20000));
        Pane pane(ViewKind::Fake);
        TTerminal& log = *pane.terminal;
        log.LogFileName = disk.filePath(QStringLiteral("pane.log"));
        log.OverwriteLog = overwrite;
        log.WindowMaxLength = 1000; // a million characters: the error line stays in the pane
        QVERIFY(startLog(log));
        // The bound of 100 ends the loop even if no write ever fails; the check below then reports
        // it. With 2048-byte chunks that is at most 204800 bytes.
        for (int i = 0; i < 100 && log.LogEnable; ++i)
            log.ShowReceived(QByteArray(chunk, 'r'));
        QVERIFY(!log.LogEnable);
        // A write may be taken in part, so the count has to follow the file and not the bytes
        // offered. When appending, it also includes the 1000 bytes already there.
        QCOMPARE(log.LogBytes, QFileInfo(log.LogFileName).size());
        // The expected reason is built with the same function for ENOSPC, so the check does not
        // depend on how the system words it.
        QVERIFY2(pane.received().contains(QStringLiteral("Log file write error (") +
                                          platform::systemErrorText(ENOSPC) + QLatin1Char(')')),
                 qPrintable(pane.received()));
    }

    // Bytes the file cannot take when logging is switched off are not lost in silence.
    void lastBytesThatFailAreTold() {
        WAYFOLD_SMALL_DISK(disk, 64);
        QVERIFY(disk.fill());
        Pane pane(ViewKind::Fake);
        TTerminal& log = *pane.terminal;
        log.LogFileName = disk.filePath(QStringLiteral("pane.log"));
        // Opening must still succeed on the full disk, as this test is about data that fails
        // later.
        QVERIFY(startLog(log));
        log.ShowReceived(QByteArray(2048, 'r'));
        // Whether the write or the close meets the full disk, the pane tells it.
        (void)stopLog(log);
        QVERIFY(!log.LogEnable);
        QCOMPARE(log.LogBytes, QFileInfo(log.LogFileName).size());
        QVERIFY2(pane.received().contains(QStringLiteral("Log file write error (") +
                                          platform::systemErrorText(ENOSPC) + QLatin1Char(')')),
                 qPrintable(pane.received()));
    }

    // A log that takes no more stops logging and says so; the count keeps what it holds.
    void logWriteErrorStopsLogging() {
        Pane pane(ViewKind::Fake);
        // LogHandle takes over the buffer. The pane releases it when the write fails, so the raw
        // pointer must not be used after ShowReceived.
        auto* log = new QBuffer;
        log->open(QIODevice::ReadOnly); // every write fails
        pane.terminal->LogHandle.reset(log);
        pane.terminal->LogEnable = true;
        // Hiding is switched on so that the test can see it end with the log; otherwise the pane
        // would go on dropping data from view with no log to keep it.
        pane.terminal->HideReceived = true;
        int stopped = 0;
        pane.terminal->onLogStopped = [&] { ++stopped; };
        pane.terminal->ShowReceived("data");
        QVERIFY(!pane.terminal->LogEnable);
        QVERIFY(!pane.terminal->LogHandle);
        QCOMPARE(pane.terminal->LogBytes, qint64(0));
        QCOMPARE(stopped, 1);
        QVERIFY(!pane.terminal->HideReceived);
        QVERIFY(pane.received().contains("Log file write error"));
        // The chunk that could not be logged is still displayed, after the error line, so hiding
        // has to end before the display step.
        QVERIFY(pane.received().endsWith("data"));
    }
};

WAYFOLD_TEST(PaneOptionsTest)
#include "tst_pane_options.moc"
