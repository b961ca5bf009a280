/*
 * Tests the schedule text with its minute, hour, day, month and weekday fields, and the timing
 * machine that decides which minutes get examined. The matching tests hand a fixed date straight
 * to the functions. The timing tests go through TimingRig, which holds both the clock and the
 * timer: a test sets the clock, calls start(), plays each expiry with fireAt(), then reads the
 * armed interval and the list of examined minutes. No real time passes, so intervals can be
 * compared to the millisecond.
 */
#include "organizer/core/schedule/schedule_match.h"
#include "organizer/core/tree/node_data.h"
#include "tests/support/wayfold_test.h"

using namespace organizer;

namespace {

// A timer that only records what the machine asked of it.
class FakeIntervalTimer final : public IntervalTimer {
public:
    void startIn(qint64 milliseconds) override {
        active = true;
        lastInterval = milliseconds;
    }
    void stop() override { active = false; }
    bool isActive() const override { return active; }
    bool active = false;
    // Stays -1 until the first startIn(), so an interval of 0 cannot be mistaken for a timer that
    // was never armed.
    qint64 lastInterval = -1;
};

// The text needs its milliseconds, as in "2026-03-02 10:00:30.250"; text that does not fit the
// pattern gives an invalid QDateTime and no error.
QDateTime at(const char* text) {
    return QDateTime::fromString(QString::fromLatin1(text),
                                 QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
}

// The machine over a clock the test sets, with every examined minute recorded.
struct TimingRig {
    QDateTime now;
    FakeIntervalTimer timer;
    // Must stay below now and timer, which it uses and which have to be constructed first. The
    // lambdas capture this, so a rig must not be copied or moved.
    ScheduleTiming timing{[this] { return now; }, timer};
    QStringList examined;

    TimingRig() {
        timing.examine = [this](const QDateTime& minute) {
            examined << minute.toString(QStringLiteral("hh:mm"));
        };
    }
    // The timer fires at `time` (the machine had armed it).
    void fireAt(const char* time) {
        // A failing QVERIFY leaves fireAt() only, not the calling test; the clock then stays where
        // it was and later comparisons fail too.
        QVERIFY(timer.active);
        // Behaves as a one-shot timer: idle before timedOut() runs, so an active timer afterwards
        // means the machine has armed it again.
        timer.active = false;
        now = at(time);
        timing.timedOut();
    }
};

} // namespace

class ScheduleMatchTest : public QObject {
    Q_OBJECT

private slots:
    void matches_data() {
        QTest::addColumn<int>("flags");
        QTest::addColumn<QByteArray>("schedule");
        QTest::addColumn<QString>("when");
        QTest::addColumn<bool>("expected");
        // 2026-03-02 is a Monday, 2026-03-01 a Sunday.
        const int on = nfScheduled;
        QTest::newRow("first of the month at midnight")
            << on << QByteArray("0 0 1 * *") << "2026-03-01 00:00:00.000" << true;
        QTest::newRow("a minute later")
            << on << QByteArray("0 0 1 * *") << "2026-03-01 00:01:00.000" << false;
        QTest::newRow("schedule off")
            << 0 << QByteArray("0 0 1 * *") << "2026-03-01 00:00:00.000" << false;
        // The "=" replaces the flag, which is 0 here, and the 5 behind it is still the minute
        // field. Seconds do not count, so 17:05:30 matches.
        QTest::newRow("leading = switches it on")
            << 0 << QByteArray("=5 * * * *") << "2026-03-02 17:05:30.000" << true;
        QTest::newRow("leading = other minute")
            << 0 << QByteArray("=5 * * * *") << "2026-03-02 17:06:00.000" << false;
        // Weekdays run from 1 for Monday to 7 for Sunday, as in QDate::dayOfWeek(), so 0 names no
        // day.
        QTest::newRow("day of week 0 is no Sunday")
            << on << QByteArray("* * * * 0") << "2026-03-01 12:00:00.000" << false;
        QTest::newRow("day of week 7 is Sunday")
            << on << QByteArray("* * * * 7") << "2026-03-01 12:00:00.000" << true;
        QTest::newRow("day of week 1 is Monday")
            << on << QByteArray("* * * * 1") << "2026-03-02 12:00:00.000" << true;
        QTest::newRow("05 is not minute 5")
            << on << QByteArray("05 * * * *") << "2026-03-02 12:05:00.000" << false;
        QTest::newRow("5 is minute 5")
            << on << QByteArray("5 * * * *") << "2026-03-02 12:05:00.000" << true;
        // The step has no effect: 7 is no multiple of 15, yet the field matches like a plain "*".
        QTest::newRow("*/15 matches every value")
            << on << QByteArray("*/15 * * * *") << "2026-03-02 12:07:00.000" << true;
        QTest::newRow("a range matches nothing")
            << on << QByteArray("1-5 * * * *") << "2026-03-02 12:03:00.000" << false;
        QTest::newRow("a list matches each of its numbers")
            << on << QByteArray("5,20,35 * * * *") << "2026-03-02 12:20:00.000" << true;
        // Both 15 and 25 contain the digit 5, so a plain text search would match minute 5 by
        // mistake.
        QTest::newRow("a list does not match a part of a number")
            << on << QByteArray("15,25 * * * *") << "2026-03-02 12:05:00.000" << false;
        QTest::newRow("hour, day and month")
            << on << QByteArray("30 9 2 3 *") << "2026-03-02 09:30:59.000" << true;
        QTest::newRow("wrong month")
            << on << QByteArray("30 9 2 4 *") << "2026-03-02 09:30:00.000" << false;
        QTest::newRow("four fields never match")
            << on << QByteArray("* * * *") << "2026-03-02 09:30:00.000" << false;
        // Split at each single blank, this still gives five fields; it is the empty hour field
        // that prevents the match.
        QTest::newRow("an empty field never matches")
            << on << QByteArray("*  * * *") << "2026-03-02 09:30:00.000" << false;
        QTest::newRow("an empty text never matches")
            << on << QByteArray() << "2026-03-02 09:30:00.000" << false;
    }

