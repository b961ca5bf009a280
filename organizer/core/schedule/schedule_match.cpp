/*
 * Tests a node's five-field schedule against a minute and drives the timer that hands out the
 * minutes to test. isScheduledRun() rules nodes out by their macro first, then ScheduleMatches()
 * takes the schedule text apart field by field. ScheduleTiming keeps itself going: start() arms
 * the first time-out, and timedOut() has to be called for each one, as it compares the clock with
 * lastExamined_, calls examine for the minutes due and arms the timer again.
 */
#include "organizer/core/schedule/schedule_match.h"

#include "organizer/core/tree/node_data.h"
#include "organizer/core/tree/text_coding.h"

namespace organizer {

namespace {

// The commas at both ends keep 5 from being found inside 15: ",15,20," does not contain ",5,".
QByteArray wrapped(const QByteArray& text) {
    return ',' + text + ',';
}

} // namespace

bool scheduleIsOn(quint8 flags, const QByteArray& schedule) {
    return schedule.startsWith('=') || (flags & nfScheduled) != 0;
}

bool ScheduleMatches(quint8 flags, const QByteArray& schedule, const QDateTime& when) {
    if (!scheduleIsOn(flags, schedule))
        return false;
    // The added blank ends the fifth field like the others; without it the loop would read that
    // field as empty and never match.
    QByteArray work = (schedule.startsWith('=') ? schedule.mid(1) : schedule) + ' ';
    const QDate date = when.date();
    const QTime time = when.time();
    const int current[] = {time.minute(), time.hour(), date.day(), date.month(), date.dayOfWeek()};
    for (const int value : current) {
        // Without a further blank the field is empty and the text stays as it is.
        const qsizetype blank = work.indexOf(' ');
        const QByteArray field = blank < 0 ? QByteArray() : work.left(blank);
        if (blank >= 0)
            work = work.mid(blank + 1);
        if (!field.contains('*') && !wrapped(field).contains(wrapped(QByteArray::number(value))))
            return false;
    }
    return true;
}

bool isScheduledRun(const rVTNodeData& node, const QDateTime& when) {
    if (isBlankText(node.Macro))
        return false;
    if (node.hasFlag(nfSnippet) || containsNoCase(node.Macro, "$SNIPPET$"))
        return false;
    return ScheduleMatches(node.Flags, node.Schedule, when);
}

ScheduleTiming::ScheduleTiming(Clock clock, IntervalTimer& timer)
    : clock_(std::move(clock)), timer_(timer) {}

qint64 ScheduleTiming::minuteOf(const QDateTime& time) {
    const qint64 ms = time.toMSecsSinceEpoch();
    // Rounds down before the epoch too, where plain division would round towards zero: -1 ms gives
    // minute -1, not 0.
    return ms >= 0 ? ms / 60000 : (ms - 59999) / 60000;
}

void ScheduleTiming::armForNextMinute(const QDateTime& now) {
    const qint64 next = (minuteOf(now) + 1) * 60000;
    timer_.startIn(qMax<qint64>(1, next - now.toMSecsSinceEpoch()));
}

void ScheduleTiming::start() {
    if (timer_.isActive())
        return;
    const QDateTime now = clock_();
    // Once aligned, lastExamined_ survives a stop and start, so timedOut() counts the minutes in
    // between as missed.
    if (!aligned_)
        lastExamined_ = minuteOf(now); // alignment waits for the next "00"
    armForNextMinute(now);
}

void ScheduleTiming::stop() {
    timer_.stop();
}

void ScheduleTiming::timedOut() {
    const QDateTime now = clock_();
    const qint64 minute = minuteOf(now);
    if (!aligned_) {
        // A time-out in a later minute than the one the check was switched on in has
        // passed a boundary, also when it came late.
        if (now.time().second() == 0 || minute > lastExamined_) {
            aligned_ = true;
            lastExamined_ = minute; // this minute is not examined
        }
        armForNextMinute(now);
        return;
    }
    if (minute > lastExamined_) {
        const qint64 missed = minute - lastExamined_ - 1;
        // With lastExamined_ 100, a time-out in minute 104 has missed 3 and examines 101 to 104;
        // one in minute 107 has missed 6 and examines 107 alone.
        const qint64 first = missed <= kCatchUpMinutes ? lastExamined_ + 1 : minute;
        // Moved on before the callbacks, so a time-out that arrives during one of them does not
        // examine the same minutes again.
        lastExamined_ = minute;
        for (qint64 m = first; m <= minute; ++m)
            if (examine)
                examine(QDateTime::fromMSecsSinceEpoch(m * 60000));
    }
    armForNextMinute(now);
}

} // namespace organizer
