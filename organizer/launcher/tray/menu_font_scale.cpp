/*
 * Keeps the menu font as a percentage of a base point size, which reset() records and the other
 * two methods measure against.
 */
#include "organizer/launcher/tray/menu_font_scale.h"

#include <QFontDatabase>

#include <cmath>

namespace launcher {

void MenuFontScale::reset(organizer::MenuFontSettings& settings) {
    const QFont system = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    settings.name = system.family();
    // pointSize() is -1 for a font sized in pixels, hence the fallback to 9.
    baseSize_ = system.pointSize() > 0 ? system.pointSize() : 9;
    settings.sizePercent = 100;
    settings.bold = false;
    settings.italic = false;
}

QFont MenuFontScale::font(const organizer::MenuFontSettings& settings) const {
    QFont font(settings.name);
    const int percent = qBound(25, settings.sizePercent, 1000);
    font.setPointSizeF(qMax(1.0, baseSize_ * percent / 100.0));
    font.setBold(settings.bold);
    font.setItalic(settings.italic);
    return font;
}

// Measured from the base size, not from the previous percentage, which is overwritten: base 9 and
// a system font of 12 points give 133.
void MenuFontScale::follow(organizer::MenuFontSettings& settings, const QFont& system) const {
    if (baseSize_ > 0 && system.pointSize() > 0)
        settings.sizePercent =
            qBound(25, int(std::lround(system.pointSize() * 100.0 / baseSize_)), 1000);
}

} // namespace launcher
