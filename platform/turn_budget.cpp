#include "platform/turn_budget.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

namespace platform {

TurnBudget& TurnBudget::instance() {
    // Belongs to the application; made again should a new application object follow.
    static QPointer<TurnBudget> budget;
    if (!budget)
        budget = new TurnBudget;
    return *budget;
}

TurnBudget* TurnBudget::onThisThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return nullptr;
    return &instance();
}

TurnBudget::TurnBudget() {
    // Lives as long as the application; its timer belongs to the window thread.
    if (QCoreApplication* app = QCoreApplication::instance())
        setParent(app);
    turnEnd_ = new QTimer(this);
    turnEnd_->setSingleShot(true);
    // A timer of its own, not a posted call: it comes due only when the loop has looked
    // at input, paint and the other timers.
    turnEnd_->setInterval(0);
    connect(turnEnd_, &QTimer::timeout, this, &TurnBudget::endTurn);
}

bool TurnBudget::spent() {
    if (!running_) {
        // The first batch of a turn always goes, so that reading makes progress whatever
        // the budget.
        running_ = true;
        counted_ = false;
        clock_.start();
        turnEnd_->start();
        return false;
    }
    const bool over = clock_.elapsed() >= budgetMs_;
    if (over && !counted_) {
        counted_ = true;
        ++spentTurns_;
    }
    return over;
}

void TurnBudget::afterTurn(QObject* context, std::function<void()> resume) {
    waiting_.push_back({context, std::move(resume)});
    if (!turnEnd_->isActive())
        turnEnd_->start();
}

void TurnBudget::endTurn() {
    running_ = false;
    // Those that resume now start the next turn and may wait again.
    std::vector<Waiting> waiting;
    waiting.swap(waiting_);
    for (Waiting& w : waiting)
        if (w.context)
            w.resume();
}

} // namespace platform
