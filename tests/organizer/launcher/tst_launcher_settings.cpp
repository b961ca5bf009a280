/*
 * Checks how the launcher's settings are read from and written to the organizer's registry key. A
 * test usually puts raw values under the key, calls ReadLauncherSettings on a LauncherSettings
 * object and compares the fields with the expected defaults, limits and fall-backs. Some tests
 * read twice into one object, which shows whether a field is reset or keeps its earlier value. The
 * tests share one key, so it is deleted before each of them. The last test also holds the store
 * from outside, to see that values which could not be read are not overwritten later.
 */
#include "organizer/core/settings/settings_store.h"
#include "organizer/launcher/launcher_settings.h"
#include "platform/registry.h"
#include "tests/support/store_faults.h"
#include "tests/support/wayfold_test.h"

#include <QDir>
#include <QFile>

using namespace launcher;

namespace {

platform::RegistryKey organizerKey() {
    return platform::RegistryKey(organizer::kOrganizerKeyPath, true);
}

// Returns the path as encoded bytes, the form in which the settings hold paths. The folders are
// made first because opening a file for writing does not create them. The file is closed when f
// goes out of scope, before the caller uses the path.
QByteArray makeFile(const QString& relative) {
    const QString path = wayfold_test::sandboxFolder() + QLatin1Char('/') + relative;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("x");
    return QFile::encodeName(path);
}

} // namespace

