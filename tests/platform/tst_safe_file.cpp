// Whole-file writes on a real small file system: a disk that is full before the write,
// one that fills during it, a read-only one, the kept and the private modes, a link;
// and the platform's own writers (recent list, desktop entries) on a full disk.
#include "platform/desktop_integration.h"
#include "platform/private_file.h"
#include "platform/recent_documents.h"
#include "platform/registry.h"
#include "platform/safe_file.h"
#include "tests/support/small_disk.h"
#include "tests/support/wayfold_test.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

using namespace platform;

namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

mode_t modeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

const QByteArray kOld = "the old content, which must survive\n";

} // namespace

class SafeFileTest : public QObject {
    Q_OBJECT
private slots:
    void failedWriteKeepsTheOldFile_data() {
        QTest::addColumn<qint64>("leave");   // bytes left free before the write
        QTest::addColumn<qint64>("newSize"); // bytes of the new content
        QTest::newRow("disk full, small file") << qint64(0) << qint64(500);
        QTest::newRow("disk fills during the write") << qint64(8192) << qint64(50000);
        QTest::newRow("disk full, empty file fits, content does not") << qint64(0) << qint64(1);
    }
    void failedWriteKeepsTheOldFile() {
        QFETCH(qint64, leave);
        QFETCH(qint64, newSize);
        WAYFOLD_SMALL_DISK(disk, 64);
        const QString path = disk.filePath(QStringLiteral("target.txt"));
        QVERIFY(disk.put(QStringLiteral("target.txt"), kOld));
        QVERIFY(disk.fill(leave));
        QString error;
        QVERIFY(!writeFileSafely(path, QByteArray(newSize, 'n'), SafeFileMode::KeepMode, &error));
        QCOMPARE(error, systemErrorText(ENOSPC));
        QCOMPARE(readAll(path), kOld);
        QCOMPARE(disk.files(), QStringList{QStringLiteral("target.txt")});
    }

    void writeInStepsFailsAtTheFirstShortWrite() {
        WAYFOLD_SMALL_DISK(disk, 64);
        const QString path = disk.filePath(QStringLiteral("target.txt"));
        QVERIFY(disk.put(QStringLiteral("target.txt"), kOld));
        QVERIFY(disk.fill(4096));
        SafeFile file(path);
        QVERIFY(file.open());
        QVERIFY(file.write(QByteArray(2000, 'a')));
        QVERIFY(!file.write(QByteArray(20000, 'b')));
        // Once failed, the file stays failed: nothing more is written or committed.
        QVERIFY(!file.write("c"));
        QVERIFY(!file.commit());
        QCOMPARE(file.errorString(), systemErrorText(ENOSPC));
        QCOMPARE(readAll(path), kOld);
        QCOMPARE(disk.files(), QStringList{QStringLiteral("target.txt")});
    }

    void readOnlyFolderTakesNoTemporaryFile() {
        WAYFOLD_SMALL_DISK(disk, 64);
        const QString path = disk.filePath(QStringLiteral("target.txt"));
        QVERIFY(disk.put(QStringLiteral("target.txt"), kOld));
        QVERIFY(disk.setReadOnly(true));
        SafeFile file(path);
        QVERIFY(!file.open());
        QVERIFY(file.noRoomForTemporaryFile());
        QCOMPARE(file.errorString(), systemErrorText(EROFS));
        QVERIFY(disk.setReadOnly(false));
        QCOMPARE(readAll(path), kOld);
    }

