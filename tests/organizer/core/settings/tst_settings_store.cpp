/*
 * Exercises reading, writing and announcing the organizer settings against a real SQLite-backed
 * store, checking both the struct in memory and the values left in the store. Most read tests fill
 * the key completely, bend one value, read it back and then compare the field, the write-back flag
 * and the stored value. Helpers reach the store by two routes: RegistryKey for typed values, and
 * raw SQL for triggers that log inserts or make one fail. The registry key, the triggers, the
 * settings hooks and some environment variables are shared by all tests, so init() resets the
 * first three before each run, and tests that change a variable put it back before their main
 * checks.
 */
#include "tests/support/store_faults.h"
#include "tests/support/wayfold_test.h"

#include "organizer/core/settings/settings_store.h"
#include "platform/codec.h"
#include "platform/registry.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QProcess>
#include <QTemporaryDir>

#include <sqlite3.h>

using namespace organizer;
using platform::RegistryKey;

namespace {

// Runs SQL on the store file from outside the store, to observe or break its writes.
using wayfold_test::storeSql;

// Returns the value names in the order they were inserted, as logged by the log_write trigger that
// a test lays on reg_value. It opens a connection of its own, so it sees what has reached the
// store file and not what the store's own connection may hold.
QStringList loggedWrites() {
    QStringList names;
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(RegistryKey::storeFile()).constData(), &db);
    sqlite3_stmt* st = nullptr;
    // The trigger leaves seq out of its insert, so SQLite numbers the rows upwards itself and
    // sorting by seq gives the order of the writes.
    sqlite3_prepare_v2(db, "SELECT name FROM write_log ORDER BY seq", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    // The statement has to go before the connection, because sqlite3_close refuses to close a
    // connection that still has an unfinalized statement.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return names;
}

// Serves both as the struct that a read starts from and as the source of expected values, so tests
// need not spell out defaults that depend on the machine.
OrganizerSettings defaults() {
    OrganizerSettings s;
    SetOrganizerDefaults(s);
    return s;
}

// A key holding every value, as the utility leaves it.
void writeCompleteKey() {
    const OrganizerSettings s = defaults();
    QVERIFY(WriteOrganizerSettings(s));
    // WriteOrganizerSettings does not cover ShowSpecial and WordWrap, which have their own store
    // functions. Without these two lines the key would not be complete, and tests that expect no
    // write-back would start from a key with gaps.
    QVERIFY(StoreShowSpecial(s.ShowSpecial));
    QVERIFY(StoreWordWrap(s.WordWrap));
}

// Stored value as a variant: QByteArray for a string, int for an integer, invalid when
// missing.
QVariant stored(const QString& name) {
    // The type of the variant carries the type in the store. Qt 6 does not treat a byte array and
    // an int as equal, so comparing with QVariant(3) fails if the store holds the text "3".
    RegistryKey key(kOrganizerKeyPath, false);
    if (const auto text = key.readString(name))
        return *text;
    if (const auto number = key.readInteger(name))
        return int(*number);
    return {};
}

// Puts one value into the store in the type its variant has; an invalid variant deletes the value.
// Text must come as a QByteArray: a bare literal would turn into a QString variant, take the last
// branch and be stored as the integer 0.
void store(const QString& name, const QVariant& value) {
    RegistryKey key(kOrganizerKeyPath, true);
    if (!value.isValid())
        (void)key.deleteValue(name);
    else if (value.typeId() == QMetaType::QByteArray)
        QVERIFY(key.writeString(name, value.toByteArray()));
    else
        QVERIFY(key.writeInteger(name, value.toInt()));
}

// Finds the struct field that belongs to a stored value name, so that one test body can check any
// row of readRules_data. A row for a further value needs a branch here too. The Font2 values live
// in the nested menuFont, and the variant has the field's own type, which the row's expected value
// has to match.
QVariant member(const OrganizerSettings& s, const QString& name) {
    if (name == "ProxyPort")
        return s.ProxyPort;
    if (name == "ProxyType")
        return s.ProxyType;
    if (name == "MultiStartInterval")
        return s.MultiStartInterval;
    if (name == "StartupDelay")
        return s.StartupDelay;
    if (name == "SpacePerTAB")
        return s.SpacePerTAB;
    if (name == "ProxyUserName")
        return s.ProxyUserName;
    if (name == "ProxyPwd")
        return s.ProxyPwd;
    if (name == "HotKeyValue")
        return int(s.HotKeyValue);
    if (name == "SelectLast")
        return s.SelectLast;
    if (name == "LastWFXFile")
        return s.LastWFXFile;
    if (name == "Font2Size100")
        return s.menuFont.sizePercent;
    if (name == "Font2Name")
        return s.menuFont.name;
    if (name == "PrintPreviewScale")
        return s.PrintPreviewScale;
    if (name == "Path2Zentyr")
        return s.Path2Zentyr;
    if (name == "UseSameBackGround")
        return s.UseSameBackGround;
    if (name == "Font1Name")
        return s.Font1Name;
    // A name without a branch yields this text, which matches no expected value, so the comparison
    // fails and prints the name.
    return QStringLiteral("unknown member %1").arg(name);
}

// The exact order in which a full write inserts its values. Values whose default is empty, such as
// TemplateFile, are listed as well, because empty text is stored too. The failing-write test
// relies on ProxyHostName, ProxyPort and ProxyUserName standing in this order, and the launcher
// test uses the length of the list.
const QStringList kWriteOrder = {"VarName",
                                 "VarEmail",
                                 "VarPhone",
                                 "VarMobile",
                                 "VarPager",
                                 "TemplateFile",
                                 "Path2Zentyr",
                                 "Path2ZYSEditor",
                                 "MultiStartInterval",
                                 "StartupDelay",
                                 "ProxyHostName",
                                 "ProxyPort",
                                 "ProxyUserName",
                                 "ProxyPwd",
                                 "ProxyType",
                                 "PrintPreviewScale",
                                 "SelectedNodeIndex",
                                 "SelectLast",
                                 "UseColorsInEditor",
                                 "UseSameBackGround",
                                 "AutoSave",
                                 "NoPopups",
                                 "HotKeyValue",
                                 "ShowNICs",
                                 "HideIcons",
                                 "EditorOnNodeChange",
                                 "ZYSEditNotInstalled",
                                 "PrintBranch",
                                 "LastWFXFile",
                                 "TreeWidth",
                                 "MRU",
                                 "DoNotTile",
                                 "SmartTile",
                                 "DoNotPrompt",
                                 "NoColors",
                                 "Kill2ndInstance",
                                 "SCPWidth",
                                 "DblClickActionStr",
                                 "AllowTAB",
                                 "TAB2Space",
                                 "SmartTabs",
                                 "UseAsZYFont",
                                 "FullPathMRU",
                                 "ShowLineNumbers",
                                 "SpacePerTAB",
                                 "Font1Name",
                                 "Font1CharSet",
                                 "Font1Size",
                                 "Font2Name",
                                 "Font2Size100",
                                 "Font2Bold",
                                 "Font2Italic",
                                 "CheckUpdates",
                                 "EditorBgColor",
                                 "EditorActLineColor",
                                 "EditorSelectionForeground",
                                 "EditorSelectionBackground",
                                 "TBFileVisible",
                                 "TBarFileDockRow",
                                 "TBarFileDockPos",
                                 "TBTreeVisible",
                                 "TBarTreeDockRow",
                                 "TBarTreeDockPos",
                                 "TBEditVisible",
                                 "TBarEditDockRow",
                                 "TBarEditDockPos",
                                 "TBActionVisible",
                                 "TBarActionDockRow",
                                 "TBarActionDockPos",
                                 "MainMenuDockRow",
                                 "MainMenuDockPos"};

} // namespace

