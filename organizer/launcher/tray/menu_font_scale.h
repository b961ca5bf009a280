#pragma once
// The tray menu's font: the stored face and style at a percentage of the system font's
// size, so that the menu grows and shrinks with the system's font.
#include "organizer/core/settings/menu_font.h"

#include <QFont>

namespace launcher {

class MenuFontScale {
public:
    // InitMenuFont: the system font at 100 %, neither bold nor italic.
    void reset(organizer::MenuFontSettings& settings);
    QFont font(const organizer::MenuFontSettings& settings) const;
    // The system's font changed to `system`: the percentage follows it in size.
    void follow(organizer::MenuFontSettings& settings, const QFont& system) const;

private:
    int baseSize_ = 9;
};

} // namespace launcher
