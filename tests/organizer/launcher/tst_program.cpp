#include "organizer/core/common/instances.h"
#include "organizer/core/common/messages.h"
#include "organizer/core/settings/settings_store.h"
#include "platform/message_bus.h"
#include "platform/registry.h"
#include "tests/support/wayfold_test.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>

// The launcher program itself, in an installation folder of its own with stand-ins for
// its two sibling programs, talking over the real per-user message bus.
class LauncherProgramTest : public QObject {
    Q_OBJECT

    QString folder_;

    QString installed() { return folder_ + QStringLiteral("/Wayfold"); }

    static void stop(QProcess& p) {
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished(3000);
        }
    }

private slots:
    void initTestCase() {
        folder_ = wayfold_test::sandboxFolder() + QStringLiteral("/install");
        QDir().mkpath(folder_);
        QVERIFY(QFile::copy(QStringLiteral(WAYFOLD_BINARY_DIR "/bin/Wayfold"), installed()));
        for (const char* sibling : {"Wayfoldc", "Wayfoldv"}) {
            QFile f(folder_ + QLatin1Char('/') + QLatin1String(sibling));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\nexit 0\n");
            f.close();
            f.setPermissions(f.permissions() | QFile::ExeOwner);
        }
        (void)platform::RegistryKey::deleteKey(organizer::kOrganizerKeyPath);
        QVERIFY(organizer::WriteSettingString(QStringLiteral("ShowWelcomeBalloon"), "no"));
    }

    void replacingLauncherClosesTheRunningOne() {
        platform::SocketMessageBus bus;
        organizer::OrganizerMessages utility(bus, organizer::Program::ConfigUtility,
                                             organizer::CurrentUserName());
        QList<organizer::Message> heard;
        connect(&utility, &organizer::OrganizerMessages::received,
                [&heard](organizer::Message m, qint64) { heard << m; });

        QProcess first;
        first.start(installed(), {QStringLiteral("-startup")});
        QVERIFY(first.waitForStarted(5000));
        QTRY_VERIFY_WITH_TIMEOUT(
            !organizer::ReadSettingString(QStringLiteral("InstallPath")).isEmpty(), 10000);

        QVERIFY(organizer::WriteSettingString(QStringLiteral("InstallPath"), QByteArray()));
        QProcess second; // Kill2ndInstance is on by default
        second.start(installed(), {});
        QVERIFY(second.waitForStarted(5000));
        QVERIFY(first.waitForFinished(10000));
        QCOMPARE(first.exitCode(), 0);
        QVERIFY(!heard.contains(organizer::Message::Shutdown)); // killed: no broadcast
        // The replacing launcher has its form and runs its message loop: its own kill
        // message, long delivered, has not closed it.
        QTRY_VERIFY_WITH_TIMEOUT(
            !organizer::ReadSettingString(QStringLiteral("InstallPath")).isEmpty(), 10000);
        QTest::qWait(200);
        QVERIFY(second.state() == QProcess::Running);

        utility.broadcast(organizer::Message::Shutdown);
        const bool ended = second.waitForFinished(10000);
        stop(second);
        QVERIFY(ended);
        QCOMPARE(second.exitCode(), 0);
        // The replacing launcher said good-bye when it ended.
        QTRY_VERIFY(heard.contains(organizer::Message::Shutdown));
    }
};

WAYFOLD_TEST(LauncherProgramTest)
#include "tst_program.moc"
