// The built viewer as a process: started with "-show" beside a stand-in launcher, a
// second start brings the first to the front and ends, and the shutdown message ends it.
#include "organizer/core/instances.h"
#include "organizer/core/settings_store.h"
#include "platform/message_bus.h"
#include "platform/named_semaphore.h"
#include "platform/registry.h"
#include "tests/support/wayfold_test.h"

#include <QDir>
#include <QFile>
#include <QProcess>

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

} // namespace

class ViewerProcessTest : public QObject {
    Q_OBJECT
private slots:
    void showsHandsOverAndClosesOnShutdown() {
        const QString folder = wayfold_test::sandboxFolder() + QStringLiteral("/viewer-installed");
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(copyExecutable(kViewer, folder + QStringLiteral("/Wayfoldv")));
        QVERIFY(copyExecutable(kBusPeer, folder + QStringLiteral("/Wayfold")));
        QVERIFY(copyExecutable(kBusPeer, folder + QStringLiteral("/Wayfoldc")));
        platform::RegistryKey::deleteKey(organizer::OrganizerKeyPath);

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

WAYFOLD_TEST(ViewerProcessTest)
#include "tst_process.moc"
