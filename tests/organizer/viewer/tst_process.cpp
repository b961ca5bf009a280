// The built viewer as a process: started with "-show" beside a stand-in launcher, a
// second start brings the first to the front and ends, and the shutdown message ends it.
#include "organizer/core/common/instances.h"
#include "organizer/core/settings/settings_store.h"
#include "platform/message_bus.h"
#include "platform/named_semaphore.h"
#include "platform/registry.h"
#include "tests/support/wayfold_test.h"

#include "tests/organizer/launcher/update/loopback_http_server.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <csignal>

namespace {

// The stand-in launcher is the bus peer rig under the launcher's name, so that the
// process finder counts it and the installation check finds it beside the viewer.
const QString kBusPeer = QStringLiteral(WAYFOLD_BINARY_DIR "/tests/fixtures/bus_peer/bus_peer");
const QString kViewer = QStringLiteral(WAYFOLD_BINARY_DIR "/bin/Wayfoldv");

bool copyExecutable(const QString& from, const QString& to) {
    QFile::remove(to);
    return QFile::copy(from, to) &&
           QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString readLine(QProcess& process, int timeoutMs = 15000) {
    while (!process.canReadLine()) {
        if (!process.waitForReadyRead(timeoutMs))
            return QString();
    }
    return QString::fromLocal8Bit(process.readLine()).trimmed();
}

// Whether the process holds the lock file that stands for the semaphore: looked up in
// its open files, so the check never takes the semaphore itself.
bool holdsFile(qint64 pid, const QString& path) {
    const QFileInfoList fds =
        QDir(QStringLiteral("/proc/%1/fd").arg(pid)).entryInfoList(QDir::System | QDir::Files);
    for (const QFileInfo& fd : fds)
        if (fd.symLinkTarget() == QFileInfo(path).absoluteFilePath())
            return true;
    return false;
}

// The process that holds `path` open, 0 when none does.
qint64 holderOf(const QString& path) {
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : pids) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (number && holdsFile(pid, path))
            return pid;
    }
    return 0;
}

const QString kLauncher = QStringLiteral(WAYFOLD_BINARY_DIR "/bin/Wayfold");

QByteArray versionReply() {
    QByteArray text;
    for (const char* name : {"Zentyr", "Wayfold", "ZYSEdit"})
        text += "[" + QByteArray(name) +
                "]\r\nVersion=99.1\r\nReleased=today\r\nDownloadId=3\r\n[/" + name + "]\r\n";
    return text;
}

} // namespace

class ViewerProcessTest : public QObject {
    Q_OBJECT
private slots:
    // A viewer the launcher started is detached from the test: when a check fails before
    // the shutdown, end it here, or it would count as a running viewer for later runs.
    void cleanup() {
        const QString viewerLock = platform::LockFileSemaphores().lockFilePath(
            organizer::CurrentUserName() + QLatin1String(organizer::kViewerSemaphore));
        if (const qint64 pid = holderOf(viewerLock))
            ::kill(pid_t(pid), SIGKILL);
    }
    void launcherStartsTheViewer();
    // Started without the launcher's switch and without a launcher, the viewer shows
    // its "extension of Wayfold" box; a shutdown that arrives meanwhile closes the box
    // and ends the viewer with its lock. Started with "-show" by a launcher that has
    // ended since, it ends at once.
    void viewerWithoutLauncherNeverStays() {
        const QString folder = wayfold_test::sandboxFolder() + QStringLiteral("/viewer-orphan");
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(copyExecutable(kViewer, folder + QStringLiteral("/Wayfoldv")));
        QVERIFY(copyExecutable(kBusPeer, folder + QStringLiteral("/Wayfold")));
        QVERIFY(copyExecutable(kBusPeer, folder + QStringLiteral("/Wayfoldc")));
        const QString user = organizer::CurrentUserName();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess viewer;
        viewer.setProcessEnvironment(env);
        viewer.setProcessChannelMode(QProcess::ForwardedChannels);
        viewer.start(folder + QStringLiteral("/Wayfoldv"), {});
        QVERIFY(viewer.waitForStarted(5000));
        const QString lock = platform::LockFileSemaphores().lockFilePath(
            user + QLatin1String(organizer::kViewerSemaphore));
        QTRY_VERIFY_WITH_TIMEOUT(holdsFile(viewer.processId(), lock), 20000);
        platform::SocketMessageBus bus;
        QVERIFY(bus.listening());
        const auto shutdown = bus.registerMessage(user + QStringLiteral("WayfoldShutdownMessage"));
        QVERIFY(bus.broadcast(shutdown, 4242, 0));
        QVERIFY(viewer.waitForFinished(20000));
        QCOMPARE(viewer.exitStatus(), QProcess::NormalExit);
        QCOMPARE(viewer.exitCode(), 0);

        QProcess late;
        late.setProcessEnvironment(env);
        late.start(folder + QStringLiteral("/Wayfoldv"), {QStringLiteral("-show")});
        QVERIFY(late.waitForFinished(20000));
        QCOMPARE(late.exitCode(), 0);
    }
    void showsHandsOverAndClosesOnShutdown() {
        const QString folder = wayfold_test::sandboxFolder() + QStringLiteral("/viewer-installed");
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(copyExecutable(kViewer, folder + QStringLiteral("/Wayfoldv")));
        QVERIFY(copyExecutable(kBusPeer, folder + QStringLiteral("/Wayfold")));
        QVERIFY(copyExecutable(kBusPeer, folder + QStringLiteral("/Wayfoldc")));
        (void)platform::RegistryKey::deleteKey(organizer::kOrganizerKeyPath);

        const QString user = organizer::CurrentUserName();
        const QString ver = user + QStringLiteral("WayfoldVerMessage");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

        QProcess launcher;
        launcher.setProcessEnvironment(env);
        launcher.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        launcher.start(folder + QStringLiteral("/Wayfold"), {QStringLiteral("listen"), ver});
        QVERIFY(launcher.waitForStarted(5000));
        QVERIFY(readLine(launcher).startsWith(QLatin1String("ready")));

        // Started as the launcher starts it.
        QProcess viewer;
        viewer.setProcessEnvironment(env);
        viewer.setProcessChannelMode(QProcess::ForwardedChannels);
        viewer.start(folder + QStringLiteral("/Wayfoldv"), {QStringLiteral("-show")});
        QVERIFY(viewer.waitForStarted(5000));
        const QString lock = platform::LockFileSemaphores().lockFilePath(
            user + QLatin1String(organizer::kViewerSemaphore));
        QTRY_VERIFY_WITH_TIMEOUT(holdsFile(viewer.processId(), lock), 20000);
        QCOMPARE(viewer.state(), QProcess::Running);

        // A second start tells the first to come to the front and ends, arguments or not.
        QProcess second;
        second.setProcessEnvironment(env);
        second.start(folder + QStringLiteral("/Wayfoldv"), {});
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(readLine(launcher), QStringLiteral("got %1 0 0").arg(ver));
        QCOMPARE(viewer.state(), QProcess::Running);

        // The launcher's end-of-life shutdown closes the viewer.
        platform::SocketMessageBus bus;
        QVERIFY(bus.listening());
        const auto shutdown = bus.registerMessage(user + QStringLiteral("WayfoldShutdownMessage"));
        QVERIFY(bus.broadcast(shutdown, 4242, 0));
        QVERIFY(viewer.waitForFinished(20000));
        QCOMPARE(viewer.exitStatus(), QProcess::NormalExit);
        QCOMPARE(viewer.exitCode(), 0);
        launcher.closeWriteChannel();
        if (!launcher.waitForFinished(5000))
            launcher.kill();
    }
};

