#pragma once
// The launcher's scheduled runs: which nodes a minute runs, and the minute-aligned
// timing of the check.
//
// A schedule is on when its text begins with "=" (older files) or the node has
// nfScheduled. Each of its five fields (minute, hour, day of month, month, ISO day of
// week) matches when it contains "*" anywhere or, wrapped in commas, contains the
// current value wrapped in commas, written without leading zeros. So "5,20,35" matches
// any of its numbers, "*/15" matches every value, "05" never matches minute 5, and
// ranges, empty fields and missing fields match nothing.
#include <QByteArray>
#include <QDateTime>

#include <functional>

namespace organizer {

struct rVTNodeData;

bool scheduleIsOn(quint8 flags, const QByteArray& schedule);
bool ScheduleMatches(quint8 flags, const QByteArray& schedule, const QDateTime& when);

// The scheduler runs the node in the minute `when`: its macro is not empty after
// trimming, it is not a snippet and its schedule matches.
bool isScheduledRun(const rVTNodeData& node, const QDateTime& when);

// The timer the timing machine drives: one time-out at a time.
class IntervalTimer {
public:
    virtual ~IntervalTimer() = default;
    virtual void startIn(qint64 milliseconds) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

// When to examine which minute. The first time-out after the clock's seconds read "00"
// aligns the check to the minute boundary; no minute is examined before that, so the
// first check comes one minute after the alignment. From then on every time-out is set
// for the next boundary, and the last minute examined is remembered:
// - an early time-out (still in the examined minute) examines nothing;
// - a late one examines the minutes it missed, each once, in order, when they are at
//   most CatchUpMinutes; after a longer gap (a suspended machine, a clock set forward)
//   only the current minute is examined;
// - after the clock was set back, nothing is examined until it passes the last minute
//   examined.
// Alignment happens once: switching the check off and on again keeps it.
class ScheduleTiming {
public:
    using Clock = std::function<QDateTime()>;
    static constexpr qint64 kCatchUpMinutes = 5;

    ScheduleTiming(Clock clock, IntervalTimer& timer);

    // Called with the start of each minute to examine, in local time.
    std::function<void(const QDateTime& minute)> examine;

    // Switches the check on; a check that is on stays as it is.
    void start();
    void stop();
    bool isActive() const { return timer_.isActive(); }
    bool aligned() const { return aligned_; }
    // The timer's time-out.
    void timedOut();

private:
    static qint64 minuteOf(const QDateTime& time);
    void armForNextMinute(const QDateTime& now);

    Clock clock_;
    IntervalTimer& timer_;
    bool aligned_ = false;
    qint64 lastExamined_ = 0; // minutes since the epoch
};

} // namespace organizer
