/*
 * Measures text in display columns so that Tab and Backspace can line the caret up with the lines
 * above. smartTabColumn and smartBackspaceColumn only work out a target column, walking upwards
 * through the lineAbove callback until it gives no value; indentFill and indentCutTo build the
 * white space that reaches a column. Widths come from nextColumn, whose tab stop formula
 * indentFill repeats, so the two must stay in step.
 */
#include "organizer/core/macro/smart_tabs.h"

namespace zymacro {

namespace {

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

int nextColumn(QChar c, int column, int tabWidth) {
    // With width 8, a tab at column 3 ends at (3 / 8 + 1) * 8 = 8 and one at column 8 ends at 16.
    // A width of 0 would divide by zero, so the tab then counts as one column.
    if (c == u'\t' && tabWidth > 0)
        return (column / tabWidth + 1) * tabWidth;
    return column + 1;
}

QString withoutLineEnd(QString line) {
    // isBlank does not accept CR or LF, so a line end left in place would pass for a word or for
    // the end of an indentation.
    while (line.endsWith(u'\n') || line.endsWith(u'\r'))
        line.chop(1);
    return line;
}

// The width of a line's leading white space, or -1 when the line is nothing else.
int indentWidth(const QString& line, int tabWidth) {
    int column = 0;
    for (QChar c : line) {
        if (!isBlank(c))
            return column;
        column = nextColumn(c, column, tabWidth);
    }
    return -1;
}

} // namespace

int columnAfter(const QString& text, int tabWidth, int column) {
    for (QChar c : text)
        column = nextColumn(c, column, tabWidth);
    return column;
}

int smartTabColumn(const LineAbove& lineAbove, int column, int tabWidth) {
    for (int n = 0;; ++n) {
        const std::optional<QString> above = lineAbove(n);
        if (!above)
            return -1;
        const QString line = withoutLineEnd(*above);
        // The character under the caret: the first one that ends past its column.
        int i = 0;
        int start = 0;
        while (i < line.size()) {
            const int end = nextColumn(line[i], start, tabWidth);
            if (end > column)
                break;
            start = end;
            ++i;
        }
        if (i == line.size())
            continue; // the line ends before the caret's column
        // Over the rest of the word under the caret, then over the white space after it.
        while (i < line.size() && !isBlank(line[i]))
            start = nextColumn(line[i++], start, tabWidth);
        while (i < line.size() && isBlank(line[i]))
            start = nextColumn(line[i++], start, tabWidth);
        // Under "foo  bar" with the caret at column 1, the word ends at 3 and the blanks at 5, so
        // the result is 5. When the line runs out, the search stops here with -1 instead of trying
        // lines further up.
        return i < line.size() ? start : -1;
    }
}

QString indentFill(int fromColumn, int toColumn, int tabWidth, bool spacesOnly) {
    QString fill;
    int column = fromColumn;
    if (!spacesOnly && tabWidth > 0) {
        // From column 3 to 10 with width 4 this adds tabs to 4 and 8; the stop at 12 is too far,
        // so two blanks follow.
        for (int stop = (column / tabWidth + 1) * tabWidth; stop <= toColumn; stop += tabWidth) {
            fill += u'\t';
            column = stop;
        }
    }
    if (toColumn > column)
        fill += QString(toColumn - column, u' ');
    return fill;
}

int smartBackspaceColumn(const QString& beforeCaret, const QString& atCaret,
                         const LineAbove& lineAbove, int tabWidth) {
    if (beforeCaret.isEmpty() || (!atCaret.isEmpty() && isBlank(atCaret[0])))
        return -1;
    for (QChar c : beforeCaret) {
        if (!isBlank(c))
            return -1;
    }
    const int column = columnAfter(beforeCaret, tabWidth);
    for (int n = 0;; ++n) {
        const std::optional<QString> above = lineAbove(n);
        if (!above)
            return 0;
        const int indent = indentWidth(withoutLineEnd(*above), tabWidth);
        if (indent >= 0 && indent < column)
            return indent;
    }
}

QString indentCutTo(const QString& indent, int column, int tabWidth, bool spacesOnly) {
    int end = 0;
    qsizetype kept = 0;
    while (kept < indent.size()) {
        // Two tabs cut to column 12 at width 8: the first ends at 8 and stays, the second would
        // end at 16, so four blanks replace it.
        const int next = nextColumn(indent[kept], end, tabWidth);
        if (next > column)
            break;
        end = next;
        ++kept;
    }
    return indent.left(kept) + indentFill(end, column, tabWidth, spacesOnly);
}

} // namespace zymacro
