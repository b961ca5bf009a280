#pragma once
// The editor control as the document's text: loads arrive with Windows line breaks, as
// the editor writes them.
#include "editor/core/document.h"

class QsciScintilla;

namespace zysedit {

class MemoText : public DocumentText {
public:
    explicit MemoText(QsciScintilla* memo) : memo_(memo) {}
    QString text() const override;
    void loadText(const QString& text) override;
    void replaceKeepingView(const QString& text) override;
    void clearAll() override;

private:
    void replaceChangedPart(const QString& text);

    QsciScintilla* memo_;
};

} // namespace zysedit
