// The main window's default size from the page sizes, the window's own least size and the
// screen's work area; the pages' size remembered between starts.
#include "tests/support/blocking_read.h"
#include "tests/support/wayfold_test.h"

#include "testterm/remembered_page_size.h"
#include "testterm/window_size.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace kestrum;

class WindowSizeTest : public QObject {
    Q_OBJECT
private slots:
    void defaultSize_data() {
        QTest::addColumn<QList<QSize>>("pages");
        QTest::addColumn<QSize>("shownPage");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QSize>("expected");
        const QSize laptop(1366, 728);
        // Small pages: the design size.
        QTest::newRow("small pages") << QList<QSize>{{300, 200}, {400, 300}} << QSize(300, 200)
                                     << QSize(310, 260) << laptop << QSize(637, 550);
        // The tallest page, with the tab strip and the corner the window holds around the
        // shown page (60 px), and the page control's frame on both sides.
        QTest::newRow("tall page") << QList<QSize>{{300, 200}, {500, 600}} << QSize(300, 200)
                                   << QSize(310, 260) << laptop << QSize(637, 660);
        QTest::newRow("wide page") << QList<QSize>{{700, 200}, {300, 300}} << QSize(300, 300)
                                   << QSize(310, 360) << laptop << QSize(704, 550);
        // The largest width and height may come from different pages.
        QTest::newRow("wide and tall pages")
            << QList<QSize>{{700, 200}, {300, 620}} << QSize(700, 200) << QSize(710, 260) << laptop
            << QSize(710, 680);
        // A page taller than the work area (less the window frame) scrolls.
        QTest::newRow("bounded by the screen")
            << QList<QSize>{{900, 900}} << QSize(300, 200) << QSize(310, 260) << QSize(800, 600)
            << QSize(784, 560);
        // A screen smaller than the design size bounds it too.
        QTest::newRow("small screen") << QList<QSize>{{300, 200}} << QSize(300, 200)
                                      << QSize(310, 260) << QSize(640, 480) << QSize(624, 440);
        // The window never opens below its own least size, whatever the screen.
        QTest::newRow("least size beats the screen")
            << QList<QSize>{{300, 200}} << QSize(300, 200) << QSize(700, 500) << QSize(640, 480)
            << QSize(700, 500);
        // Without a screen nothing bounds the size.
        QTest::newRow("no screen") << QList<QSize>{{900, 900}} << QSize(300, 200) << QSize(310, 260)
                                   << QSize() << QSize(904, 960);
        QTest::newRow("no pages") << QList<QSize>{} << QSize(0, 0) << QSize(100, 100) << laptop
                                  << QSize(637, 550);
    }
    void defaultSize() {
        QFETCH(QList<QSize>, pages);
        QFETCH(QSize, shownPage);
        QFETCH(QSize, window);
        QFETCH(QSize, screen);
        QFETCH(QSize, expected);
        WindowSizeInputs inputs;
        inputs.pageHints = pages;
        inputs.shownPageHint = shownPage;
        inputs.windowHint = window;
        inputs.pageFrame = 2;
        inputs.screenRoom = screen;
        QCOMPARE(defaultWindowSize(inputs), expected);
    }

    // A remembered size holds only for the conditions it was measured under.
    void rememberedPageSize_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QSize>("expected"); // invalid: none
        const QByteArray conditions = "123 456 | fusion | Sans,9 | 14 6 11 | xcb | 96 1";
        QTest::newRow("as written")
            << formatRememberedPageSize(conditions, QSize(571, 609)) << QSize(571, 609);
        QTest::newRow("other conditions")
            << formatRememberedPageSize("123 457 | fusion | Sans,9 | 14 6 11 | xcb | 96 1",
                                        QSize(571, 609))
            << QSize();
        QTest::newRow("no size") << conditions + "\n" << QSize();
        QTest::newRow("one number") << conditions + "\n571\n" << QSize();
        QTest::newRow("not numbers") << conditions + "\nwide tall\n" << QSize();
        QTest::newRow("zero") << conditions + "\n0 609\n" << QSize();
        QTest::newRow("negative") << conditions + "\n571 -1\n" << QSize();
        QTest::newRow("empty") << QByteArray() << QSize();
        QTest::newRow("cut short") << conditions.left(20) << QSize();
    }
    void rememberedPageSize() {
        QFETCH(QByteArray, text);
        QFETCH(QSize, expected);
        const std::optional<QSize> read = parseRememberedPageSize(
            text, QStringLiteral("123 456 | fusion | Sans,9 | 14 6 11 | xcb | 96 1"));
        QCOMPARE(read.has_value(), expected.isValid());
        if (read)
            QCOMPARE(*read, expected);
    }

    // The file lives in the user's cache folder; a folder that cannot be made loses nothing
    // but the size, which is then measured again.
    void rememberedPageSizeFile() {
        const QString file = kestrum::rememberedPageSizeFile();
        QVERIFY(file.startsWith(wayfold_test::sandboxFolder()));
        QFile::remove(file);
        QVERIFY(!readRememberedPageSize("conditions"));
        writeRememberedPageSize("conditions", QSize(500, 600));
        QCOMPARE(readRememberedPageSize("conditions"), std::optional<QSize>(QSize(500, 600)));
        QVERIFY(!readRememberedPageSize("other conditions"));

        const QString folder = QFileInfo(file).path();
        QVERIFY(QDir(folder).removeRecursively());
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
        blocker.close();
        writeRememberedPageSize("conditions", QSize(500, 600));
        QVERIFY(!readRememberedPageSize("conditions"));
        QVERIFY(QFile::remove(folder));
    }

    // A named pipe in the file's place is no remembered size: the start measures again
    // instead of waiting for a writer that never comes, and the next size replaces it.
    void pipeInPlaceOfTheRememberedSize() {
        const QString file = kestrum::rememberedPageSizeFile();
        QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        QFile::remove(file);
        QVERIFY(wayfold_test::makeFifo(file));
        std::optional<QSize> read = QSize(1, 1);
        QVERIFY(wayfold_test::endsWithoutWaiting(
            [&] { read = readRememberedPageSize("conditions"); }, file));
        QVERIFY(!read);
        writeRememberedPageSize("conditions", QSize(500, 600));
        QCOMPARE(readRememberedPageSize("conditions"), std::optional<QSize>(QSize(500, 600)));
        QVERIFY(QFile::remove(file));
    }
};

WAYFOLD_TEST(WindowSizeTest)
#include "tst_window_size.moc"
