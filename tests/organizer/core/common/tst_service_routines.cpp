/*
 * Checks the helper routines for application paths, special folders, display names, machine facts
 * and version stamps in executables. Expected paths come from the platform functions and pass
 * through organizerPath, so both sides of a comparison are in the same byte form. The version
 * tests write made-up bytes to temporary files and read them back with ReadExeVersion, where
 * 99999.99999.0.0 stands for "no usable stamp". stampKey feeds both those files and the search in
 * the test's own executable.
 */
#include "tests/support/wayfold_test.h"

#include "organizer/core/common/service_routines.h"

#include "platform/folders.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace organizer;

namespace {
// Built at run time: a whole stamp written as one literal would stamp this program.
QByteArray stampKey() {
    // The key is 22 bytes long. Its leading 0x01 opens the stamp, and the same byte must follow
    // the version number to close it.
    return QByteArray("\x01WAYFOLD-FILE-") + QByteArray("VERSION=");
}

// A failed QVERIFY returns from this helper but not from its caller, so the test is marked as
// failed and still runs on. The file is closed when f goes out of scope, so the bytes are written
// before the caller reads them.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

class TestServiceRoutines : public QObject {
    Q_OBJECT
private slots:
    void appFilePath() {
        QTemporaryDir dir;
        qputenv("WAYFOLD_PROGRAM_DIR", QFile::encodeName(dir.path()));
        const QByteArray folder = organizerPath(dir.path());
        QCOMPARE(AppFilePath("x.ini"), folder + "/x.ini");
        // An empty name still gets the separator, so the result is the folder with a trailing
        // slash.
        QCOMPARE(AppFilePath(""), folder + "/");
        // With the variable gone the program's own folder must come back, so AppFilePath may not
        // keep the folder from the calls above.
        qunsetenv("WAYFOLD_PROGRAM_DIR");
        QCOMPARE(AppFilePath("KeyFile.ini"),
                 organizerPath(platform::programFolder()) + "/KeyFile.ini");
    }

    void specialFolders() {
        QCOMPARE(SpecialFolderPath(kCsidlLocalAppdata),
                 organizerPath(platform::localAppDataFolder()));
        // The comparison above would also hold for the user's real folder; this one proves that
        // tests stay inside the sandbox.
        QVERIFY(SpecialFolderPath(kCsidlLocalAppdata)
                    .startsWith(organizerPath(wayfold_test::sandboxFolder())));
        // An unknown folder id gives an empty path, not some default folder.
        QVERIFY(SpecialFolderPath(0x7777).isEmpty());
    }

    void fileDisplayName() {
        QTemporaryDir dir;
        const QString path = dir.filePath("My Tree.WFX");
        writeFile(path, "WFX21");
        QCOMPARE(FileDisplayName(organizerPath(path)), QByteArray("My Tree.WFX"));
        // For a file that does not exist the whole path comes back unchanged, not its last part.
        const QByteArray missing = organizerPath(dir.filePath("gone.wfx"));
        QCOMPARE(FileDisplayName(missing), missing);
    }

    void computerAndScreen() {
        QCOMPARE(LocalComputerName(), organizerPath(platform::computerName()));
        QVERIFY(ScreenPixelsPerInch() > 0);
    }

    void versionOfOwnExecutable() {
        // The build stamps the project's version into every program, tests included.
        QFile lists(QStringLiteral(WAYFOLD_SOURCE_DIR "/CMakeLists.txt"));
        QVERIFY(lists.open(QIODevice::ReadOnly));
        const QRegularExpression re(QStringLiteral("project\\(\\w+ VERSION ([0-9.]+)"));
        const auto match = re.match(QString::fromUtf8(lists.readAll()));
        QVERIFY(match.hasMatch());
        const QByteArray expected = match.captured(1).toLatin1();
        const FileVersion v = ReadExeVersion(organizerPath(platform::programPath()));
        QCOMPARE(v.dotted(), expected);
        // Keeps the fallback version from passing as a real one.
        QVERIFY(v.major != 99999);
        // The stamp is a note at the start of the file, found without reading far.
        QFile own(platform::programPath());
        QVERIFY(own.open(QIODevice::ReadOnly));
        // The key, the version and the closing 0x01 must all lie within the first 16384 bytes; a
        // stamp cut off by that limit gives -1.
        const qsizetype at = own.read(16 * 1024).indexOf(stampKey() + expected + '\x01');
        QVERIFY2(at >= 0, "the version stamp is not in the file's first 16 KiB");
    }

