/*
 * Packs and unpacks colours by shifting their channels, and fills the editor's three colours from
 * the application palette.
 */
#include "platform/system_colors.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPalette>

namespace platform {

// Red 0x12, green 0x34 and blue 0x56 give 0x00563412.
std::uint32_t colorRef(const QColor& color) {
    return std::uint32_t(color.red()) | (std::uint32_t(color.green()) << 8) |
           (std::uint32_t(color.blue()) << 16);
}

QColor colorFromRef(std::uint32_t value) {
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

std::optional<EditorSystemColors> systemEditorColors() {
    // The cast also yields null when no application object exists yet.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return std::nullopt;
    const QPalette palette = QGuiApplication::palette();
    EditorSystemColors colors;
    colors.window = colorRef(palette.color(QPalette::Base));
    colors.selectionText = colorRef(palette.color(QPalette::HighlightedText));
    colors.selection = colorRef(palette.color(QPalette::Highlight));
    return colors;
}

} // namespace platform
