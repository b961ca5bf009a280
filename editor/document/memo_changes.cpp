#include "editor/document/memo_changes.h"

#include "editor/document/memo_accessible.h"

#include <QAccessible>

#include <Qsci/qsciscintilla.h>

namespace zysedit {

using Sci = QsciScintillaBase;

MemoChanges::MemoChanges(QsciScintilla* memo) : QObject(memo), memo_(memo) {
    setObjectName(QStringLiteral("memoChanges"));
    MemoAccessible::InstallFactory();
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
        QAccessibleTextSelectionEvent event(memo_, OffsetOfPosition(memo_, from),
                                            OffsetOfPosition(memo_, to));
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
        linesBefore_ = memo_->lines();
        QMetaObject::invokeMethod(this, &MemoChanges::finish, Qt::QueuedConnection);
    }
    if (QAccessible::isActive()) {
        if (type & Sci::SC_MOD_BEFOREINSERT) {
            insertedAt_ = position;
            insertedLength_ = length;
        } else {
            QAccessibleTextRemoveEvent event(memo_, OffsetOfPosition(memo_, position),
                                             TextBetween(memo_, position, position + length));
            QAccessible::updateAccessibility(&event);
        }
    }
    emit changing();
}

void MemoChanges::announceInsertion() {
    if (insertedAt_ < 0)
        return;
    const long at = insertedAt_;
    insertedAt_ = -1;
    if (!QAccessible::isActive())
        return;
    QAccessibleTextInsertEvent event(memo_, OffsetOfPosition(memo_, at),
                                     TextBetween(memo_, at, at + insertedLength_));
    QAccessible::updateAccessibility(&event);
}

void MemoChanges::finish() {
    finishQueued_ = false;
    announceInsertion();
    emit memo_->textChanged();
    if (memo_->lines() != linesBefore_)
        emit memo_->linesChanged();
}

void MemoChanges::caretMoved() {
    if (!QAccessible::isActive())
        return;
    const int offset = OffsetOfPosition(memo_, memo_->SendScintilla(Sci::SCI_GETCURRENTPOS));
    if (offset == caretOffset_)
        return;
    caretOffset_ = offset;
    QAccessibleTextCursorEvent event(memo_, offset);
    QAccessible::updateAccessibility(&event);
}

} // namespace zysedit
