#pragma once
// Smart tabs of the macro editors. Smart Tab takes the caret to under the start of the
// next word of the nearest line above that reaches past the caret; smart Backspace at the
// end of a line's indentation takes it back to the indentation of the nearest line above
// that is indented less. Columns are display columns: a tab reaches to the next multiple
// of the tab width.
#include <QString>

#include <functional>
#include <optional>

namespace zymacro {

// The n-th line above the caret's (0: the one right above it); no value past the first
// line of the text.
using LineAbove = std::function<std::optional<QString>(int n)>;

// The display column after `text` written from `column` on.
int columnAfter(const QString& text, int tabWidth, int column = 0);

// Where a smart Tab at `column` takes the caret: the start of the next word after that
// column in the nearest line above that has a character there. -1 when that line has no
// further word or no line reaches so far (a normal Tab then).
int smartTabColumn(const LineAbove& lineAbove, int column, int tabWidth);

// The white space from one column to a later one: blanks only, or tabs as far as the
// last tab stop on the way, then blanks.
QString indentFill(int fromColumn, int toColumn, int tabWidth, bool spacesOnly);

// Where a smart Backspace takes the caret when `beforeCaret` (the line up to the caret)
// and `atCaret` (the character after it; empty or a line end at the line's end) put it at
// the end of the line's indentation: the indentation of the nearest line above that is
// indented less, lines of white space alone not counting; 0 when there is none. -1 when
// the caret is elsewhere (a normal Backspace then).
int smartBackspaceColumn(const QString& beforeCaret, const QString& atCaret,
                         const LineAbove& lineAbove, int tabWidth);

// The indentation `indent` cut back to `column`: the characters that end at or before it,
// filled up to it.
QString indentCutTo(const QString& indent, int column, int tabWidth, bool spacesOnly);

} // namespace zymacro
