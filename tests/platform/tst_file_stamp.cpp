// Telling the version of a file that a document read or wrote from the one on disk now.
#include "platform/codec.h"
#include "platform/file_stamp.h"
#include "platform/safe_file.h"
#include "tests/support/wayfold_test.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace platform;

namespace {

// A failing check returns from this helper only: the running test is marked as failed, but its
// remaining lines still run.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The device is fixed, so that stamps built here differ only in size, time and inode. A row that
// needs another device changes a copy.
FileStamp stamp(qint64 size, qint64 ns, quint64 inode) {
    FileStamp s;
    s.exists = true;
    s.size = size;
    s.modifiedNs = ns;
    s.device = 8;
    s.inode = inode;
    return s;
}

} // namespace

// Lets the test table store a FileStamp in a QVariant. The macro has to stand outside any
// namespace, hence the qualified name.
Q_DECLARE_METATYPE(platform::FileStamp)

class FileStampTest : public QObject {
    Q_OBJECT
private slots:
    void changedSince_data() {
        QTest::addColumn<FileStamp>("known");
        QTest::addColumn<FileStamp>("now");
        QTest::addColumn<bool>("changed");
        const FileStamp read = stamp(100, 1'700'000'000'123'456'789, 42);
        FileStamp otherDevice = read;
        otherDevice.device = 9;
        QTest::newRow("same version") << read << read << false;
        // This row and the next three each alter one field of the known stamp, in turn time, size,
        // inode and device, so each must be enough on its own.
        QTest::newRow("one nanosecond later")
            << read << stamp(100, 1'700'000'000'123'456'790, 42) << true;
        QTest::newRow("longer") << read << stamp(101, read.modifiedNs, 42) << true;
        QTest::newRow("replaced by a rename") << read << stamp(100, read.modifiedNs, 43) << true;
        QTest::newRow("on another device") << read << otherDevice << true;
        // The comparison is not symmetric: a known file that has vanished is no change, while a
        // file appearing where none was known is one.
        QTest::newRow("gone") << read << FileStamp{} << false;
        QTest::newRow("appeared where none was") << FileStamp{} << read << true;
        QTest::newRow("still none") << FileStamp{} << FileStamp{} << false;
    }
    void changedSince() {
        QFETCH(FileStamp, known);
        QFETCH(FileStamp, now);
        QFETCH(bool, changed);
        QCOMPARE(platform::changedSince(known, now), changed);
    }

    // Real files: the open file's stamp is the path's, a rename over it and a write in
    // it are changes, and a remembered write is not.
    void knownFileOnDisk() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.wfx"));
        writeFile(path, "first");
        KnownFile known;
        QVERIFY(!known.changedOnDisk(path)); // nothing remembered
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            // A stamp taken through the descriptor describes the file that was really opened, even
            // if another is renamed over the path meanwhile. With nothing interfering, both ways
            // must agree.
            QCOMPARE(fileStamp(file.handle()), fileStamp(path));
            known.remember(path, fileStamp(file.handle()));
        }
        QVERIFY(!known.changedOnDisk(path));
        QVERIFY(!known.changedOnDisk(dir.filePath(QStringLiteral("other.wfx"))));

        // The new file has the same bytes and length, so the contents cannot give the change away.
        // Both files exist until the rename, so their inodes differ. The C function is used
        // because QFile::rename() does not replace an existing target.
        writeFile(path + ".new", "first");
        QVERIFY(::rename(QFile::encodeName(path + ".new"), QFile::encodeName(path)) == 0);
        QVERIFY(known.changedOnDisk(path));

        QVERIFY(writeFileSafely(path, "mine"));
        // Without taking the stamp again, the program's own save would count as a change.
        known.rememberNow(path);
        QVERIFY(!known.changedOnDisk(path));
        {
            QFile file(path);
            // ReadWrite opens the file in place without truncating it, so the inode and the length
            // of four bytes stay as remembered.
            QVERIFY(file.open(QIODevice::ReadWrite));
            file.write("MINE");
            // As many bytes, at another time: only the time tells this version apart.
            QVERIFY(file.setFileTime(QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC),
                                     QFileDevice::FileModificationTime));
        }
        QVERIFY(known.changedOnDisk(path));

        known.forget();
        QVERIFY(!known.changedOnDisk(path));
        QVERIFY(!fileStamp(dir.filePath(QStringLiteral("none"))).exists);
        // An invalid descriptor gives the stamp of a file that does not exist, just as a missing
        // path does.
        QVERIFY(!fileStamp(-1).exists);
    }

    // Only what the code page lacks is listed, each character once, a character beyond
    // 16 bits whole.
    void charactersOutsideCodePage_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("outside");
        QTest::newRow("plain") << QStringLiteral("Server-1") << QString();
        QTest::newRow("empty") << QString() << QString();
        // The euro sign is not part of Latin-1, so the code page must hold more than that set.
        QTest::newRow("Latin-1 and the euro") << QString::fromUtf8("Café €5 ß") << QString();
        // The word repeats its second and third letters, so six letters shrink to four, listed in
        // order of first appearance. The "-1" fits and is left out.
        QTest::newRow("Cyrillic") << QString::fromUtf8("Сервер-1") << QString::fromUtf8("Серв");
        QTest::newRow("CJK") << QString::fromUtf8("服务器 a") << QString::fromUtf8("服务器");
        QTest::newRow("emoji twice") << QString::fromUtf8("a😀b😀") << QString::fromUtf8("😀");
        // A surrogate without its partner is reported as it stands, neither dropped nor replaced.
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << QString(QChar(0xD800));
    }
    void charactersOutsideCodePage() {
        QFETCH(QString, text);
        QFETCH(QString, outside);
        QCOMPARE(platform::charactersOutsideCodePage(text), outside);
        // What fits goes through the code page unchanged.
        if (outside.isEmpty())
            QCOMPARE(fromCodePage(toCodePage(text)), text);
    }
};

WAYFOLD_TEST(FileStampTest)
#include "tst_file_stamp.moc"
