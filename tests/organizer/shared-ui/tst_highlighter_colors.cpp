// Style and colour editing of the macro highlighter by element position, and the copy
// between the main editor's highlighter and the settings window's.
#include "organizer/shared-ui/highlighter_colors.h"
#include "organizer/shared-ui/zymacro_highlighter.h"
#include "tests/support/wayfold_test.h"

using zymacro::TSynZYMacroSyn;

using organizer::CopyHighlighterColors;
using organizer::resetHighlighterColors;
using organizer::SetElementStyle;

// The tests compare attributes beyond the one being edited, since a wrong mapping from element
// position to attribute would show up as a change elsewhere.
class HighlighterColorsTest : public QObject {
    Q_OBJECT
private slots:
    // The bit is a position and the style a mask: bit 0 is bold and gives 1, bit 1 italic gives 2,
    // bit 2 underline gives 4. Position 9 and bit 3 are refused, so those rows expect no change.
    void elementStyle_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("bit");
        QTest::addColumn<bool>("on");
        QTest::addColumn<int>("attribute"); // -1: nothing may change
        QTest::addColumn<int>("style");
        // Positions of the element list name attributes in an order of their own.
        QTest::newRow("reserved word bold") << 0 << 0 << true << int(TSynZYMacroSyn::KeyAttri) << 1;
        QTest::newRow("string italic") << 2 << 1 << true << int(TSynZYMacroSyn::StringAttri) << 2;
        QTest::newRow("label underline") << 4 << 2 << true << int(TSynZYMacroSyn::LabelsAttri) << 4;
        QTest::newRow("comment italic off")
            << 6 << 1 << false << int(TSynZYMacroSyn::CommentAttri) << 0;
        QTest::newRow("organizer variable")
            << 8 << 0 << true << int(TSynZYMacroSyn::WayfoldVarsAttri) << 1;
        QTest::newRow("selection colour has no style") << 9 << 0 << true << -1 << 0;
        QTest::newRow("bit out of range") << 0 << 3 << true << -1 << 0;
    }
    void elementStyle() {
        QFETCH(int, position);
        QFETCH(int, bit);
        QFETCH(bool, on);
        QFETCH(int, attribute);
        QFETCH(int, style);
        TSynZYMacroSyn highlighter;
        // Comments start as italic, 2, so that switching italic off has something to clear; the
        // rest start plain. The comment row then goes from 2 to 0.
        for (int i = 0; i < TSynZYMacroSyn::AttributeCount; ++i)
            highlighter.setAttributeStyle(i, i == TSynZYMacroSyn::CommentAttri ? 2 : 0);
        QList<int> before;
        for (int i = 0; i < TSynZYMacroSyn::AttributeCount; ++i)
            before << highlighter.attribute(i).style;
        SetElementStyle(highlighter, position, on, bit);
        // With attribute at -1 the comparison with i never holds, so each style is checked against
        // its value from before the call.
        for (int i = 0; i < TSynZYMacroSyn::AttributeCount; ++i)
            QCOMPARE(highlighter.attribute(i).style, i == attribute ? style : before[i]);
    }

    void copyTakesColoursStylesAndTheBackground() {
        TSynZYMacroSyn from;
        TSynZYMacroSyn to;
        for (int i = 0; i < TSynZYMacroSyn::AttributeCount; ++i) {
            // Colours differ by attribute, so a copy to the wrong index is noticed. The red part
            // 10 * i is valid up to i = 25, as QColor takes 0 to 255.
            from.setAttributeForeground(i, QColor(10 * i, 20, 30));
            from.setAttributeBackground(i, QColor(1, 2, 3 + i));
            // The remainder by 8 runs through the combinations of the three style bits.
            from.setAttributeStyle(i, i % 8);
            // A background found in no source attribute, so one copied by mistake cannot pass as
            // the target's own.
            to.setAttributeBackground(i, QColor(200, 200, 200));
        }
        CopyHighlighterColors(from, to);
        for (int i = 0; i < TSynZYMacroSyn::AttributeCount; ++i) {
            QCOMPARE(to.attribute(i).foreground, from.attribute(i).foreground);
            QCOMPARE(to.attribute(i).style, from.attribute(i).style);
            // Only the white space's background is taken.
            QCOMPARE(to.attribute(i).background, i == TSynZYMacroSyn::SpaceAttri
                                                     ? from.attribute(i).background
                                                     : QColor(200, 200, 200));
        }
    }

    void resetGivesTheDefaults() {
        TSynZYMacroSyn highlighter;
        for (int i = 0; i < TSynZYMacroSyn::AttributeCount; ++i) {
            // Black and style 7, all three bits set, differ from the defaults compared below, so
            // an attribute that reset skipped would fail.
            highlighter.setAttributeForeground(i, Qt::black);
            highlighter.setAttributeStyle(i, 7);
        }
        resetHighlighterColors(highlighter, QColor(250, 250, 240));
        const auto& key = highlighter.attribute(TSynZYMacroSyn::KeyAttri);
        QCOMPARE(key.foreground, QColor(0, 0, 128)); // navy
        QCOMPARE(key.style, 1);
        QCOMPARE(highlighter.attribute(TSynZYMacroSyn::CommentAttri).style, 2);
        QCOMPARE(highlighter.attribute(TSynZYMacroSyn::LabelsAttri).foreground, QColor(0, 0, 255));
        QCOMPARE(highlighter.attribute(TSynZYMacroSyn::WayfoldVarsAttri).foreground,
                 QColor(255, 0, 0));
        const auto& space = highlighter.attribute(TSynZYMacroSyn::SpaceAttri);
        // An invalid colour means that white space has no foreground of its own; its background is
        // the one passed to the reset.
        QVERIFY(!space.foreground.isValid());
        QCOMPARE(space.background, QColor(250, 250, 240));
        QCOMPARE(space.style, 0);
    }
};

WAYFOLD_TEST(HighlighterColorsTest)
#include "tst_highlighter_colors.moc"
