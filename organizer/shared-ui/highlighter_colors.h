#pragma once
// Colour and style editing of the macro highlighter by the settings window: its element
// list names the attributes in an order of its own (positions 0 .. 8), and the window
// edits a private copy of the main editor's highlighter that goes back on Apply.
#include <QColor>

namespace zymacro {
class TSynZYMacroSyn;
} // namespace zymacro

namespace organizer {

// Sets (`on`) or clears style bit `styleBit` (0 bold, 1 italic, 2 underline) of the
// attribute at element position 0 .. 8; other positions and bits change nothing.
void SetElementStyle(zymacro::TSynZYMacroSyn& highlighter, int elementPosition, bool on,
                     int styleBit);

// Foreground and style of the eight coloured attributes, and foreground, style and
// background of the white-space attribute.
void CopyHighlighterColors(const zymacro::TSynZYMacroSyn& from, zymacro::TSynZYMacroSyn& to);

// The colours and styles of "Reset to defaults"; the white space has no colour of its own
// and lies on `windowColour`.
void resetHighlighterColors(zymacro::TSynZYMacroSyn& highlighter, const QColor& windowColour);

} // namespace organizer
