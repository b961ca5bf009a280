#pragma once
// What a terminal pane needs of the windows it writes to and of the timers it runs, so
// that the pane engine works the same on the real widgets and in tests.
#include <QString>

#include <cstdint>
#include <functional>

namespace kestrum {

// A Windows colour value, 0x00BBGGRR.
using TColor = std::uint32_t;

// One pane window. Its text is seen as the pane counts it: a line break is the two
// characters CR LF, in length(), lastChars() and every count handed in. A count that would
// cut a line break in two takes the whole line break.
class TerminalView {
public:
    virtual ~TerminalView() = default;

    // Number of characters, each line break counting two.
    virtual int length() const = 0;
    // The last n characters (fewer when the window is shorter); a line break reads "\r\n".
    virtual QString lastChars(int n) const = 0;
    // Colour of the last character; 0 when the window is empty.
    virtual TColor lastCharColor() const = 0;
    // Appends text in a colour at the end, "\r\n" in it making a line break; the caret is
    // left at the end.
    virtual void append(const QString& text, TColor color) = 0;
    // Removes the last n characters.
    virtual void removeLast(int n) = 0;
    // Replaces the first n characters by text in a colour.
    virtual void replaceStart(int n, const QString& text, TColor color) = 0;
    virtual void moveCaretToEnd() = 0;
    virtual void setWordWrap(bool on) = 0;
    // The system's error beep.
    virtual void beep() = 0;
    // Receives each character the user types into the window (Enter as 13, Backspace as
    // 8). The window never inserts typed text itself.
    virtual void setKeyHandler(std::function<void(char32_t)> handler) = 0;
    // Changes between beginBatch and endBatch may be shown together at endBatch; reads
    // always see every change made so far. Batches nest.
    virtual void beginBatch() {}
    virtual void endBatch() {}
};

// Holds a batch open on a view for the scope.
class ViewBatch {
public:
    explicit ViewBatch(TerminalView* view) : view_(view) {
        if (view_)
            view_->beginBatch();
    }
    ~ViewBatch() {
        if (view_)
            view_->endBatch();
    }
    ViewBatch(const ViewBatch&) = delete;
    ViewBatch& operator=(const ViewBatch&) = delete;

private:
    TerminalView* view_;
};

// Where a pane shows that it logs: a panel that is shown while logging, with the number of
// bytes the log file holds.
class LogIndicator {
public:
    virtual ~LogIndicator() = default;
    virtual void showLogging(bool on) = 0;
    virtual void showBytes(std::int64_t bytes) = 0;
};

// One-shot timers of the user-interface thread.
class TimerService {
public:
    using TimerId = std::uintptr_t;
    virtual ~TimerService() = default;
    // Starts a timer that calls fired once after ms milliseconds; returns its non-zero
    // identifier. A fired timer is finished: stopping it afterwards does nothing.
    virtual TimerId start(int ms, std::function<void()> fired) = 0;
    virtual void stop(TimerId id) = 0;
};

} // namespace kestrum
