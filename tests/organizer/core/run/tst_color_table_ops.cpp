/*
 * Checks the operations on a 30-byte colour table: finding a byte's offset, setting one channel,
 * swapping text and background, copying a background to other pairs, and finding which schema a
 * colour set equals. The editing tests start from a table in which each byte holds its own offset,
 * so a byte that moved shows where it came from. Reverse is the exception in the copying cases:
 * its background neither follows the other pairs nor is passed on to them.
 */
#include "tests/support/wayfold_test.h"

#include "organizer/core/run/color_table_ops.h"

using namespace organizer;

namespace {

// A table whose every byte tells its own offset.
ColorTable numbered() {
    ColorTable t{};
    for (int i = 0; i < 30; ++i)
        t[i] = quint8(i);
    return t;
}

QList<int> background(const ColorTable& t, int pair) {
    return {t[colorOffset(pair, cpBackground, 0)], t[colorOffset(pair, cpBackground, 1)],
            t[colorOffset(pair, cpBackground, 2)]};
}

QList<int> text(const ColorTable& t, int pair) {
    return {t[colorOffset(pair, cpText, 0)], t[colorOffset(pair, cpText, 1)],
            t[colorOffset(pair, cpText, 2)]};
}

} // namespace

class ColorTableOpsTest : public QObject {
    Q_OBJECT
private slots:
    void offsets() {
        // The offset is pair * 6, plus 3 for a background, plus the channel: Bold is pair 1, so
        // its background blue is 6 + 3 + 2 = 11.
        QCOMPARE(colorOffset(cpNormal, cpText, ccRed), 0);
        QCOMPARE(colorOffset(cpBold, cpBackground, ccBlue), 11);
        QCOMPARE(colorOffset(cpUrl, cpBackground, ccBlue), 29);
        QCOMPARE(colorOffset(cpReverse, cpText, ccGreen), 19);
    }

    void setChannel() {
        ColorTable t = numbered();
        setColorChannel(t, cpBold, cpText, ccGreen, 200, true);
        QCOMPARE(int(t[7]), 200);
        QCOMPARE(background(t, cpNormal), (QList<int>{3, 4, 5})); // a text channel copies nothing

        // Without the setting only the one byte changes.
        t = numbered();
        setColorChannel(t, cpBold, cpBackground, ccRed, 99, false);
        QCOMPARE(background(t, cpBold), (QList<int>{99, 10, 11}));
        QCOMPARE(background(t, cpNormal), (QList<int>{3, 4, 5}));

        // With it, Bold's background moves Normal, Blink and URL along, not Reverse.
        t = numbered();
        // The whole background is copied, not just the channel that was set: Normal held 3, 4, 5
        // and ends with Bold's 10 and 11 as well as the new 99.
        setColorChannel(t, cpBold, cpBackground, ccRed, 99, true);
        for (int pair : {cpNormal, cpBold, cpBlink, cpUrl})
            QCOMPARE(background(t, pair), (QList<int>{99, 10, 11}));
        QCOMPARE(background(t, cpReverse), (QList<int>{21, 22, 23}));
        QCOMPARE(text(t, cpNormal), (QList<int>{0, 1, 2}));

        // Reverse's background stays its own.
        t = numbered();
        setColorChannel(t, cpReverse, cpBackground, ccBlue, 7, true);
        QCOMPARE(background(t, cpReverse), (QList<int>{21, 22, 7}));
        QCOMPARE(background(t, cpNormal), (QList<int>{3, 4, 5}));
    }

    void reverse() {
        ColorTable t = numbered();
        reverseColors(t, cpBlink, false);
        QCOMPARE(text(t, cpBlink), (QList<int>{15, 16, 17}));
        QCOMPARE(background(t, cpBlink), (QList<int>{12, 13, 14}));
        QCOMPARE(text(t, cpNormal), (QList<int>{0, 1, 2}));

        t = numbered();
        reverseColors(t, cpBlink, true);
        // With true the swap covers all five pairs, Reverse included, unlike the copying of
        // backgrounds.
        for (int pair = 0; pair < 5; ++pair) {
            QCOMPARE(text(t, pair), (QList<int>{pair * 6 + 3, pair * 6 + 4, pair * 6 + 5}));
            QCOMPARE(background(t, pair), (QList<int>{pair * 6, pair * 6 + 1, pair * 6 + 2}));
        }
    }

    void copyBackground() {
        ColorTable t = numbered();
        QVERIFY(!sameBackgrounds(t));
        copyBackgroundToOthers(t, cpUrl);
        for (int pair : {cpNormal, cpBold, cpBlink, cpUrl})
            QCOMPARE(background(t, pair), (QList<int>{27, 28, 29}));
        QCOMPARE(background(t, cpReverse), (QList<int>{21, 22, 23}));
        // Reverse still holds 21, 22, 23 here, so the comparison has to leave it out.
        QVERIFY(sameBackgrounds(t));

        t = numbered();
        copyBackgroundToOthers(t, cpReverse);
        QCOMPARE(t, numbered());
    }

    void schemaMatch() {
        const QList<QByteArray> schemas{"a", "b", "a", "c"};
        QCOMPARE(schemaIndexFor("a", schemas, "z"), 2); // the last equal one
        QCOMPARE(schemaIndexFor("c", schemas, "c"), 3); // a schema beats the emulator's set
        // The index one past the last schema stands for the emulator's own set, which is 4 with
        // four schemas; -1 means that neither a schema nor that set matches.
        QCOMPARE(schemaIndexFor("z", schemas, "z"), 4); // "from zentyr.ini file"
        QCOMPARE(schemaIndexFor("q", schemas, "z"), -1);
        QCOMPARE(builtInSchemaTexts().size(), 8);
        QCOMPARE(schemaIndexFor(defaultColorSet(), builtInSchemaTexts(), "z"), 0);
    }
};

WAYFOLD_TEST(ColorTableOpsTest)
#include "tst_color_table_ops.moc"
