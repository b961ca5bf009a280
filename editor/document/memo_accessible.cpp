/*
 * Answers an assistive technology's questions about the editor's text and carries out its edits,
 * converting between the UTF-16 offsets of Qt's accessibility interface and Scintilla's byte
 * positions. An offset is the line's start, taken from the control's index, plus the units inside
 * that line; a line of single-byte characters needs arithmetic alone, another has its bytes read.
 * The factory makes a MemoAccessible for a control with a MemoChanges child. That object holds no
 * text or offsets of its own and asks the control anew on each call. Its edits are Scintilla
 * messages, so MemoChanges hears of them as it does of typed ones.
 */
#include "editor/document/memo_accessible.h"

#include "editor/core/text_offsets.h"
#include "editor/document/memo_changes.h"

#include <QAccessible>

#include <Qsci/qsciscintilla.h>

namespace zysedit {

namespace {

using Sci = QsciScintillaBase;

// The control keeps the UTF-16 offset of every line start once asked to; it keeps it up to
// date with each change, line by line.
void keepLineOffsets(QsciScintilla* memo) {
    // Scintilla counts allocations of the index, so the check keeps repeated calls from adding to
    // that count.
    if (!(memo->SendScintilla(Sci::SCI_GETLINECHARACTERINDEX) & Sci::SC_LINECHARACTERINDEX_UTF16))
        memo->SendScintilla(Sci::SCI_ALLOCATELINECHARACTERINDEX, Sci::SC_LINECHARACTERINDEX_UTF16);
}

long lineStart(QsciScintilla* memo, long line) {
    return memo->SendScintilla(Sci::SCI_POSITIONFROMLINE, line);
}

// The UTF-16 offset of a line's first character, read from the index. The index must exist by
// then, which is why the functions that need it start with keepLineOffsets().
int lineOffset(QsciScintilla* memo, long line) {
    return int(memo->SendScintilla(Sci::SCI_INDEXPOSITIONFROMLINE, line,
                                   long(Sci::SC_LINECHARACTERINDEX_UTF16)));
}

QByteArray bytes(QsciScintilla* memo, long from, long to) {
    // SCI_GETTEXTRANGE writes a zero byte after the text, so the buffer has one byte more, which
    // chop() takes off again.
    QByteArray bytes(qMax(0L, to - from) + 1, '\0');
    memo->SendScintilla(Sci::SCI_GETTEXTRANGE, int(from), int(to), bytes.data());
    bytes.chop(1);
    return bytes;
}

long lineEnd(QsciScintilla* memo, long line) {
    const long next = lineStart(memo, line + 1);
    return next < 0 ? memo->SendScintilla(Sci::SCI_GETLENGTH) : next; // -1 past the last line
}

// Whether every character of a line (its break included) is one byte, as in a line of
// ASCII: its offsets are then its byte indexes, found without reading the line.
bool singleByteLine(QsciScintilla* memo, long line) {
    // Compares the line's length in UTF-16 units with its length in bytes. "abc\n" has 4 of both;
    // "añc\n" has 4 units but 5 bytes, as ñ takes two.
    return lineOffset(memo, line + 1) - lineOffset(memo, line) ==
           lineEnd(memo, line) - lineStart(memo, line);
}

// A line's bytes with its line break, or its first `limit` bytes.
QByteArray lineBytes(QsciScintilla* memo, long line, long limit = -1) {
    const long start = lineStart(memo, line);
    long end = lineEnd(memo, line);
    if (limit >= 0)
        end = qMin(end, start + limit);
    return bytes(memo, start, end);
}

// A piece of text, for Qt's boundary rules (words, sentences, lines) run over it alone.
class TextPiece : public QAccessibleTextInterface {
public:
    // Qt's boundary rules read the piece through text() and characterCount(); the other overrides
    // exist because the interface declares them pure virtual, and give fixed answers.
    explicit TextPiece(QString text) : text_(std::move(text)) {}
    void selection(int, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override {
        return text_.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(text_.size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = offset;
        return {};
    }

private:
    QString text_;
};

QAccessibleInterface* memoFactory(const QString& className, QObject* object) {
    // Asked for each class of the object from its own upwards: the library's factory
    // answers for its base class, so this one is asked first.
    if (className != QLatin1String("QsciScintilla") || !object)
        return nullptr;
    // The class name comes from the object's own chain of meta-objects, so a match makes this cast
    // valid.
    auto* memo = static_cast<QsciScintilla*>(object);
    // Without the child the answer is null, and Qt goes on to the other factories and base
    // classes.
    if (!memo->findChild<MemoChanges*>(QString(), Qt::FindDirectChildrenOnly))
        return nullptr;
    // Qt's accessibility cache takes ownership of the object.
    return new MemoAccessible(memo);
}

} // namespace

int offsetOfPosition(QsciScintilla* memo, long position) {
    keepLineOffsets(memo);
    // A position outside the text is moved to its nearer end before the line is looked up.
    position = qBound(0L, position, memo->SendScintilla(Sci::SCI_GETLENGTH));
    const long line = memo->SendScintilla(Sci::SCI_LINEFROMPOSITION, position);
    const long index = position - lineStart(memo, line);
    // With "aé€b" in the line and the position before "€", index is 3. The units differ from the
    // bytes, so the first 6 bytes are read and the units before byte 3 counted: "a" and "é" make
    // 2.
    if (singleByteLine(memo, line))
        return lineOffset(memo, line) + int(index);
    // A character that starts before the position ends at most three bytes after it.
    return lineOffset(memo, line) + utf16UnitsBefore(lineBytes(memo, line, index + 3), int(index));
}

long positionOfOffset(QsciScintilla* memo, int offset) {
    keepLineOffsets(memo);
    if (offset <= 0)
        return 0;
    const long line = memo->SendScintilla(Sci::SCI_LINEFROMINDEXPOSITION, long(offset),
                                          long(Sci::SC_LINECHARACTERINDEX_UTF16));
    // The reverse of the example above: 3 units into "aé€b" are 1 + 2 + 3 = 6 bytes. The three
    // spare bytes read below let a four-byte character be whole even when the offset falls between
    // its two units.
    const int units = offset - lineOffset(memo, line);
    if (singleByteLine(memo, line))
        return lineStart(memo, line) +
               qMin(long(units), lineEnd(memo, line) - lineStart(memo, line));
    // No UTF-16 unit takes more than three bytes.
    return lineStart(memo, line) + utf8IndexOfUnits(lineBytes(memo, line, 3L * units + 3), units);
}

// Reads no more than the last line: the index gives the units before it, and the line adds its
// own. For "ab\ncd" that is 3 + 2 = 5.
int accessibleLength(QsciScintilla* memo) {
    keepLineOffsets(memo);
    const long last = memo->SendScintilla(Sci::SCI_GETLINECOUNT) - 1;
    if (singleByteLine(memo, last))
        return lineOffset(memo, last) + int(lineEnd(memo, last) - lineStart(memo, last));
    return lineOffset(memo, last) + utf16Length(lineBytes(memo, last));
}

void lineAndIndexOfPosition(QsciScintilla* memo, long position, int* line, int* index) {
    keepLineOffsets(memo);
    position = qBound(0L, position, memo->SendScintilla(Sci::SCI_GETLENGTH));
    *line = int(memo->SendScintilla(Sci::SCI_LINEFROMPOSITION, position));
    // Counts characters, not UTF-16 units: behind one four-byte character at the line's start the
    // index is 1, while offsetOfPosition() is 2 units past the line's offset.
    const long start = lineStart(memo, *line);
    *index = singleByteLine(memo, *line)
                 ? int(position - start)
                 : int(memo->SendScintilla(Sci::SCI_COUNTCHARACTERS, start, position));
}

// Both positions must lie between characters, since a character cut in two does not decode as
// UTF-8.
QString textBetween(QsciScintilla* memo, long from, long to) {
    return QString::fromUtf8(bytes(memo, from, to));
}

MemoAccessible::MemoAccessible(QsciScintilla* memo)
    : QAccessibleWidget(memo, QAccessible::EditableText) {}

void MemoAccessible::installFactory() {
    // A function's static is initialized once, so each further MemoChanges that calls this adds
    // nothing.
    static const bool installed = [] {
        QAccessible::installFactory(memoFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

QsciScintilla* MemoAccessible::memo() const {
    return static_cast<QsciScintilla*>(widget());
}

QAccessible::State MemoAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.selectableText = true;
    state.multiLine = true;
    // Asked on each call, so a switch of the read-only mode shows in the next answer.
    if (memo()->isReadOnly())
        state.readOnly = true;
    else
        state.editable = true;
    return state;
}

void* MemoAccessible::interface_cast(QAccessible::InterfaceType type) {
    // With several base classes each interface sits at its own address in the object. The cast
    // must come before the pointer becomes void*, or the caller would use the wrong part.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

void MemoAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    // The one selection has index 0. Without it, or for another index, both offsets stay 0.
    if (selectionIndex != 0 || selectionCount() == 0)
        return;
    *startOffset = offsetOfPosition(memo(), memo()->SendScintilla(Sci::SCI_GETSELECTIONSTART));
    *endOffset = offsetOfPosition(memo(), memo()->SendScintilla(Sci::SCI_GETSELECTIONEND));
}

int MemoAccessible::selectionCount() const {
    return memo()->SendScintilla(Sci::SCI_GETSELECTIONSTART) !=
                   memo()->SendScintilla(Sci::SCI_GETSELECTIONEND)
               ? 1
               : 0;
}

// The control is told of one selection here, so adding one replaces what was selected.
void MemoAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void MemoAccessible::removeSelection(int selectionIndex) {
    // The selection collapses onto the caret, which stays where it is.
    if (selectionIndex == 0)
        memo()->SendScintilla(Sci::SCI_SETEMPTYSELECTION,
                              memo()->SendScintilla(Sci::SCI_GETCURRENTPOS));
}

void MemoAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex != 0)
        return;
    // The start becomes the anchor and the end the caret. positionOfOffset() gives no negative
    // position, which SCI_SETSEL would take in a meaning of its own.
    memo()->SendScintilla(Sci::SCI_SETSEL, positionOfOffset(memo(), startOffset),
                          positionOfOffset(memo(), endOffset));
}

int MemoAccessible::cursorPosition() const {
    return offsetOfPosition(memo(), memo()->SendScintilla(Sci::SCI_GETCURRENTPOS));
}

void MemoAccessible::setCursorPosition(int position) {
    // SCI_GOTOPOS also drops the selection and scrolls the caret into view.
    memo()->SendScintilla(Sci::SCI_GOTOPOS, positionOfOffset(memo(), position));
}

QString MemoAccessible::text(int startOffset, int endOffset) const {
    // An end of -1 stands for the end of the text.
    const long from = positionOfOffset(memo(), startOffset);
    // Tested before the conversion, because positionOfOffset() turns a negative offset into 0, the
    // start of the text.
    const long to = endOffset < 0 ? memo()->SendScintilla(Sci::SCI_GETLENGTH)
                                  : positionOfOffset(memo(), endOffset);
    return textBetween(memo(), from, to);
}

// Finds the word, line or other unit beside or at an offset by running Qt's rules over up to three
// lines, then shifts the result back to offsets of the whole text.
QString MemoAccessible::around(Side side, int offset, QAccessible::TextBoundaryType boundaryType,
                               int* startOffset, int* endOffset) const {
    const int length = characterCount();
    if (offset < 0 || offset > length)
        offset = length;
    // Handled apart from the rules below, which would answer with the few lines of the piece
    // instead of the whole text.
    if (boundaryType == QAccessible::NoBoundary) {
        if (side != Side::At) {
            *startOffset = *endOffset = -1;
            return {};
        }
        *startOffset = 0;
        *endOffset = length;
        return text(0, length);
    }
    // The line of the offset and one line on either side hold what is before, at and after
    // it, line breaks included.
    const long line =
        memo()->SendScintilla(Sci::SCI_LINEFROMPOSITION, positionOfOffset(memo(), offset));
    const long lines = memo()->SendScintilla(Sci::SCI_GETLINECOUNT);
    // On the first or last line the neighbour that does not exist is left out; a text of one line
    // gives first = last = 0.
    const long first = qMax(0L, line - 1);
    const long last = qMin(lines - 1, line + 1);
    const long from = lineStart(memo(), first);
    const long to =
        last + 1 < lines ? lineStart(memo(), last + 1) : memo()->SendScintilla(Sci::SCI_GETLENGTH);
    // The piece starts at offset 0, so base converts both ways. With base 80, offset 100 is asked
    // as 20, and a word found at 18 to 24 is returned as 98 to 104.
    const int base = offsetOfPosition(memo(), from);
    const TextPiece piece(textBetween(memo(), from, to));
    QString found;
    switch (side) {
    case Side::Before:
        // The qualified name runs Qt's own implementation on the piece.
        found = piece.QAccessibleTextInterface::textBeforeOffset(offset - base, boundaryType,
                                                                 startOffset, endOffset);
        break;
    case Side::At:
        found = piece.QAccessibleTextInterface::textAtOffset(offset - base, boundaryType,
                                                             startOffset, endOffset);
        break;
    case Side::After:
        found = piece.QAccessibleTextInterface::textAfterOffset(offset - base, boundaryType,
                                                                startOffset, endOffset);
        break;
    }
    // A negative offset means nothing was found and must stay so: with base 80, -1 would become
    // 79, a real place.
    if (*startOffset >= 0)
        *startOffset += base;
    if (*endOffset >= 0)
        *endOffset += base;
    return found;
}

QString MemoAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int* startOffset, int* endOffset) const {
    return around(Side::Before, offset, boundaryType, startOffset, endOffset);
}

QString MemoAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                        int* startOffset, int* endOffset) const {
    return around(Side::After, offset, boundaryType, startOffset, endOffset);
}

QString MemoAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                     int* startOffset, int* endOffset) const {
    return around(Side::At, offset, boundaryType, startOffset, endOffset);
}

