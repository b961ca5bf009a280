#pragma once
// The pane windows on real widgets: a plain-text edit with coloured text, and the
// one-shot timers of the user-interface thread.
#include "testterm/core/panes/terminal_view.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>

#include <deque>

class QTimer;

namespace kestrum {

QColor toQColor(TColor color);
TColor fromQColor(const QColor& color);

// Shows what a pane window holds before anyone reads or writes its widget directly:
// code outside the pane calls it on a pane window before it reads the document, moves
// its caret or writes to it. Does nothing for a window that is not a pane's.
void flushTerminalWindow(const QPlainTextEdit* edit);

// A pane window on a QPlainTextEdit. The user can select, copy and scroll, but text only
// ever enters through the pane: typing, paste, drop and middle-click insertion do not
// change the window. A line break is one paragraph break in the document and counts as
// the two characters CR LF here.
//
// Text reaches the document once per display frame: appends and trims in between are
// kept as a model of the window (what the document will hold), so that a fast link costs
// one layout per frame and text that a later trim removes is never laid out at all. Every
// read through this interface sees the model; flush() applies it. Clearing the widget
// drops what was waiting, as it would have dropped it from the document.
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

    // Puts what is waiting into the document now.
    void flush();
    // Whether text or a trim waits for the next frame to reach the document.
    bool hasWaitingText() const { return waiting(); }

    // Key-down filter of the window: Backspace and Delete never reach the control, and
    // every key that types a character goes to the key handler instead of the control.
    // Returns true when the event was taken.
    bool KeyDownFilter(QEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Text in pane form (every line break "\r\n") as runs of one colour.
    class ColoredText {
    public:
        qsizetype size() const { return text_.size(); }
        bool isEmpty() const { return text_.isEmpty(); }
        const QString& text() const { return text_; }
        TColor lastColor() const { return runs_.back().color; }
        void append(const QString& paneText, TColor color);
        void prepend(const QString& paneText, TColor color);
        // Drops n characters from the front or the back.
        void dropFront(qsizetype n);
        void dropBack(qsizetype n);
        void clear();
        // Inserts the runs at the cursor, each in its colour.
        void insertAt(QTextCursor& cursor) const;

    private:
        struct Run {
            TColor color;
            qsizetype size;
        };
        QString text_;
        std::deque<Run> runs_;
    };

    // Document position of a pane position counted from the start (rounded up past a
    // line break it would cut).
    int documentPosition(int panePosition) const;
    // Document position of the pane position n characters before the end.
    int documentPositionFromEnd(int n) const;
    // The pane position itself, or one further when it falls inside a line break.
    qsizetype pastLineBreak(qsizetype panePosition) const;
    // Length of the document itself, each line break counting two.
    int documentLength() const;
    bool waiting() const { return replaceStart_ || !tail_.isEmpty(); }
    void scheduleFlush();
    void documentChanged();
    void typed(char32_t k);

    QPointer<QPlainTextEdit> edit_;
    std::function<void(char32_t)> keyHandler_;
    // The window as it will be: head_ + the document without its first dropped_
    // characters + tail_. head_ and dropped_ are in use only while replaceStart_ is set.
    ColoredText head_;
    ColoredText tail_;
    qsizetype documentLength_ = 0;
    qsizetype dropped_ = 0;
    bool replaceStart_ = false;
    bool caretPending_ = false;
    bool applying_ = false; // the document changes are this view's own
    QTimer* frameTimer_ = nullptr;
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
