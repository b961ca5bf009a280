// The files the suite reads for itself are read only when they are plain files: a named
// pipe, a folder or a device in their place counts as a missing file and is never waited
// on. The readers of key files, settings files and the desktop's lists are held to it.
#include "platform/private_file.h"
#include "platform/recent_documents.h"
#include "platform/regular_file.h"
#include "tests/support/blocking_read.h"
#include "tests/support/wayfold_test.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>

using namespace platform;

namespace {

// Puts a thing of `kind` at `path`.
bool plant(const QString& kind, const QString& path) {
    if (kind == QLatin1String("plain file") || kind == QLatin1String("too large")) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) &&
               file.write(kind == QLatin1String("plain file") ? "content\n"
                                                              : QByteArray(5000, 'x')) > 0;
    }
    if (kind == QLatin1String("pipe"))
        return wayfold_test::makeFifo(path);
    if (kind == QLatin1String("link to a pipe"))
        return wayfold_test::makeFifo(path + QStringLiteral(".pipe")) &&
               QFile::link(path + QStringLiteral(".pipe"), path);
    if (kind == QLatin1String("folder"))
        return QDir().mkpath(path);
    if (kind == QLatin1String("device"))
        return QFile::link(QStringLiteral("/dev/zero"), path);
    return kind == QLatin1String("nothing");
}

} // namespace

class RegularFileTest : public QObject {
    Q_OBJECT
private slots:
    void onlyPlainFilesAreRead_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("code"); // 0: read
        QTest::newRow("plain file") << "plain file" << 0;
        QTest::newRow("nothing") << "nothing" << ENOENT;
        QTest::newRow("pipe nobody writes to") << "pipe" << ENOENT;
        QTest::newRow("link to a pipe") << "link to a pipe" << ENOENT;
        QTest::newRow("folder") << "folder" << ENOENT;
        QTest::newRow("device") << "device" << ENOENT;
        QTest::newRow("too large") << "too large" << EFBIG;
    }
    void onlyPlainFilesAreRead() {
        QFETCH(QString, kind);
        QFETCH(int, code);
        if (kind == QLatin1String("device") && !QFile::exists(QStringLiteral("/dev/zero")))
            QSKIP("no /dev/zero here");
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("cached"));
        QVERIFY(plant(kind, path));
        RegularFileRead read;
        QVERIFY(
            wayfold_test::endsWithoutWaiting([&] { read = readRegularFile(path, 4096); }, path));
        QCOMPARE(read.ok(), code == 0);
        QCOMPARE(read.code(), code);
        QCOMPARE(read.valueOr({}), read.ok() ? QByteArray("content\n") : QByteArray());
        QCOMPARE(read.error().isEmpty(), read.ok());
    }

    // The suite's own readers: a pipe in the place of a key file is no key, and one in
    // the place of the desktop's recent list is no list, which a new one then replaces.
    void readersTakeAPipeForNoFile_data() {
        QTest::addColumn<QString>("reader");
        QTest::newRow("key file") << "key";
        QTest::newRow("recent documents list") << "recent";
    }
    void readersTakeAPipeForNoFile() {
        QFETCH(QString, reader);
        QTemporaryDir folder;
        const bool key = reader == QLatin1String("key");
        const QString path =
            key ? folder.filePath(QStringLiteral("planted")) : recentDocumentsPath();
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile::remove(path);
        QVERIFY(wayfold_test::makeFifo(path));
        bool done = false;
        const auto read = [&] {
            if (key) {
                done = readPrivateFile(path, 64).code() == int(ReadPrivateOutcome::Missing);
            } else {
                done = addRecentDocument({QStringLiteral("/srv/sites.wfx"),
                                          QStringLiteral("application/x-wayfold-wfx"),
                                          QStringLiteral("Wayfold"), QStringLiteral("wayfold %f")})
                           .ok();
            }
        };
        QVERIFY(wayfold_test::endsWithoutWaiting(read, path));
        QVERIFY(done);
        if (!key) {
            QVERIFY(QFileInfo(path).isFile());
            QVERIFY(readRegularFile(path).valueOr({}).contains("sites.wfx"));
            QVERIFY(QFile::remove(path));
        }
    }
};

WAYFOLD_TEST(RegularFileTest)
#include "tst_regular_file.moc"