int MemoAccessible::characterCount() const {
    return accessibleLength(memo());
}

QRect MemoAccessible::characterRect(int offset) const {
    const long position = positionOfOffset(memo(), offset);
    const long next = memo()->SendScintilla(Sci::SCI_POSITIONAFTER, position);
    const int x = int(memo()->SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0UL, position));
    const int y = int(memo()->SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0UL, position));
    const long line = memo()->SendScintilla(Sci::SCI_LINEFROMPOSITION, position);
    const int height = int(memo()->SendScintilla(Sci::SCI_TEXTHEIGHT, line));
    // The width is the distance to the next character: 48 - 40 = 8. At a line break or a wrap the
    // next one is on another row, and at the end of the text there is none, so the width of a
    // space is used.
    int width = int(memo()->SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0UL, next)) - x;
    if (width <= 0 || memo()->SendScintilla(Sci::SCI_LINEFROMPOSITION, next) != line)
        width = int(memo()->SendScintilla(Sci::SCI_TEXTWIDTH, 0UL, " "));
    QRect rect(x, y, width, height);
    // Scintilla counts points from the viewport's corner, accessibility from the screen's.
    rect.moveTo(memo()->viewport()->mapToGlobal(rect.topLeft()));
    return rect;
}

int MemoAccessible::offsetAtPoint(const QPoint& point) const {
    const QPoint local = memo()->viewport()->mapFromGlobal(point);
    const long position =
        memo()->SendScintilla(Sci::SCI_POSITIONFROMPOINTCLOSE, local.x(), local.y());
    // A point not close to a character gives -1, returned as it is, since offsetOfPosition() would
    // make it 0.
    return position < 0 ? -1 : offsetOfPosition(memo(), position);
}

