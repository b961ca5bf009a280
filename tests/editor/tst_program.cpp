/*
 * Checks the .zys file association as it is written, read back and removed, both in the registry
 * keys and in the desktop's own files. Some tests call WriteAssociation and ReadAssociation in
 * this process; the uninstall tests prepare the same state, run the built editor with "-uninstall"
 * as a separate process and then look at what it left. The three keys involved are cleared before
 * each test, while the temporary folder with the empty interpreter files lives as long as the test
 * object.
 */
#include "tests/support/wayfold_test.h"

#include "editor/core/association.h"
#include "editor/core/editor_settings.h"
#include "platform/desktop_integration.h"
#include "platform/registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QProcess>
#include <QTemporaryDir>

using namespace zysedit;
using platform::RegistryKey;

class TestProgram : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    // The built editor with this test's store and no display at all.
    int runEditor(const QStringList& arguments) {
        // Gives the editor's exit code, -1 if it did not start or did not finish within 60
        // seconds, and -2 if it crashed, so a comparison with 0 fails in each of these cases.
        QProcess editor;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With the xcb platform named and no display to connect to, creating a GUI application
        // would end the process with a failure. An exit code of 0 thus shows that the uninstall
        // ran without one.
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.insert("QT_QPA_PLATFORM", "xcb");
        editor.setProcessEnvironment(env);
        editor.start(QStringLiteral(WAYFOLD_BINARY_DIR "/bin/ZYSEdit"), arguments);
        if (!editor.waitForFinished(60000)) {
            editor.kill();
            return -1;
        }
        return editor.exitStatus() == QProcess::NormalExit ? editor.exitCode() : -2;
    }

