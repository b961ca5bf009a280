/*
 * Tests how the editor's settings travel between an EditorSettings struct and the registry-style
 * store under kEditorKeyPath. The read tests put raw values into the store and check both the
 * resulting fields and the report of unusable names. The write tests go the other way and read the
 * raw values back. The remaining tests cover the ribbon decoding rules, the uninstall switch, the
 * search for a default program file and the saved ribbon layout. The store outlives a single test,
 * so a clean start depends on init() deleting the key.
 */
#include "tests/support/wayfold_test.h"

#include "editor/core/editor_settings.h"
#include "editor/core/ribbon_rules.h"
#include "tests/editor/settings_fixture.h"
#include "tests/support/store_faults.h"

#include <QDir>
#include <QTemporaryDir>

using namespace zysedit;
using platform::RegistryKey;

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row.
class TestEditorSettings : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test and again before each data row, so a value stored by one
    // row cannot reach the next.
    void init() {
        editor_test::resetTriggers();
        (void)RegistryKey::deleteKey(kEditorKeyPath);
    }

    // A store that another program holds is no missing key: the read fails with the
    // store's reason, and every default stays.
    void heldStoreFailsTheRead() {
        {
            // 14 differs from the default 11, so the last check can tell an untouched field from
            // one that was read. The inner scope destroys the key before the store is closed.
            RegistryKey key(kEditorKeyPath, true);
            QVERIFY(key.writeInteger("FontSize", 14));
        }
        RegistryKey::closeStore();
        wayfold_test::StoreHolder holder;
        QVERIFY(holder.start());
        EditorSettings s = defaultEditorSettings();
        const SettingsReadResult result = readEditorSettings(s);
        // The holder lets go before the result is checked, because a failing QVERIFY returns at
        // once and would skip the release.
        QVERIFY(holder.release());
        RegistryKey::closeStore();
        QVERIFY(!result.ok());
        QVERIFY2(result.error().contains("database is locked"), qPrintable(result.error()));
        QCOMPARE(s.FontSize, 11);
    }

    void noKeyLeavesEveryDefault() {
        EditorSettings s = defaultEditorSettings();
        const SettingsReadResult result = readEditorSettings(s);
        QVERIFY(result.ok());
        // A missing key counts as a successful read and is told apart only by this flag, unlike
        // the held store, which gives an error.
        QVERIFY(result->keyMissing);
        // The setting holds an index into a list of widths, not the width itself: the default
        // index 2 stands for 4 columns.
        QCOMPARE(tabWidthOfIndex(s.SpacePerTAB), 4);
        QCOMPARE(decodeRibbonStyle(s.OfficeStyle), RibbonStyle::Office2010);
        QCOMPARE(decodeColorScheme(s.ColorSchema), ColorScheme::Blue);
        QVERIFY(s.WordWrap && s.RibbonForm && s.AppButton && s.QATVisible);
        QCOMPARE(zoomList().at(s.PrintPreviewScale), QStringLiteral("100%"));
        QCOMPARE(s.ParamFromFile, int(ParamDontLoad));
        QCOMPARE(s.DefaultEncoding, 0);
        QCOMPARE(s.FontName, QStringLiteral("Courier New"));
        QCOMPARE(s.FontSize, 11);
        QCOMPARE(s.EditorActLineColor, 0x00FFFFu);
        QCOMPARE(s.SCPWidth, 600);
        QCOMPARE(defaultQuickAccessShown(),
                 (QStringList{"dxSaveMacro", "dxQuickPrint", "dxUndo", "dxExecSel", "dxExec"}));
        QCOMPARE(quickAccessItems().size(), 22);
    }

    void guardedReads_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("expected");
        QTest::addColumn<bool>("unusable");
        // The type of the stored variant matters: a QByteArray is written as a string, anything
        // else as an integer. The last argument says whether the read must list the name as
        // unusable.
        const auto row = [](const char* tag, const char* name, const QVariant& in,
                            const QVariant& out,
                            bool bad) { QTest::newRow(tag) << QString(name) << in << out << bad; };
        row("tab index 30", "SpacePerTAB", 30, 30, false);
        // Valid indexes run from 0 to 30. One step outside at either end, 31 or -1, gives the
        // default 2 and is reported.
        row("tab index 31 is out of the list", "SpacePerTAB", 31, 2, true);
        row("tab index -1", "SpacePerTAB", -1, 2, true);
        row("tab index as text", "SpacePerTAB", QByteArray("8"), 2, true);
        row("zoom 8", "PrintPreviewScale", 8, 8, false);
        row("zoom 9", "PrintPreviewScale", 9, 4, true);
        row("font size 0", "FontSize", 0, 11, true);
        row("font size 14", "FontSize", 14, 14, false);
        // Unlike the list indexes, this number is not range-checked on reading: 7 comes back as 7
        // and is not reported.
        row("unknown parameter mode is kept", "ParamFromFile", 7, 7, false);
        row("parameter mode 1", "ParamFromFile", 1, 1, false);
        row("style 3 stays as stored", "OfficeStyle", 3, 3, false);
        row("font name", "FontName", QByteArray("DejaVu Sans Mono"), QString("DejaVu Sans Mono"),
            false);
        // An empty string also leaves the default, but is not reported as unusable. A value of the
        // wrong type, as in the next row, is.
        row("empty font name keeps default", "FontName", QByteArray(""), QString("Courier New"),
            false);
        row("font name as number", "FontName", 5, QString("Courier New"), true);
        row("empty template keeps default", "TemplateFile", QByteArray(""), QString("default"),
            false);
        row("template", "TemplateFile", QByteArray("/t/z.tpl"), QString("/t/z.tpl"), false);
        row("word wrap 0", "WordWrap", 0, false, false);
        // The text "0" must not be parsed as a number: the field stays true, where a conversion
        // would have made it false.
        row("word wrap as text", "WordWrap", QByteArray("0"), true, true);
    }
    void guardedReads() {
        QFETCH(QString, name);
        QFETCH(QVariant, stored);
        QFETCH(QVariant, expected);
        QFETCH(bool, unusable);
        RegistryKey key(kEditorKeyPath, true);
        if (stored.typeId() == QMetaType::QByteArray)
            QVERIFY(key.writeString(name, stored.toByteArray()));
        else
            QVERIFY(key.writeInteger(name, stored.toInt()));
        EditorSettings s;
        // A recognisable starting text shows that an empty stored value leaves what the caller had
        // in the field.
        s.TemplateFile = "default";
        const SettingsReadResult result = readEditorSettings(s);
        QVERIFY(result.ok());
        QCOMPARE(result->unusable.contains(name), unusable);
        // Any name not listed falls through to WordWrap, so a row for another setting needs its
        // own branch here.
        const QVariant value = name == "SpacePerTAB"         ? QVariant(s.SpacePerTAB)
                               : name == "PrintPreviewScale" ? QVariant(s.PrintPreviewScale)
                               : name == "FontSize"          ? QVariant(s.FontSize)
                               : name == "ParamFromFile"     ? QVariant(s.ParamFromFile)
                               : name == "OfficeStyle"       ? QVariant(s.OfficeStyle)
                               : name == "FontName"          ? QVariant(s.FontName)
                               : name == "TemplateFile"      ? QVariant(s.TemplateFile)
                                                             : QVariant(s.WordWrap);
        QCOMPARE(value, expected);
    }

    void schemesAndStyles_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("scheme");
        QTest::addColumn<int>("style");
        QTest::newRow("0") << 0 << int(ColorScheme::Blue) << int(RibbonStyle::Office2007);
        QTest::newRow("1") << 1 << int(ColorScheme::Blue) << int(RibbonStyle::Office2007);
        QTest::newRow("2") << 2 << int(ColorScheme::Black) << int(RibbonStyle::Office2010);
        // One stored number is decoded both as a scheme and as a style. Numbers without a meaning
        // of their own, such as 3 and 6, fall back to Blue and Office2007.
        QTest::newRow("3") << 3 << int(ColorScheme::Blue) << int(RibbonStyle::Office2007);
        QTest::newRow("4") << 4 << int(ColorScheme::Silver) << int(RibbonStyle::Scenic);
        QTest::newRow("6") << 6 << int(ColorScheme::Blue) << int(RibbonStyle::Office2007);
    }
    void schemesAndStyles() {
        QFETCH(int, stored);
        QFETCH(int, scheme);
        QFETCH(int, style);
        QCOMPARE(int(decodeColorScheme(stored)), scheme);
        QCOMPARE(int(decodeRibbonStyle(stored)), style);
        QCOMPARE(encodeColorScheme(ColorScheme(scheme)), scheme);
        // The first and third flags together give 5, as bits worth 1 and 4 do.
        QCOMPARE(encodeButtonGroup(true, false, true), 5);
    }

    void styleTraits() {
        // The qualifier is needed because this test method has the same name and hides the
        // function inside the class.
        QVERIFY(zysedit::styleTraits(RibbonStyle::Office2010).backstage);
        QVERIFY(!zysedit::styleTraits(RibbonStyle::Office2010).helpTab);
        QVERIFY(!zysedit::styleTraits(RibbonStyle::Scenic).backstage);
        QCOMPARE(zysedit::styleTraits(RibbonStyle::Scenic).ribbonStyle, 2010);
        QCOMPARE(QByteArray(zysedit::styleTraits(RibbonStyle::Office2007).glyph),
                 QByteArray("RIBBONAPPGLYPH"));
        QVERIFY(zysedit::styleTraits(RibbonStyle::Office2007).glyphStretched);
    }

    void writesEveryValueInOrder() {
        QVERIFY(editor_test::logWrites());
        EditorSettings s;
        s.TemplateFile = "  /t/z.tpl ";
        s.LastZYSFile = "/m/last.zys";
        QVERIFY(writeEditorSettings(s));
        // Comparing whole lists catches a missing, repeated or misplaced write, not just a wrong
        // value.
        QCOMPARE(editor_test::loggedWrites(), settingsWriteOrder());
        RegistryKey key(kEditorKeyPath, false);
        // The spaces around the path were trimmed on the way to the store.
        QCOMPARE(*key.readString("TemplateFile"), QByteArray("/t/z.tpl"));
        QCOMPARE(*key.readString("LastZYSFile"), QByteArray("/m/last.zys"));
        QCOMPARE(*key.readInteger("WordWrap"), 1);
        QCOMPARE(*key.readInteger("OfficeStyle"), 2);
    }

    void failingWriteDoesNotStopTheLaterValues() {
        QVERIFY(editor_test::failWritesOf("ShowSpecial"));
        EditorSettings s;
        s.LoadLast = true;
        const SettingsWriteResult result = writeEditorSettings(s);
        QVERIFY(!result.ok());
        QCOMPARE(result.subject(), QString("ShowSpecial"));
        QVERIFY(!result.error().isEmpty());
        RegistryKey key(kEditorKeyPath, false);
        QVERIFY(!key.valueExists("ShowSpecial"));
        // This proves that writing went on only while LoadLast comes after ShowSpecial in the
        // write order.
        QCOMPARE(*key.readInteger("LoadLast"), 1);
    }

    void uninstallSwitchIsExact() {
        QVERIFY(isUninstallCommand({"-uninstall"}));
        QVERIFY(isUninstallCommand({"-uninstall", "x"}));
        QVERIFY(!isUninstallCommand({"-Uninstall"}));
        // Only the first argument is looked at, and its letter case must match.
        QVERIFY(!isUninstallCommand({"/x", "-uninstall"}));
        QVERIFY(!isUninstallCommand({}));
    }

    void defaultPlaces() {
        QTemporaryDir program;
        QTemporaryDir prefix;
        DefaultPlaces places{program.path(), prefix.path()};
        // The files are created from the lowest priority to the highest, so each new one must
        // displace the previous answer. With none present the result is empty.
        QCOMPARE(defaultZentyrFile("zyrun.exe", places), QString());
        // The prefix's folders are found whatever their letter case.
        const QString x86 = prefix.path() + "/drive_c/program files (x86)/ZENTYR";
        QVERIFY(QDir().mkpath(x86));
        // Opening for writing creates an empty file, and the temporary QFile closes it at the end
        // of the statement.
        QFile(x86 + "/ZYRun.EXE").open(QIODevice::WriteOnly);
        // The answer carries the letter case found on disk, not that of the name asked for.
        QCOMPARE(defaultZentyrFile("zyrun.exe", places), x86 + "/ZYRun.EXE");
        const QString main = prefix.path() + "/drive_c/Program Files/Zentyr";
        QVERIFY(QDir().mkpath(main));
        QFile(main + "/zyrun.exe").open(QIODevice::WriteOnly);
        QCOMPARE(defaultZentyrFile("zyrun.exe", places), main + "/zyrun.exe");
        // Beside the program comes first.
        QFile(program.path() + "/zyrun.exe").open(QIODevice::WriteOnly);
        QCOMPARE(defaultZentyrFile("zyrun.exe", places), program.path() + "/zyrun.exe");
    }

    void ribbonLayoutRoundTrip() {
        // With nothing saved, loading gives a default-constructed layout.
        QCOMPARE(loadRibbonLayout(), RibbonLayout{});
        RibbonLayout layout{{"dxExec", "dxFind"}, true};
        QVERIFY(saveRibbonLayout(layout));
        QCOMPARE(loadRibbonLayout(), layout);
        // Unknown names (from a later version) are dropped.
        QVERIFY(RegistryKey(kEditorKeyPath + "\\Ribbon", true)
                    .writeString("QuickAccessItems", "dxFind,dxNoSuch,dxFind"));
        // The repeated dxFind is also reduced to one entry, so three stored names leave one.
        QCOMPARE(loadRibbonLayout().quickAccessShown, QStringList{"dxFind"});
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included after
// it.
WAYFOLD_TEST(TestEditorSettings)
#include "tst_editor_settings.moc"
