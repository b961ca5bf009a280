/*
 * Starts a separate window manager program and judges the window service by the lines that program
 * prints for the requests it receives. The line "ready" must come first; after it, a signal moves
 * printed lines into messages_. The tests clear that shared list, call the service and compare
 * what arrives.
 */
#include "platform/window_service.h"
#include "tests/support/wayfold_test.h"

#include <QGuiApplication>
#include <QProcess>

// The X11 backend against a pretend EWMH window manager. Runs only on an X11 display
// (the "platform_x11" test runs it under Xvfb); elsewhere it is skipped.
class X11WindowServiceTest : public QObject {
    Q_OBJECT

    QProcess wm_;
    QList<QByteArray> messages_;

    void readMessages() {
        while (wm_.canReadLine())
            messages_.append(wm_.readLine().trimmed());
    }

private slots:
    void initTestCase() {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X11 display");
        wm_.setProgram(QStringLiteral(WAYFOLD_BINARY_DIR "/tests/fixtures/ewmh_wm/ewmh_wm"));
        wm_.start();
        QVERIFY(wm_.waitForStarted());
        // The wait also ends when the program stops early, so a failed start shows at the
        // comparison below.
        QTRY_VERIFY(wm_.canReadLine() || wm_.state() != QProcess::Running);
        QCOMPARE(wm_.readLine().trimmed(), QByteArray("ready"));
        // Connected only after "ready" has been read, so that line never lands in messages_.
        connect(&wm_, &QProcess::readyReadStandardOutput, this, [this] { readMessages(); });
    }

    void cleanupTestCase() {
        if (wm_.state() == QProcess::Running) {
            wm_.closeWriteChannel();
            wm_.waitForFinished(5000);
        }
    }

    void titlesOfWindowsWithoutOwner() {
        const auto service = platform::createWindowService();
        QVERIFY(service->available());
        QCOMPARE(service->windowTitles(),
                 (QStringList{QStringLiteral("Zentyr - ~macroC1.zys"), QStringLiteral("Minimised"),
                              QStringLiteral("Other")}));
    }

    void minimizeAllAsksForEveryWindow() {
        messages_.clear();
        platform::createWindowService()->minimizeAll();
        // The service is already destroyed here; its requests come back through the event loop,
        // hence the wait.
        QTRY_COMPARE(messages_.size(), 4);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(messages_[i], "WM_CHANGE_STATE " + QByteArray::number(i) + " 3 0 0 0 0");
    }

    void tilesVisibleWindowsOneAboveAnother() {
        messages_.clear();
        platform::createWindowService()->tileHorizontally();
        QTRY_COMPARE(messages_.size(), 4);
        const QByteArray unmaximise =
            " 0 _NET_WM_STATE_MAXIMIZED_VERT _NET_WM_STATE_MAXIMIZED_HORZ 2 0";
        // Only windows 0 and 3 are tiled, each unmaximised before it is moved. In EWMH terms 12032
        // is 0x2F00: 0xF00 says that x, y, width and height are all given, 0x2000 names a pager as
        // the source. With heights of 400 the second window starts at 20 + 400 = 420.
        QCOMPARE(messages_, (QList<QByteArray>{"_NET_WM_STATE 0" + unmaximise,
                                               "_NET_MOVERESIZE_WINDOW 0 12032 10 20 1000 400",
                                               "_NET_WM_STATE 3" + unmaximise,
                                               "_NET_MOVERESIZE_WINDOW 3 12032 10 420 1000 400"}));
    }
};

WAYFOLD_TEST(X11WindowServiceTest)
#include "tst_window_service.moc"
