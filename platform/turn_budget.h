#pragma once
// The share of one event-loop turn that reading from links may take on the window thread.
//
// A flood on one socket, or on many at once, must not keep the loop from painting and
// answering the user: readers ask spent() before each batch they take, and once this
// turn's time is spent they leave the rest where it waits (the system's buffers) and ask
// to be resumed by afterTurn(). The turn ends when the loop has been round once, timers,
// input and paint included; the waiting readers then go on in the order they stopped.
#include <QObject>
#include <QPointer>

#include <QElapsedTimer>

#include <functional>
#include <vector>

class QTimer;

namespace platform {

class TurnBudget : public QObject {
    Q_OBJECT
public:
    // Reading time of one turn; what one batch takes beyond it is not cut short.
    static constexpr int kDefaultBudgetMs = 10;

    // The budget of the window thread (created on first use, on that thread).
    static TurnBudget& instance();
    // The window thread's budget when called on that thread; null on any other thread,
    // whose loop it does not pace.
    static TurnBudget* onThisThread();

    // Whether this turn's time is spent. The first call of a turn starts its clock and
    // answers false: one batch per turn always goes (a budget of 0 allows just that one).
    bool spent();
    // Calls `resume` once the loop has been round; nothing when `context` is gone by then.
    void afterTurn(QObject* context, std::function<void()> resume);

    void setBudgetMs(int ms) { budgetMs_ = ms; }
    int budgetMs() const { return budgetMs_; }
    // Turns that ran out of time so far (for tests and benchmarks).
    quint64 spentTurns() const { return spentTurns_; }

private:
    TurnBudget();
    void endTurn();

    struct Waiting {
        QPointer<QObject> context;
        std::function<void()> resume;
    };
    QTimer* turnEnd_ = nullptr;
    QElapsedTimer clock_;
    bool running_ = false;
    bool counted_ = false;
    int budgetMs_ = kDefaultBudgetMs;
    quint64 spentTurns_ = 0;
    std::vector<Waiting> waiting_;
};

} // namespace platform
