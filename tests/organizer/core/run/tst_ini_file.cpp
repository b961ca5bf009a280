/*
 * Checks the ini text type and the functions that read and write whole files. The text is held as
 * a list of lines, so comments, unknown lines and their order survive an edit, and they are
 * written back with CRLF. A key can be changed in two ways: writeValue works in a named section
 * and adds what is missing, while replaceKeyLine takes the first matching line of any section and
 * adds nothing. The disk tests hold writeTextFile to one promise: when it fails, the old file is
 * still whole.
 */
#include "organizer/core/run/ini_file.h"
#include "platform/safe_file.h"
#include "tests/support/small_disk.h"
#include "tests/support/wayfold_test.h"

#include <QFile>
#include <QTemporaryDir>

using organizer::IniText;

class IniFileTest : public QObject {
    Q_OBJECT
private slots:
    void linesKeptAndWrittenWithCrLf() {
        const IniText ini = IniText::fromBytes("; comment\r\n[A]\nkey = v\r  \r\nlast");
        // CRLF, a lone LF and a lone CR each end a line. A line of blanks is kept as it is, not
        // trimmed or dropped.
        QCOMPARE(ini.lines(), (QList<QByteArray>{"; comment", "[A]", "key = v", "  ", "last"}));
        QCOMPARE(ini.toBytes(), QByteArray("; comment\r\n[A]\r\nkey = v\r\n  \r\nlast\r\n"));
        QVERIFY(IniText::fromBytes("").isEmpty());
        // The line end after the last line does not start another one: "a" and one blank line give
        // two entries, not three.
        QCOMPARE(IniText::fromBytes("a\r\n\r\n").lines(), (QList<QByteArray>{"a", ""}));
    }