void MemoAccessible::scrollToSubstring(int startIndex, int endIndex) {
    // SCI_SCROLLRANGE favours its second position when both do not fit, so the start goes second.
    memo()->SendScintilla(Sci::SCI_SCROLLRANGE, positionOfOffset(memo(), endIndex),
                          positionOfOffset(memo(), startIndex));
}

QString MemoAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = offset;
    return {};
}

void MemoAccessible::deleteText(int startOffset, int endOffset) {
    const long from = positionOfOffset(memo(), startOffset);
    const long to = positionOfOffset(memo(), endOffset);
    // The message takes a length, so an empty or reversed range is dropped here. Deleting offsets
    // 1 to 2 of "añb" removes 2 bytes from position 1.
    if (to > from)
        memo()->SendScintilla(Sci::SCI_DELETERANGE, from, to - from);
}

void MemoAccessible::insertText(int offset, const QString& text) {
    // The temporary UTF-8 bytes live until the message has returned.
    memo()->SendScintilla(Sci::SCI_INSERTTEXT, positionOfOffset(memo(), offset),
                          text.toUtf8().constData());
}

void MemoAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    // Both ends are converted before the text changes. The target is separate from the selection,
    // and the new text is passed with its length.
    memo()->SendScintilla(Sci::SCI_SETTARGETRANGE, positionOfOffset(memo(), startOffset),
                          positionOfOffset(memo(), endOffset));
    memo()->SendScintilla(Sci::SCI_REPLACETARGET, bytes.size(), bytes.constData());
}

} // namespace zysedit
