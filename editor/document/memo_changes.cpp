/*
 * Turns Scintilla's notices before a change into accessibility events, the changing() signal and
 * one edited() range for a run of changes. The first change queues finish(), later ones adjust the
 * range, and finish() emits edited(), textChanged() and, if the line count differs, linesChanged()
 * from the event loop. An insertion is announced late, once its text can be read; a removal at
 * once, while it still can.
 */
#include "editor/document/memo_changes.h"

#include "editor/document/memo_accessible.h"

#include <QAccessible>

#include <Qsci/qsciscintilla.h>

namespace zysedit {

using Sci = QsciScintillaBase;

MemoChanges::MemoChanges(QsciScintilla* memo) : QObject(memo), memo_(memo) {
    setObjectName(QStringLiteral("memoChanges"));
    MemoAccessible::installFactory();
    // Notices after a change are masked out, so the control does not emit textChanged() and
    // linesChanged() for it; finish() does.
    memo_->SendScintilla(Sci::SCI_SETMODEVENTMASK,
                         long(Sci::SC_MOD_BEFOREINSERT | Sci::SC_MOD_BEFOREDELETE));
    connect(memo_, &Sci::SCN_MODIFIED, this,
            [this](int position, int type, const char*, int length, int, int, int, int, int, int) {
                modified(position, type, length);
            });
    connect(memo_, &QsciScintilla::cursorPositionChanged, this, &MemoChanges::caretMoved);
    connect(memo_, &QsciScintilla::selectionChanged, this, [this] {
        if (!QAccessible::isActive())
            return;
        const long from = memo_->SendScintilla(Sci::SCI_GETSELECTIONSTART);
        const long to = memo_->SendScintilla(Sci::SCI_GETSELECTIONEND);
        QAccessibleTextSelectionEvent event(memo_, offsetOfPosition(memo_, from),
                                            offsetOfPosition(memo_, to));
        QAccessible::updateAccessibility(&event);
    });
}

void MemoChanges::modified(int position, int type, int length) {
    if (!(type & (Sci::SC_MOD_BEFOREINSERT | Sci::SC_MOD_BEFOREDELETE)))
        return;
    // What was inserted before this change is in the text now, where it was inserted.
    announceInsertion();
    if (!finishQueued_) {
        finishQueued_ = true;
        // The text is still unchanged here, so this is the old line count.
        linesBefore_ = memo_->lines();
        QMetaObject::invokeMethod(this, &MemoChanges::finish, Qt::QueuedConnection);
    }
    trackEdit(position, type & Sci::SC_MOD_BEFOREINSERT ? length : -length);
    if (QAccessible::isActive()) {
        if (type & Sci::SC_MOD_BEFOREINSERT) {
            insertedAt_ = position;
            insertedLength_ = length;
        } else {
            QAccessibleTextRemoveEvent event(memo_, offsetOfPosition(memo_, position),
                                             textBetween(memo_, position, position + length));
            QAccessible::updateAccessibility(&event);
        }
    }
    emit changing();
}

void MemoChanges::announceInsertion() {
    if (insertedAt_ < 0)
        return;
    const long at = insertedAt_;
    // Cleared before the check, so an insertion is dropped, not told later, if accessibility has
    // been switched off.
    insertedAt_ = -1;
    if (!QAccessible::isActive())
        return;
    QAccessibleTextInsertEvent event(memo_, offsetOfPosition(memo_, at),
                                     textBetween(memo_, at, at + insertedLength_));
    QAccessible::updateAccessibility(&event);
}

// Inserting 3 bytes at 10 gives 10 to 13. Inserting 2 at 5 then makes it 5 to 15, and deleting 8
// at 10 cuts the end to max(10, 15 - 8) = 10. A deletion that comes first leaves an empty range at
// its position.
void MemoChanges::trackEdit(long position, long length) {
    if (editedFrom_ < 0) {
        editedFrom_ = editedTo_ = position;
    } else if (position < editedTo_) {
        // Text before the part's end moves its end along.
        editedTo_ = qMax(position, editedTo_ + length);
    }
    editedFrom_ = qMin(editedFrom_, position);
    if (length > 0)
        editedTo_ = qMax(editedTo_, position + length);
}

void MemoChanges::finish() {
    // Cleared first, so that a change made by a slot below queues its own finish().
    finishQueued_ = false;
    announceInsertion();
    if (editedFrom_ >= 0) {
        const long length = memo_->SendScintilla(Sci::SCI_GETLENGTH);
        const long from = qMin(editedFrom_, length);
        const long to = qBound(from, editedTo_, length);
        // Reset before the signal, as a slot that edits starts a new range.
        editedFrom_ = editedTo_ = -1;
        emit edited(from, to);
    }
    emit memo_->textChanged();
    if (memo_->lines() != linesBefore_)
        emit memo_->linesChanged();
}

void MemoChanges::caretMoved() {
    if (!QAccessible::isActive())
        return;
    const int offset = offsetOfPosition(memo_, memo_->SendScintilla(Sci::SCI_GETCURRENTPOS));
    // A notice that leaves the caret at the offset last told is not repeated.
    if (offset == caretOffset_)
        return;
    caretOffset_ = offset;
    QAccessibleTextCursorEvent event(memo_, offset);
    QAccessible::updateAccessibility(&event);
}

} // namespace zysedit