// The real launcher, asked for a check, fetches the reply from a loopback site and
// starts the viewer with "-show"; a second viewer hands over to it.
void ViewerProcessTest::launcherStartsTheViewer() {
    const QString folder = wayfold_test::sandboxFolder() + QStringLiteral("/suite-installed");
    QDir(folder).removeRecursively();
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(copyExecutable(kViewer, folder + QStringLiteral("/Wayfoldv")));
    QVERIFY(copyExecutable(kLauncher, folder + QStringLiteral("/Wayfold")));
    QVERIFY(copyExecutable(kBusPeer, folder + QStringLiteral("/Wayfoldc")));
    (void)platform::RegistryKey::deleteKey(organizer::kOrganizerKeyPath);
    launcher_test::LoopbackHttpServer site;
    site.body = versionReply();
    platform::RegistryKey key(organizer::kOrganizerKeyPath, true);
    QVERIFY(key.writeString(QStringLiteral("UpdateSite"), site.base().toLatin1()));
    QVERIFY(key.writeString(QStringLiteral("ShowWelcomeBalloon"), "no"));

    const QString user = organizer::CurrentUserName();
    platform::SocketMessageBus bus;
    QVERIFY(bus.listening());
    const auto ver = bus.registerMessage(user + QStringLiteral("WayfoldVerMessage"));
    const auto check = bus.registerMessage(user + QStringLiteral("WayfoldCheck4Updates"));
    const auto shutdown = bus.registerMessage(user + QStringLiteral("WayfoldShutdownMessage"));
    QList<qint64> verGot;
    connect(&bus, &platform::MessageBus::received, this,
            [&](platform::MessageId id, quint64, qint64 l) {
                if (id == ver)
                    verGot << l;
            });

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess launcher;
    launcher.setProcessEnvironment(env);
    launcher.setProcessChannelMode(QProcess::ForwardedChannels);
    launcher.start(folder + QStringLiteral("/Wayfold"), {});
    QVERIFY(launcher.waitForStarted(5000));
    const QString launcherLock = platform::LockFileSemaphores().lockFilePath(
        user + QLatin1String(organizer::kLauncherSemaphore));
    QTRY_VERIFY_WITH_TIMEOUT(holdsFile(launcher.processId(), launcherLock), 20000);
    // Its form listens once it is created; ask until the site has been asked.
    QTRY_VERIFY_WITH_TIMEOUT((bus.broadcast(check, 0, 0), !site.requests.isEmpty()), 20000);

    const QString viewerLock = platform::LockFileSemaphores().lockFilePath(
        user + QLatin1String(organizer::kViewerSemaphore));
    qint64 viewerPid = 0;
    QTRY_VERIFY_WITH_TIMEOUT((viewerPid = holderOf(viewerLock)) != 0, 20000);
    QCOMPARE(QFileInfo(QStringLiteral("/proc/%1/exe").arg(viewerPid)).symLinkTarget(),
             folder + QStringLiteral("/Wayfoldv"));
    QVERIFY(organizer::ReadSettingString(QStringLiteral("VersionInfo")) == versionReply());

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(folder + QStringLiteral("/Wayfoldv"), {QStringLiteral("-show")});
    QVERIFY(second.waitForFinished(20000));
    QCOMPARE(second.exitCode(), 0);
    QTRY_VERIFY(verGot.contains(qint64(0)));

    // The shutdown ends the launcher and the viewer it started.
    QVERIFY(bus.broadcast(shutdown, 0, 0));
    QVERIFY(launcher.waitForFinished(20000));
    QTRY_VERIFY_WITH_TIMEOUT(holderOf(viewerLock) == 0, 20000);
    if (const qint64 stray = holderOf(viewerLock))
        ::kill(pid_t(stray), SIGKILL);
}

WAYFOLD_TEST(ViewerProcessTest)
#include "tst_process.moc"
