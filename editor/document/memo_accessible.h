#pragma once
// What assistive technologies read of the editor control: its text, caret and selection,
// and the edits they ask for. Offsets are UTF-16 units, as QString counts them, found from
// the line starts the control keeps and the one line an offset falls in: neither a key nor
// a reader's question counts the text from its start, which in a large macro would cost
// more than the key itself.
#include <QAccessibleEditableTextInterface>
#include <QAccessibleTextInterface>
#include <QAccessibleWidget>

class QsciScintilla;

namespace zysedit {

// The accessible offset of a byte position of the control, and back. Offsets beyond the
// text end at its end.
int offsetOfPosition(QsciScintilla* memo, long position);
long positionOfOffset(QsciScintilla* memo, int offset);
// The accessible length of the whole text.
int accessibleLength(QsciScintilla* memo);
// The line of a byte position and the characters before it in that line, as the control's
// getCursorPosition() counts them (a character outside the Basic Multilingual Plane is
// one), without a message to the control for each character: in a line of one-byte
// characters without reading the line at all.
void lineAndIndexOfPosition(QsciScintilla* memo, long position, int* line, int* index);
// The text between two byte positions.
QString textBetween(QsciScintilla* memo, long from, long to);

class MemoAccessible : public QAccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface {
public:
    explicit MemoAccessible(QsciScintilla* memo);

    // Makes every QsciScintilla with a MemoChanges child told by a MemoAccessible; other
    // controls keep the library's own accessible object. Installed once; the control's
    // accessible object is kept once made, so the child comes before anything asks for it.
    static void installFactory();

    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;
    // The widget's text(QAccessible::Text) stays callable beside the text interface's.
    using QAccessibleWidget::text;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    QsciScintilla* memo() const;
    // The boundary rules run over the lines around `offset` only.
    enum class Side { Before, At, After };
    QString around(Side side, int offset, QAccessible::TextBoundaryType boundaryType,
                   int* startOffset, int* endOffset) const;
};

} // namespace zysedit