// Qt Test runs initTestCase() once and init() before each test function and each data row. A
// function ending in _data supplies the rows for the function of the same name.
class TestSettingsStore : public QObject {
    Q_OBJECT
private slots:
    // With WINEPREFIX set from outside, the default program paths could point at programs
    // installed on the machine, and tests that expect empty defaults would fail.
    void initTestCase() { qunsetenv("WINEPREFIX"); }

    // The reset is done before a test and not at its end, because a failing check returns from the
    // test at once and would skip any cleanup placed after it.
    void init() {
        (void)RegistryKey::deleteKey(kOrganizerKeyPath);
        // A leftover fail_write trigger would make every later write of ProxyPort fail.
        storeSql("DROP TRIGGER IF EXISTS fail_write; DROP TRIGGER IF EXISTS log_write;"
                 "DROP TABLE IF EXISTS write_log;");
        // Some hooks capture local counters of the test that set them by reference. They must be
        // dropped before another test can call them, as those counters are gone by then.
        settingsHooks() = {};
    }

    void emptyKeyIsFilledInOrderThenReadWithoutWriteBack() {
        // Make sure the tables exist before the trigger is laid on them.
        QVERIFY(RegistryKey(kOrganizerKeyPath, true).isOpen());
        // Deleting the key leaves the tables in place, so the trigger can be created while the
        // read below still finds no key.
        QVERIFY(RegistryKey::deleteKey(kOrganizerKeyPath));
        QVERIFY(storeSql("CREATE TABLE write_log(seq INTEGER PRIMARY KEY, name TEXT);"
                         "CREATE TRIGGER log_write AFTER INSERT ON reg_value BEGIN"
                         " INSERT INTO write_log(name) VALUES(NEW.name); END;"));
        // The hook writes under a subkey but into the same table, so its "Style" shows up in the
        // log and reveals when the hook is called.
        settingsHooks().saveHighlighter = [] {
            return RegistryKey(kOrganizerKeyPath + "\\Comment", true).writeInteger("Style", 2);
        };

        OrganizerSettings s = defaults();
        const SettingsReadResult first = ReadOrganizerSettings(s);
        QVERIFY(first->keyMissing);
        QVERIFY(first->writtenBack);
        QVERIFY(first->write.ok());
        // The order shows three stages: the full set of values, then the highlighter hook, then
        // ShowSpecial and WordWrap, which are stored one by one.
        QCOMPARE(loggedWrites(), kWriteOrder + QStringList({"Style", "ShowSpecial", "WordWrap"}));

        RegistryKey key(kOrganizerKeyPath, false);
        // MultiStartInterval and StartupDelay are kept as decimal text, while the port, the tab
        // width and the booleans are integers. A reader that expects the other type counts the
        // value as unusable.
        QCOMPARE(key.valueType("MultiStartInterval"), platform::ValueType::String);
        QCOMPARE(*key.readString("MultiStartInterval"), QByteArray("3"));
        QCOMPARE(*key.readString("StartupDelay"), QByteArray("0"));
        QCOMPARE(*key.readInteger("ProxyPort"), 8080);
        QCOMPARE(*key.readInteger("SelectLast"), 1);
        QCOMPARE(*key.readInteger("SpacePerTAB"), 4);
        QCOMPARE(*key.readString("Font1Name"), QByteArray("Courier New"));
        QCOMPARE(*key.readString("DblClickActionStr"), QByteArray("open Configuration window"));

        // The second read starts from the key that the first one filled. That nothing is written
        // back shows that a filled key counts as complete, so an ordinary start leaves the store
        // alone.
        OrganizerSettings again = defaults();
        const SettingsReadResult second = ReadOrganizerSettings(again);
        QVERIFY(!second->keyMissing);
        QVERIFY(!second->writtenBack);
    }

