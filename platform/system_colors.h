#pragma once
// Colours as Windows stores them (a COLORREF: 0x00BBGGRR) and the desktop's colours that
// stand in for the system colours of an editor (window, selection text, selection).
#include <QColor>

#include <cstdint>
#include <optional>

namespace platform {

// The 0x00BBGGRR value of `color` (alpha dropped).
std::uint32_t colorRef(const QColor& color);
// The colour of a 0x00BBGGRR value; the top byte is ignored.
QColor colorFromRef(std::uint32_t value);

struct EditorSystemColors {
    std::uint32_t window = 0;        // the editor's background
    std::uint32_t selectionText = 0; // text of the selection
    std::uint32_t selection = 0;     // background of the selection
};
// The application palette's editor colours; none without a GUI application.
std::optional<EditorSystemColors> systemEditorColors();

} // namespace platform
