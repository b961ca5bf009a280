/*
 * Checks the list of recently opened files: its order, its pins, its limit of nine and its stored
 * text. listOf and itemsOf turn short strings into a list and back, with one trailing ":" for a
 * pin, so the tables can state whole lists; the stored form marks a pin with "::" instead. Tests
 * that build a list by hand call trim to settle duplicates and the limit, while fromStored returns
 * a list already trimmed.
 */
#include "tests/support/wayfold_test.h"

#include "editor/core/recent_files.h"

using namespace zysedit;

namespace {
// "a" unpinned, "b:" pinned.
RecentFiles listOf(const QStringList& items) {
    // Items are appended in the order given, so the first one is the top of the list.
    RecentFiles list;
    for (const QString& item : items) {
        const bool pin = item.endsWith(QLatin1Char(':'));
        list.append(RecentFile{pin ? item.chopped(1) : item, pin});
    }
    return list;
}
QStringList itemsOf(const RecentFiles& list) {
    QStringList items;
    for (const RecentFile& e : list.entries())
        items << e.text + (e.pin ? QStringLiteral(":") : QString());
    return items;
}
} // namespace

class TestRecentFiles : public QObject {
    Q_OBJECT
private slots:
    void trim_data() {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        // The first "/a" keeps its place and takes the pin from the later duplicate, which then
        // goes.
        QTest::newRow("reopened file keeps older pin")
            << QStringList{"/a", "/b", "/a:"} << QStringList{"/a:", "/b"};
        QTest::newRow("letter case makes two entries")
            << QStringList{"/A", "/a"} << QStringList{"/A", "/a"};
        QTest::newRow("ten unpinned: the oldest goes")
            << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}
            << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9"};
        // Pinned entries are not removed for the limit, so the list may stay longer than nine.
        QTest::newRow("ten pinned all stay")
            << QStringList{"1:", "2:", "3:", "4:", "5:", "6:", "7:", "8:", "9:", "10:"}
            << QStringList{"1:", "2:", "3:", "4:", "5:", "6:", "7:", "8:", "9:", "10:"};
        // Eleven entries are two too many. From the end, "11" goes, the pinned "10:" and "9:" are
        // passed over, and "8" goes next.
        QTest::newRow("unpinned go from the end, pinned survive")
            << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9:", "10:", "11"}
            << QStringList{"1", "2", "3", "4", "5", "6", "7", "9:", "10:"};
    }
    void trim() {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        RecentFiles list = listOf(before);
        list.trim();
        QCOMPARE(itemsOf(list), after);
    }

    void insertTopMovesAnOpenedFileUp() {
        RecentFiles list = listOf({"/x", "/y:"});
        list.insertTop("/y");
        list.trim();
        QCOMPARE(itemsOf(list), (QStringList{"/y:", "/x"}));
    }

    void storedForm() {
        const RecentFiles list = listOf({"/m/a.zys:", "/m/b.zys"});
        // The last line ends with a line break too.
        QCOMPARE(list.toStored(), QByteArray("/m/a.zys::\r\n/m/b.zys\r\n"));
        QCOMPARE(RecentFiles::fromStored(list.toStored()).entries(), list.entries());
        QCOMPARE(list.at(0).displayText(), QStringLiteral("a.zys"));
    }

    void onlyTheTrailingMarkerIsThePin() {
        // A "::" inside a path belongs to the path, an empty line gives no entry, and a lone "\n"
        // ends a line as "\r\n" does.
        const RecentFiles list =
            RecentFiles::fromStored("/srv/a::b/x.zys\r\n/srv/c::d/y.zys::\r\n\r\n/z\n");
        QCOMPARE(itemsOf(list), (QStringList{"/srv/a::b/x.zys", "/srv/c::d/y.zys:", "/z"}));
        QCOMPARE(RecentFiles::fromStored({}).count(), 0);
    }

    void loadingTrimsTheList() {
        QByteArray stored;
        for (int i = 0; i < 12; ++i)
            stored += "/f" + QByteArray::number(i) + "\r\n";
        // This thirteenth line repeats "/f1" with a pin. Merging leaves twelve entries with the
        // pin at index 1, and the limit then drops the last three unpinned ones, "/f9" to "/f11".
        stored += "/f1::\r\n";
        const RecentFiles list = RecentFiles::fromStored(stored);
        QCOMPARE(list.count(), 9);
        QCOMPARE(list.at(1).text, QStringLiteral("/f1"));
        QVERIFY(list.at(1).pin);
    }
};

WAYFOLD_TEST(TestRecentFiles)
#include "tst_recent_files.moc"
