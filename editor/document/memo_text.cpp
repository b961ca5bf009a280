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

void MemoText::clearAll() {
    memo_->clear();
    memo_->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
}

} // namespace zysedit
