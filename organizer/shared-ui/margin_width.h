#pragma once
// A macro editor's margin sized for a text ("0000" for four-digit line numbers). Measuring
// the text makes the editor load the font of every one of its styles, a few milliseconds
// that an editor on a page nobody has opened yet need not spend at start: an editor not yet
// shown takes the width when it is first shown, before it paints.
class QString;
class QsciScintilla;

namespace zymacro {

void SetMarginWidthForText(QsciScintilla* editor, int margin, const QString& text);

} // namespace zymacro
