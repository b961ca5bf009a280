#pragma once
// The editor control's fixed set-up: encoding, line ends, font, indentation, the line
// number gutter and the layout caching that keeps a key's refresh to its own line.
class QsciScintilla;
namespace zymacro {
class TSynZYMacroSyn;
} // namespace zymacro

namespace zysedit {

// The highlighter gets the base font only; it is attached once the key words are known.
void setUpMemo(QsciScintilla* memo, zymacro::TSynZYMacroSyn* highlighter);

} // namespace zysedit