// Qt Test calls the private slots itself. A slot ending in _data fills the table for the slot of
// the same name, which then runs once for each row.
class LauncherSettingsTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test and each table row, so no value of an earlier row is left. The result
    // is dropped because it does not matter whether there was a key to delete.
    void init() { (void)platform::RegistryKey::deleteKey(organizer::kOrganizerKeyPath); }

    void defaultsWithoutKey() {
        LauncherSettings s;
        // Values other than the defaults, so the test fails if reading without a key leaves the
        // fields as they were.
        s.RunCounter = 9;
        s.NoPopups = true;
        ReadLauncherSettings(s);
        QCOMPARE(s.RunCounter, 0);
        QCOMPARE(s.ShowWelcomeBalloon, QByteArray("yes"));
        QVERIFY(!s.NoPopups);
        QVERIFY(s.ShowNICs);
        QVERIFY(s.SelectLast);
        QVERIFY(s.CheckUpdates);
        QCOMPARE(s.ProxyPort, 8080);
        QCOMPARE(s.ProxyType, 0);
        QCOMPARE(s.dblClickAction, int(dcaConfigure));
        QVERIFY(s.CurrentWFXFile.isEmpty());
        QVERIFY(ReadKill2ndInstance());
        QCOMPARE(ReadStartupDelay(), 0);
    }

    void numbersAndTexts() {
        auto key = organizerKey();
        QVERIFY(key.writeInteger("Counter", 41));
        QVERIFY(key.writeInteger("NoPopups", 1));
        QVERIFY(key.writeString("HideIcons", "1")); // mistyped: the default stays
        QVERIFY(key.writeInteger("SelectLast", 0));
        QVERIFY(key.writeString("VarName", "John Smith"));
        QVERIFY(key.writeInteger("HotKeyValue", 0x4000 + 'W'));
        QVERIFY(key.writeString("DblClickActionStr", "start last executed macro"));
        QVERIFY(key.writeInteger("Kill2ndInstance", 0));
        LauncherSettings s;
        ReadLauncherSettings(s);
        QCOMPARE(s.RunCounter, 41);
        QVERIFY(s.NoPopups);
        QVERIFY(!s.HideIcons);
        QVERIFY(!s.SelectLast);
        QCOMPARE(s.VarName, QByteArray("John Smith"));
        QCOMPARE(s.HotKeyValue, 0x4000 + 'W');
        QCOMPARE(s.dblClickAction, int(dcaRepeatLast));
        QVERIFY(!ReadKill2ndInstance());
        // A key without the value: any text but "no" shows the welcome balloon.
        QVERIFY(s.ShowWelcomeBalloon.isEmpty());
    }

    // The text must match exactly: "Start Zentyr" with a capital S gives 0, just as the unknown
    // "dance" does.
    void dblClickActionText_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("index");
        QTest::newRow("start CygWin") << QByteArray("start CygWin") << 6;
        QTest::newRow("lock") << QByteArray("lock the screen (W2K and XP)") << 5;
        QTest::newRow("case counts") << QByteArray("Start Zentyr") << 0;
        QTest::newRow("unknown") << QByteArray("dance") << 0;
    }
    void dblClickActionText() {
        QFETCH(QByteArray, text);
        QTEST(dblClickActionIndex(text), "index");
    }

    // The stored text is a step number, not a time: "1" gives 5000 ms and "13" gives 300000 ms.
    // Steps outside the table ("14", "-1") and text that is no number give 0, which means no
    // delay. Step "0" gives 1 ms and so stays distinct from that.
    void startupDelay_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("ms");
        QTest::newRow("0 gives 1 ms") << QByteArray("0") << 1;
        QTest::newRow("1") << QByteArray("1") << 5000;
        QTest::newRow("8") << QByteArray("8") << 90000;
        QTest::newRow("13") << QByteArray("13") << 300000;
        QTest::newRow("14") << QByteArray("14") << 0;
        QTest::newRow("-1") << QByteArray("-1") << 0;
        QTest::newRow("x") << QByteArray("x") << 0;
    }
    void startupDelay() {
        QFETCH(QByteArray, stored);
        QVERIFY(organizerKey().writeString("StartupDelay", stored));
        QTEST(ReadStartupDelay(), "ms");
    }

    // Ports 0 and 70000 come back as the default 8080, while 65535 is still accepted. Types 3 and
    // -1 come back as 0, while 1 and 2 are kept.
    void proxyRanges_data() {
        QTest::addColumn<int>("port");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("expectedPort");
        QTest::addColumn<int>("expectedType");
        QTest::newRow("0 and 3") << 0 << 3 << 8080 << 0;
        QTest::newRow("70000 and -1") << 70000 << -1 << 8080 << 0;
        QTest::newRow("in range") << 3128 << 2 << 3128 << 2;
        QTest::newRow("edges") << 65535 << 1 << 65535 << 1;
    }
    void proxyRanges() {
        QFETCH(int, port);
        QFETCH(int, type);
        auto key = organizerKey();
        QVERIFY(key.writeInteger("ProxyPort", port));
        QVERIFY(key.writeInteger("ProxyType", type));
        LauncherSettings s;
        ReadLauncherSettings(s);
        QTEST(s.ProxyPort, "expectedPort");
        QTEST(s.ProxyType, "expectedType");
    }

    void programPaths() {
        const QByteArray emulator = makeFile("zen/zyview.exe");
        const QByteArray backup = makeFile("zen/zyview.exe.bak");
        const QByteArray editor = makeFile("ed/zysedit.exe");
        auto key = organizerKey();
        QVERIFY(key.writeString("Path2Zentyr", emulator));
        QVERIFY(key.writeString("Path2ZYSEditor", editor));
        LauncherSettings s;
        ReadLauncherSettings(s);
        QCOMPARE(s.Path2Zentyr, emulator);
        QCOMPARE(s.Path2ZYSEditor, editor);

        // A backup copy with a further extension is no emulator: the fall-back stands.
        QVERIFY(key.writeString("Path2Zentyr", backup));
        // The flag wins over the path: Path2ZYSEditor still names an existing file, yet the field
        // must come back empty.
        QVERIFY(key.writeInteger("ZYSEditNotInstalled", 1));
        ReadLauncherSettings(s);
        QCOMPARE(s.Path2Zentyr, organizer::defaultEmulatorPath());
        QVERIFY(s.Path2ZYSEditor.isEmpty());
    }

    void lastFileMustExist() {
        const QByteArray file = makeFile("list.wfx");
        auto key = organizerKey();
        QVERIFY(key.writeString("LastWFXFile", file));
        LauncherSettings s;
        ReadLauncherSettings(s);
        QCOMPARE(s.CurrentWFXFile, file);
        // No file of this name exists. The object still holds the first path, so the second read
        // has to clear the field and not merely skip it.
        QVERIFY(key.writeString("LastWFXFile", file + ".gone"));
        ReadLauncherSettings(s);
        QVERIFY(s.CurrentWFXFile.isEmpty());
    }

    // Unlike the fields above, the fonts are not reset when their values are absent. Font2 values
    // go to menuFont with a size in percent, Font1 values to emulatorFont with a size in points.
    void fontsKeepEarlierValues() {
        auto key = organizerKey();
        QVERIFY(key.writeString("Font2Name", "Serif"));
        QVERIFY(key.writeInteger("Font2Size100", 150));
        QVERIFY(key.writeString("Font1Name", "Mono"));
        QVERIFY(key.writeInteger("Font1Size", 12));
        LauncherSettings s;
        ReadLauncherSettings(s);
        QCOMPARE(s.menuFont.name, QStringLiteral("Serif"));
        QCOMPARE(s.menuFont.sizePercent, 150);
        QCOMPARE(s.emulatorFont.name, QByteArray("Mono"));
        QCOMPARE(s.emulatorFont.pointSize, 12);
        (void)key.deleteValue("Font2Name");
        (void)key.deleteValue("Font2Size100");
        QVERIFY(key.writeInteger("Font1Size", 0)); // not applied
        ReadLauncherSettings(s);
        QCOMPARE(s.menuFont.name, QStringLiteral("Serif"));
        QCOMPARE(s.menuFont.sizePercent, 150);
        QCOMPARE(s.emulatorFont.pointSize, 12);
    }

    void launcherWrites() {
        StoreRunCounter(17);
        // With false the index 5 is not stored, but the counter 3 is. The second call passes true
        // and stores both. The -1 in the checks below stands for a missing value, so it cannot be
        // mistaken for a stored one.
        StoreSelectedNode(false, 5, 3);
        auto key = organizerKey();
        QCOMPARE(key.readInteger("RunWFXfn").valueOr(-1), 17);
        QCOMPARE(key.readInteger("Counter").valueOr(-1), 3);
        QVERIFY(!key.valueExists("SelectedNodeIndex"));
        StoreSelectedNode(true, 5, 4);
        QCOMPARE(key.readInteger("SelectedNodeIndex").valueOr(-1), 5);
        QCOMPARE(key.readInteger("Counter").valueOr(-1), 4);
    }

    void countsStartedFromUnreadValuesAreNotStored() {
        {
            // The block ends the key's life before the store is closed below.
            auto key = organizerKey();
            QVERIFY(key.writeInteger("Counter", 57));
            QVERIFY(key.writeInteger("SelectLast", 0));
            QVERIFY(key.writeInteger("SelectedNodeIndex", 3));
        }
        // The launcher starts while another program holds the store.
        platform::RegistryKey::closeStore();
        wayfold_test::StoreHolder holder;
        QVERIFY(holder.start());
        LauncherSettings s;
        ReadLauncherSettings(s);
        QCOMPARE(s.RunCounter, 0);
        QVERIFY(s.SelectLast);
        // Released before the writes, so a lock can no longer be what keeps 57 and 3 in place.
        QVERIFY(holder.release());
        // Its start and a run store what follows those defaults: the stored values stay.
        StoreSelectedNode(s.SelectLast, 0, s.RunCounter);
        // Would store 0 + 1 = 1 over the 57 that was never read. RunWFXfn, by contrast, does not
        // build on an unread value and must be written.
        StoreCounter(s.RunCounter + 1);
        StoreRunCounter(1);
        platform::RegistryKey::closeStore();
        auto key = organizerKey();
        QCOMPARE(key.readInteger("Counter").valueOr(-1), 57);
        QCOMPARE(key.readInteger("SelectedNodeIndex").valueOr(-1), 3);
        QCOMPARE(key.readInteger("RunWFXfn").valueOr(-1), 1);
    }
};

WAYFOLD_TEST(LauncherSettingsTest)
#include "tst_launcher_settings.moc"
