/*
 * Checks how text is broken into justified lines and how the spare pixels are shared among the
 * blanks, without a font or a painter. SplitLines gets a measuring function that counts one pixel
 * per character, and drawAdvances gets extents built the same way, so the expected numbers can be
 * worked out by hand. GapExtra links the two: it turns a line's extra pixels and gap count into
 * the share of one blank. The last slots check the picture names and web pages of the about texts.
 */
#include "tests/support/wayfold_test.h"

#include "editor/core/about_texts.h"
#include "editor/core/justified_text.h"

using namespace zysedit;

// Both enums are columns of the picture table, which Qt can store only once they are declared as
// metatypes.
Q_DECLARE_METATYPE(zysedit::ColorScheme)
Q_DECLARE_METATYPE(zysedit::RibbonStyle)

namespace {

// One pixel per character.
int unitWidth(const QString& text) {
    return int(text.size());
}

// "text|extra|gaps" per line.
QStringList describe(const QList<TLineObj>& lines) {
    QStringList out;
    for (const TLineObj& line : lines)
        out << QStringLiteral("%1|%2|%3").arg(line.Text).arg(line.ExtraPixels).arg(line.GapCount);
    return out;
}

} // namespace

class TestJustifiedText : public QObject {
    Q_OBJECT
private slots:
    void splitLines_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("expected");
        // A word longer than the width is cut at the width, and such pieces get no extra pixels
        // and no gaps.
        QTest::newRow("forced breaks show each character once")
            << "abcdefgh" << 3 << QStringList{"abc|0|0", "def|0|0", "gh|0|0"};
        // "ab cd" measures exactly 5, so nothing is left over, yet its blank is still counted as a
        // gap because the line was wrapped.
        QTest::newRow("a word that fits exactly stays")
            << "ab cd ef" << 5 << QStringList{"ab cd|0|1", "ef|0|0"};
        // "ab cd" takes 5 of 8 pixels, which leaves 3 for its one blank. The blank at the break
        // belongs to neither line.
        QTest::newRow("one blank takes all the extra pixels")
            << "ab cd efgh" << 8 << QStringList{"ab cd|3|1", "efgh|0|0"};
        QTest::newRow("extra spread over two blanks")
            << "aa bb cc dddddd" << 10 << QStringList{"aa bb cc|2|2", "dddddd|0|0"};
        // A line that ends at a hard break, or at the end of the text, reports no gaps although it
        // holds a blank: it is to be drawn unstretched.
        QTest::newRow("CR LF ends unjustified lines")
            << "ab cd\r\nef gh" << 20 << QStringList{"ab cd|0|0", "ef gh|0|0"};
        QTest::newRow("first wrapped line after a hard break is justified")
            << "x\r\nab cd efgh" << 8 << QStringList{"x|0|0", "ab cd|3|1", "efgh|0|0"};
        // The TAB comes out as an ordinary blank and is measured as one: 5 of 6 pixels, 1 left.
        QTest::newRow("TABs are blanks") << "ab\tcd ef" << 6 << QStringList{"ab cd|1|1", "ef|0|0"};
        // "a" is wrapped with 2 pixels to spare but has no blank to widen, so extra pixels can
        // meet a gap count of zero.
        QTest::newRow("justified, then a cut word")
            << "a bcdefg" << 3 << QStringList{"a|2|0", "bcd|0|0", "efg|0|0"};
        // Each line must take at least one character even at width 0, or the splitting would make
        // no progress.
        QTest::newRow("a character wider than the label stands alone")
            << "abc" << 0 << QStringList{"a|0|0", "b|0|0", "c|0|0"};
        // A lone CR is a full line break, and what follows the last break is a line even when it
        // is empty.
        QTest::newRow("trailing CR gives an empty last line")
            << "ab\r" << 10 << QStringList{"ab|0|0", "|0|0"};
        QTest::newRow("empty text") << "" << 10 << QStringList{"|0|0"};
        QTest::newRow("everything fits") << "ab cd" << 10 << QStringList{"ab cd|0|0"};
    }
    void splitLines() {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QStringList, expected);
        QCOMPARE(describe(SplitLines(text, width, unitWidth)), expected);
    }

    void gapExtra_data() {
        QTest::addColumn<int>("extra");
        QTest::addColumn<int>("gaps");
        QTest::addColumn<QList<int>>("fromTheRight");
        QTest::newRow("11 over 4") << 11 << 4 << QList<int>{2, 3, 3, 2};
        // Gaps are counted from the right, so the two smaller shares of 2 belong to the rightmost
        // blanks and the shares of 3 to those further left.
        QTest::newRow("10 over 4 (halves to even)") << 10 << 4 << QList<int>{2, 2, 3, 3};
        QTest::newRow("6 over 3") << 6 << 3 << QList<int>{2, 2, 2};
        QTest::newRow("one gap") << 7 << 1 << QList<int>{7};
        // With no gaps the share is 0; dividing by the gap count must not be reached.
        QTest::newRow("no gap") << 5 << 0 << QList<int>{0, 0};
        QTest::newRow("3 over 2") << 3 << 2 << QList<int>{1, 1};
    }
    void gapExtra() {
        QFETCH(int, extra);
        QFETCH(int, gaps);
        QFETCH(QList<int>, fromTheRight);
        const TLineObj line(QString(), extra, gaps);
        QList<int> got;
        for (int k = 0; k < fromTheRight.size(); ++k)
            got << line.GapExtra(k);
        QCOMPARE(got, fromTheRight);
        // An index below zero is treated as the rightmost gap.
        QCOMPARE(line.GapExtra(-1), line.GapExtra(0));
    }

    void drawAdvances_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("extra");
        QTest::addColumn<int>("gaps");
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<int>>("expected");
        // 3 extra over 2 gaps gives each blank 1 more, as in the GapExtra table, so a blank
        // advances 1 + 1 = 2.
        QTest::newRow("blanks widened from the right")
            << "a b c" << 3 << 2 << 8 << QList<int>{1, 2, 1, 2, 1};
        // Characters are given until their sum passes the width: after five it is 5, so a sixth
        // still follows, and the rest is left out.
        QTest::newRow("cut at width + 1")
            << "abcdefgh" << 0 << 0 << 5 << QList<int>{1, 1, 1, 1, 1, 1};
        QTest::newRow("a leading blank is widened too")
            << " ab" << 2 << 1 << 5 << QList<int>{3, 1, 1};
        QTest::newRow("empty") << "" << 0 << 0 << 5 << QList<int>{};
    }
    void drawAdvances() {
        QFETCH(QString, text);
        QFETCH(int, extra);
        QFETCH(int, gaps);
        QFETCH(int, width);
        QFETCH(QList<int>, expected);
        QList<int> extents;
        // Extents are running totals, the width up to and including each character: "abc" gives 1,
        // 2, 3.
        for (int i = 1; i <= text.size(); ++i)
            extents << i;
        // The namespace is spelled out because this slot has the same name and hides the function.
        QCOMPARE(zysedit::drawAdvances(TLineObj(text, extra, gaps), extents, width), expected);
    }

    void pictureNames_data() {
        QTest::addColumn<ColorScheme>("scheme");
        QTest::addColumn<RibbonStyle>("style");
        QTest::addColumn<QString>("expected");
        QTest::newRow("blue 2007") << ColorScheme::Blue << RibbonStyle::Office2007 << "BLUE2007";
        QTest::newRow("black 2010") << ColorScheme::Black << RibbonStyle::Office2010 << "BLACK2010";
        // Scenic shares the pictures of the 2010 style.
        QTest::newRow("silver scenic")
            << ColorScheme::Silver << RibbonStyle::Scenic << "SILVER2010";
    }
    void pictureNames() {
        QFETCH(ColorScheme, scheme);
        QFETCH(RibbonStyle, style);
        QFETCH(QString, expected);
        QCOMPARE(aboutPictureName(scheme, style), expected);
    }

    void makerPages() {
        const QUrl product = makerPage(WebPage::ProductPage);
        // The product and contact pages are named in the URL's query, the forum in its path, so
        // the checks ask for different parts.
        QCOMPARE(product.query(), QStringLiteral("/products/zyseditor.html"));
        QCOMPARE(makerPage(WebPage::SupportForum).path(), QStringLiteral("/forum"));
        QCOMPARE(makerPage(WebPage::ContactPage).query(), QStringLiteral("/About/Contact-Us.html"));
        // The hosts are compared with each other, so the test holds whichever host is used.
        QCOMPARE(makerPage(WebPage::Home).host(), product.host());
    }
};

WAYFOLD_TEST(TestJustifiedText)
#include "tst_justified_text.moc"