private slots:
    // Runs before each test and each table row. The results are dropped because a key that does
    // not exist yet is no failure here.
    void init() {
        (void)RegistryKey::deleteKey(kEditorKeyPath);
        (void)RegistryKey::deleteKey("Software\\Classes\\.zys");
        (void)RegistryKey::deleteKey("Software\\Classes\\Zentyr.MacroFile");
    }

    void uninstallDeletesTheKeyWithoutAWindow() {
        // One value goes into a subkey and the next into the key itself, so the uninstall has to
        // remove the whole tree.
        QVERIFY(RegistryKey(kEditorKeyPath + "\\TfrmMain", true).writeString("Flags", "0"));
        QVERIFY(RegistryKey(kEditorKeyPath, true).writeInteger("FontSize", 12));
        QVERIFY(
            WriteAssociation(OpenWithEditor | EditWithEditor, {"/opt/zys/ZYSEdit", "/none"}).ok());
        QCOMPARE(runEditor({"-uninstall"}), 0);
        QVERIFY(!RegistryKey::keyExists(kEditorKeyPath));
        QVERIFY(!RegistryKey::keyExists("Software\\Classes\\.zys"));
        QVERIFY(!RegistryKey::keyExists("Software\\Classes\\Zentyr.MacroFile"));
    }

    void uninstallKeepsTheInterpreterAsOpener() {
        // The blank in the name makes the test cover the quoting of the command and the icon.
        const QString interpreter = dir_.filePath("zy run.exe");
        // The temporary QFile creates an empty file and closes it at the end of the statement;
        // only its existence matters.
        QFile(interpreter).open(QIODevice::WriteOnly);
        // The association below is written with an empty interpreter path, so this stored value is
        // what tells the uninstalling process which program to keep as opener.
        QVERIFY(RegistryKey(kEditorKeyPath, true).writeString("Path2Zentyr", interpreter.toUtf8()));
        QVERIFY(
            WriteAssociation(OpenWithInterpreter | EditWithEditor, {"/opt/zys/ZYSEdit", {}}).ok());
        QCOMPARE(ReadAssociation({"/opt/zys/ZYSEdit", {}}),
                 std::uint8_t(OpenWithInterpreter | EditWithEditor));
        QCOMPARE(runEditor({"-uninstall"}), 0);
        QVERIFY(!RegistryKey::keyExists(kEditorKeyPath));
        const QString type = "Software\\Classes\\Zentyr.MacroFile";
        QCOMPARE(QString::fromUtf8(
                     *RegistryKey(type + "\\shell\\open\\command", false).readString(QString())),
                 associationCommand(interpreter));
        // The icon is the quoted program path followed by ",0", the first icon in the file.
        QCOMPARE(*RegistryKey(type + "\\DefaultIcon", false).readString(QString()),
                 ('"' + interpreter + "\",0").toUtf8());
        QVERIFY(!RegistryKey::keyExists(type + "\\shell\\edit"));
        // The desktop keeps the interpreter as the default opener; the editor's entry goes.
        QVERIFY(QFile::exists(platform::desktopApplicationPath(kInterpreterDesktopFile)));
        QVERIFY(!QFile::exists(platform::desktopApplicationPath(kEditorDesktopFile)));
        QCOMPARE(platform::defaultApplicationFor(kMacroMimeType), kInterpreterDesktopFile);
    }

    // Each choice mirrored into the desktop, with paths whose blanks and "%" the Exec
    // lines must escape; then choice 0 takes every file and default line away.
    void desktopMirror_data() {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("defaultHandler");
        // The rows expect the opener as the desktop's default; "edit only" names no opener, so its
        // default must be empty although the editor still has a desktop file.
        QTest::addRow("interpreter+edit")
            << int(OpenWithInterpreter | EditWithEditor) << QString(kInterpreterDesktopFile);
        QTest::addRow("editor") << int(OpenWithEditor) << QString(kEditorDesktopFile);
        QTest::addRow("edit only") << int(EditWithEditor) << QString();
    }
    void desktopMirror() {
        QFETCH(int, choice);
        QFETCH(QString, defaultHandler);
        const QString interpreter = dir_.filePath("100% zy/zyrun");
        // Opening a file for writing does not create its folder, so the folder has to be made
        // first.
        QDir().mkpath(QFileInfo(interpreter).path());
        QFile(interpreter).open(QIODevice::WriteOnly);
        const AssociationPrograms programs{dir_.filePath("my 50% editor/ZYSEdit"), interpreter};
        // Writing another choice first makes the tested one replace existing state. For "edit
        // only", the default that this call gives to the editor has to disappear again.
        QVERIFY(
            WriteAssociation(OpenWithEditor | EditWithEditor, programs).ok()); // an earlier choice
        const AssociationResult result = WriteAssociation(std::uint8_t(choice), programs);
        QVERIFY2(result.ok(), qPrintable(result.error()));
        QCOMPARE(int(ReadAssociation(programs)), choice);
        QVERIFY(QFile::exists(platform::mimePackagePath(kMacroMimePackage)));
        const QString run = platform::desktopApplicationPath(kInterpreterDesktopFile);
        const QString edit = platform::desktopApplicationPath(kEditorDesktopFile);
        QCOMPARE(QFile::exists(run), bool(choice & OpenWithInterpreter));
        if (choice & OpenWithInterpreter)
            QCOMPARE(platform::desktopEntryExec(run),
                     platform::desktopExecLine({interpreter, {}, "%f"}));
        // Each row includes at least one of the two editor choices, so the editor's entry is
        // expected without a condition.
        QCOMPARE(platform::desktopEntryExec(edit),
                 platform::desktopExecLine({programs.editor, {}, "%f"}));
        // "%" starts a field code such as %f in an Exec line, so the one in "my 50% editor" has to
        // be doubled.
        QVERIFY(platform::desktopEntryExec(edit).contains("%%"));
        QFile entry(edit);
        QVERIFY(entry.open(QIODevice::ReadOnly));
        const QByteArray text = entry.readAll();
        QCOMPARE(text.contains("[Desktop Action Edit]"), bool(choice & EditWithEditor));
        // The editor's installed icon by its theme name, never the program's path.
        QVERIFY(text.contains("\nIcon=zysedit\n"));
        if (choice & OpenWithInterpreter) {
            QFile runEntry(run);
            QVERIFY(runEntry.open(QIODevice::ReadOnly));
            QVERIFY(!runEntry.readAll().contains("Icon="));
        }
        QCOMPARE(platform::defaultApplicationFor(kMacroMimeType), defaultHandler);

        QVERIFY(WriteAssociation(0, programs).ok());
        QVERIFY(!QFile::exists(platform::mimePackagePath(kMacroMimePackage)));
        QVERIFY(!QFile::exists(run));
        QVERIFY(!QFile::exists(edit));
        QCOMPARE(platform::defaultApplicationFor(kMacroMimeType), QString());
    }

    void associationChoices_data() {
        QTest::addColumn<int>("choice");
        // These are the combinations of the two editor bits, 2 and 4. An interpreter file exists
        // all the same, so reading must not report it as opener on that ground.
        for (int choice : {0, 2, 4, 6})
            QTest::addRow("%d", choice) << choice;
    }
    void associationChoices() {
        QFETCH(int, choice);
        const QString interpreter = dir_.filePath("zyrun.exe");
        QFile(interpreter).open(QIODevice::WriteOnly);
        const AssociationPrograms programs{"/opt/my editor/ZYSEdit", interpreter};
        QVERIFY(WriteAssociation(std::uint8_t(choice), programs).ok());
        QCOMPARE(int(ReadAssociation(programs)), choice);
        // Both the program path, which holds a blank, and the "%1" for the file must be in quotes,
        // or the command would split at the blank.
        if (choice & OpenWithEditor)
            QCOMPARE(
                *RegistryKey("Software\\Classes\\Zentyr.MacroFile\\shell\\open\\command", false)
                     .readString(QString()),
                QByteArray("\"/opt/my editor/ZYSEdit\" \"%1\""));
        // Another program took the extension: nothing is associated, and reading leaves
        // the type key as it is.
        QVERIFY(RegistryKey("Software\\Classes\\.zys", true).writeString(QString(), "Other.File"));
        QCOMPARE(int(ReadAssociation(programs)), 0);
        // Choice 0 leaves no type key, and the reading above must not create one; for the other
        // choices the key written earlier must still be there.
        QCOMPARE(RegistryKey::keyExists("Software\\Classes\\Zentyr.MacroFile"), choice != 0);
    }
};

WAYFOLD_TEST(TestProgram)
#include "tst_program.moc"
