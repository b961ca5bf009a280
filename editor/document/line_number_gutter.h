#pragma once
// The editor's line-number margin: wide enough for the line count's digits (two at
// least) in the margin's own font, so that "10" is not cut when the font grows.
class QsciScintilla;

namespace zysedit {

// The family the line numbers are drawn in, whatever font the text has.
inline constexpr char kGutterFontFamily[] = "Courier New";

// Sizes the margin from its current font and the editor's line count.
void fitLineNumberGutter(QsciScintilla* memo);
// The margin's font at the given size, then the margin sized for it.
void setGutterFontSize(QsciScintilla* memo, int pointSize);

} // namespace zysedit
