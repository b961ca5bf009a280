// The built utility as a process: started beside a stand-in launcher, a second start
// hands over to it, and the launcher's shutdown broadcast ends it with one re-read.
#include "organizer/core/common/instances.h"
#include "organizer/core/settings/settings_store.h"
#include "platform/folders.h"
#include "platform/message_bus.h"
#include "platform/registry.h"
#include "tests/support/wayfold_test.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

// The stand-in launcher is the bus peer rig under the launcher's name, so that the
// process finder counts it and the installation check finds it beside the utility.
const QString kBusPeer = QStringLiteral(WAYFOLD_BINARY_DIR "/tests/fixtures/bus_peer/bus_peer");
const QString kUtility = QStringLiteral(WAYFOLD_BINARY_DIR "/bin/Wayfoldc");

bool copyExecutable(const QString& from, const QString& to) {
    QFile::remove(to);
    return QFile::copy(from, to) &&
           QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString readLine(QProcess& process, int timeoutMs = 10000) {
    while (!process.canReadLine()) {
        if (!process.waitForReadyRead(timeoutMs))
            return QString();
    }
    return QString::fromLocal8Bit(process.readLine()).trimmed();
}

} // namespace

class UtilityProcessTest : public QObject {
    Q_OBJECT

private slots:
    void startsHandsOverAndClosesOnShutdown() {
        const QString folder = wayfold_test::sandboxFolder() + QStringLiteral("/installed");
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(copyExecutable(kUtility, folder + QStringLiteral("/Wayfoldc")));
        QVERIFY(copyExecutable(kBusPeer, folder + QStringLiteral("/Wayfold")));
        QVERIFY(copyExecutable(kBusPeer, folder + QStringLiteral("/Wayfoldv")));
        // The data files the build places beside the programs.
        for (const char* name : {"KeyFile.ini", "Wayfold.chm", "SynComp.pro", "zymacro.tpl"})
            QVERIFY(QFile::copy(QStringLiteral(WAYFOLD_BINARY_DIR "/bin/") + QLatin1String(name),
                                folder + QLatin1Char('/') + QLatin1String(name)));
        (void)platform::RegistryKey::deleteKey(organizer::kOrganizerKeyPath);

        const QString user = organizer::CurrentUserName();
        const QString reread = user + QStringLiteral("WayfoldRereadConfigMessage");
        const QString configMessage = user + QStringLiteral("WayfoldConfigMessage");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

        QProcess launcher;
        launcher.setProcessEnvironment(env);
        launcher.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        launcher.start(folder + QStringLiteral("/Wayfold"),
                       {QStringLiteral("listen"), reread, configMessage});
        QVERIFY(launcher.waitForStarted(5000));
        QVERIFY(readLine(launcher).startsWith(QLatin1String("ready")));

        QProcess utility;
        utility.setProcessEnvironment(env);
        utility.setProcessChannelMode(QProcess::ForwardedChannels);
        utility.start(folder + QStringLiteral("/Wayfoldc"),
                      {QStringLiteral("-open"), QStringLiteral("-new_file")});
        QVERIFY(utility.waitForStarted(5000));
        // The first start finds no settings and writes the complete set while it holds
        // the instance semaphore.
        QTRY_VERIFY_WITH_TIMEOUT(platform::RegistryKey(organizer::kOrganizerKeyPath, false)
                                     .valueExists(QStringLiteral("MainMenuDockPos")),
                                 15000);
        QCOMPARE(utility.state(), QProcess::Running);

        // A second start tells the running one to come to the front and ends.
        QProcess second;
        second.setProcessEnvironment(env);
        second.start(folder + QStringLiteral("/Wayfoldc"),
                     {QStringLiteral("-open"), QStringLiteral("-new_file")});
        QVERIFY(second.waitForFinished(15000));
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(readLine(launcher), QStringLiteral("got %1 0 0").arg(configMessage));
        QCOMPARE(utility.state(), QProcess::Running);

        // The launcher's end-of-life shutdown carries its own identity.
        platform::SocketMessageBus bus;
        QVERIFY(bus.listening());
        const auto shutdown = bus.registerMessage(user + QStringLiteral("WayfoldShutdownMessage"));
        QVERIFY(bus.broadcast(shutdown, 4242, 0));
        QVERIFY(utility.waitForFinished(15000));
        QCOMPARE(utility.exitStatus(), QProcess::NormalExit);
        QCOMPARE(utility.exitCode(), 0);
        QCOMPARE(readLine(launcher), QStringLiteral("got %1 0 0").arg(reread));
        // Exactly one re-read.
        QVERIFY(!launcher.waitForReadyRead(300));
        QVERIFY(platform::RegistryKey::keyExists(organizer::kOrganizerKeyPath +
                                                 QStringLiteral("\\TMainForm")));
        launcher.closeWriteChannel();
        if (!launcher.waitForFinished(5000))
            launcher.kill();
    }
};

WAYFOLD_TEST(UtilityProcessTest)
#include "tst_process.moc"
