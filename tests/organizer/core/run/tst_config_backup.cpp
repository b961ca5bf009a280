/*
 * Checks the backup of the emulator's configuration and its restore, from single lines up to whole
 * runs on a full disk. A backup turns the ini file into a time stamp followed by
 * "[section]key=value" lines and stores it in the registry along with the companion file. A
 * restore asks the user, copies the current files under dated names, merges the stored lines into
 * the ini file and puts the companion file back whole. Each test runs against the scripted user,
 * whose record of boxes shows what was reported, and with a fixed clock, so names and stamps can
 * be written out in full.
 */
#include "organizer/core/run/config_backup.h"
#include "organizer/core/settings/settings_store.h"
#include "organizer/core/tree/text_coding.h"
#include "platform/registry.h"
#include "platform/safe_file.h"
#include "tests/organizer/core/recording_questions.h"
#include "tests/support/small_disk.h"
#include "tests/support/wayfold_test.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace organizer;
using platform::BoxResult;

namespace {

// The C locale gives English day and month names, so the expected stamps and file names do not
// depend on the machine's settings.
const QLocale kLocale = QLocale::c();
// A fixed time makes two copies in one test fall in the same second, which is how a clash of names
// is brought about. It shows up as 140507 in file names.
const QDateTime kNoon(QDate(2026, 3, 9), QTime(14, 5, 7));

// The example configuration: comments, a line before any section, blanks around keys.
const QByteArray kIni = "top=before any section\r\n"
                        "; a comment=1\r\n"
                        "[Zentyr]\r\n"
                        "  VTColor = 1,2,3  \r\n"
                        ";VTFont=commented\r\n"
                        "Title=a;b\r\n"
                        "Font Name=Courier New\r\n"
                        "noequals\r\n"
                        "[Other]\r\n"
                        "Keep=yes\r\n";

// The file is closed when the helper returns, so the command under test finds the bytes on disk.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// The marker tells a file that cannot be opened from one that is empty.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class ConfigBackupTest : public QObject {
    Q_OBJECT
    // The user the commands tell how they went, and who answers the restore's question.
    RecordingQuestions<> user_;

private slots:
    // Qt Test runs this before each test function and each data row. The backup lives under the
    // registry key, so without the deletion one test's backup would be found by the next. The
    // result is ignored because the key need not exist yet.
    void init() {
        user_.asked.clear();
        user_.answers.clear();
        (void)platform::RegistryKey::deleteKey(kOrganizerKeyPath);
    }

    void backupTextKeepsSectionEntriesTrimmed() {
        const QByteArray text = buildConfigBackupText(IniText::fromBytes(kIni).lines(), "STAMP");
        // Left out are the line before any section, both comments and the line without "=". Only
        // the ends of a line are trimmed: "  VTColor = 1,2,3  " keeps the blanks round its "=",
        // and the ";" inside "a;b" does not start a comment.
        QCOMPARE(text, QByteArray("STAMP\r\n"
                                  "[Zentyr]VTColor = 1,2,3\r\n"
                                  "[Zentyr]Title=a;b\r\n"
                                  "[Zentyr]Font Name=Courier New\r\n"
                                  "[Other]Keep=yes\r\n"));
        // Blanks are stored as "+", line breaks as %0D%0A.
        QVERIFY(UrlEncodeText(text, true).contains("Font+Name%3DCourier+New%0D%0A"));
    }