    void readRules_data() {
        // The columns are the value name, what is stored before the read, the field after it,
        // whether the read wrote back, and what is stored afterwards. The last two separate a
        // value corrected only in memory from one replaced in the store.
        QTest::addColumn<QString>("value");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("expected");
        QTest::addColumn<bool>("writtenBack");
        QTest::addColumn<QVariant>("storedAfter");
        // An invalid variant stands for "not there" both ways: store() deletes the value for it,
        // and stored() returns it when neither read finds one.
        const QVariant missing;
        const QByteArray user = defaults().ProxyUserName;
        // The typed parameters turn plain numbers and byte arrays into variants. Qt Test insists
        // that each item streamed into a row has exactly the type of its column, so a bare 8080
        // would be rejected.
        const auto row = [](const char* name, const QString& value, const QVariant& in,
                            const QVariant& out, bool back, const QVariant& after) {
            QTest::newRow(name) << value << in << out << back << after;
        };
        // An unusable port is replaced by the default in the store as well: 0 and 70000 lie
        // outside 1 to 65535 and both end as 8080, while 3128 is left alone.
        row("port 0", "ProxyPort", 0, 8080, true, 8080);
        row("port 70000", "ProxyPort", 70000, 8080, true, 8080);
        row("port 3128", "ProxyPort", 3128, 3128, false, 3128);
        row("port missing", "ProxyPort", missing, 8080, true, 8080);
        // The digits would make a valid port, but the type is wrong, and a mistyped value is
        // treated like a missing one.
        row("port as text", "ProxyPort", QByteArray("3128"), 8080, true, 8080);
        row("proxy type 5", "ProxyType", 5, 0, true, 0);
        row("proxy type 2", "ProxyType", 2, 2, false, 2);
        // A number outside the range is limited in memory only: "45" reads as 30 and "-4" as 0,
        // and the store keeps both texts. Text that is no number gives the default 3 and is
        // written back.
        row("interval 45", "MultiStartInterval", QByteArray("45"), 30, false, QByteArray("45"));
        row("interval -4", "MultiStartInterval", QByteArray("-4"), 0, false, QByteArray("-4"));
        row("interval not a number", "MultiStartInterval", QByteArray("abc"), 3, true,
            QByteArray("3"));
        row("interval missing", "MultiStartInterval", missing, 3, true, QByteArray("3"));
        row("interval as integer", "MultiStartInterval", 5, 3, true, QByteArray("3"));
        // The delay is not limited like the interval. 13 is accepted, but 14 falls to 0 and not to
        // 13, again without touching the store. In "5x" the trailing letter makes the whole text
        // no number, so the leading 5 is not used.
        row("delay 13", "StartupDelay", QByteArray("13"), 13, false, QByteArray("13"));
        row("delay 14", "StartupDelay", QByteArray("14"), 0, false, QByteArray("14"));
        row("delay -1", "StartupDelay", QByteArray("-1"), 0, false, QByteArray("-1"));
        row("delay not a number", "StartupDelay", QByteArray("5x"), 0, true, QByteArray("0"));
        // Widths are limited to 2 and 32 in memory: 1 reads as 2 and 40 as 32, while the store
        // keeps 1 and 40.
        row("tab width 1", "SpacePerTAB", 1, 2, false, 1);
        row("tab width 40", "SpacePerTAB", 40, 32, false, 40);
        row("tab width 32 offered", "SpacePerTAB", 32, 32, false, 32);
        row("tab width missing", "SpacePerTAB", missing, 4, true, 4);
        // Missing text differs from a missing number: it reads as empty, although this field has a
        // non-empty default, and nothing is written back. Only a value of the wrong type brings
        // the default back and replaces the stored one.
        row("missing text reads empty", "ProxyUserName", missing, QByteArray(), false, missing);
        row("mistyped text keeps default", "ProxyUserName", 5, user, true, user);
        // The byte e9 followed by a plain letter is not valid UTF-8, so this row would fail if the
        // password were decoded as UTF-8 on its way through the store.
        row("password as stored", "ProxyPwd", QByteArray("s3cr\xe9t"), QByteArray("s3cr\xe9t"),
            false, QByteArray("s3cr\xe9t"));
        row("hot key not in table stays", "HotKeyValue", 0x1234, 0x1234, false, 0x1234);
        // Any non-zero integer reads as true, and 7 stays 7 in the store. The text "1" is
        // mistyped, so the default true is taken and stored as the integer 1.
        row("boolean 0", "SelectLast", 0, false, false, 0);
        row("boolean 7", "SelectLast", 7, true, false, 7);
        row("boolean as text", "SelectLast", QByteArray("1"), true, true, 1);
        // A file that no longer exists is dropped from the struct only; its path stays in the
        // store.
        row("vanished connection file", "LastWFXFile", QByteArray("/no/such/file.wfx"),
            QByteArray(), false, QByteArray("/no/such/file.wfx"));
        row("percent 113 counts as 100", "Font2Size100", 113, 100, false, 113);
        row("percent 111", "Font2Size100", 111, 111, false, 111);
        row("unknown menu font ignored", "Font2Name", QByteArray("No Such Font Family"),
            defaults().menuFont.name, false, QByteArray("No Such Font Family"));
        // On a machine without fonts the index is -1, for which value() returns an empty string,
        // and the row is left out. It is also left out when the family is the default one, since
        // the test could not tell then whether the stored name was used.
        const QStringList families = QFontDatabase::families();
        const QString installed = families.value(families.size() - 1);
        if (!installed.isEmpty() && installed != defaults().menuFont.name)
            row("installed menu font used", "Font2Name", platform::toCodePage(installed), installed,
                false, platform::toCodePage(installed));
        row("preview scale as stored", "PrintPreviewScale", 9, 9, false, 9);
        // No emulator is found in this run, so there is no path to fall back on: the field becomes
        // empty and the stored path stays. The case with an installed emulator has its own test
        // further down.
        row("emulator path invalid, no default", "Path2Zentyr", QByteArray("/no/zyview.exe"),
            QByteArray(), false, QByteArray("/no/zyview.exe"));
        row("background read by other spelling", "UseSameBackGround", 0, false, false, 0);
    }