    void matches() {
        QFETCH(int, flags);
        QFETCH(QByteArray, schedule);
        QFETCH(QString, when);
        QFETCH(bool, expected);
        QCOMPARE(ScheduleMatches(quint8(flags), schedule, at(when.toLatin1().constData())),
                 expected);
    }

    void scheduledRunsNeedAMacroAndNoSnippet() {
        rVTNodeData node;
        // Schedule and flag fit any minute, so the macro text and the snippet mark alone decide
        // the results below.
        node.Schedule = "* * * * *";
        node.Flags = nfScheduled;
        const QDateTime when = at("2026-03-02 09:30:00.000");
        node.Macro = "  \r\n ";
        QVERIFY(!isScheduledRun(node, when)); // empty after trimming
        node.Macro = "connect";
        QVERIFY(isScheduledRun(node, when));
        node.Flags |= nfSnippet;
        QVERIFY(!isScheduledRun(node, when));
        // Clears nfSnippet again, so that the next refusal can come only from the $snippet$ in the
        // macro text.
        node.Flags = nfScheduled;
        node.Macro = "say $snippet$";
        QVERIFY(!isScheduledRun(node, when));
    }

    void alignmentWaitsForTheMinuteBoundary() {
        TimingRig rig;
        rig.now = at("2026-03-02 10:00:30.250");
        rig.timing.start();
        QVERIFY(rig.timing.isActive());
        // 60000 - 30250 = 29750.
        QCOMPARE(rig.timer.lastInterval, 29750); // to 10:01:00
        rig.fireAt("2026-03-02 10:00:59.990");   // early: still aligning
        QVERIFY(!rig.timing.aligned());
        QCOMPARE(rig.timer.lastInterval, 10);
        rig.fireAt("2026-03-02 10:01:00.003"); // the first "00": aligned, nothing examined
        QVERIFY(rig.timing.aligned());
        QVERIFY(rig.examined.isEmpty());
        // Armed for the next boundary and not for a full minute from now: 60000 - 3 = 59997.
        QCOMPARE(rig.timer.lastInterval, 59997);
        rig.fireAt("2026-03-02 10:02:00.001");
        QCOMPARE(rig.examined, QStringList{"10:02"});
        // Switched off and on again: still aligned, the next minute is examined.
        rig.timing.stop();
        QVERIFY(!rig.timing.isActive());
        rig.now = at("2026-03-02 10:02:10.000");
        rig.timing.start();
        // 60000 - 10000 = 50000. The restart does not examine 10:02 a second time.
        QCOMPARE(rig.timer.lastInterval, 50000);
        rig.fireAt("2026-03-02 10:03:00.000");
        QCOMPARE(rig.examined, (QStringList{"10:02", "10:03"}));
    }

