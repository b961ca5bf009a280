/*
 * Checks the text form of a schedule, five fields from minute to day of the week, on its way
 * through the schedule functions. A stored text is split into fields, each field is cleaned while
 * its corrections are counted, the counts become a report for the user, and the fields are joined
 * to one text again. A second group covers what may be typed or pasted into a single field. The
 * functions work on plain byte strings and share no state, so the tests can run in any order.
 */
#include "tests/support/wayfold_test.h"

#include "organizer/core/schedule/schedule.h"

using namespace organizer;

class ScheduleTest : public QObject {
    Q_OBJECT
private slots:
    void checkField_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("cleaned");
        QTest::addColumn<int>("corrections");
        // A star anywhere makes the whole field a star, whatever stands around it, and costs no
        // correction.
        QTest::newRow("star") << int(sfMinute) << QByteArray("*") << QByteArray("*") << 0;
        QTest::newRow("list then star") << int(sfHour) << QByteArray("5,*") << QByteArray("*") << 0;
        QTest::newRow("star then list") << int(sfHour) << QByteArray("*,5") << QByteArray("*") << 0;
        QTest::newRow("star inside junk")
            << int(sfHour) << QByteArray("x*y") << QByteArray("*") << 0;
        // Sorting is free, but each repeat that is dropped counts as one correction.
        QTest::newRow("sorted, repeat dropped")
            << int(sfMinute) << QByteArray("30,5,15,5") << QByteArray("5,15,30") << 1;
        // A part that is no number, an empty one included, ends as the upper bound and costs two
        // corrections. A number outside the range is moved to the nearer bound and costs one, as
        // the rows for bounds and negative values show.
        QTest::newRow("empty minute") << int(sfMinute) << QByteArray() << QByteArray("59") << 2;
        QTest::newRow("letters") << int(sfMinute) << QByteArray("abc") << QByteArray("59") << 2;
        QTest::newRow("empty part")
            << int(sfHour) << QByteArray("5,,6") << QByteArray("5,6,23") << 2;
        QTest::newRow("trailing comma")
            << int(sfHour) << QByteArray("5,") << QByteArray("5,23") << 2;
        QTest::newRow("day of month bounds")
            << int(sfDayOfMonth) << QByteArray("0,32") << QByteArray("1,31") << 2;
        // Repeats are dropped before values are moved into the range. 13 and 12 still differ at
        // that point, so 13 becomes 12 afterwards and both stay.
        QTest::newRow("clamped not merged")
            << int(sfMonth) << QByteArray("13,12") << QByteArray("12,12") << 1;
        QTest::newRow("two clamped both stay")
            << int(sfMonth) << QByteArray("13,14") << QByteArray("12,12") << 2;
        QTest::newRow("week days")
            << int(sfDayOfWeek) << QByteArray("7,1") << QByteArray("1,7") << 0;
        QTest::newRow("negative") << int(sfHour) << QByteArray("-5") << QByteArray("0") << 1;
        QTest::newRow("negative day")
            << int(sfDayOfWeek) << QByteArray("-1,3") << QByteArray("1,3") << 1;
        QTest::newRow("plus sign") << int(sfHour) << QByteArray("+7") << QByteArray("7") << 0;
        QTest::newRow("sign alone") << int(sfHour) << QByteArray("-") << QByteArray("23") << 2;
        QTest::newRow("blank is no digit")
            << int(sfHour) << QByteArray(" 7") << QByteArray("23") << 2;
        QTest::newRow("no hexadecimal")
            << int(sfHour) << QByteArray("0x1") << QByteArray("23") << 2;
        // Too large to be read as a number, so it costs two like letters do. The largest int two
        // rows below can still be read and costs one for the range.
        QTest::newRow("beyond 32 bits")
            << int(sfMinute) << QByteArray("99999999999") << QByteArray("59") << 2;
        QTest::newRow("large in range of int")
            << int(sfMinute) << QByteArray("2147483647") << QByteArray("59") << 1;
        QTest::newRow("three equal")
            << int(sfMinute) << QByteArray("5,5,5") << QByteArray("5") << 2;
        // Repeats are found by value and not by text: 007 and 7 are the same number, and it is
        // written without the zeros.
        QTest::newRow("leading zeros")
            << int(sfMinute) << QByteArray("007,7") << QByteArray("7") << 1;
        QTest::newRow("bounds kept")
            << int(sfMinute) << QByteArray("59,0") << QByteArray("0,59") << 0;
    }
    void checkField() {
        QFETCH(int, field);
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, cleaned);
        QFETCH(int, corrections);
        int counter = 3; // the check adds to what the caller counted so far
        QCOMPARE(CheckScheduleField(text, ScheduleField(field), counter), cleaned);
        QCOMPARE(counter, 3 + corrections);
    }

    void checkFields() {
        const ScheduleCheck check = checkScheduleFields({"", "12", "0,32", "13,12", "7,1"});
        QCOMPARE(check.after, (QList<QByteArray>{"59", "12", "1,31", "12,12", "1,7"}));
        QCOMPARE(check.corrections, (std::array<int, 5>{2, 0, 2, 1, 0}));
        QCOMPARE(check.total(), 5);
        // Fields without a correction are left out. The hour was right, and "7,1" was only sorted
        // into "1,7", which does not count. The lines are parted by a bare CR, with none after the
        // last.
        QCOMPARE(scheduleCorrectionReport(check),
                 QByteArray("Schedule: 5 invalid entries corrected.\r"
                            "Minute (0..59): \"\" became \"59\"\r"
                            "Day of the month (1..31): \"0,32\" became \"1,31\"\r"
                            "Month (1..12): \"13,12\" became \"12,12\""));
        // With nothing corrected the report is empty, so a caller can tell from the text alone
        // whether there is something to show.
        const ScheduleCheck clean = checkScheduleFields({"0", "0", "1", "*", "*"});
        QCOMPARE(clean.total(), 0);
        QVERIFY(scheduleCorrectionReport(clean).isEmpty());
        // Missing fields count as empty ones.
        QCOMPARE(checkScheduleFields({"1"}).after.size(), 5);
    }

    void verifyTexts() {
        QCOMPARE(scheduleVerifyText(0), QByteArray("All fields are entered correctly."));
        QCOMPARE(scheduleVerifyText(1), QByteArray("1 invalid entry corrected."));
        QCOMPARE(scheduleVerifyText(2), QByteArray("2 invalid entries corrected."));
        QCOMPARE(scheduleVerifyText(12), QByteArray("12 invalid entries corrected."));
    }

    void splitText_data() {
        QTest::addColumn<QByteArray>("schedule");
        QTest::addColumn<QList<QByteArray>>("fields");
        // These five take the place of the whole text as soon as it does not give five filled
        // fields; fields that were readable are not kept.
        const QList<QByteArray> defaults{"0", "0", "1", "*", "*"};
        QTest::newRow("empty") << QByteArray() << defaults;
        QTest::newRow("blanks only") << QByteArray("   ") << defaults;
        QTest::newRow("five") << QByteArray("5 10 * 1,2 7")
                              << QList<QByteArray>{"5", "10", "*", "1,2", "7"};
        QTest::newRow("older mark")
            << QByteArray("=5 10 * 1,2 7") << QList<QByteArray>{"5", "10", "*", "1,2", "7"};
        // One leading equals sign is taken off and no more. The second one stays in the minute, as
        // splitting does not check what a field holds.
        QTest::newRow("one mark only")
            << QByteArray("==5 10 * 1 7") << QList<QByteArray>{"=5", "10", "*", "1", "7"};
        QTest::newRow("trimmed") << QByteArray("  5 10 * 1 7  ")
                                 << QList<QByteArray>{"5", "10", "*", "1", "7"};
        QTest::newRow("four fields") << QByteArray("5 10 * 1") << defaults;
        // Two blanks in a row make an empty second field, and that is enough to fall back to the
        // defaults.
        QTest::newRow("double blank") << QByteArray("5  10 * 1 7") << defaults;
        // The text is cut at its first four blanks, so whatever follows stays together in the last
        // field.
        QTest::newRow("rest is the fifth")
            << QByteArray("5 10 * 1 7 8") << QList<QByteArray>{"5", "10", "*", "1", "7 8"};
    }
    void splitText() {
        QFETCH(QByteArray, schedule);
        QFETCH(QList<QByteArray>, fields);
        QCOMPARE(splitScheduleText(schedule), fields);
    }

    void joinFields() {
        // Blanks around a field are trimmed before joining. Left in, they would give the double
        // blanks that splitScheduleText answers with its defaults.
        QCOMPARE(joinScheduleFields({" 0", "12 ", "*", "*", "1"}), QByteArray("0 12 * * 1"));
    }

    void keyFilterAndPaste_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("field");
        QTest::newRow("digits and commas") << QByteArray("1,2,3") << QByteArray("1,2,3");
        QTest::newRow("blanks dropped") << QByteArray(" 1, 2 ") << QByteArray("1,2");
        QTest::newRow("letters dropped") << QByteArray("a1b;2\t") << QByteArray("12");
        // The same rule as in the field check: one star replaces all the rest.
        QTest::newRow("star wins") << QByteArray("5,*") << QByteArray("*");
        // Line breaks vanish without leaving a comma, so the digits on both sides grow together
        // into one number.
        QTest::newRow("line break") << QByteArray("5\r\n6") << QByteArray("56");
        QTest::newRow("nothing left") << QByteArray("abc") << QByteArray();
    }
    void keyFilterAndPaste() {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, field);
        QCOMPARE(normalizeScheduleInput(input), field);
    }

    void keys() {
        // Backspace is in the list because it arrives as a character too; refusing it would make
        // the field impossible to correct by keyboard.
        for (char c : QByteArray("0123456789*,\b"))
            if (c)
                QVERIFY2(isScheduleFieldKey(c), QByteArray(1, c).constData());
        // The signs are refused as keys although CheckScheduleField can read "-5" and "+7", which
        // may still stand in a text that was not typed here.
        for (char c : QByteArray(" -+ax;."))
            if (c)
                QVERIFY2(!isScheduleFieldKey(c), QByteArray(1, c).constData());
        // A text without a star comes back unchanged.
        QCOMPARE(collapseScheduleStar("5,*"), QByteArray("*"));
        QCOMPARE(collapseScheduleStar("5,6"), QByteArray("5,6"));
    }
};

WAYFOLD_TEST(ScheduleTest)
#include "tst_schedule.moc"
