#include "tests/support/wayfold_test.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

// The tray icon on a real X server with a tray host: a private Xvfb on a display number
// it picks itself, trayer as the notification area, and the tray probe as the client.
class LauncherTrayXvfbTest : public QObject {
    Q_OBJECT

    QProcess xvfb_;
    QProcess trayer_;
    QString display_;

    static void stop(QProcess& p) {
        if (p.state() == QProcess::NotRunning)
            return;
        p.terminate();
        if (!p.waitForFinished(3000)) {
            p.kill();
            p.waitForFinished(3000);
        }
    }

private slots:
    void initTestCase() {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        const QString trayer = QStandardPaths::findExecutable(QStringLiteral("trayer"));
        if (xvfb.isEmpty() || trayer.isEmpty())
            QSKIP("Xvfb or trayer is not installed");
        // -displayfd: the server takes a free display number and writes it to stdout.
        xvfb_.start(xvfb,
                    {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                     QStringLiteral("0"), QStringLiteral("800x600x24"), QStringLiteral("-nolisten"),
                     QStringLiteral("tcp")});
        QVERIFY(xvfb_.waitForStarted(5000));
        QByteArray number;
        QTRY_VERIFY_WITH_TIMEOUT((number += xvfb_.readAllStandardOutput()).contains('\n'), 10000);
        display_ = QLatin1Char(':') + QString::fromLatin1(number.trimmed());

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display_);
        trayer_.setProcessEnvironment(env);
        trayer_.start(trayer,
                      {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                       QStringLiteral("right"), QStringLiteral("--widthtype"),
                       QStringLiteral("pixel"), QStringLiteral("--width"), QStringLiteral("120"),
                       QStringLiteral("--height"), QStringLiteral("24")});
        QVERIFY(trayer_.waitForStarted(5000));
    }

    void cleanupTestCase() {
        stop(trayer_);
        stop(xvfb_);
    }

    void iconBalloonAndHotKeyOnARealTray() {
        QProcess probe;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display_);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        probe.setProcessEnvironment(env);
        probe.start(QStringLiteral(WAYFOLD_BINARY_DIR "/tests/fixtures/tray_probe/tray_probe"), {});
        QVERIFY(probe.waitForStarted(5000));
        // The probe waits for the tray itself; this bound is above its own.
        QVERIFY(probe.waitForFinished(180000));
        const QByteArray out = probe.readAllStandardOutput();
        QVERIFY2(out.contains("available=1 visible=1 hotkey=1 rehotkey=1 released=1"),
                 (out + probe.readAllStandardError()).constData());
        QCOMPARE(probe.exitCode(), 0);
    }
};

WAYFOLD_TEST(LauncherTrayXvfbTest)
#include "tst_tray_xvfb.moc"