    void versionFromFileBytes_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("version");
        const QByteArray key = stampKey();
        // The literal is split after \x7f because E is a hex digit and would otherwise be read as
        // part of the escape.
        QTest::newRow("no stamp") << QByteArray("\x7f"
                                                "ELF plain bytes")
                                  << QByteArray("99999.99999.0.0");
        QTest::newRow("stamp") << QByteArray("xx" + key + "2.5.17.300\x01yy")
                               << QByteArray("2.5.17.300");
        // A key without a version behind it must not end the search. The explicit length 2 is
        // needed because a QByteArray built from a plain C string stops at the first zero byte.
        QTest::newRow("search key before the stamp")
            << QByteArray(key + QByteArray("\0\0", 2) + key + "1.2.3.4\x01")
            << QByteArray("1.2.3.4");
        QTest::newRow("three numbers")
            << QByteArray(key + "1.2.3\x01") << QByteArray("99999.99999.0.0");
        QTest::newRow("no end mark")
            << QByteArray(key + "1.2.3.4") << QByteArray("99999.99999.0.0");
        // A part above 65535 makes the whole stamp invalid; it is neither cut to 16 bits nor
        // clamped.
        QTest::newRow("above 16 bits")
            << QByteArray(key + "1.2.3.70000\x01") << QByteArray("99999.99999.0.0");
        QTest::newRow("empty file") << QByteArray() << QByteArray("99999.99999.0.0");
    }
    void versionFromFileBytes() {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, version);
        QTemporaryDir dir;
        writeFile(dir.filePath("prog"), bytes);
        QCOMPARE(ReadExeVersion(organizerPath(dir.filePath("prog"))).dotted(), version);
    }

    // A stamp is found wherever it lies, also across the boundaries of the blocks the
    // file is read in; the first whole stamp counts.
    void versionAcrossBlockBoundary_data() {
        QTest::addColumn<int>("offset");
        QTest::addColumn<bool>("windowsProgram");
        // The distances put 10, 1 or 0 bytes of the key before the boundary. For 64 KiB and 10 the
        // stamp starts at 65526, so 12 of the key's 22 bytes fall behind the boundary.
        for (const int kib : {64, 128, 1024})
            for (const int before : {10, 1, 0}) {
                const QByteArray row =
                    QByteArray::number(kib) + " KiB - " + QByteArray::number(before);
                QTest::newRow(row.constData()) << kib * 1024 - before << false;
                QTest::newRow(("MZ " + row).constData()) << kib * 1024 - before << true;
            }
    }
    void versionAcrossBlockBoundary() {
        QFETCH(int, offset);
        QFETCH(bool, windowsProgram);
        QTemporaryDir dir;
        QByteArray bytes(offset, 'z');
        // Overwrites two filler bytes without changing the length, so the stamp stays at the same
        // offset.
        if (windowsProgram)
            bytes.replace(0, 2, "MZ");
        // The second stamp is a decoy: a search that goes on to the last match would return
        // 1.1.1.1.
        bytes += stampKey() + "9.8.7.6\x01" + stampKey() + "1.1.1.1\x01";
        bytes += QByteArray(70 * 1024, 'z');
        writeFile(dir.filePath("big"), bytes);
        QCOMPARE(ReadExeVersion(organizerPath(dir.filePath("big"))).dotted(),
                 QByteArray("9.8.7.6"));
    }

    void versionOfMissingFile() {
        QCOMPARE(ReadExeVersion("/nonexistent/Wayfoldc").dotted(), QByteArray("99999.99999.0.0"));
        QCOMPARE(ReadExeVersion("").dotted(), QByteArray("99999.99999.0.0"));
    }
};

WAYFOLD_TEST(TestServiceRoutines)
#include "tst_service_routines.moc"
