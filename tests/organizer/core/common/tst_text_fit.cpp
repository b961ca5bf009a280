// Fitting a status text into a narrow panel: whole words or nothing, never a cut word.
#include "organizer/core/common/text_fit.h"
#include "tests/support/wayfold_test.h"

using namespace organizer;

namespace {

// Ten units a character: widths are easy to read in the table.
int tenEach(const QString& text) {
    // Passed to wholeWordsThatFit as the measuring function, so the results depend on no font or
    // screen.
    return int(text.size()) * 10;
}

} // namespace

class TextFitTest : public QObject {
    Q_OBJECT
private slots:
    void wholeWords_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("shown");
        const QString stamp = QStringLiteral(" Node last updated on 17.12.2026 at 15:30:00");
        QTest::newRow("fits") << stamp << 1000 << stamp;
        // The stamp has 44 characters, so it needs 440 units, and a width equal to the need still
        // fits.
        QTest::newRow("fits exactly") << stamp << int(stamp.size()) * 10 << stamp;
        // At 439 units 43 characters fit, which cuts the time; the text falls back to the end of
        // "at".
        QTest::newRow("one unit short: the time goes")
            << stamp << int(stamp.size()) * 10 - 1
            << QStringLiteral(" Node last updated on 17.12.2026 at");
        // 25 characters would end inside the date, after "17.", so the date goes as a whole.
        QTest::newRow("inside a word: back to the word before")
            << stamp << 250 << QStringLiteral(" Node last updated on");
        // 22 characters end just behind "on" with a blank, which is not kept at the end.
        QTest::newRow("blank at the cut is dropped")
            << stamp << 220 << QStringLiteral(" Node last updated on");
        QTest::newRow("first word only") << stamp << 50 << QStringLiteral(" Node");
        // The leading blank counts too: four characters would be " Nod", so nothing is shown.
        QTest::newRow("not even the first word") << stamp << 40 << QString();
        QTest::newRow("one long word") << QStringLiteral("abcdefghij") << 90 << QString();
        QTest::newRow("empty") << QString() << 0 << QString();
        // Eight characters reach one blank past "cd". Blanks at the cut go, while the run between
        // the kept words stays as it is.
        QTest::newRow("several blanks between words")
            << QStringLiteral("ab   cd   ef") << 80 << QStringLiteral("ab   cd");
    }
    void wholeWords() {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QString, shown);
        QCOMPARE(wholeWordsThatFit(text, width, tenEach), shown);
    }
};

WAYFOLD_TEST(TextFitTest)
#include "tst_text_fit.moc"
