#include "testterm/panes/qt_terminal_view.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace kestrum {

QColor toQColor(TColor color) {
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

TColor fromQColor(const QColor& color) {
    return static_cast<TColor>(color.red()) | (static_cast<TColor>(color.green()) << 8) |
           (static_cast<TColor>(color.blue()) << 16);
}

namespace {

// About one display frame: text arriving within it is shown together.
constexpr int kFrameMs = 16;

// Asks a pane window's view to put what is waiting into the document.
const QEvent::Type kFlushEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

QTextCharFormat colorFormat(TColor color) {
    QTextCharFormat format;
    format.setForeground(toQColor(color));
    return format;
}

bool isDocumentBreak(QChar c) {
    const char16_t u = c.unicode();
    if (u > u'\r' && u < 0x2029)
        return false; // the common case: one comparison pair
    return u == u'\n' || u == u'\r' || u == 0x2029 || u == 0xFDD0 ||
           u == 0xFDD1; // the paragraph separator and the frame marks break a block too
}

// Text as the document will count it: every character that makes a paragraph break when
// inserted ("\r\n" together, and a lone CR or LF) becomes "\r\n". Text already in that
// form (the pane's own) is returned as it is; otherwise the runs between breaks are copied
// whole.
QString paneForm(const QString& text) {
    const QChar* chars = text.constData();
    const qsizetype size = text.size();
    const auto pairAt = [&](qsizetype i) {
        return chars[i] == u'\r' && i + 1 < size && chars[i + 1] == u'\n';
    };
    qsizetype i = 0;
    for (; i < size; ++i) {
        if (!isDocumentBreak(chars[i]))
            continue;
        if (!pairAt(i))
            break;
        ++i;
    }
    if (i == size)
        return text;
    QString out;
    out.reserve(size + 16);
    qsizetype run = 0;
    for (i = 0; i < size; ++i) {
        if (!isDocumentBreak(chars[i]))
            continue;
        out.append(chars + run, i - run);
        if (pairAt(i))
            ++i;
        out += QStringLiteral("\r\n");
        run = i + 1;
    }
    out.append(chars + run, size - run);
    return out;
}

// Pane text ("\r\n" line breaks) to document text ('\n' becomes a paragraph break).
QString documentText(const QString& text) {
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return out;
}

// Whether pane text would be cut inside a line break at position at.
bool cutsLineBreak(const QString& text, qsizetype at) {
    return at > 0 && at < text.size() && text[at - 1] == u'\r';
}

} // namespace

void flushTerminalWindow(const QPlainTextEdit* edit) {
    if (!edit)
        return;
    QEvent flush(kFlushEvent);
    // Applying waiting text leaves the window as its readers already count it.
    QCoreApplication::sendEvent(const_cast<QPlainTextEdit*>(edit), &flush);
}

void QtTerminalView::ColoredText::append(const QString& paneText, TColor color) {
    if (paneText.isEmpty())
        return;
    text_ += paneText;
    if (!runs_.empty() && runs_.back().color == color)
        runs_.back().size += paneText.size();
    else
        runs_.push_back({color, paneText.size()});
}

void QtTerminalView::ColoredText::prepend(const QString& paneText, TColor color) {
    if (paneText.isEmpty())
        return;
    text_.prepend(paneText);
    if (!runs_.empty() && runs_.front().color == color)
        runs_.front().size += paneText.size();
    else
        runs_.push_front({color, paneText.size()});
}

void QtTerminalView::ColoredText::dropFront(qsizetype n) {
    n = std::min(n, text_.size());
    text_.remove(0, n);
    while (n > 0) {
        Run& first = runs_.front();
        if (first.size > n) {
            first.size -= n;
            break;
        }
        n -= first.size;
        runs_.pop_front();
    }
}

void QtTerminalView::ColoredText::dropBack(qsizetype n) {
    n = std::min(n, text_.size());
    text_.chop(n);
    while (n > 0) {
        Run& last = runs_.back();
        if (last.size > n) {
            last.size -= n;
            break;
        }
        n -= last.size;
        runs_.pop_back();
    }
}

void QtTerminalView::ColoredText::clear() {
    text_.clear();
    runs_.clear();
}

void QtTerminalView::ColoredText::insertAt(QTextCursor& cursor) const {
    qsizetype at = 0;
    for (const Run& run : runs_) {
        cursor.insertText(documentText(text_.mid(at, run.size)), colorFormat(run.color));
        at += run.size;
    }
}

QtTerminalView::QtTerminalView(QPlainTextEdit* edit) : edit_(edit) {
    edit->setReadOnly(true);
    edit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    edit->setAcceptDrops(false);
    edit->setUndoRedoEnabled(false);
    // Typed characters are wanted even though the control itself is read-only.
    edit->setAttribute(Qt::WA_InputMethodEnabled, true);
    edit->installEventFilter(this);
    documentLength_ = documentLength();
    connect(edit->document(), &QTextDocument::contentsChange, this,
            &QtTerminalView::documentChanged);
    frameTimer_ = new QTimer(this);
    frameTimer_->setSingleShot(true);
    frameTimer_->setInterval(kFrameMs);
    connect(frameTimer_, &QTimer::timeout, this, &QtTerminalView::flush);
}

QtTerminalView::~QtTerminalView() {
    if (edit_) {
        flush(); // the window outlives its pane and keeps showing what it was given
        edit_->removeEventFilter(this);
    }
}

int QtTerminalView::documentLength() const {
    const QTextDocument* doc = edit_->document();
    // characterCount() holds every paragraph break once plus the final one.
    return doc->characterCount() - 1 + doc->blockCount() - 1;
}

int QtTerminalView::length() const {
    return static_cast<int>(head_.size() + documentLength_ - dropped_ + tail_.size());
}

QString QtTerminalView::lastChars(int n) const {
    if (n <= tail_.size())
        return tail_.text().right(n);
    const_cast<QtTerminalView*>(this)->flush();
    QString out;
    const QTextDocument* doc = edit_->document();
    for (int pos = doc->characterCount() - 2; pos >= 0 && out.size() < n; --pos) {
        const QChar c = doc->characterAt(pos);
        if (c == QChar::ParagraphSeparator)
            out.prepend(QStringLiteral("\r\n"));
        else
            out.prepend(c);
    }
    return out.right(n);
}

TColor QtTerminalView::lastCharColor() const {
    if (!tail_.isEmpty())
        return tail_.lastColor();
    const_cast<QtTerminalView*>(this)->flush();
    QTextCursor cursor(edit_->document());
    cursor.movePosition(QTextCursor::End);
    if (cursor.position() == 0)
        return 0;
    return fromQColor(cursor.charFormat().foreground().color());
}

void QtTerminalView::append(const QString& text, TColor color) {
    tail_.append(paneForm(text), color);
    caretPending_ = true;
    scheduleFlush();
}

int QtTerminalView::documentPosition(int panePosition) const {
    const QTextDocument* doc = edit_->document();
    int pane = 0;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        const int textLength = block.length() - 1;
        if (panePosition <= pane + textLength)
            return block.position() + (panePosition - pane);
        pane += textLength + 2;
        if (panePosition <= pane || !block.next().isValid())
            return block.position() + textLength + (block.next().isValid() ? 1 : 0);
    }
    return 0;
}

