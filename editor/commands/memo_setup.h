#pragma once
// The editor control's fixed set-up: encoding, line ends, font, indentation, the line
// number gutter and the layout caching that keeps a key's refresh to its own line.
class QsciScintilla;
class TSynZYMacroSyn;

namespace zysedit {

// The highlighter gets the base font only; it is attached once the key words are known.
void SetUpMemo(QsciScintilla* memo, TSynZYMacroSyn* highlighter);

} // namespace zysedit
