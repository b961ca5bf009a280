#include "editor/document/memo_text.h"

#include <Qsci/qsciscintilla.h>

namespace zysedit {

QString MemoText::text() const {
    return memo_->text();
}

void MemoText::loadText(const QString& text) {
    memo_->setText(text);
    memo_->convertEols(QsciScintilla::EolWindows);
}

void MemoText::replaceKeepingView(const QString& text) {
    int lineFrom = 0, indexFrom = 0, lineTo = 0, indexTo = 0;
    memo_->getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
    int caretLine = 0, caretIndex = 0;
    memo_->getCursorPosition(&caretLine, &caretIndex);
    const long firstLine = memo_->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
    const long xOffset = memo_->SendScintilla(QsciScintillaBase::SCI_GETXOFFSET);

    loadText(text);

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
