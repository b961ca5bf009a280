#include "editor/document/memo_text.h"

#include <Qsci/qsciscintilla.h>

namespace zysedit {

QString MemoText::text() const {
    return memo_->text();
}

void MemoText::loadText(const QString& text) {
    using Sci = QsciScintillaBase;
    // Appended to the emptied control, the text leaves the caret at its start and the view
    // at its top: nothing asks for the position of its end, so with word wrap on only the
    // lines shown are wrapped now and the rest while the editor is idle.
    memo_->clear();
    const QByteArray bytes = text.toUtf8();
    memo_->SendScintilla(Sci::SCI_APPENDTEXT, static_cast<unsigned long>(bytes.size()),
                         bytes.constData());
    memo_->convertEols(QsciScintilla::EolWindows);
    memo_->SendScintilla(Sci::SCI_EMPTYUNDOBUFFER);
}

void MemoText::replaceChangedPart(const QString& text) {
    const QString current = memo_->text();
    // Only the run between the longest common start and end is replaced, never splitting
    // a surrogate pair, as one undo step.
    const qsizetype limit = qMin(current.size(), text.size());
    qsizetype head = 0;
    while (head < limit && current.at(head) == text.at(head))
        ++head;
    if (head > 0 && current.at(head - 1).isHighSurrogate())
        --head;
    qsizetype tail = 0;
    while (tail < limit - head &&
           current.at(current.size() - 1 - tail) == text.at(text.size() - 1 - tail))
        ++tail;
    if (tail > 0 && current.at(current.size() - tail).isLowSurrogate())
        --tail;
    const long from = long(QStringView(current).left(head).toUtf8().size());
    const long to = long(memo_->SendScintilla(QsciScintillaBase::SCI_GETLENGTH)) -
                    long(QStringView(current).right(tail).toUtf8().size());
    const QByteArray replacement = QStringView(text).mid(head, text.size() - head - tail).toUtf8();
    memo_->beginUndoAction();
    memo_->SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, from, to);
    memo_->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, replacement.size(),
                         replacement.constData());
    memo_->endUndoAction();
}

void MemoText::replaceKeepingView(const QString& text) {
    int lineFrom = 0, indexFrom = 0, lineTo = 0, indexTo = 0;
    memo_->getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
    int caretLine = 0, caretIndex = 0;
    memo_->getCursorPosition(&caretLine, &caretIndex);
    const long firstLine = memo_->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
    const long xOffset = memo_->SendScintilla(QsciScintillaBase::SCI_GETXOFFSET);

    replaceChangedPart(text);

    // A replacement may be shorter than what it replaced: positions are kept within the
    // new lines.
    const auto clampIndex = [this](int& line, int& index) {
        line = qBound(0, line, qMax(0, memo_->lines() - 1));
        QString lineText = memo_->text(line);
        while (lineText.endsWith(QLatin1Char('\n')) || lineText.endsWith(QLatin1Char('\r')))
            lineText.chop(1);
        index = qBound(0, index, int(lineText.size()));
    };
    clampIndex(caretLine, caretIndex);
    if (lineFrom >= 0 && (lineFrom != lineTo || indexFrom != indexTo)) {
        clampIndex(lineFrom, indexFrom);
        clampIndex(lineTo, indexTo);
        // The selection is set with its anchor first, so the caret ends at its own end.
        if (caretLine == lineFrom && caretIndex == indexFrom)
            memo_->setSelection(lineTo, indexTo, lineFrom, indexFrom);
        else
            memo_->setSelection(lineFrom, indexFrom, lineTo, indexTo);
    } else {
        memo_->setCursorPosition(caretLine, caretIndex);
    }
    memo_->SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, firstLine);
    memo_->SendScintilla(QsciScintillaBase::SCI_SETXOFFSET, xOffset);
}

void MemoText::clearAll() {
    memo_->clear();
    memo_->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
}

} // namespace zysedit
