/*
 * Checks the arguments built for the help viewer, then lets a real HelpViewer start a shell script
 * named xchm that is placed first in PATH. The script's processes are watched from outside through
 * /proc. PATH and the help_test switch belong to the whole test process, so the test saves both
 * and puts them back at its end.
 */
#include "platform/help_viewer.h"
#include "tests/support/wayfold_test.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>

class HelpViewerTest : public QObject {
    Q_OBJECT
private slots:
    void viewerArguments_data() {
        QTest::addColumn<bool>("own");
        QTest::addColumn<int>("topic");
        QTest::addColumn<QStringList>("expected");
        const QString file = QStringLiteral("/opt/w/Wayfold.chm");
        QTest::newRow("own file, topic with a page")
            << true << 6050
            << QStringList{QStringLiteral("file:/opt/w/Wayfold.chm#xchm:/topic6050.html")};
        // 7777 is not in the page list {5000, 6050} that the test passes, so only the file is
        // given.
        QTest::newRow("own file, topic without a page: contents")
            << true << 7777 << QStringList{file};
        // Without a page list the number cannot be checked and is passed on as it is, except 0,
        // which stands for no topic.
        QTest::newRow("other file, context number")
            << false << 90000 << QStringList{QStringLiteral("--contextid=90000"), file};
        QTest::newRow("other file, no topic: contents") << false << 0 << QStringList{file};
    }
    void viewerArguments() {
        QFETCH(bool, own);
        QFETCH(int, topic);
        QFETCH(QStringList, expected);
        const QList<int> pages{5000, 6050};
        QCOMPARE(platform::helpViewerArguments(QStringLiteral("/opt/w/Wayfold.chm"), topic,
                                               own ? &pages : nullptr),
                 expected);
    }

    // Every F1 shows its topic in the one viewer window of the program: the viewer
    // started for the previous topic is ended before the next one starts.
    void oneViewerWindowPerProgram() {
        const bool wasTest = platform::help_test::enabled();
        platform::help_test::disable();
        const QByteArray savedPath = qgetenv("PATH");
        const QString bin = wayfold_test::sandboxFolder() + QStringLiteral("/help-bin");
        QDir(bin).removeRecursively();
        QVERIFY(QDir().mkpath(bin));
        const QString viewer = bin + QStringLiteral("/xchm");
        {
            QFile f(viewer);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // A shell runs a trap only after its current foreground command has ended. The short
            // sleeps therefore let the script answer TERM within about a tenth of a second.
            f.write("#!/bin/sh\ntrap 'exit 0' TERM\nwhile :; do sleep 0.1; done\n");
            f.close();
            QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
        // The script's folder comes first to win over an installed viewer, and the system folders
        // stay because the script calls sleep.
        qputenv("PATH", QFile::encodeName(bin) + ":/bin:/usr/bin");
        const QString help = wayfold_test::sandboxFolder() + QStringLiteral("/Wayfold.chm");
        {
            QFile f(help);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("ITSF");
        }
        platform::HelpViewer helpViewer;
        helpViewer.setHelpFile(help);
        helpViewer.setOwnTopics(QStringLiteral("wayfold.chm"), {5000, 6050});
        QVERIFY(helpViewer.showTopic(5000));
        const qint64 first = helpViewer.viewerPid();
        QVERIFY(first > 0);
        QVERIFY(helpViewer.showTopic(6050));
        const qint64 second = helpViewer.viewerPid();
        QVERIFY(second > 0 && second != first);
        // The command line file is missing once a process is gone and reads as empty for a zombie,
        // so a viewer that has exited but is not yet reaped counts as dead.
        const auto alive = [](qint64 pid) {
            QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
            return cmdline.open(QIODevice::ReadOnly) && !cmdline.readAll().isEmpty();
        };
        // There is no waiting here: the first viewer must already have ended when the second
        // showTopic() returns.
        QVERIFY(!alive(first));
        QVERIFY(alive(second));
        ::kill(pid_t(second), SIGTERM);
        // The signal is handled some time after kill() returns, so this check is repeated until it
        // holds or times out.
        QTRY_VERIFY(!alive(second));
        qputenv("PATH", savedPath);
        if (wasTest)
            platform::help_test::enable();
    }
};

WAYFOLD_TEST(HelpViewerTest)
#include "tst_help_viewer.moc"
