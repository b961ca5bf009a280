/*
 * Checks the small platform helpers: where folders lie, lookup of files and executables without
 * regard to case, stored colours, the single-byte code page and message boxes that answer from a
 * script. Table-driven tests take their rows from the slot of the same name ending in _data. The
 * tests share the process environment and the message box script, so those that change variables
 * put them back, and the box test clears the script first. The folder tests expect the environment
 * to point into the sandbox already.
 */
#include "tests/support/wayfold_test.h"

#include "platform/codec.h"
#include "platform/exe_names.h"
#include "platform/folders.h"
#include "platform/system_colors.h"
#include "platform/widgets/message_box.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

class TestPlatformBasics : public QObject {
    Q_OBJECT
private slots:
    void foldersFollowTheEnvironment() {
        const QString sandbox = wayfold_test::sandboxFolder();
        QVERIFY(homeFolder().startsWith(sandbox));
        QCOMPARE(configFolder(), sandbox + "/home/.config");
        QCOMPARE(cacheFolder(), sandbox + "/home/.cache");
        QCOMPARE(localAppDataFolder(), sandbox + "/home/.local/share");
        // The value ends in a slash and must come back without one, so that callers can append
        // "/name" to it.
        qputenv("WAYFOLD_LOCAL_APPDATA", QFile::encodeName(sandbox + "/appdata/"));
        QCOMPARE(localAppDataFolder(), sandbox + "/appdata");
        qunsetenv("WAYFOLD_LOCAL_APPDATA");
        QVERIFY(tempFolder().startsWith(sandbox));
    }

    void runtimeFolderIsPrivate() {
        const QString path = runtimeFolder();
        QVERIFY(path.startsWith(wayfold_test::sandboxFolder()));
        struct stat st {};
        QCOMPARE(stat(QFile::encodeName(path).constData(), &st), 0);
        // st_mode also holds the file type; the mask leaves the permission bits, so a folder's
        // 040700 becomes 0700.
        QCOMPARE(st.st_mode & 0777, 0700u);
    }