    void profileReads_data() {
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("expected"); // "<missing>" when absent
        QTest::newRow("any case, trimmed")
            << QByteArray("zentyr") << QByteArray("VTCOLOR") << QByteArray("1,2,3");
        QTest::newRow("section with blanks")
            << QByteArray("Two") << QByteArray("x") << QByteArray("second");
        QTest::newRow("first key wins")
            << QByteArray("Zentyr") << QByteArray("Dup") << QByteArray("first");
        // [ Two ] and [two] are the same section name once blanks and case are ignored. The search
        // stays in the first of them, so y in the second is not found.
        QTest::newRow("first section wins")
            << QByteArray("Two") << QByteArray("y") << QByteArray("<missing>");
        // The quotes protect the blank at the end of the value, which would otherwise be trimmed.
        QTest::newRow("quotes removed")
            << QByteArray("Zentyr") << QByteArray("Quoted") << QByteArray("a b ");
        QTest::newRow("comment is no key")
            << QByteArray("Zentyr") << QByteArray(";Hidden") << QByteArray("<missing>");
        QTest::newRow("key of another section")
            << QByteArray("Zentyr") << QByteArray("x") << QByteArray("<missing>");
        QTest::newRow("no such section")
            << QByteArray("Nope") << QByteArray("VTColor") << QByteArray("<missing>");
        QTest::newRow("empty value")
            << QByteArray("Zentyr") << QByteArray("Empty") << QByteArray("");
    }
    void profileReads() {
        QFETCH(QByteArray, section);
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, expected);
        const IniText ini = IniText::fromBytes("top=1\r\n"
                                               "[Zentyr]\r\n"
                                               "  vtColor  =  1,2,3  \r\n"
                                               ";Hidden=1\r\n"
                                               "Dup=first\r\n"
                                               "dup=second\r\n"
                                               "Quoted=\"a b \"\r\n"
                                               "Empty=\r\n"
                                               "[ Two ]\r\n"
                                               "x=second\r\n"
                                               "[two]\r\n"
                                               "y=later\r\n");
        const auto value = ini.value(section, key);
        // A key with nothing after "=" gives an empty value, while an absent key gives none; the
        // marker keeps the two apart.
        QCOMPARE(value.value_or("<missing>"), expected);
    }

    void writeValueReplacesOrAdds() {
        IniText ini =
            IniText::fromBytes("[A]\r\n; note\r\nKey = old\r\nother=1\r\n\r\n[B]\r\nz=1\r\n");
        // Section and key are matched in any case, and the line keeps the file's spelling: "Key =
        // old" becomes "Key=new", not "KEY=new".
        ini.writeValue("a", "KEY", "new");
        // A new key goes after the section's last entry but before the blank line that parts it
        // from [B].
        ini.writeValue("A", "added", "2");
        // A missing section is added at the end of the text, with a blank line before it.
        ini.writeValue("C", "k", "v");
        QCOMPARE(ini.toBytes(), QByteArray("[A]\r\n; note\r\nKey=new\r\nother=1\r\nadded=2\r\n\r\n"
                                           "[B]\r\nz=1\r\n\r\n[C]\r\nk=v\r\n"));
    }

    void replaceKeyLine_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("whole key, not a longer one")
            << QByteArray("[Z]\r\nVTColorMode=1\r\nVTColor=0,0,0\r\n") << QByteArray("VTColor")
            << QByteArray("[Z]\r\nVTColorMode=1\r\nVTColor=9\r\n") << true;
        // The line is written anew with the caller's spelling and without the old blanks, unlike
        // writeValue, which keeps the spelling in the file. No section header is needed either.
        QTest::newRow("any case, blanks round =")
            << QByteArray("  vtcolor  = 1,2\r\n") << QByteArray("VTColor")
            << QByteArray("VTColor=9\r\n") << true;
        QTest::newRow("missing key is not added")
            << QByteArray("[Z]\r\nVTFontX=1\r\n") << QByteArray("VTFont")
            << QByteArray("[Z]\r\nVTFontX=1\r\n") << false;
        // Only the first match changes; the same key under [B] keeps its value.
        QTest::newRow("first line of any section")
            << QByteArray("[A]\r\nBGEnable=on\r\n[B]\r\nBGEnable=on\r\n") << QByteArray("BGEnable")
            << QByteArray("[A]\r\nBGEnable=9\r\n[B]\r\nBGEnable=on\r\n") << true;
        QTest::newRow("commented line is not the key")
            << QByteArray(";BGEnable=on\r\n") << QByteArray("BGEnable")
            << QByteArray(";BGEnable=on\r\n") << false;
        // A bare word is not an entry, so it is neither given a value nor counted as found.
        QTest::newRow("key without =") << QByteArray("BGEnable\r\n") << QByteArray("BGEnable")
                                       << QByteArray("BGEnable\r\n") << false;
    }
    void replaceKeyLine() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, expected);
        QFETCH(bool, replaced);
        IniText ini = IniText::fromBytes(text);
        // The result tells the caller whether a line was found, the only sign that a missing key
        // was left out.
        QCOMPARE(ini.replaceKeyLine(key, "9"), replaced);
        QCOMPARE(ini.toBytes(), expected);
    }

    void privateFilesAreOwnerOnly() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("copy.ini"));
        QFile existing(path);
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.close();
        // The file exists beforehand and others may read it, so setting the mode only when a file
        // is created would not be enough: the write has to narrow the rights of the old file too.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther |
                                        QFile::ReadGroup);
        QVERIFY(organizer::writeTextFile(path, "secret\r\n", true));
        // Qt reports the rights of the current user beside those of the owner. The test owns the
        // file, so both pairs of flags are expected, and no group or other flag.
        QCOMPARE(QFile::permissions(path),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
        const platform::Outcome<IniText> read = organizer::readIniFile(path);
        QVERIFY(read);
        QCOMPARE(read->lines(), QList<QByteArray>{"secret"});

        // The directory is missing too and is not created. The caller gets both a message for the
        // user and the system's error code.
        const platform::Outcome<> written =
            organizer::writeTextFile(dir.filePath(QStringLiteral("no/such/x.ini")), "x", true);
        QVERIFY(!written);
        QVERIFY(written.error().startsWith(QStringLiteral("Cannot create file \"")));
        QCOMPARE(written.code(), ENOENT);
        const platform::Outcome<IniText> missing =
            organizer::readIniFile(dir.filePath(QStringLiteral("missing.ini")));
        QVERIFY(!missing);
        QVERIFY(missing.error().startsWith(QStringLiteral("Cannot open file \"")));
    }

    void writeOntoAFullDiskKeepsTheOldFile_data() {
        QTest::addColumn<bool>("privateFile");
        QTest::addColumn<qint64>("leave");
        QTest::addColumn<int>("size");
        QTest::newRow("disk full") << false << qint64(0) << 100;
        QTest::newRow("private, disk full") << true << qint64(0) << 100;
        // Here writing can begin, since 8192 bytes are free, and fails on the way to 30000. The
        // other rows have no room from the start.
        QTest::newRow("disk fills during the write") << false << qint64(8192) << 30000;
    }
    void writeOntoAFullDiskKeepsTheOldFile() {
        QFETCH(bool, privateFile);
        QFETCH(qint64, leave);
        QFETCH(int, size);
        WAYFOLD_SMALL_DISK(disk, 64);
        const QByteArray old = "[Zentyr]\r\nVTColor=1,2,3\r\n";
        const QString path = disk.filePath(QStringLiteral("zentyr.ini"));
        QVERIFY(disk.put(QStringLiteral("zentyr.ini"), old));
        // Filled after the old file is in place, so that file is complete and only the new write
        // meets the lack of room.
        QVERIFY(disk.fill(leave));
        const platform::Outcome<> written =
            organizer::writeTextFile(path, QByteArray(size, 'x'), privateFile);
        QVERIFY(!written);
        QCOMPARE(written.error(), QStringLiteral("Cannot create file \"%1\". %2.")
                                      .arg(path, platform::systemErrorText(ENOSPC)));
        QCOMPARE(written.code(), ENOSPC);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The old bytes survive, so the new content must not be written straight over them.
        QCOMPARE(file.readAll(), old);
        // No half-written helper file may stay behind, as it would go on taking up room on a disk
        // that is already full.
        QCOMPARE(disk.files(), QStringList{QStringLiteral("zentyr.ini")});
    }
};

WAYFOLD_TEST(IniFileTest)
#include "tst_ini_file.moc"
