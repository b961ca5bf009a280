/*
 * Converts between stored size percentages, list positions and point sizes, builds the menu font
 * from them and inverts colours. The percentage tables and kMenuFontPointSizes run in parallel, so
 * one position must mean the same point size in each of them.
 */
#include "organizer/core/settings/menu_font.h"

#include <algorithm>

namespace organizer {

namespace {

// Each percentage is the point size over 8, cut to a whole number: 5 points give 62. The table
// below divides by 9 and rounds, so 5 points give 56.
constexpr std::array<int, kMenuFontSizeCount> kPercentBeforeVista = {
    62, 75, 87, 100, 112, 125, 137, 150, 175, 200, 225, 250, 275, 300, 350, 450};
constexpr std::array<int, kMenuFontSizeCount> kPercentVistaAndLater = {
    56, 67, 78, 89, 100, 111, 122, 133, 156, 178, 200, 222, 244, 267, 311, 400};

} // namespace

const std::array<int, kMenuFontSizeCount>& menuFontPercentTable(WindowsGeneration generation) {
    return generation == WindowsGeneration::VistaAndLater ? kPercentVistaAndLater
                                                          : kPercentBeforeVista;
}

int MenuFontSizePosition(int percent, WindowsGeneration generation) {
    const auto& table = menuFontPercentTable(generation);
    // Only an exact percentage is found, with no nearest match: 112 on Vista and later falls back
    // to position 4, which is 9 points.
    const auto it = std::find(table.begin(), table.end(), percent);
    if (it != table.end())
        return int(it - table.begin());
    return generation == WindowsGeneration::VistaAndLater ? 4 : 3;
}

int menuFontPercentAt(int position, WindowsGeneration generation) {
    if (position < 0 || position >= kMenuFontSizeCount)
        return 100;
    return menuFontPercentTable(generation)[size_t(position)];
}

QFont FontFromMenuSettings(const MenuFontSettings& settings, WindowsGeneration generation) {
    QFont font(settings.name);
    // With the Vista table 133 percent is position 7, so the font gets 12 points.
    font.setPointSize(
        kMenuFontPointSizes[size_t(MenuFontSizePosition(settings.sizePercent, generation))]);
    font.setBold(settings.bold);
    font.setItalic(settings.italic);
    font.setUnderline(settings.underline);
    font.setStrikeOut(settings.strikeOut);
    return font;
}

std::uint32_t InvertColor(std::uint32_t colour) {
    const std::uint32_t inverted = ~colour & 0xFFFFFFu;
    const std::uint32_t red = inverted & 0xFFu;
    const std::uint32_t green = inverted & 0xFF00u;
    const std::uint32_t blue = (inverted >> 16) & 0xFFu;
    // Red 0x0000FF inverts to 0xFFFF00 and, with the outer bytes exchanged, returns 0x00FFFF.
    return (red << 16) | green | blue;
}

} // namespace organizer