    // A folder of that name that is not this user's own never takes the sockets and
    // lock files.
    void runtimeFolderRefusesAForeignFolder_data() {
        QTest::addColumn<QString>("squatter");
        QTest::newRow("link") << "link";
        QTest::newRow("file") << "file";
        QTest::newRow("other owner") << "other owner";
    }
    void runtimeFolderRefusesAForeignFolder() {
        QFETCH(QString, squatter);
        if (squatter == "other owner" && geteuid() != 0)
            QSKIP("giving a folder to another user needs root");
        QTemporaryDir temp;
        // The target of the link in the "link" row; it must still be empty at the end, which shows
        // that nothing was written through the link.
        QTemporaryDir elsewhere;
        const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        const QByteArray savedTemp = qgetenv("TMPDIR");
        // With this variable unset, runtimeFolder() falls back to "wayfold-<uid>" below TMPDIR,
        // for user 1000 "wayfold-1000". That is the name the squatter takes.
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", QFile::encodeName(temp.path()));
        const QString usual = temp.filePath(QString("wayfold-%1").arg(geteuid()));
        const QByteArray native = QFile::encodeName(usual);
        if (squatter == "link") {
            QVERIFY(QFile::link(elsewhere.path(), usual));
        } else if (squatter == "file") {
            QFile f(usual);
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else {
            QCOMPARE(mkdir(native.constData(), 0777), 0);
            // This row runs only as root, so any owner other than 0 makes the folder foreign.
            QCOMPARE(chown(native.constData(), 65534, 65534), 0);
        }
        const QString path = runtimeFolder();
        const QString clean = runtimeFolder();
        // The variables are put back before the checks: a failing check leaves the function at
        // once, and later tests would otherwise inherit a TMPDIR that is deleted with `temp`.
        qputenv("TMPDIR", savedTemp);
        qputenv("XDG_RUNTIME_DIR", savedRuntime);

        QVERIFY(path != usual);
        QCOMPARE(clean, path); // every program of the user finds the same one
        QVERIFY(path.startsWith(homeFolder()));
        struct stat st {};
        // lstat does not follow links, so a link to a proper folder would fail the S_ISDIR check
        // instead of passing as its target.
        QCOMPARE(lstat(QFile::encodeName(path).constData(), &st), 0);
        QVERIFY(S_ISDIR(st.st_mode));
        QCOMPARE(st.st_uid, geteuid());
        QCOMPARE(st.st_mode & 0777, 0700u);
        QVERIFY(QDir(elsewhere.path()).isEmpty());

        // Without a squatter the usual folder is used.
        QVERIFY(QFile::remove(usual) || QDir().rmdir(usual));
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", QFile::encodeName(temp.path()));
        QCOMPARE(runtimeFolder(), usual);
        qputenv("TMPDIR", savedTemp);
        qputenv("XDG_RUNTIME_DIR", savedRuntime);
    }

    void userAndComputerNames() {
        QVERIFY(!userName().isEmpty());
        // The name belongs to the effective user id, the same id that the runtime folder's owner
        // is checked against.
        QCOMPARE(userName(), accountName(geteuid()));
        QCOMPARE(accountName(0), QString("root"));
        QVERIFY(!computerName().isEmpty());
    }

    void filesAreFoundWithoutRegardToCase() {
        QTemporaryDir dir;
        QFile f(dir.filePath("KeyFile.INI"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // The answer carries the spelling on disk, not the one asked for, so it can be opened on a
        // file system that tells case apart.
        QCOMPARE(findFileNoCase(dir.path(), "keyfile.ini"), dir.filePath("KeyFile.INI"));
        QVERIFY(fileExistsNoCase(dir.path(), "KEYFILE.ini"));
        QVERIFY(!fileExistsNoCase(dir.path(), "SynComp.pro"));
        // A missing file still gives a path, in the spelling asked for. A non-empty answer
        // therefore does not mean that the file exists; fileExistsNoCase tells that.
        QCOMPARE(findFileNoCase(dir.path(), "SynComp.pro"), dir.filePath("SynComp.pro"));
    }

    // Stored colours are 0x00BBGGRR; a set top byte (alpha or a system-colour mark) is
    // never taken as part of the colour.
    void colorRefs_data() {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<uint>("stored");
        QTest::newRow("red") << QColor(255, 0, 0) << 0x0000FFu;
        QTest::newRow("green") << QColor(0, 255, 0) << 0x00FF00u;
        QTest::newRow("blue") << QColor(0, 0, 255) << 0xFF0000u;
        // Red 0x12 goes to the low byte, green 0x34 to the middle and blue 0x56 to the top one,
        // giving 0x563412. Unequal parts catch a swap that the pure colours might miss.
        QTest::newRow("mixed") << QColor(0x12, 0x34, 0x56) << 0x563412u;
    }
    void colorRefs() {
        QFETCH(QColor, color);
        QFETCH(uint, stored);
        QCOMPARE(uint(colorRef(color)), stored);
        QCOMPARE(colorFromRef(stored), color);
        // Comparing QColor values includes alpha, so the colour read back must be opaque even
        // though the top byte is set.
        QCOMPARE(colorFromRef(stored | 0x80000000u), color);
        QCOMPARE(uint(colorRef(QColor(color.red(), color.green(), color.blue(), 10))), stored);
    }

    void executableNames_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("exe on one side") << "wayfold.exe"
                                         << "Wayfold" << true;
        QTest::newRow("exe on both, case") << "WAYFOLDC.EXE"
                                           << "wayfoldc.exe" << true;
        QTest::newRow("path") << "/opt/wf/Wayfoldv"
                              << "wayfoldv.exe" << true;
        // A backslash counts as a folder separator too, although it is an ordinary character in a
        // Linux file name.
        QTest::newRow("windows path") << "C:\\Zentyr\\ZYView.exe"
                                      << "zyview.exe" << true;
        QTest::newRow("different") << "wayfold.exe"
                                   << "Wayfoldc" << false;
        QTest::newRow("exe is not a name") << ".exe"
                                           << "" << true;
        // Only one extension is dropped: "a.exe.exe" becomes "a.exe", which is not "a".
        QTest::newRow("double extension") << "a.exe.exe"
                                          << "a" << false;
    }
    void executableNames() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        QCOMPARE(sameExecutableName(a, b), same);
    }

    // The files are empty and get no execute permission, so the lookup goes by name alone. Case
    // and a trailing ".exe" may differ on either side, and the answer is the name on disk. Unlike
    // findFileNoCase, a miss gives an empty text.
    void findsSiblingExecutables() {
        QTemporaryDir dir;
        for (const char* name : {"Wayfold", "Wayfoldc.exe", "zyview.exe"}) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QCOMPARE(findExecutable(dir.path(), "wayfold.exe"), dir.filePath("Wayfold"));
        QCOMPARE(findExecutable(dir.path(), "WAYFOLDC"), dir.filePath("Wayfoldc.exe"));
        QCOMPARE(findExecutable(dir.path(), "ZYView.exe"), dir.filePath("zyview.exe"));
        QVERIFY(findExecutable(dir.path(), "Wayfoldv").isEmpty());
    }

    void codePageMapsEveryByte() {
        QCOMPARE(codePage(), QByteArray("WINDOWS-1252"));
        QCOMPARE(fromCodePage("\x80"), QString(QChar(0x20AC)));
        // Windows-1252 assigns no character to these five bytes. They map to the control
        // characters of the same value, without which the round trip of all 256 bytes below would
        // lose them.
        QCOMPARE(fromCodePage("\x81\x8d\x8f\x90\x9d"),
                 QString::fromUtf16(u"\u0081\u008d\u008f\u0090\u009d"));
        // The length is given because the zero byte would otherwise end the text after its first
        // character.
        QCOMPARE(fromCodePage(QByteArray("\xe4\x00z", 3)), QString::fromUtf16(u"\u00e4\0z", 3));
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        QCOMPARE(toCodePage(fromCodePage(all)), all);
        QCOMPARE(toCodePage(QString::fromUtf16(u"\u20ac\u00e4\u4e2d")), QByteArray("\x80\xe4?"));
        // The emoji takes two UTF-16 units but must become one question mark, not two.
        QCOMPARE(toCodePage(QString::fromUtf16(u"a\U0001F600b")), QByteArray("a?b"));
    }

    // One answer is scripted for two boxes, so the second falls back to its default button. That
    // number counts from 1: button 2 of OK and Cancel is Cancel. Both boxes are recorded,
    // whichever way they were answered.
    void messageBoxesAreRecordedAndScripted() {
        box_test::clear();
        box_test::answer(BoxResult::No);
        QCOMPARE(
            messageBox(nullptr, "Save?", "Confirm", BoxKind::Confirmation, BoxButtons::YesNoCancel),
            BoxResult::No);
        // With the script used up, the default button answers.
        QCOMPARE(messageBox(nullptr, "Go on?", "Confirm", BoxKind::Confirmation,
                            BoxButtons::OkCancel, 2),
                 BoxResult::Cancel);
        const auto records = box_test::records();
        QCOMPARE(records.size(), 2);
        QCOMPARE(records[0].text, QString("Save?"));
        QCOMPARE(records[0].buttons, BoxButtons::YesNoCancel);
        QCOMPARE(records[1].defaultButton, 2);
        QCOMPARE(int(BoxResult::Yes), 6);
    }

    // What a box closed without a choice answers: a rule that nobody can ask gets the
    // same answer, so it never goes ahead with what the user did not choose.
    void closedBoxAnswersCancelElseNo_data() {
        QTest::addColumn<BoxButtons>("buttons");
        QTest::addColumn<BoxResult>("answer");
        QTest::newRow("OK") << BoxButtons::Ok << BoxResult::Ok;
        QTest::newRow("OK, Cancel") << BoxButtons::OkCancel << BoxResult::Cancel;
        QTest::newRow("Yes, No") << BoxButtons::YesNo << BoxResult::No;
        QTest::newRow("Yes, No, Cancel") << BoxButtons::YesNoCancel << BoxResult::Cancel;
        QTest::newRow("Retry, Cancel") << BoxButtons::RetryCancel << BoxResult::Cancel;
        // This set has neither Cancel nor No, so it needs a case of its own; Abort is the choice
        // that does not carry on.
        QTest::newRow("Abort, Retry, Ignore") << BoxButtons::AbortRetryIgnore << BoxResult::Abort;
    }
    void closedBoxAnswersCancelElseNo() {
        QFETCH(BoxButtons, buttons);
        QFETCH(BoxResult, answer);
        QCOMPARE(closedBoxResult(buttons), answer);
    }
};

WAYFOLD_TEST(TestPlatformBasics)
#include "tst_basics.moc"
