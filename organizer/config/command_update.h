#pragma once
// The main window's command update ("Timer1", 200 ms): takes a snapshot of the window,
// computes every command's state (organizer/core/tree/command_states.h) and applies it,
// touching a control only where its state changed. While the tree or an option box has
// the focus the updates are coalesced through the timer, so that keyboard navigation
// in the tree loads the pages only for the node where the selection rests.
#include "organizer/core/tree/command_states.h"

#include <QObject>
#include <QTimer>

namespace config {

class TMainForm;

class CommandUpdate : public QObject {
    Q_OBJECT
public:
    static constexpr int kCoalesceMs = 200;

    explicit CommandUpdate(TMainForm& form);

    QTimer& timer() { return timer_; }
    // RequestCommandUpdate: now, or through the timer while the tree or an option box
    // has the focus.
    void request();
    // The update itself (the timer's handler).
    void run();
    organizer::WindowSnapshot snapshot() const;

private:
    TMainForm& form_;
    QTimer timer_;
};

} // namespace config