    void backupLinesParse_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("plain") << QByteArray("[Zentyr]VTColor=1,2") << true << QByteArray("Zentyr")
                               << QByteArray("VTColor") << QByteArray("1,2");
        // The blank after "=" stays in the value. That is why a restored line reads "VTColor=
        // 1,2,3" in the tests below.
        QTest::newRow("blanks: key trimmed, value not")
            << QByteArray("[Zentyr]VTColor = 1,2 3") << true << QByteArray("Zentyr")
            << QByteArray("VTColor") << QByteArray(" 1,2 3");
        // The first "=" ends the key; later ones belong to the value.
        QTest::newRow("value holds =") << QByteArray("[S]k=a=b") << true << QByteArray("S")
                                       << QByteArray("k") << QByteArray("a=b");
        QTest::newRow("no bracket")
            << QByteArray("Zentyr k=v") << false << QByteArray() << QByteArray() << QByteArray();
        QTest::newRow("no equals")
            << QByteArray("[S]key") << false << QByteArray() << QByteArray() << QByteArray();
    }
    void backupLinesParse() {
        QFETCH(QByteArray, line);
        QFETCH(bool, valid);
        const auto entry = parseBackupLine(line);
        QCOMPARE(entry.has_value(), valid);
        // A rejected line has no entry to look into, so the remaining columns are not compared.
        if (!valid)
            return;
        QFETCH(QByteArray, section);
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, value);
        QCOMPARE(entry->section, section);
        QCOMPARE(entry->key, key);
        QCOMPARE(entry->value, value);
    }

    void mergeReplacesAddsAndKeeps() {
        IniText ini =
            IniText::fromBytes("[Zentyr]\r\nVTColor=9\r\nOnlyHere=1\r\n[Keep]\r\nx=1\r\n");
        // The stamp and the blank line do not have the form of an entry and are passed over, so
        // the whole stored text can be handed in without cutting off its first line.
        mergeBackupIntoIni(
            ini, {"STAMP", "[Zentyr]VTColor = 1,2,3", "  ", "[Zentyr]New=n", "[Added]k=v"});
        // VTColor is replaced in place, New goes to the end of its own section rather than of the
        // file, and [Added] is appended after a blank line. OnlyHere and [Keep] are not in the
        // backup and stay as they were.
        QCOMPARE(ini.toBytes(), QByteArray("[Zentyr]\r\nVTColor= 1,2,3\r\nOnlyHere=1\r\nNew=n\r\n"
                                           "[Keep]\r\nx=1\r\n\r\n[Added]\r\nk=v\r\n"));
    }

    void datedCopyNames() {
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("zentyr.ini"));
        QCOMPARE(datedCopyName(ini, QStringLiteral(".ini"), kNoon, kLocale),
                 dir.filePath(QStringLiteral("zentyr_09Mar2026_140507.ini")));
        QCOMPARE(backupTimeStamp(kNoon, kLocale), QByteArray("Monday, 09-Mar-2026 14:05:07"));
        // A copy made in the same second is never overwritten.
        writeFile(datedCopyName(ini, QStringLiteral(".ini"), kNoon, kLocale), "first");
        // The number goes before the suffix, so the second copy keeps its .ini ending. The name is
        // chosen by looking at the disk, hence the file written just before.
        QCOMPARE(unusedDatedCopyName(ini, QStringLiteral(".ini"), kNoon, kLocale),
                 dir.filePath(QStringLiteral("zentyr_09Mar2026_140507_2.ini")));
    }

    // Backup, change the files, restore twice in the same second: the merge is back, both
    // originals survive in their dated copies and the boxes say what happened.
    void backupThenRestoreRoundTrip() {
        QTemporaryDir dir;
        ConfigBackupContext context{dir.filePath(QStringLiteral("zentyr.ini")),
                                    dir.filePath(QStringLiteral("shellport.cfg")), kNoon, kLocale};
        writeFile(context.iniPath, kIni);
        writeFile(context.shellPortPath, "shell one\r\n");

        QVERIFY(!emulatorConfigBackupExists());
        QVERIFY(backupEmulatorConfig(context, user_));
        QVERIFY(emulatorConfigBackupExists());
        QCOMPARE(user_.last().text,
                 QStringLiteral("Zentyr configuration was backed up successfully.\n"
                                "Backup time - Monday, 09-Mar-2026 14:05:07"));

        // Extra exists only in the changed file, so it shows whether the restore merges or
        // replaces.
        writeFile(context.iniPath, "[Zentyr]\r\nVTColor=changed\r\nExtra=kept\r\n");
        writeFile(context.shellPortPath, "shell two\r\n");
        user_.answers << BoxResult::Yes;
        QVERIFY(restoreEmulatorConfig(context, user_));
        const QString copy = dir.filePath(QStringLiteral("zentyr_09Mar2026_140507.ini"));
        // The dated copy holds the bytes from before the merge, so the user can undo a restore by
        // hand.
        QCOMPARE(readFile(copy), QByteArray("[Zentyr]\r\nVTColor=changed\r\nExtra=kept\r\n"));
        // Title and Font Name were gone from the file and are added at the end of [Zentyr]; the
        // missing [Other] is appended as a new section.
        QCOMPARE(readFile(context.iniPath),
                 QByteArray("[Zentyr]\r\nVTColor= 1,2,3\r\nExtra=kept\r\nTitle=a;b\r\n"
                            "Font Name=Courier New\r\n\r\n[Other]\r\nKeep=yes\r\n"));
        // The companion file is not merged: its stored content replaces the current one.
        QCOMPARE(readFile(context.shellPortPath), QByteArray("shell one\r\n"));
        QCOMPARE(readFile(dir.filePath(QStringLiteral("shellport_09Mar2026_140507.cfg"))),
                 QByteArray("shell two\r\n"));
        const auto boxes = user_.asked;
        // One box reports the backup, one asks before the restore and one reports its result.
        QCOMPARE(boxes.size(), 3);
        QVERIFY(boxes[1].text.startsWith(
            QStringLiteral("Do you want to restore Zentyr configuration backed up on Monday, "
                           "09-Mar-2026 14:05:07 ?")));
        QCOMPARE(boxes[2].text, QStringLiteral("Current zentyr.ini file was copied into file ") +
                                    copy +
                                    QStringLiteral("\rZentyr configuration from Monday, "
                                                   "09-Mar-2026 14:05:07 has been restored."));

        user_.answers << BoxResult::Yes;
        QVERIFY(restoreEmulatorConfig(context, user_));
        // The clock still says the same second, so the second restore finds the name taken. The
        // first copy must keep the state before the first restore, and the new one gets "_2".
        QCOMPARE(readFile(copy), QByteArray("[Zentyr]\r\nVTColor=changed\r\nExtra=kept\r\n"));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("zentyr_09Mar2026_140507_2.ini"))));
    }

    void restoreWithoutCompanionBackupLeavesItsFile() {
        QTemporaryDir dir;
        ConfigBackupContext context{dir.filePath(QStringLiteral("zentyr.ini")),
                                    dir.filePath(QStringLiteral("shellport.cfg")), kNoon, kLocale};
        writeFile(context.iniPath, kIni);
        // The companion file does not exist yet. The backup succeeds without it, and the restore
        // must not treat its absence as a reason to empty or remove a file made since.
        QVERIFY(backupEmulatorConfig(context, user_));
        writeFile(context.shellPortPath, "made later\r\n");
        user_.answers << BoxResult::Yes;
        QVERIFY(restoreEmulatorConfig(context, user_));
        QCOMPARE(readFile(context.shellPortPath), QByteArray("made later\r\n"));
    }

    void failuresAreReported() {
        QTemporaryDir dir;
        ConfigBackupContext context{dir.filePath(QStringLiteral("zentyr.ini")),
                                    dir.filePath(QStringLiteral("shellport.cfg")), kNoon, kLocale};
        // No backup stored.
        QVERIFY(!restoreEmulatorConfig(context, user_));
        QCOMPARE(
            user_.last().text,
            QStringLiteral("Failed to restore Zentyr configuration.\rError reading registry."));
        // No configuration file to back up: its error, nothing stored.
        QVERIFY(!backupEmulatorConfig(context, user_));
        QVERIFY(user_.last().text.contains(context.iniPath));
        // The failure must not leave a partial backup that a later restore would offer.
        QVERIFY(!emulatorConfigBackupExists());
        // A restore whose file cannot be copied says so and changes nothing.
        writeFile(context.iniPath, kIni);
        QVERIFY(backupEmulatorConfig(context, user_));
        // With the ini file gone there is nothing to make the dated copy from. The restore stops
        // there instead of building a new file out of the backup alone.
        QFile::remove(context.iniPath);
        user_.answers << BoxResult::Yes;
        QVERIFY(!restoreEmulatorConfig(context, user_));
        QCOMPARE(user_.last().kind, platform::BoxKind::Error);
        QVERIFY(!QFile::exists(context.iniPath));
        // Declining the question stops before any file is touched.
        writeFile(context.iniPath, "unchanged");
        // The backup stored earlier in this test is still there, so the question does come up and
        // the No is what stops the restore.
        user_.answers << BoxResult::No;
        QVERIFY(!restoreEmulatorConfig(context, user_));
        QCOMPARE(readFile(context.iniPath), QByteArray("unchanged"));
    }

    void restoreOntoAFullDiskKeepsTheConfiguration_data() {
        QTest::addColumn<qint64>("leave");         // bytes free before the restore
        QTest::addColumn<QStringList>("expected"); // the disk's files afterwards
        // Room for the dated copy but not for the restored file, which is larger.
        QTest::newRow("restored file does not fit")
            << qint64(8192)
            << QStringList{QStringLiteral("zentyr.ini"),
                           QStringLiteral("zentyr_09Mar2026_140507.ini")};
        // Not even the copy fits: no empty copy is left behind either.
        QTest::newRow("copy does not fit")
            << qint64(0) << QStringList{QStringLiteral("zentyr.ini")};
    }
    void restoreOntoAFullDiskKeepsTheConfiguration() {
        QFETCH(qint64, leave);
        QFETCH(QStringList, expected);
        WAYFOLD_SMALL_DISK(disk, 64);
        ConfigBackupContext context{disk.filePath(QStringLiteral("zentyr.ini")),
                                    disk.filePath(QStringLiteral("shellport.cfg")), kNoon, kLocale};
        // The backup comes to about 9,800 bytes and the current file to about 5,000. With 8192
        // bytes free the dated copy fits, but the merged file, which keeps the long comment and
        // holds 400 keys, needs about 14,800 and does not.
        QByteArray backedUp = "[Zentyr]\r\n";
        for (int i = 0; i < 400; ++i)
            backedUp +=
                "Key" + QByteArray::number(i) + "=value number " + QByteArray::number(i) + "\r\n";
        QVERIFY(disk.put(QStringLiteral("zentyr.ini"), backedUp));
        QVERIFY(backupEmulatorConfig(context, user_));
        const QByteArray current = "[Zentyr]\r\nKey0=changed\r\n;" + QByteArray(5000, 'c') + "\r\n";
        QFile::remove(context.iniPath);
        QVERIFY(disk.put(QStringLiteral("zentyr.ini"), current));
        // The disk is filled last, once the backup has been taken and the current file is in
        // place, so only the restore runs short of room.
        QVERIFY(disk.fill(leave));

        user_.asked.clear();
        user_.answers << BoxResult::Yes;
        QVERIFY(!restoreEmulatorConfig(context, user_));
        // A restore that fails part way must leave the configuration byte for byte as it was.
        QCOMPARE(readFile(context.iniPath), current);
        QCOMPARE(user_.last().kind, platform::BoxKind::Error);
        QVERIFY2(user_.last().text.contains(platform::systemErrorText(ENOSPC)),
                 qPrintable(user_.last().text));
        QStringList files = disk.files();
        // Sorted so that the comparison does not depend on the order in which the disk lists its
        // files.
        files.sort();
        QCOMPARE(files, expected);
    }
};

WAYFOLD_TEST(ConfigBackupTest)
#include "tst_config_backup.moc"
