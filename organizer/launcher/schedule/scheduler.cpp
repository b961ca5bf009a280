#include "organizer/launcher/schedule/scheduler.h"

#include "organizer/launcher/actions/launcher_runner.h"
#include "platform/process_environment.h"

#include <QTimer>

namespace launcher {

// The form's timer as the timing machine's: one precise time-out at a time, so that a
// coarse timer's early firing does not cost a round.
class LauncherScheduler::Timer final : public organizer::IntervalTimer {
public:
    explicit Timer(QTimer& timer) : timer_(timer) {
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
    }
    void startIn(qint64 milliseconds) override {
        timer_.start(int(qBound<qint64>(1, milliseconds, qint64(120000))));
    }
    void stop() override { timer_.stop(); }
    bool isActive() const override { return timer_.isActive(); }

private:
    QTimer& timer_;
};

LauncherScheduler::LauncherScheduler(QTimer& timer, const VTDataArray& nodes,
                                     LauncherRunner& runner, QObject* parent)
    : QObject(parent), timer_(std::make_unique<Timer>(timer)),
      clock_([] { return QDateTime::currentDateTime(); }),
      timing_([this] { return clock_(); }, *timer_), nodes_(nodes), runner_(runner) {
    timing_.examine = [this](const QDateTime& minute) { runScheduledNodes(minute); };
    connect(&timer, &QTimer::timeout, this, &LauncherScheduler::SchedulerTimerTimer);
}

LauncherScheduler::~LauncherScheduler() = default;

void LauncherScheduler::setClock(organizer::ScheduleTiming::Clock clock) {
    clock_ = std::move(clock);
}

void LauncherScheduler::SchedulerTimerTimer() {
    timing_.timedOut();
    platform::trimWorkingSet();
}

int LauncherScheduler::runScheduledNodes(const QDateTime& minute) {
    int runs = 0;
    // A run may show a box and let messages run, and a reload may then replace the
    // list: the bound is read again for each slot.
    for (int slot = 0; slot < nodes_.size(); ++slot) {
        if (!organizer::isScheduledRun(nodes_[slot], minute))
            continue;
        runner_.RunConnectionMacro(slot, false);
        ++runs;
    }
    return runs;
}

} // namespace launcher