    void replacedFileKeepsItsModeOrBecomesPrivate_data() {
        QTest::addColumn<int>("oldMode"); // 0: no old file
        QTest::addColumn<bool>("privateFile");
        QTest::addColumn<int>("expected");
        QTest::newRow("existing file keeps 0640") << 0640 << false << 0640;
        QTest::newRow("existing file keeps 0604") << 0604 << false << 0604;
        QTest::newRow("private replaces 0644") << 0644 << true << 0600;
        QTest::newRow("new private file") << 0 << true << 0600;
        QTest::newRow("new file follows the umask") << 0 << false << (0666 & ~0022);
    }
    void replacedFileKeepsItsModeOrBecomesPrivate() {
        QFETCH(int, oldMode);
        QFETCH(bool, privateFile);
        QFETCH(int, expected);
        WAYFOLD_SMALL_DISK(disk, 64);
        const QString path = disk.filePath(QStringLiteral("target.txt"));
        if (oldMode != 0) {
            QVERIFY(disk.put(QStringLiteral("target.txt"), kOld));
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(oldMode)), 0);
        }
        const mode_t before = ::umask(0022);
        const bool written = writeFileSafely(
            path, "new", privateFile ? SafeFileMode::Private : SafeFileMode::KeepMode);
        ::umask(before);
        QVERIFY(written);
        QCOMPARE(readAll(path), QByteArray("new"));
        QCOMPARE(int(modeOf(path)), expected);
        QCOMPARE(disk.files(), QStringList{QStringLiteral("target.txt")});
    }

    void linkStaysALinkToTheNewContent() {
        WAYFOLD_SMALL_DISK(disk, 64);
        QVERIFY(disk.put(QStringLiteral("real.txt"), kOld));
        const QString link = disk.filePath(QStringLiteral("link.txt"));
        QVERIFY(QFile::link(disk.filePath(QStringLiteral("real.txt")), link));
        QVERIFY(writeFileSafely(link, "new"));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readAll(disk.filePath(QStringLiteral("real.txt"))), QByteArray("new"));
    }

    void cancelledOrDroppedWriterLeavesNothing() {
        WAYFOLD_SMALL_DISK(disk, 64);
        const QString path = disk.filePath(QStringLiteral("target.txt"));
        QVERIFY(disk.put(QStringLiteral("target.txt"), kOld));
        {
            SafeFile dropped(path);
            QVERIFY(dropped.open());
            QVERIFY(dropped.write("never committed"));
        }
        SafeFile cancelled(path);
        QVERIFY(cancelled.open());
        QVERIFY(cancelled.write("never committed"));
        cancelled.cancel();
        QVERIFY(!cancelled.commit());
        QCOMPARE(readAll(path), kOld);
        QCOMPARE(disk.files(), QStringList{QStringLiteral("target.txt")});
    }

    // The private key files are created once, never replaced; on a full disk nothing is
    // created, not even an empty file that would pass for a key later.
    void privateFileOnAFullDiskIsNotCreated() {
        WAYFOLD_SMALL_DISK(disk, 64);
        QVERIFY(disk.fill());
        QString error;
        QCOMPARE(createPrivateFile(disk.filePath(QStringLiteral("key")), "a key\n", &error),
                 CreateOutcome::Failed);
        QVERIFY2(error.endsWith(systemErrorText(ENOSPC)), qPrintable(error));
        QCOMPARE(disk.files(), QStringList());
    }

    void folderWriteProblemNamesTheFullDisk() {
        WAYFOLD_SMALL_DISK(disk, 64);
        QCOMPARE(folderWriteProblem(disk.path(), 4096), QString());
        QVERIFY(disk.fill(2048));
        QCOMPARE(folderWriteProblem(disk.path(), 4096), systemErrorText(ENOSPC));
        QCOMPARE(disk.files(), QStringList());
    }
};

