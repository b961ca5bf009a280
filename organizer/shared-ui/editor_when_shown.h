#pragma once
// Macro editor settings that make the editor load fonts, held back while the editor is
// hidden. Measuring a margin's text loads the font of every style of the editor, and
// attaching a highlighter loads the faces of its styles (bold, italic): a few milliseconds
// that an editor on a page nobody has opened yet need not spend at start. An editor not
// yet shown takes them when it is first shown, before it paints: the highlighter first,
// then the margins measured in its styles.
class QString;
class QsciLexer;
class QsciScintilla;

namespace zymacro {

// The margin sized for a text ("0000" for four-digit line numbers); an empty text closes
// the margin at once.
void setMarginWidthForText(QsciScintilla* editor, int margin, const QString& text);

// The editor's highlighter; none (nullptr) takes it off at once. The editor keeps the
// highlighter it already has.
void setLexerWhenShown(QsciScintilla* editor, QsciLexer* lexer);

} // namespace zymacro
