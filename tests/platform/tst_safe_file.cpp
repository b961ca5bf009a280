// Whole-file writes on a real small file system: a disk that is full before the write,
// one that fills during it, a read-only one, the kept and the private modes, a link;
// and the platform's own writers (recent list, desktop entries) on a full disk. Then the
// faults of a sick or hostile system: a save killed halfway, the window in which a new
// file could be read by others, another user's link in a shared folder, a folder that
// takes no new file.
#include "platform/desktop_integration.h"
#include "platform/private_file.h"
#include "platform/recent_documents.h"
#include "platform/registry.h"
#include "platform/safe_file.h"
#include "tests/support/other_user.h"
#include "tests/support/small_disk.h"
#include "tests/support/wayfold_test.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/fanotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

QByteArray path8(const QString& path) {
    return QFile::encodeName(path);
}

// A save in a child process that stops halfway: open() and one write are done, then it
// waits for a word from the parent: 'c' commits, anything else (or a kill) ends it.
class HalfwaySave {
public:
    HalfwaySave(const QString& path, const QByteArray& bytes) {
        int ready[2];
        int go[2];
        if (::pipe(ready) != 0 || ::pipe(go) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(go[1]);
            SafeFile file(path);
            const bool halfway = file.open() && file.write(bytes);
            const char word = halfway ? 'h' : 'f';
            if (::write(ready[1], &word, 1) != 1)
                ::_exit(3);
            char answer = 0;
            if (::read(go[0], &answer, 1) != 1 || answer != 'c')
                ::_exit(2);
            ::_exit(file.commit() ? 0 : 1);
        }
        ::close(ready[1]);
        ::close(go[0]);
        go_ = go[1];
        char word = 0;
        halfway_ = pid_ > 0 && ::read(ready[0], &word, 1) == 1 && word == 'h';
        ::close(ready[0]);
    }
    ~HalfwaySave() {
        if (pid_ > 0)
            kill();
        if (go_ >= 0)
            ::close(go_);
    }
    bool isHalfway() const { return halfway_; }
    // SIGKILL, as a crash or the system's out-of-memory killer ends a program.
    void kill() {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    // Commits and returns the child's exit status (0: saved).
    int commit() {
        const char word = 'c';
        if (::write(go_, &word, 1) != 1)
            return -1;
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    int go_ = -1;
    bool halfway_ = false;
};

// Sends `text` through a pipe from a child process to its parent.
struct ChildText {
    int fds[2] = {-1, -1};
    ChildText() { (void)::pipe(fds); }
    ~ChildText() {
        for (const int fd : fds)
            if (fd >= 0)
                ::close(fd);
    }
    void send(const QString& text) const {
        const QByteArray bytes = text.toUtf8();
        (void)::write(fds[1], bytes.constData(), size_t(bytes.size()));
    }
    QString received() {
        ::close(fds[1]);
        fds[1] = -1;
        QByteArray bytes;
        char block[512];
        for (ssize_t n; (n = ::read(fds[0], block, sizeof block)) > 0;)
            bytes.append(block, n);
        return QString::fromUtf8(bytes);
    }
};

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
        const Outcome<> written = writeFileSafely(path, QByteArray(newSize, 'n'));
        QVERIFY(!written);
        QCOMPARE(written.error(), systemErrorText(ENOSPC));
        QCOMPARE(written.code(), ENOSPC);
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
        const bool written =
            writeFileSafely(path, "new",
                            privateFile ? SafeFileMode::Private : SafeFileMode::KeepMode)
                .ok();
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
        const Outcome<CreateOutcome> made =
            createPrivateFile(disk.filePath(QStringLiteral("key")), "a key\n");
        QVERIFY(!made);
        QVERIFY2(made.error().endsWith(systemErrorText(ENOSPC)), qPrintable(made.error()));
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

class SafeFileFaultsTest : public QObject {
    Q_OBJECT
private slots:
    // A save that was killed leaves its temporary file; the next save of that file takes
    // it away, but never the file of a save that still runs, another user's file or a
    // file of another naming.
    void killedSaveLeavesNothingForLong() {
        WAYFOLD_SMALL_DISK(disk, 1024);
        const QString path = disk.filePath(QStringLiteral("target.txt"));
        QVERIFY(disk.put(QStringLiteral("target.txt"), kOld));
        for (int kill = 0; kill < 5; ++kill) {
            HalfwaySave save(path, QByteArray(6900, 'k'));
            QVERIFY(save.isHalfway());
            save.kill();
            QVERIFY(disk.files().size() >= 2); // a kill leaves its temporary file
        }
        const QString foreign = QStringLiteral(".target.txt.Abcdefg1");
        const QString otherNaming = QStringLiteral(".target.txt.notours");
        QVERIFY(disk.put(foreign, "another user's"));
        QCOMPARE(::chown(path8(disk.filePath(foreign)).constData(), wayfold_test::kOtherUid,
                         wayfold_test::kOtherUid),
                 0);
        QVERIFY(disk.put(otherNaming, "the user's own file"));
        HalfwaySave running(path, "the running save's content");
        QVERIFY(running.isHalfway());

        QVERIFY(writeFileSafely(path, "new"));
        QCOMPARE(readAll(path), QByteArray("new"));
        QStringList left = disk.files();
        QCOMPARE(left.size(), 4);
        QVERIFY(left.removeOne(foreign));
        QVERIFY(left.removeOne(otherNaming));
        QVERIFY(left.removeOne(QStringLiteral("target.txt")));
        // What is left is the running save's temporary file.
        QVERIFY2(left.constFirst().startsWith(QStringLiteral(".target.txt.")),
                 qPrintable(left.constFirst()));
        // The running save was left alone and still saves.
        QCOMPARE(running.commit(), 0);
        QCOMPARE(readAll(path), QByteArray("the running save's content"));
    }

    // The temporary file has the file's final mode from its first moment: the system
    // holds the save at the opening of each new file (a permission event) while the test
    // looks at the file's mode, so even the shortest window would show.
    void newFileIsNeverOpenToOthers_data() {
        QTest::addColumn<int>("oldMode"); // 0: no old file
        QTest::addColumn<bool>("privateFile");
        QTest::addColumn<int>("finalMode");
        QTest::newRow("new private file") << 0 << true << 0600;
        QTest::newRow("private file replaces 0644") << 0644 << true << 0600;
        QTest::newRow("kept 0600") << 0600 << false << 0600;
        QTest::newRow("kept 0640") << 0640 << false << 0640;
    }
    void newFileIsNeverOpenToOthers() {
        QFETCH(int, oldMode);
        QFETCH(bool, privateFile);
        QFETCH(int, finalMode);
        WAYFOLD_SMALL_DISK(disk, 64);
        const QString path = disk.filePath(QStringLiteral("secret.txt"));
        if (oldMode != 0) {
            QVERIFY(disk.put(QStringLiteral("secret.txt"), kOld));
            QCOMPARE(::chmod(path8(path).constData(), mode_t(oldMode)), 0);
        }
        const int watch = ::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY | O_LARGEFILE);
        if (watch < 0)
            QSKIP("no permission events (fanotify) here");
        if (::fanotify_mark(watch, FAN_MARK_ADD | FAN_MARK_MOUNT, FAN_OPEN_PERM, AT_FDCWD,
                            path8(disk.path()).constData()) != 0) {
            ::close(watch);
            QSKIP("no permission events (fanotify) on this mount");
        }
        const mode_t umaskBefore = ::umask(0);
        std::atomic<bool> done = false;
        bool written = false;
        std::thread saver([&] {
            written = writeFileSafely(path, "the new secret",
                                      privateFile ? SafeFileMode::Private : SafeFileMode::KeepMode)
                          .ok();
            done = true;
        });
        QList<int> modes; // of every plain file opened on the disk during the save
        while (!done) {
            pollfd poll{watch, POLLIN, 0};
            if (::poll(&poll, 1, 100) <= 0)
                continue;
            alignas(fanotify_event_metadata) char buffer[4096];
            const ssize_t length = ::read(watch, buffer, sizeof buffer);
            auto* event = reinterpret_cast<fanotify_event_metadata*>(buffer);
            for (ssize_t left = length; FAN_EVENT_OK(event, left);
                 event = FAN_EVENT_NEXT(event, left)) {
                struct stat st {};
                if (::fstat(event->fd, &st) == 0 && S_ISREG(st.st_mode))
                    modes.append(int(st.st_mode & 07777));
                const fanotify_response allow{event->fd, FAN_ALLOW};
                (void)::write(watch, &allow, sizeof allow);
                ::close(event->fd);
            }
        }
        saver.join();
        ::umask(umaskBefore);
        ::close(watch);
        QVERIFY(written);
        QVERIFY(!modes.isEmpty());
        for (const int mode : modes)
            QVERIFY2((mode & ~finalMode) == 0, qPrintable(QString::number(mode, 8)));
        QCOMPARE(int(modeOf(path)), finalMode);
    }

    // In a sticky folder that everybody may write to, a link is followed only when it
    // belongs to the user or to the folder's owner, as the system itself follows links
    // there; another user's link makes the save fail and changes no file.
    void linkInASharedFolder_data() {
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<bool>("folderOfOther"); // the folder belongs to the other user
        QTest::addColumn<bool>("linkOfOther");   // the link belongs to the other user
        QTest::addColumn<bool>("followed");
        QTest::newRow("another user's link in a shared folder") << 01777 << false << true << false;
        QTest::newRow("the user's own link in a shared folder") << 01777 << false << false << true;
        QTest::newRow("the folder owner's link") << 01777 << true << true << true;
        QTest::newRow("not sticky") << 0777 << false << true << true;
        QTest::newRow("sticky, not everybody's") << 01755 << false << true << true;
    }
    void linkInASharedFolder() {
        QFETCH(int, folderMode);
        QFETCH(bool, folderOfOther);
        QFETCH(bool, linkOfOther);
        QFETCH(bool, followed);
        WAYFOLD_NEEDS_OTHER_USER();
        WAYFOLD_SMALL_DISK(disk, 64);
        const QString shared = disk.filePath(QStringLiteral("shared"));
        QVERIFY(QDir().mkpath(shared));
        QCOMPARE(::chmod(path8(shared).constData(), mode_t(folderMode)), 0);
        if (folderOfOther)
            QCOMPARE(::chown(path8(shared).constData(), wayfold_test::kOtherUid,
                             wayfold_test::kOtherUid),
                     0);
        QVERIFY(disk.put(QStringLiteral("elsewhere.txt"), kOld));
        const QString link = shared + QStringLiteral("/notes.txt");
        QVERIFY(QFile::link(disk.filePath(QStringLiteral("elsewhere.txt")), link));
        if (linkOfOther)
            QCOMPARE(
                ::lchown(path8(link).constData(), wayfold_test::kOtherUid, wayfold_test::kOtherUid),
                0);

        const Outcome<> outcome = writeFileSafely(link, "new");
        const bool written = outcome.ok();
        const QString& error = outcome.error();
        QCOMPARE(written, followed);
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readAll(disk.filePath(QStringLiteral("elsewhere.txt"))),
                 followed ? QByteArray("new") : kOld);
        if (!followed) {
            QVERIFY2(error.startsWith(systemErrorText(EACCES)), qPrintable(error));
            QVERIFY2(error.contains(QStringLiteral("link")), qPrintable(error));
        }
        QCOMPARE(QDir(shared).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                        QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("notes.txt")});
    }

    // A file the user may change in a folder the user may not add to: the content is
    // written in place; a failure during that write (the disk fills) puts the old content
    // back; a file the user may not change either stays refused.
    void folderThatTakesNoNewFile_data() {
        QTest::addColumn<int>("fileMode");
        QTest::addColumn<qint64>("leave"); // bytes left free on the file's disk; -1: no fill
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<int>("error");
        QTest::newRow("longer content") << 0640 << qint64(-1) << QByteArray(5000, 'n') << true << 0;
        QTest::newRow("shorter content") << 0604 << qint64(-1) << QByteArray("n") << true << 0;
        QTest::newRow("disk fills during the write")
            << 0644 << qint64(8192) << QByteArray(50000, 'n') << false << ENOSPC;
        QTest::newRow("file not writable either")
            << 0444 << qint64(-1) << QByteArray("n") << false << EACCES;
    }
    void folderThatTakesNoNewFile() {
        QFETCH(int, fileMode);
        QFETCH(qint64, leave);
        QFETCH(QByteArray, content);
        QFETCH(bool, saved);
        QFETCH(int, error);
        WAYFOLD_NEEDS_OTHER_USER();
        WAYFOLD_SMALL_DISK(disk, 64);
        WAYFOLD_SMALL_DISK(cacheDisk, 256);
        const wayfold_test::OpenPathForOtherUser reachable(disk.path());
        const wayfold_test::OpenPathForOtherUser cacheReachable(cacheDisk.path());
        const QString locked = disk.filePath(QStringLiteral("locked"));
        QVERIFY(QDir().mkpath(locked));
        QCOMPARE(::chmod(path8(locked).constData(), 0755), 0);
        const QString path = locked + QStringLiteral("/notes.txt");
        QVERIFY(disk.put(QStringLiteral("locked/notes.txt"), kOld));
        QCOMPARE(::chown(path8(path).constData(), wayfold_test::kOtherUid, wayfold_test::kOtherUid),
                 0);
        QCOMPARE(::chmod(path8(path).constData(), mode_t(fileMode)), 0);
        const QString cache = cacheDisk.filePath(QStringLiteral("cache"));
        QVERIFY(QDir().mkpath(cache));
        QCOMPARE(
            ::chown(path8(cache).constData(), wayfold_test::kOtherUid, wayfold_test::kOtherUid), 0);
        if (leave >= 0)
            QVERIFY(disk.fill(leave));

        ChildText reason;
        const int status = wayfold_test::runAsOtherUser([&] {
            qputenv("XDG_CACHE_HOME", path8(cache));
            SafeFile file(path);
            const bool opened = file.open().ok();
            const bool written = opened && file.write(content) && file.commit();
            reason.send((file.noRoomForTemporaryFile() ? QStringLiteral("no room: ") : QString()) +
                        file.errorString());
            return written ? 0 : 1;
        });
        const QString said = reason.received();
        QVERIFY2(status == 0 || status == 1, qPrintable(said));
        QCOMPARE(status == 0, saved);
        QCOMPARE(readAll(path), saved ? content : kOld);
        QCOMPARE(int(modeOf(path)), fileMode);
        QCOMPARE(QDir(locked).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                        QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("notes.txt")});
        if (!saved) {
            QVERIFY2(said.endsWith(systemErrorText(error)), qPrintable(said));
            QCOMPARE(said.startsWith(QStringLiteral("no room: ")), error == EACCES);
        }
        // The copy of the old content is gone once the save is over either way.
        QCOMPARE(
            QDir(cache + QStringLiteral("/wayfold/saves")).entryList(QDir::Files | QDir::Hidden),
            QStringList());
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
            const Outcome<> added = addRecentDocument(
                {QStringLiteral("/srv/sites.wfx"), QStringLiteral("application/x-wayfold-wfx"),
                 QStringLiteral("Wayfold"), QStringLiteral("wayfold %f")});
            written = added.ok();
            error = added.error();
        } else if (writer == QLatin1String("autostart")) {
            const DesktopResult result = writeAutostartEntry(QStringLiteral("wayfold.desktop"),
                                                             QStringLiteral("Wayfold"), command);
            written = result.ok();
            error = result.error();
        } else if (writer == QLatin1String("application")) {
            DesktopApplication app;
            app.fileName = QStringLiteral("wayfold.desktop");
            app.name = QStringLiteral("Wayfold");
            app.command = command;
            const DesktopResult result = writeDesktopApplication(app);
            written = result.ok();
            error = result.error();
        } else {
            const DesktopResult result =
                writeMimeType({QStringLiteral("wayfold-wfx"), QStringLiteral("application/x-wfx"),
                               QStringLiteral("Connections"), QStringLiteral("*.wfx")});
            written = result.ok();
            error = result.error();
        }
        QVERIFY(!written);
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
WAYFOLD_TEST(SafeFileFaultsTest)
WAYFOLD_TEST(SettingsStoreFullDiskTest)
WAYFOLD_TEST(PlatformWritersFullDiskTest)
#include "tst_safe_file.moc"