// The platform's writers of whole files on a full disk: each reports the failure and
// leaves its old file byte for byte.
class PlatformWritersFullDiskTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        dataHome_ = qgetenv("XDG_DATA_HOME");
        configHome_ = qgetenv("XDG_CONFIG_HOME");
    }
    void cleanup() {
        qputenv("XDG_DATA_HOME", dataHome_);
        qputenv("XDG_CONFIG_HOME", configHome_);
    }

    void failedWriteKeepsTheOldFile_data() {
        QTest::addColumn<QString>("writer");
        QTest::newRow("recent documents list") << "recent";
        QTest::newRow("autostart entry") << "autostart";
        QTest::newRow("application entry") << "application";
        QTest::newRow("mime type package") << "mime";
    }
    void failedWriteKeepsTheOldFile() {
        QFETCH(QString, writer);
        WAYFOLD_SMALL_DISK(disk, 64);
        qputenv("XDG_DATA_HOME", QFile::encodeName(disk.filePath(QStringLiteral("data"))));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(disk.filePath(QStringLiteral("config"))));
        const QString path = writer == QLatin1String("recent") ? recentDocumentsPath()
                             : writer == QLatin1String("autostart")
                                 ? autostartPath(QStringLiteral("wayfold.desktop"))
                             : writer == QLatin1String("application")
                                 ? desktopApplicationPath(QStringLiteral("wayfold.desktop"))
                                 : mimePackagePath(QStringLiteral("wayfold-wfx"));
        const QByteArray old =
            writer == QLatin1String("recent")
                ? QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xbel version=\"1.0\">\n"
                             "</xbel>\n")
                : kOld;
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(old), old.size());
        }
        QVERIFY(disk.fill());

        bool written = true;
        QString error;
        const DesktopCommand command{QStringLiteral("/usr/bin/wayfold"), {}, {}};
        if (writer == QLatin1String("recent")) {
            written = addRecentDocument({QStringLiteral("/srv/sites.wfx"),
                                         QStringLiteral("application/x-wayfold-wfx"),
                                         QStringLiteral("Wayfold"), QStringLiteral("wayfold %f")});
        } else if (writer == QLatin1String("autostart")) {
            const DesktopResult result = WriteAutostartEntry(QStringLiteral("wayfold.desktop"),
                                                             QStringLiteral("Wayfold"), command);
            written = result.ok;
            error = result.error;
        } else if (writer == QLatin1String("application")) {
            DesktopApplication app;
            app.fileName = QStringLiteral("wayfold.desktop");
            app.name = QStringLiteral("Wayfold");
            app.command = command;
            const DesktopResult result = WriteDesktopApplication(app);
            written = result.ok;
            error = result.error;
        } else {
            const DesktopResult result =
                WriteMimeType({QStringLiteral("wayfold-wfx"), QStringLiteral("application/x-wfx"),
                               QStringLiteral("Connections"), QStringLiteral("*.wfx")});
            written = result.ok;
            error = result.error;
        }
        QVERIFY(!written);
        if (writer != QLatin1String("recent"))
            QVERIFY2(error.endsWith(systemErrorText(ENOSPC)), qPrintable(error));
        QCOMPARE(readAll(path), old);
        QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QFileInfo(path).fileName()});
    }

private:
    QByteArray dataHome_;
    QByteArray configHome_;
};

// The settings store on a disk that fills: a write that does not fit fails and says so,
// and the values written before stay readable.
class SettingsStoreFullDiskTest : public QObject {
    Q_OBJECT
private slots:
    void fullDiskKeepsTheEarlierValues() {
        WAYFOLD_SMALL_DISK(disk, 256);
        const QByteArray store = qgetenv("WAYFOLD_REGISTRY_FILE");
        qputenv("WAYFOLD_REGISTRY_FILE", QFile::encodeName(disk.filePath("registry.db")));
        const QString path = QStringLiteral("Software\\Wayfold\\FullDisk");
        {
            RegistryKey key(path, true);
            QVERIFY(key.writeString("Name", "before"));
            QVERIFY(key.writeInteger("Count", 7));
        }
        QVERIFY(disk.fill());
        RegistryKey key(path, true);
        const bool written = key.writeBinary("Big", QByteArray(128 * 1024, 'b')) &&
                             key.writeString("Name", QByteArray(64 * 1024, 'a'));
        const QString error = key.lastError();
        disk.unfill();
        RegistryKey reread(path, false);
        const auto name = reread.readString("Name");
        const auto count = reread.readInteger("Count");
        qputenv("WAYFOLD_REGISTRY_FILE", store);
        QVERIFY(!written);
        QVERIFY2(error.contains(QStringLiteral("full")), qPrintable(error));
        QCOMPARE(name.value, QByteArray("before"));
        QCOMPARE(count.value, 7);
    }
};

WAYFOLD_TEST(SafeFileTest)
WAYFOLD_TEST(SettingsStoreFullDiskTest)
WAYFOLD_TEST(PlatformWritersFullDiskTest)
#include "tst_safe_file.moc"
