/*
 * Checks the lists behind a font chooser: names, sizes, scripts and the sample text. The fill
 * functions replace the list and return the index to select: the wanted entry, 0 when it is
 * absent, or -1 when the list is empty. Fixed inputs test the rules exactly, while the tests on
 * installed fonts adapt to what the machine has.
 */
#include "tests/support/wayfold_test.h"

#include "organizer/shared-ui/font_lists.h"

#include <QFontDatabase>
#include <QLabel>

using namespace organizer;

class TestFontLists : public QObject {
    Q_OBJECT
private slots:
    void sortsByValue() {
        // Sorted as text, "10" and "100" would come before "8".
        QStringList list{"72", "8", "10", "12", "9", "100"};
        SortNumerically(list);
        QCOMPARE(list, (QStringList{"8", "9", "10", "12", "72", "100"}));
    }

    // A scalable family gets 8 .. 72 whatever it holds; a bitmap family its own sizes,
    // sorted by value, each once.
    void sizeLists() {
        QStringList list{"stale"};
        // The 13 is ignored for a scalable family. Size 12 follows 8, 9, 10 and 11, hence index 4,
        // and "stale" must be gone.
        QCOMPARE(fillFontSizesFrom(list, true, {13}, 12), 4);
        QCOMPARE(list.size(), 16);
        QCOMPARE(list.first(), QString("8"));
        QCOMPARE(list.last(), QString("72"));
        // Sorting and dropping the second 8 gives 8, 10, 12, so size 10 is at index 1.
        QCOMPARE(fillFontSizesFrom(list, false, {12, 8, 10, 8}, 10), 1);
        QCOMPARE(list, (QStringList{"8", "10", "12"}));
        QCOMPARE(fillFontSizesFrom(list, false, {12, 8}, 11), 0);
        QCOMPARE(fillFontSizesFrom(list, false, {}, 11), -1);
        QVERIFY(list.isEmpty());
        QCOMPARE(FillFontSizes(list, "No Such Family At All", 10), -1);
    }

    void scriptLists() {
        QStringList list;
        // The second 204 is dropped, while 999 is kept under a made-up name although the table
        // lacks it.
        QCOMPARE(fillCharsetsFrom(list, {0, 204, 999, 204}, 204), 1);
        QCOMPARE(list, (QStringList{"Western", "Cyrillic", "Unknown charset 999"}));
        QCOMPARE(fillCharsetsFrom(list, {0, 204}, 161), 0);  // in the table, not in the list
        QCOMPARE(fillCharsetsFrom(list, {0, 204}, 4242), 0); // not in the table
        QCOMPARE(fillCharsetsFrom(list, {}, 0), -1);
    }

    void charsetTable() {
        QCOMPARE(kCharSets.size(), size_t(19));
        QCOMPARE(charSetRecord(204)->displayName, "Cyrillic");
        QCOMPARE(QByteArray(charSetRecord(161)->sample), QByteArray("AaBb\xC1\xE1\xC2\xE2"));
        QCOMPARE(QString::fromUtf16(charSetRecord(238)->drawn), QString("AaBbÁáÔô"));
        // A number outside the table gives a null pointer, so callers have to test the result.
        QVERIFY(!charSetRecord(3));
    }

    void installedFonts() {
        QStringList names;
        const int missing = FillFixedFontNames(names, "No Such Family At All");
        if (names.isEmpty()) {
            QCOMPARE(missing, -1);
            QSKIP("no fixed-pitch font installed");
        }
        QCOMPARE(missing, 0);
        for (const QString& family : names) {
            QVERIFY(QFontDatabase::isFixedPitch(family));
            QVERIFY(!family.startsWith('@'));
        }
        // The return value is the number of duplicates removed, so 0 means the names were unique.
        QCOMPARE(names.removeDuplicates(), 0);
        // The last name has an index above 0 whenever several fonts exist, which tells a real
        // match from the fallback 0.
        const QString family = names.last();
        QCOMPARE(FillFixedFontNames(names, family), int(names.size() - 1));

        QStringList scripts;
        if (QFontDatabase::writingSystems(family).contains(QFontDatabase::Latin)) {
            QVERIFY(FillCharsets(scripts, family, 0) >= 0);
            QCOMPARE(scripts.first(), QString("Western"));
        }
        QStringList sizes;
        QVERIFY(FillFontSizes(sizes, family, 10) >= 0);
        if (QFontDatabase::isSmoothlyScalable(family))
            QCOMPARE(sizes.size(), 16);
    }

    void sampleAndCaption() {
        QCOMPARE(SampleText(0, 0, 0, "AaBbYyZz"), QString("AaBbYyZz"));
        QCOMPARE(SampleText(0, -1, 0, "AaBbYyZz"), QString());
        QCOMPARE(SampleText(-1, 0, 0, "x"), QString());
        QLabel panel("AaBbYyZz");
        panel.resize(400, 40);
        CenterSampleCaption(&panel);
        QVERIFY(panel.alignment() & Qt::AlignHCenter);
        // Five pixels cannot hold the text. Left alignment then keeps its beginning in view, where
        // centring would cut both ends.
        panel.resize(5, 40);
        CenterSampleCaption(&panel);
        QVERIFY(panel.alignment() & Qt::AlignLeft);
        QVERIFY(DesktopPixelsPerInch() > 0);
    }
};

WAYFOLD_TEST(TestFontLists)
#include "tst_font_lists.moc"