    void eachMinuteOnceWhateverTheTimerDoes() {
        TimingRig rig;
        rig.now = at("2026-03-02 10:00:30.000");
        rig.timing.start();
        // This firing only aligns the machine, which is why the list at the end starts with 10:02.
        rig.fireAt("2026-03-02 10:01:00.000");
        // Late by more than a second every time: the lateness does not add up.
        rig.fireAt("2026-03-02 10:02:01.500");
        // The 1500 ms of lateness are taken off the next wait: 60000 - 1500 = 58500.
        QCOMPARE(rig.timer.lastInterval, 58500);
        rig.fireAt("2026-03-02 10:03:01.900");
        // Early: the same minute is not examined twice.
        rig.fireAt("2026-03-02 10:03:59.000");
        // 10:03 was already examined at 10:03:01.900, so the early firing just waits the second
        // left until 10:04.
        QCOMPARE(rig.timer.lastInterval, 1000);
        rig.fireAt("2026-03-02 10:04:00.000");
        // So late that two minutes were missed: both are examined once, in order.
        rig.fireAt("2026-03-02 10:07:00.200");
        QCOMPARE(rig.examined, (QStringList{"10:02", "10:03", "10:04", "10:05", "10:06", "10:07"}));
    }

    // A gap of hours is not filled in: everything between 10:02 and 13:41 is dropped. A short gap
    // is, as eachMinuteOnceWhateverTheTimerDoes() shows for 10:04 to 10:07.
    void afterASuspendOnlyTheCurrentMinute() {
        TimingRig rig;
        rig.now = at("2026-03-02 10:00:30.000");
        rig.timing.start();
        rig.fireAt("2026-03-02 10:01:00.000");
        rig.fireAt("2026-03-02 10:02:00.000");
        rig.fireAt("2026-03-02 13:41:07.000"); // resumed hours later
        QCOMPARE(rig.examined, (QStringList{"10:02", "13:41"}));
        QCOMPARE(rig.timer.lastInterval, 53000);
    }

    void clockSetBackNeverRepeatsAMinute() {
        TimingRig rig;
        rig.now = at("2026-03-02 10:00:30.000");
        rig.timing.start();
        rig.fireAt("2026-03-02 10:01:00.000");
        rig.fireAt("2026-03-02 10:02:00.000");
        rig.fireAt("2026-03-02 10:03:00.000");
        rig.fireAt("2026-03-02 10:01:00.000"); // set back two minutes
        // Since fireAt() requires an armed timer, these calls also prove that the machine keeps
        // running through the minutes it skips. Nothing is examined until the clock passes 10:03,
        // the latest minute examined.
        rig.fireAt("2026-03-02 10:02:00.000");
        rig.fireAt("2026-03-02 10:03:00.000");
        QCOMPARE(rig.examined, (QStringList{"10:02", "10:03"}));
        rig.fireAt("2026-03-02 10:04:00.000");
        QCOMPARE(rig.examined, (QStringList{"10:02", "10:03", "10:04"}));
    }
};

WAYFOLD_TEST(ScheduleMatchTest)
#include "tst_schedule_match.moc"
