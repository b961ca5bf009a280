#pragma once
// The launcher's scheduled runs: once a minute, aligned to the minute boundary, every
// node of VTData whose schedule matches that minute is run in slot order, without
// asking. The runs are not counted and change neither the selected node nor the run
// to repeat.
#include "organizer/core/schedule/schedule_match.h"
#include "organizer/launcher/connection_list.h"

#include <QObject>

#include <memory>

class QTimer;

namespace launcher {

class LauncherRunner;

class LauncherScheduler : public QObject {
    Q_OBJECT
public:
    // `timer` is the form's "SchedulerTimer"; `nodes` and `runner` are the form's.
    LauncherScheduler(QTimer& timer, const VTDataArray& nodes, LauncherRunner& runner,
                      QObject* parent = nullptr);
    ~LauncherScheduler() override;

    void start() { timing_.start(); }
    void stop() { timing_.stop(); }
    bool isActive() const { return timing_.isActive(); }

    // Tests give the scheduler a clock of their own.
    void setClock(organizer::ScheduleTiming::Clock clock);
    // The timer's handler.
    void SchedulerTimerTimer();
    // Runs every node scheduled for `minute`; returns how many were run.
    int runScheduledNodes(const QDateTime& minute);

private:
    class Timer;
    std::unique_ptr<Timer> timer_;
    organizer::ScheduleTiming::Clock clock_;
    organizer::ScheduleTiming timing_;
    const VTDataArray& nodes_;
    LauncherRunner& runner_;
};

} // namespace launcher
