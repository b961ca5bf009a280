// The splash window's texts and the progress that the connection-file reader feeds.
#include "organizer/config/config_windows.h"
#include "organizer/config/dialogs/splash.h"
#include "organizer/config/dialogs/version_text.h"
#include "organizer/config/main_form.h"
#include "organizer/core/tree/connection_file.h"
#include "tests/support/wayfold_test.h"

#include "tests/organizer/config/config_fixture.h"

#include <QApplication>
#include <QProgressBar>

namespace {

// Counts the splash window's showings.
class SplashShowings : public QObject {
public:
    // A filter on the application sees the events of all its objects, so a splash window created
    // deep inside the start-up is counted without a pointer to it.
    SplashShowings() { qApp->installEventFilter(this); }
    int count = 0;
    // Stays -1 until a showing is seen.
    int gaugeMaximum = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The object name is what makes the unchecked cast below valid, so no other widget may
        // carry it.
        if (event->type() == QEvent::Show &&
            watched->objectName() == QLatin1String("SplashScreen")) {
            ++count;
            // Taken at the moment of showing, so the gauge's range must be set before the window
            // appears.
            gaugeMaximum = static_cast<config::TSplashScreen*>(watched)->Gauge()->maximum();
        }
        // False lets the event go on to its receiver; the filter only watches.
        return false;
    }
};

} // namespace

using namespace config;

class SplashTest : public QObject {
    Q_OBJECT

private slots:
    // The release number picks the form of the text: 3 gives "(Release 3)", while 0 gives
    // "(Beta)".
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
        // The compiler's date pads a one-digit day with a space, hence the two blanks; the text
        // wants a zero there, 06.
        QTest::newRow("one-digit day") << "Dec  6 2026"
                                       << "Build: 06-Dec-2026";
        QTest::newRow("two-digit day") << "Mar 21 2025"
                                       << "Build: 21-Mar-2025";
    }
    void buildText() {
        QFETCH(QString, compilerDate);
        QFETCH(QString, text);
        // The namespace is needed: inside this class the plain name means the test function, which
        // hides the free one.
        QCOMPARE(config::buildText(compilerDate.toLatin1().constData()), text);
    }

    void windowShowsProductLines() {
        TSplashScreen splash;
        QCOMPARE(splash.size(), QSize(304, 146));
        QVERIFY(splash.windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
        // The test program carries the build's version stamp.
        QCOMPARE(splash.versionLine(), VersionText(ownVersion()));
        QVERIFY(splash.buildLine().startsWith(QLatin1String("Build: ")));
    }

    void readerMovesTheGauge() {
        config_test::prepareProgramFolder();
        config_test::clearSettingsKey();
        TSplashScreen splash;
        TMainForm form(nullptr);
        // The form is also the window handed to the reader below, so progress reaches the gauge
        // through it. The splash must be set before the read.
        form.setSplash(&splash);
        form.CreateRootNode();
        const QString file = wayfold_test::fixturePath(QStringLiteral("wfx/servers.wfx"));
        QVERIFY(organizer::ReadConnectionFile(form.tree(), QFile::encodeName(file), false, form));
        // For this fixture the range is 3, and the value has to reach it: the gauge ends full.
        QCOMPARE(splash.Gauge()->maximum(), 3);
        QCOMPARE(splash.Gauge()->value(), 3);
        // prepareProgramFolder set this variable for the whole process; removing it keeps it from
        // the tests that follow.
        qunsetenv("WAYFOLD_PROGRAM_DIR");
    }

    // The splash window stands for the reading of the last file: a start with no file to
    // read goes to the main window without it.
    void splashShowsWhileTheLastFileLoads_data() {
        QTest::addColumn<QString>("lastFile");
        QTest::addColumn<int>("showings");
        QTest::newRow("no last file") << QString() << 0;
        QTest::newRow("last file missing") << QStringLiteral("/nonexistent/gone.wfx") << 0;
        QTest::newRow("last file")
            << wayfold_test::fixturePath(QStringLiteral("wfx/servers.wfx")) << 1;
    }
    void splashShowsWhileTheLastFileLoads() {
        QFETCH(QString, lastFile);
        QFETCH(int, showings);
        config_test::prepareProgramFolder();
        config_test::clearSettingsKey();
        // The setting must be stored before the windows are created. With an empty name it stays
        // absent, as the key was just cleared.
        if (!lastFile.isEmpty())
            QVERIFY(organizer::WriteSettingString(QStringLiteral("LastWFXFile"),
                                                  QFile::encodeName(lastFile)));
        config_test::Buses buses;
        MainFormServices services;
        // Reports a running launcher without a real one.
        services.launcherRunning = [] { return true; };
        // Must exist before the windows are created, since the showing to be counted happens
        // during that call.
        SplashShowings seen;
        std::unique_ptr<ConfigWindows> windows = createConfigWindows(buses.utility, services);
        QCOMPARE(seen.count, showings);
        // Without a showing the recorded maximum is still -1, so it is compared only in the row
        // that expects one.
        if (showings > 0)
            QCOMPARE(seen.gaugeMaximum, 3);
        // The start must be over by the time the creating call returns, in all three rows.
        QVERIFY(!windows->MainForm->starting());
        // The windows go first, while the bus and the program folder variable are still there.
        windows.reset();
        qunsetenv("WAYFOLD_PROGRAM_DIR");
    }
};

WAYFOLD_TEST(SplashTest)
#include "tst_splash.moc"