    void readRules() {
        QFETCH(QString, value);
        QFETCH(QVariant, stored);
        QFETCH(QVariant, expected);
        QFETCH(bool, writtenBack);
        QFETCH(QVariant, storedAfter);
        // Everything else in the key is valid and present, so a write-back can only come from the
        // one value changed next.
        writeCompleteKey();
        store(value, stored);

        OrganizerSettings s = defaults();
        const SettingsReadResult result = ReadOrganizerSettings(s);
        QCOMPARE(member(s, value), expected);
        QCOMPARE(result->writtenBack, writtenBack);
        QVERIFY(result->write.ok());
        // The QFETCH above declares a local variable named stored that hides the helper function,
        // hence the leading colons.
        QCOMPARE(::stored(value), storedAfter);
    }

    // DoNotTile overrides SmartTile when both are stored as 1. The read settles this in memory
    // without a write-back, and the store changes only with the next full write, which puts
    // SmartTile to 0.
    void smartTileIgnoredWhileDoNotTile() {
        writeCompleteKey();
        store("DoNotTile", 1);
        store("SmartTile", 1);
        OrganizerSettings s = defaults();
        QVERIFY(!ReadOrganizerSettings(s)->writtenBack);
        QVERIFY(s.DoNotTile);
        QVERIFY(!s.SmartTile);
        QVERIFY(WriteOrganizerSettings(s));
        QCOMPARE(stored("SmartTile"), QVariant(0));

        store("DoNotTile", 0);
        store("SmartTile", 1);
        // The struct is reused with SmartTile false, so the true checked below must come from the
        // store.
        QVERIFY(!ReadOrganizerSettings(s)->writtenBack);
        QVERIFY(s.SmartTile);
    }

