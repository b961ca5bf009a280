/*
 * Checks the conversions between byte positions in a UTF-8 line and counts of UTF-16 units, in
 * both directions. Two table-driven tests pin down exact results, including positions inside a
 * character, out-of-range positions and malformed bytes. A third takes its expected values from
 * QString and requires the two conversions to undo each other at each character boundary of
 * well-formed text.
 */
#include "tests/support/wayfold_test.h"

#include "editor/core/text_offsets.h"

using namespace zysedit;

namespace {

// One line in every width of UTF-8: a (1 byte), é (2), € (3), 😀 (4 bytes, a surrogate
// pair), b; 11 bytes, 6 UTF-16 units.
const QByteArray kMixed = QByteArray("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"
                                     "b");

} // namespace

class TestTextOffsets : public QObject {
    Q_OBJECT
private slots:
    void unitsBefore_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("units");
        QTest::newRow("start") << kMixed << 0 << 0;
        QTest::newRow("after one byte") << kMixed << 1 << 1;
        // An index inside a character counts only the characters completed before it: byte 2
        // splits é, which fills bytes 1 and 2, so just the a counts.
        QTest::newRow("inside the two-byte character") << kMixed << 2 << 1;
        QTest::newRow("after the two-byte character") << kMixed << 3 << 2;
        QTest::newRow("inside the three-byte character") << kMixed << 5 << 2;
        QTest::newRow("after the three-byte character") << kMixed << 6 << 3;
        QTest::newRow("first byte of the pair") << kMixed << 7 << 3;
        QTest::newRow("last byte of the pair") << kMixed << 9 << 3;
        // The pair fills bytes 6 to 9 and adds both its units at once, so the count goes from 3 to
        // 5 and is never 4.
        QTest::newRow("after the pair: two units") << kMixed << 10 << 5;
        QTest::newRow("whole line") << kMixed << 11 << 6;
        QTest::newRow("beyond the line") << kMixed << 40 << 6;
        QTest::newRow("negative") << kMixed << -1 << 0;
        QTest::newRow("empty line") << QByteArray() << 0 << 0;
        QTest::newRow("line break bytes count") << QByteArray("x\r\n") << 3 << 3;
        // In malformed text each byte that belongs to no complete character counts as one unit, so
        // here the stray byte and the x give 2.
        QTest::newRow("stray continuation byte") << QByteArray("\x80x") << 2 << 2;
        QTest::newRow("lead byte without its continuation") << QByteArray("\xE2\x82x") << 3 << 3;
        QTest::newRow("cut at the line's end") << QByteArray("x\xF0\x9F") << 3 << 3;
        QTest::newRow("byte that never starts a character") << QByteArray("\xFF\xC0") << 2 << 2;
    }
    void unitsBefore() {
        QFETCH(QByteArray, line);
        QFETCH(int, index);
        QFETCH(int, units);
        QCOMPARE(utf16UnitsBefore(line, index), units);
        // The whole-line length must equal the count at the line's end; rows that stop earlier or
        // run past it say nothing about that length.
        if (index == line.size())
            QCOMPARE(utf16Length(line), units);
    }

    void indexOfUnits_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("units");
        QTest::addColumn<int>("index");
        QTest::newRow("start") << kMixed << 0 << 0;
        QTest::newRow("after a") << kMixed << 1 << 1;
        QTest::newRow("after é") << kMixed << 2 << 3;
        QTest::newRow("after €") << kMixed << 3 << 6;
        // Unit 4 would split the surrogate pair, so the result falls back to the pair's first
        // byte, 6. Converting 6 back gives 3 units, not 4, so this position does not round-trip.
        QTest::newRow("between the halves of the pair") << kMixed << 4 << 6;
        QTest::newRow("after the pair") << kMixed << 5 << 10;
        QTest::newRow("end") << kMixed << 6 << 11;
        QTest::newRow("beyond the end") << kMixed << 9 << 11;
        QTest::newRow("negative") << kMixed << -2 << 0;
        QTest::newRow("empty line") << QByteArray() << 3 << 0;
        QTest::newRow("malformed bytes one unit each") << QByteArray("\xE2\x82x") << 2 << 2;
    }
    void indexOfUnits() {
        QFETCH(QByteArray, line);
        QFETCH(int, units);
        QFETCH(int, index);
        QCOMPARE(utf8IndexOfUnits(line, units), index);
    }

    // Both ways agree with QString on well-formed text, at every character boundary.
    void agreesWithQString_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("mixed") << QString::fromUtf8(kMixed);
        QTest::newRow("pairs in a row") << QString::fromUtf8("😀😀x😀");
        QTest::newRow("ascii") << QStringLiteral("sendln 'x'\r\n");
        QTest::newRow("cjk and combining") << QString::fromUtf8("日本e\u0301");
    }
    void agreesWithQString() {
        QFETCH(QString, text);
        const QByteArray line = text.toUtf8();
        QCOMPARE(utf16Length(line), int(text.size()));
        for (int units = 0; units <= text.size(); ++units) {
            // A prefix ending in a high surrogate has no valid UTF-8 form to measure. For 😀😀x😀
            // this skips units 1, 3 and 6.
            if (units > 0 && text.at(units - 1).isHighSurrogate())
                continue;
            // The expected index is the UTF-8 size of the prefix: 4 units of 😀😀x😀 are two emoji,
            // hence 8 bytes.
            const int index = int(text.left(units).toUtf8().size());
            QCOMPARE(utf8IndexOfUnits(line, units), index);
            QCOMPARE(utf16UnitsBefore(line, index), units);
        }
    }
};

WAYFOLD_TEST(TestTextOffsets)
#include "tst_text_offsets.moc"