qsizetype QtTerminalView::pastLineBreak(qsizetype panePosition) const {
    const QTextDocument* doc = edit_->document();
    qsizetype pane = 0;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        pane += block.length() - 1;
        if (panePosition <= pane || !block.next().isValid())
            return panePosition;
        pane += 2;
        if (panePosition < pane)
            return pane;
    }
    return panePosition;
}

int QtTerminalView::documentPositionFromEnd(int n) const {
    const QTextDocument* doc = edit_->document();
    int pane = 0;
    for (QTextBlock block = doc->lastBlock(); block.isValid(); block = block.previous()) {
        const int textLength = block.length() - 1;
        if (n <= pane + textLength)
            return block.position() + textLength - (n - pane);
        pane += textLength;
        if (!block.previous().isValid())
            return 0;
        pane += 2;     // the line break before this block
        if (n <= pane) // the count reaches into the line break: it goes whole
            return block.position() - 1;
    }
    return 0;
}

void QtTerminalView::removeLast(int n) {
    if (n <= 0)
        return;
    if (n <= tail_.size()) {
        qsizetype keep = tail_.size() - n;
        if (cutsLineBreak(tail_.text(), keep))
            --keep;
        tail_.dropBack(tail_.size() - keep);
        caretPending_ = true;
        scheduleFlush();
        return;
    }
    flush();
    QTextCursor cursor(edit_->document());
    cursor.movePosition(QTextCursor::End);
    cursor.setPosition(documentPositionFromEnd(n), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    moveCaretToEnd();
}

void QtTerminalView::replaceStart(int n, const QString& text, TColor color) {
    // The first n characters of the window as it will be go: from head_, then from the
    // document, then from tail_, the cut rounded up past a line break it would split.
    qsizetype cut = std::clamp<qsizetype>(n, 0, length());
    if (cut <= head_.size()) {
        if (cutsLineBreak(head_.text(), cut))
            ++cut;
        head_.dropFront(cut);
    } else {
        cut -= head_.size();
        head_.clear();
        const qsizetype documentLeft = documentLength_ - dropped_;
        if (cut <= documentLeft) {
            dropped_ = pastLineBreak(dropped_ + cut);
        } else {
            cut -= documentLeft;
            dropped_ = documentLength_;
            if (cutsLineBreak(tail_.text(), cut))
                ++cut;
            tail_.dropFront(cut);
        }
    }
    head_.prepend(paneForm(text), color);
    replaceStart_ = true;
    scheduleFlush();
}

void QtTerminalView::moveCaretToEnd() {
    if (waiting())
        caretPending_ = true;
    else
        edit_->moveCursor(QTextCursor::End);
}

void QtTerminalView::scheduleFlush() {
    if (!frameTimer_->isActive())
        frameTimer_->start();
}

void QtTerminalView::flush() {
    frameTimer_->stop();
    if (!edit_ || applying_)
        return;
    if (waiting()) {
        // Taken out first: the document's signals may call back into this view.
        ColoredText head;
        ColoredText tail;
        std::swap(head, head_);
        std::swap(tail, tail_);
        const bool replaceStart = std::exchange(replaceStart_, false);
        const qsizetype dropped = std::exchange(dropped_, 0);
        applying_ = true;
        QTextCursor cursor(edit_->document());
        cursor.beginEditBlock();
        if (replaceStart) {
            cursor.setPosition(documentPosition(static_cast<int>(dropped)),
                               QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            head.insertAt(cursor);
        }
        if (!tail.isEmpty()) {
            cursor.movePosition(QTextCursor::End);
            tail.insertAt(cursor);
        }
        cursor.endEditBlock();
        applying_ = false;
        documentLength_ = documentLength();
    }
    if (caretPending_) {
        caretPending_ = false;
        edit_->moveCursor(QTextCursor::End);
    }
}

void QtTerminalView::documentChanged() {
    if (applying_)
        return;
    documentLength_ = documentLength();
    if (!waiting())
        return;
    if (documentLength_ == 0) {
        // Cleared: what was waiting would have gone with the rest.
        head_.clear();
        tail_.clear();
        dropped_ = 0;
        replaceStart_ = false;
        caretPending_ = false;
        frameTimer_->stop();
        return;
    }
    // Someone wrote to the window without flushing first: what waits follows it.
    dropped_ = std::min(dropped_, documentLength_);
    frameTimer_->start(0);
}

void QtTerminalView::setWordWrap(bool on) {
    edit_->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    edit_->setWordWrapMode(on ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
}

void QtTerminalView::beep() {
    QApplication::beep();
}

void QtTerminalView::setKeyHandler(std::function<void(char32_t)> handler) {
    keyHandler_ = std::move(handler);
}

void QtTerminalView::typed(char32_t k) {
    if (keyHandler_)
        keyHandler_(k);
}

namespace {

// Gives the focus to the next (previous) control of the window that Tab reaches.
void moveFocus(QWidget* from, bool forward) {
    QWidget* next = from;
    do {
        next = forward ? next->nextInFocusChain() : next->previousInFocusChain();
    } while (next != from &&
             !(next->window() == from->window() && next->isVisible() && next->isEnabled() &&
               (next->focusPolicy() & Qt::TabFocus) && next->focusProxy() == nullptr));
    if (next != from)
        next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

// Ctrl+Tab (Ctrl+Shift+Tab) moves the focus on (back) from every pane window, the one
// that sends what is typed and the one that only shows, as in the desktop's other
// multi-line text controls; the key never reaches the page control, where it would
// switch the page.
bool paneFocusKey(QWidget* window, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) ||
        !(key->modifiers() & Qt::ControlModifier))
        return false;
    moveFocus(window, key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
    return true;
}

} // namespace

bool QtTerminalView::KeyDownFilter(QEvent* event) {
    if (event->type() == QEvent::InputMethod) {
        const QString text = static_cast<QInputMethodEvent*>(event)->commitString();
        for (char32_t k : text.toUcs4())
            typed(k);
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Tab goes to the peer as what it types (Ctrl+Tab moves on: paneFocusKey).
    switch (key->key()) {
    case Qt::Key_Backspace:
        typed(8);
        return true;
    case Qt::Key_Delete:
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        typed(13);
        return true;
    case Qt::Key_Escape:
        typed(27);
        return true;
    case Qt::Key_Tab:
        typed(9);
        return true;
    default:
        break;
    }
    // Ctrl with a letter or one of @ [ \ ] ^ _ types its control character, whatever the
    // platform puts into the event's text.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::ShiftModifier & ~Qt::KeypadModifier;
    if (mods == Qt::ControlModifier && key->key() >= Qt::Key_At &&
        key->key() <= Qt::Key_Underscore) {
        typed(static_cast<char32_t>(key->key() - Qt::Key_At));
        // Ctrl+C and Ctrl+A still copy and select in the window as well; the read-only
        // control inserts nothing.
        return !(key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll));
    }
    const QString text = key->text();
    if (text.isEmpty())
        return false; // navigation and selection keys stay with the control
    for (char32_t k : text.toUcs4())
        typed(k);
    return true;
}

bool QtTerminalView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_ && event->type() == kFlushEvent) {
        flush();
        return true;
    }
    if (watched == edit_) {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::ContextMenu:
            flush(); // what the user selects, copies or picks a command for is all shown
            break;
        default:
            break;
        }
    }
    if (watched == edit_ && paneFocusKey(edit_, event))
        return true;
    if (watched == edit_ && keyHandler_ && KeyDownFilter(event))
        return true;
    return QObject::eventFilter(watched, event);
}

QtTimerService::~QtTimerService() = default; // the timers are its children

QTimer* QtTimerService::takeIdleTimer() {
    if (!idle_.isEmpty())
        return idle_.takeLast();
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this, timer] { timedOut(timer); });
    return timer;
}

void QtTimerService::timedOut(QTimer* timer) {
    // A timer stopped while its time-out was already due stays silent.
    const auto it = pending_.find(timer);
    if (it == pending_.end())
        return;
    const std::function<void()> fired = std::move(it->fired);
    timers_.remove(it->id);
    pending_.erase(it);
    idle_.append(timer);
    fired(); // may start the next timer, on this very QTimer
}

TimerService::TimerId QtTimerService::start(int ms, std::function<void()> fired) {
    const TimerId id = ++nextId_;
    QTimer* timer = takeIdleTimer();
    pending_.insert(timer, Pending{id, std::move(fired)});
    timers_.insert(id, timer);
    timer->start(ms);
    return id;
}

void QtTimerService::stop(TimerId id) {
    if (QTimer* timer = timers_.take(id)) {
        timer->stop();
        pending_.remove(timer);
        idle_.append(timer);
    }
}

} // namespace kestrum