    // Each row names the file to create, the program name to look for, and whether the path counts
    // as that program.
    void programPaths_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("exe");
        QTest::addColumn<bool>("valid");
        QTest::newRow("exact") << "zyview.exe"
                               << "zyview.exe" << true;
        QTest::newRow("case") << "Zyview.EXE"
                              << "zyview.exe" << true;
        QTest::newRow("backup") << "zyview.exe.bak"
                                << "zyview.exe" << false;
        // The file name itself is right, yet the path is rejected: the name already occurs in the
        // folder "zyview.exe.d", and the first occurrence has to be the end of the path.
        QTest::newRow("first occurrence not at end") << "zyview.exe.d/zyview.exe"
                                                     << "zyview.exe" << false;
        QTest::newRow("editor") << "ZYSEdit.exe"
                                << "zysedit.exe" << true;
        QTest::newRow("other program") << "zyview.exe"
                                       << "zysedit.exe" << false;
        // The editor is also accepted without its extension, but only as the complete file name,
        // so "ZYSEdit.sh" in the next row fails.
        QTest::newRow("native editor build") << "ZYSEdit"
                                             << "zysedit.exe" << true;
        QTest::newRow("native name with another extension") << "ZYSEdit.sh"
                                                            << "zysedit.exe" << false;
    }

    void programPaths() {
        QFETCH(QString, file);
        QFETCH(QString, exe);
        QFETCH(bool, valid);
        QTemporaryDir dir;
        const QString path = dir.filePath(file);
        // One row has a folder in its file name, and opening a file for writing does not create
        // folders.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QCOMPARE(isValidProgramPath(QFile::encodeName(path), exe.toLatin1()), valid);
        // A matching name is not enough, as the file must also exist.
        QVERIFY(!isValidProgramPath(QFile::encodeName(dir.filePath("missing/zyview.exe")),
                                    "zyview.exe"));
    }

    void nativeEditorBesideTheProgramIsFound() {
        QTemporaryDir program;
        // The temporary QFile is destroyed at the end of the statement, which closes it and leaves
        // an empty file; existence and name are all that is needed here.
        QFile(program.filePath("ZYSEdit")).open(QIODevice::WriteOnly);
        qputenv("WAYFOLD_PROGRAM_DIR", QFile::encodeName(program.path()));
        const QByteArray found = defaultEditorPath();
        // Cleared before the checks, because a failing QCOMPARE returns at once and would leave
        // the variable set for the tests that follow.
        qunsetenv("WAYFOLD_PROGRAM_DIR");
        QCOMPARE(found, QFile::encodeName(program.filePath("ZYSEdit")));
        QVERIFY(isValidProgramPath(found, "zysedit.exe"));
    }

    void defaultProgramPaths_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("emulator");
        QTest::addColumn<QString>("editor");
        QTest::newRow("none") << QStringList() << QString() << QString();
        // Both files exist, and the one below "Program Files" wins.
        QTest::newRow("64-bit folder first") << QStringList{"Program Files/Zentyr/zyview.exe",
                                                            "Program Files (x86)/Zentyr/zyview.exe"}
                                             << "Program Files/Zentyr/zyview.exe" << QString();
        // The lookup ignores case, but the path returned has the spelling found on disk, as the
        // file could not be opened by another spelling on a case-sensitive file system.
        QTest::newRow("name in another case")
            << QStringList{"Program Files (x86)/Zentyr/ZYView.exe"}
            << "Program Files (x86)/Zentyr/ZYView.exe" << QString();
        QTest::newRow("folders in another case")
            << QStringList{"program files/ZENTYR/zyview.exe", "program files/zyseditor/ZYSEdit.EXE"}
            << "program files/ZENTYR/zyview.exe"
            << "program files/zyseditor/ZYSEdit.EXE";
        // Creating "readme" turns zyview.exe into a folder, which must not be taken for the
        // program.
        QTest::newRow("a folder of that name is no program")
            << QStringList{"Program Files/Zentyr/zyview.exe/readme"} << QString() << QString();
    }

    void defaultProgramPaths() {
        QFETCH(QStringList, files);
        QFETCH(QString, emulator);
        QFETCH(QString, editor);
        QTemporaryDir prefix;
        for (const QString& file : files) {
            // A Wine prefix keeps its C: drive in the folder drive_c.
            const QString path = prefix.filePath("drive_c/" + file);
            QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        qputenv("WINEPREFIX", QFile::encodeName(prefix.path()));
        const QByteArray foundEmulator = defaultEmulatorPath();
        const QByteArray foundEditor = defaultEditorPath();
        qunsetenv("WINEPREFIX");
        // A row with an empty name expects an empty result; joining it to the prefix would give
        // the path of drive_c instead.
        const auto expected = [&](const QString& file) {
            return file.isEmpty() ? QByteArray()
                                  : QFile::encodeName(prefix.filePath("drive_c/" + file));
        };
        QCOMPARE(foundEmulator, expected(emulator));
        QCOMPARE(foundEditor, expected(editor));
    }

    void invalidEmulatorPathFallsBackToDefaultAndIsWrittenBack() {
        QTemporaryDir prefix;
        const QString exe = prefix.filePath("drive_c/Program Files (x86)/Zentyr/zyview.exe");
        QDir().mkpath(QFileInfo(exe).absolutePath());
        QFile f(exe);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        qputenv("WINEPREFIX", QFile::encodeName(prefix.path()));
        const QByteArray expected = QFile::encodeName(exe);
        // Makes sure the fallback exists before the read is tested, so that a failure in the
        // lookup is not mistaken for one in the read.
        QCOMPARE(defaultEmulatorPath(), expected);

        writeCompleteKey();
        // The name is followed by ".bak", so the path is invalid whatever is on disk, and the read
        // has to replace it.
        store("Path2Zentyr", QByteArray("/elsewhere/zyview.exe.bak"));
        OrganizerSettings s = defaults();
        const SettingsReadResult result = ReadOrganizerSettings(s);
        // The variable has to stay set until the read is done, because the fallback path lies
        // below this prefix.
        qunsetenv("WINEPREFIX");
        QCOMPARE(s.Path2Zentyr, expected);
        QVERIFY(result->writtenBack);
        QCOMPARE(stored("Path2Zentyr"), QVariant(expected));
    }

    // Spaces, tabs and line ends are cut from both ends of the paths, while the password keeps its
    // outer spaces, which may belong to it. The character set is limited to 255 on writing, so 300
    // is stored as 255.
    void writeTrimsPathsAndKeepsPasswordAsGiven() {
        OrganizerSettings s = defaults();
        s.TemplateFile = " \t/tpl/zymacro.tpl \r\n";
        s.Path2Zentyr = "  /z/zyview.exe ";
        s.ProxyPwd = " pass word ";
        s.Font1CharSet = 300;
        QVERIFY(WriteOrganizerSettings(s));
        QCOMPARE(stored("TemplateFile"), QVariant(QByteArray("/tpl/zymacro.tpl")));
        QCOMPARE(stored("Path2Zentyr"), QVariant(QByteArray("/z/zyview.exe")));
        QCOMPARE(stored("ProxyPwd"), QVariant(QByteArray(" pass word ")));
        QCOMPARE(stored("Font1CharSet"), QVariant(255));
    }

    // Follows a save that breaks off in the middle: which value is named, what remains in the
    // store, and which hooks still run.
    void failingWriteIsReportedAndNotAnnounced() {
        // Writing once makes sure that the table exists for the trigger. Deleting the key then
        // lets the checks tell values written by the failing save from older ones.
        writeCompleteKey();
        (void)RegistryKey::deleteKey(kOrganizerKeyPath);
        // ABORT undoes only the statement that failed and keeps what was written before it, so the
        // values ahead of ProxyPort remain. The condition uses name_fold, which holds the name in
        // lower case.
        QVERIFY(storeSql("CREATE TRIGGER fail_write BEFORE INSERT ON reg_value"
                         " WHEN NEW.name_fold = 'proxyport' BEGIN"
                         " SELECT RAISE(ABORT, 'disk full'); END;"));
        int highlighterSaves = 0;
        int broadcasts = 0;
        settingsHooks().saveHighlighter = [&] {
            ++highlighterSaves;
            return platform::Outcome<>();
        };
        settingsHooks().broadcastReread = [&] { ++broadcasts; };

        OrganizerSettings s = defaults();
        s.ProxyHostName = "proxy.example";
        const SettingsWriteResult result = SaveSettingsAndNotify(s);
        QVERIFY(!result.ok());
        QCOMPARE(result.subject(), QString("ProxyPort"));
        QVERIFY(result.error().contains("disk full"));
        QVERIFY(settingsWriteErrorText(result).contains("ProxyPort"));
        // The write stops at the first failure: ProxyHostName comes before ProxyPort and is
        // stored, ProxyUserName comes after it and is not. The highlighter is saved all the same,
        // but no reread is broadcast for a set that is only partly written.
        QCOMPARE(stored("ProxyHostName"), QVariant(QByteArray("proxy.example")));
        QVERIFY(!stored("ProxyUserName").isValid());
        QCOMPARE(highlighterSaves, 1);
        QCOMPARE(broadcasts, 0);

        QVERIFY(storeSql("DROP TRIGGER fail_write"));
        // The same settings now go through, so the broadcast count rises from 0 to 1 and the
        // highlighter count from 1 to 2.
        QVERIFY(SaveSettingsAndNotify(s));
        QCOMPARE(broadcasts, 1);
        QCOMPARE(highlighterSaves, 2);
    }

    void unopenableKeyStillSavesHighlighter() {
        const QByteArray saved = qgetenv("WAYFOLD_REGISTRY_FILE");
        // Nothing can be created below /proc, so the store file cannot be opened, whatever rights
        // the test runs with.
        qputenv("WAYFOLD_REGISTRY_FILE", "/proc/no-such-folder/store.db");
        int highlighterSaves = 0;
        int broadcasts = 0;
        settingsHooks().saveHighlighter = [&] {
            ++highlighterSaves;
            return platform::Outcome<>();
        };
        settingsHooks().broadcastReread = [&] { ++broadcasts; };
        const SettingsWriteResult result = SaveSettingsAndNotify(defaults());
        OrganizerSettings s = defaults();
        const SettingsReadResult read = ReadOrganizerSettings(s);
        qputenv("WAYFOLD_REGISTRY_FILE", saved);
        QVERIFY(!result.ok());
        // No single value is to blame when the key itself cannot be opened, so the subject is
        // empty, and the message has to make do without a value name.
        QVERIFY(result.subject().isEmpty());
        QVERIFY(!settingsWriteErrorText(result).isEmpty());
        QCOMPARE(broadcasts, 0);
        // The read takes this store for a missing key and tries to fill it. The result therefore
        // exists, and the failure sits in its write part. A store that is locked is reported
        // differently, as an error of the read itself.
        QVERIFY(read->keyMissing);
        QVERIFY(!read->write.ok());
        QVERIFY(settingsReadErrorText(read).startsWith("The settings could not be saved"));
        // One call comes from the save and one from the read's attempt to fill the key.
        QCOMPARE(highlighterSaves, 2);
    }

    void singleValues() {
        QCOMPARE(ReadSettingString("LastWFXFile"), QByteArray());
        QVERIFY(!RegistryKey::keyExists(kOrganizerKeyPath)); // reading creates nothing
        QVERIFY(WriteSettingString("LastWFXFile", "/home/u/net.wfx"));
        // Value names are matched without regard to case.
        QCOMPARE(ReadSettingString("lastwfxfile"), QByteArray("/home/u/net.wfx"));
        store("Counter", 5);
        // An integer is not converted to text; reading it as a string gives an empty result, just
        // like a missing value.
        QCOMPARE(ReadSettingString("Counter"), QByteArray());

        QVERIFY(StoreShowSpecial(true));
        QVERIFY(StoreWordWrap(false));
        QCOMPARE(stored("ShowSpecial"), QVariant(1));
        QCOMPARE(stored("WordWrap"), QVariant(0));
        // The four are LastWFXFile, Counter, ShowSpecial and WordWrap. Reading by the lower-case
        // name has added no second entry.
        QCOMPARE(RegistryKey(kOrganizerKeyPath, false).valueNames().size(), 4);
    }

    // The first answer is stored and reused from then on, so a stored 0 wins over what the
    // platform would say. Only a missing or unreadable value leads to a new query, whose answer is
    // stored as 1 again.
    void ntPlatform() {
        QVERIFY(IsNTPlatform());
        QCOMPARE(stored("NT"), QVariant(1));
        store("NT", 0);
        QVERIFY(!IsNTPlatform());
        store("NT", QByteArray("yes")); // unreadable: asked again and stored
        QVERIFY(IsNTPlatform());
        QCOMPARE(stored("NT"), QVariant(1));
    }

    // A second process adds 200 values to the same key while full writes are running here. A full
    // write must therefore touch only its own values and not clear or replace the key as a whole.
    void launcherValuesSurviveAFullWriteAtTheSameTime() {
        writeCompleteKey();
        QProcess launcher;
        launcher.start(
            QStringLiteral(WAYFOLD_BINARY_DIR "/tests/fixtures/registry_writer/registry_writer"),
            {"write", kOrganizerKeyPath, "Counter", "200"});
        OrganizerSettings s = defaults();
        for (int i = 0; i < 5; ++i) {
            s.SelectedNodeIndex = i;
            QVERIFY(WriteOrganizerSettings(s));
        }
        QVERIFY(launcher.waitForFinished(30000));
        QCOMPARE(launcher.exitCode(), 0);
        const QStringList names = RegistryKey(kOrganizerKeyPath, false).valueNames();
        // The sum is the full set, ShowSpecial and WordWrap from writeCompleteKey(), and Counter0
        // to Counter199 from the other process. A lost value on either side makes it smaller.
        QCOMPARE(names.size(), kWriteOrder.size() + 2 + 200);
        QCOMPARE(stored("Counter199"), QVariant(199));
        QCOMPARE(stored("SelectedNodeIndex"), QVariant(4));
    }

    // A store that cannot be read must not be confused with an empty one, or the defaults would
    // replace the user's settings. The test covers the failed read, the first write after it and
    // the next start.
    void heldStoreIsNeitherWrittenBackNorWrittenOver() {
        // The user's settings, and the highlighter's colours.
        settingsHooks().saveHighlighter = [] {
            return RegistryKey(kOrganizerKeyPath + "\\Comment", true).writeInteger("Style", 2);
        };
        // These values differ from the defaults, where VarName is empty and CheckUpdates is on, so
        // any default written over them would show.
        OrganizerSettings user = defaults();
        user.VarName = "Ann";
        user.CheckUpdates = false;
        user.ShowSpecial = true;
        QVERIFY(WriteOrganizerSettings(user));
        // The full write does not include ShowSpecial, so setting the field above is not enough to
        // store it.
        QVERIFY(StoreShowSpecial(true));

        // The utility starts while another program holds the store.
        RegistryKey::closeStore();
        wayfold_test::StoreHolder holder;
        QVERIFY(holder.start());
        OrganizerSettings s = defaults();
        const SettingsReadResult read = ReadOrganizerSettings(s);
        QVERIFY2(read.error().contains("database is locked"), qPrintable(read.error()));
        // The result itself is an error here, unlike with a missing key, where the read succeeds
        // and sets keyMissing.
        QVERIFY(!read.ok()); // nothing written back
        QVERIFY(settingsReadErrorText(read).contains("could not be read"));
        QVERIFY(settingsReadErrorText(read).contains("database is locked"));
        // The struct still holds the defaults, which is what makes the next write delicate.
        QCOMPARE(s.VarName, QByteArray());
        QVERIFY(s.CheckUpdates);

        // The store is free again; the user changes one setting and applies them all.
        QVERIFY(holder.release());
        // The struct now has one real change, while its VarName is empty and its CheckUpdates is
        // on. After a failed read the write must store the changed VarEmail and leave the rest, so
        // "Ann" and 0 are still found below.
        s.VarEmail = "ann@example.org";
        const SettingsWriteResult written = WriteOrganizerSettings(s);
        QVERIFY2(written.ok(), qPrintable(written.error()));
        QCOMPARE(stored("VarEmail"), QVariant(QByteArray("ann@example.org")));
        QCOMPARE(stored("VarName"), QVariant(QByteArray("Ann")));
        QCOMPARE(stored("CheckUpdates"), QVariant(0));
        QCOMPARE(stored("ShowSpecial"), QVariant(1));
        // The fallback -1 keeps a missing value apart from a stored one.
        QCOMPARE(
            RegistryKey(kOrganizerKeyPath + "\\Comment", false).readInteger("Style").valueOr(-1),
            2);

        // The next start reads them all, and writes whole sets again.
        RegistryKey::closeStore();
        OrganizerSettings next = defaults();
        // A read that succeeds delivers the old values together with the one applied after the
        // failure.
        QCOMPARE(ReadOrganizerSettings(next).error(), QString());
        QCOMPARE(next.VarName, QByteArray("Ann"));
        QCOMPARE(next.VarEmail, QByteArray("ann@example.org"));
        next.VarPhone = "1";
        QVERIFY(WriteOrganizerSettings(next));
        QCOMPARE(stored("VarPhone"), QVariant(QByteArray("1")));
    }

    // Other tests lean on these defaults; the rows for ports, intervals and missing text would
    // prove little if they changed unnoticed.
    void defaultsOfTheValueTable() {
        const OrganizerSettings s = defaults();
        QCOMPARE(s.MultiStartInterval, 3);
        QCOMPARE(s.ProxyPort, 8080);
        // The name depends on the machine, so only its presence is checked. Were it empty, the row
        // "missing text reads empty" could not tell an empty result from the default.
        QVERIFY(!s.ProxyUserName.isEmpty());
        QCOMPARE(s.DblClickActionStr, QByteArray("open Configuration window"));
        QCOMPARE(s.Font1Name, QByteArray("Courier New"));
        QCOMPARE(s.Font1CharSet, 1);
        QCOMPARE(s.menuFont.sizePercent, 100);
        QVERIFY(!s.menuFont.name.isEmpty());
        QCOMPARE(s.EditorActLineColor, 0x00FFFFu);
        QVERIFY(s.Kill2ndInstance && s.DoNotPrompt && s.ShowNICs && s.CheckUpdates);
        QVERIFY(s.Path2Zentyr.isEmpty()); // nothing installed in the sandbox
        QVERIFY(s.TemplateFile.isEmpty());
    }
};

WAYFOLD_TEST(TestSettingsStore)
#include "tst_settings_store.moc"
