#pragma once
// The pane windows on real widgets: a plain-text edit with coloured text, and the
// one-shot timers of the user-interface thread.
#include "testterm/panes/terminal_view.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>

class QTimer;

namespace kestrum {

QColor toQColor(TColor color);
TColor fromQColor(const QColor& color);

// A pane window on a QPlainTextEdit. The user can select, copy and scroll, but text only
// ever enters through the pane: typing, paste, drop and middle-click insertion do not
// change the window. A line break is one paragraph break in the document and counts as
// the two characters CR LF here.
class QtTerminalView final : public QObject, public TerminalView {
    Q_OBJECT
public:
    explicit QtTerminalView(QPlainTextEdit* edit);
    ~QtTerminalView() override;

    int length() const override;
    QString lastChars(int n) const override;
    TColor lastCharColor() const override;
    void append(const QString& text, TColor color) override;
    void removeLast(int n) override;
    void replaceStart(int n, const QString& text, TColor color) override;
    void moveCaretToEnd() override;
    void setWordWrap(bool on) override;
    void beep() override;
    void setKeyHandler(std::function<void(char32_t)> handler) override;
    void beginBatch() override;
    void endBatch() override;

    QPlainTextEdit* edit() const { return edit_; }

    // Key-down filter of the window: Backspace and Delete never reach the control, and
    // every key that types a character goes to the key handler instead of the control.
    // Returns true when the event was taken.
    bool KeyDownFilter(QEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Document position of a pane position counted from the start (rounded up past a
    // line break it would cut).
    int documentPosition(int panePosition) const;
    // Document position of the pane position n characters before the end.
    int documentPositionFromEnd(int n) const;
    void typed(char32_t k);

    QPointer<QPlainTextEdit> edit_;
    std::function<void(char32_t)> keyHandler_;
    // One document edit for a whole batch: the widget lays out and scrolls once.
    QTextCursor batchCursor_;
    int batchDepth_ = 0;
    bool caretPending_ = false;
};

// One-shot timers on QTimer. A finished or stopped timer is kept for the next start:
// Telnet data can start one for every IAC it holds.
class QtTimerService final : public QObject, public TimerService {
    Q_OBJECT
public:
    explicit QtTimerService(QObject* parent = nullptr) : QObject(parent) {}
    ~QtTimerService() override;
    TimerId start(int ms, std::function<void()> fired) override;
    void stop(TimerId id) override;

private:
    struct Pending {
        TimerId id = 0;
        std::function<void()> fired;
    };
    QTimer* takeIdleTimer();
    void timedOut(QTimer* timer);

    QHash<TimerId, QTimer*> timers_;  // running timers by identifier
    QHash<QTimer*, Pending> pending_; // what each running timer calls
    QList<QTimer*> idle_;
    TimerId nextId_ = 0;
};

} // namespace kestrum
