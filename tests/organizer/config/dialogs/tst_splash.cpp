// The splash window's texts and the progress that the connection-file reader feeds.
#include "organizer/config/dialogs/splash.h"
#include "organizer/config/dialogs/version_text.h"
#include "organizer/config/main_form.h"
#include "organizer/core/tree/connection_file.h"
#include "tests/support/wayfold_test.h"

#include "tests/organizer/config/config_fixture.h"

#include <QProgressBar>

using namespace config;

class SplashTest : public QObject {
    Q_OBJECT

private slots:
    void versionText_data() {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("release");
        QTest::addColumn<QString>("text");
        QTest::newRow("release") << 2 << 5 << 3 << "Version 2.5  (Release 3)";
        QTest::newRow("beta") << 1 << 0 << 0 << "Version 1.0  (Beta)";
    }
    void versionText() {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(int, release);
        QFETCH(QString, text);
        organizer::FileVersion version;
        version.major = major;
        version.minor = minor;
        version.release = release;
        QCOMPARE(VersionText(version), text);
    }

    void buildText_data() {
        QTest::addColumn<QString>("compilerDate");
        QTest::addColumn<QString>("text");
        QTest::newRow("one-digit day") << "Dec  6 2026"
                                       << "Build: 06-Dec-2026";
        QTest::newRow("two-digit day") << "Mar 21 2025"
                                       << "Build: 21-Mar-2025";
    }
    void buildText() {
        QFETCH(QString, compilerDate);
        QFETCH(QString, text);
        QCOMPARE(BuildText(compilerDate.toLatin1().constData()), text);
    }

    void windowShowsProductLines() {
        TSplashScreen splash;
        QCOMPARE(splash.size(), QSize(304, 146));
        QVERIFY(splash.windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
        // The test program carries the build's version stamp.
        QCOMPARE(splash.versionLine(), VersionText(OwnVersion()));
        QVERIFY(splash.buildLine().startsWith(QLatin1String("Build: ")));
    }

    void readerMovesTheGauge() {
        config_test::prepareProgramFolder();
        config_test::clearSettingsKey();
        TSplashScreen splash;
        TMainForm form(nullptr);
        form.setSplash(&splash);
        form.CreateRootNode();
        const QString file = wayfold_test::fixturePath(QStringLiteral("wfx/servers.wfx"));
        QVERIFY(organizer::ReadConnectionFile(form.tree(), QFile::encodeName(file), false, form));
        QCOMPARE(splash.Gauge()->maximum(), 3);
        QCOMPARE(splash.Gauge()->value(), 3);
        qunsetenv("WAYFOLD_PROGRAM_DIR");
    }
};

WAYFOLD_TEST(SplashTest)
#include "tst_splash.moc"
