#include "platform/help_viewer.h"
#include "tests/support/wayfold_test.h"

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
        QTest::newRow("own file, topic without a page: contents")
            << true << 7777 << QStringList{file};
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
};

WAYFOLD_TEST(HelpViewerTest)
#include "tst_help_viewer.moc"
