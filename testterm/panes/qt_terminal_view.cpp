#include "testterm/panes/qt_terminal_view.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

namespace kestrum {

QColor toQColor(TColor color) {
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

TColor fromQColor(const QColor& color) {
    return static_cast<TColor>(color.red()) | (static_cast<TColor>(color.green()) << 8) |
           (static_cast<TColor>(color.blue()) << 16);
}

namespace {

QTextCharFormat colorFormat(TColor color) {
    QTextCharFormat format;
    format.setForeground(toQColor(color));
    return format;
}

// Pane text ("\r\n" line breaks) to document text ('\n' becomes a paragraph break).
QString documentText(const QString& text) {
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return out;
}

} // namespace

QtTerminalView::QtTerminalView(QPlainTextEdit* edit) : edit_(edit) {
    edit->setReadOnly(true);
    edit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    edit->setAcceptDrops(false);
    edit->setUndoRedoEnabled(false);
    // Typed characters are wanted even though the control itself is read-only.
    edit->setAttribute(Qt::WA_InputMethodEnabled, true);
    edit->installEventFilter(this);
}

QtTerminalView::~QtTerminalView() {
    if (edit_)
        edit_->removeEventFilter(this);
}

int QtTerminalView::length() const {
    const QTextDocument* doc = edit_->document();
    // characterCount() holds every paragraph break once plus the final one.
    return doc->characterCount() - 1 + doc->blockCount() - 1;
}

QString QtTerminalView::lastChars(int n) const {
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
    QTextCursor cursor(edit_->document());
    cursor.movePosition(QTextCursor::End);
    if (cursor.position() == 0)
        return 0;
    return fromQColor(cursor.charFormat().foreground().color());
}

void QtTerminalView::append(const QString& text, TColor color) {
    QTextCursor cursor(edit_->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(documentText(text), colorFormat(color));
    moveCaretToEnd();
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
    QTextCursor cursor(edit_->document());
    cursor.movePosition(QTextCursor::End);
    cursor.setPosition(documentPositionFromEnd(n), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    moveCaretToEnd();
}

void QtTerminalView::replaceStart(int n, const QString& text, TColor color) {
    QTextCursor cursor(edit_->document());
    cursor.setPosition(documentPosition(n), QTextCursor::KeepAnchor);
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    cursor.insertText(documentText(text), colorFormat(color));
    cursor.endEditBlock();
}

void QtTerminalView::moveCaretToEnd() {
    if (batchDepth_ > 0)
        caretPending_ = true;
    else
        edit_->moveCursor(QTextCursor::End);
}

void QtTerminalView::beginBatch() {
    if (batchDepth_++ > 0)
        return;
    batchCursor_ = QTextCursor(edit_->document());
    batchCursor_.beginEditBlock();
}

void QtTerminalView::endBatch() {
    if (batchDepth_ == 0 || --batchDepth_ > 0)
        return;
    batchCursor_.endEditBlock();
    if (caretPending_) {
        caretPending_ = false;
        edit_->moveCursor(QTextCursor::End);
    }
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
