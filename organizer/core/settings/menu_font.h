#pragma once
// The menu font (menus, pop-up menus and the connection tree) and its size tables, plus
// the splitter's colour inversion. The size is kept as a percentage of the system's menu
// font size; the settings window offers point sizes, and one table per Windows generation
// turns the position of a point size into that percentage. This system counts as
// "Windows Vista and later".
#include <QFont>
#include <QString>

#include <array>
#include <cstdint>

namespace organizer {

enum class WindowsGeneration { BeforeVista, VistaAndLater };

// The generation this build runs as.
constexpr WindowsGeneration kRunningWindowsGeneration = WindowsGeneration::VistaAndLater;

constexpr int kMenuFontSizeCount = 16;
// Point sizes offered by the settings window, by position.
constexpr std::array<int, kMenuFontSizeCount> kMenuFontPointSizes = {
    5, 6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 28, 36};

// Percentages by position for one generation.
const std::array<int, kMenuFontSizeCount>& menuFontPercentTable(WindowsGeneration generation);

struct MenuFontSettings {
    QString name;
    int sizePercent = 100;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
};

// Position of `percent` in the generation's table; the position of 100 percent (4 on
// Vista and later, 3 before) when the percentage is not in the table.
int MenuFontSizePosition(int percent, WindowsGeneration generation = kRunningWindowsGeneration);
// Percentage at `position`; 100 percent for a position outside the table.
int menuFontPercentAt(int position, WindowsGeneration generation = kRunningWindowsGeneration);

// A font with the settings' name, the point size at MenuFontSizePosition of their
// percentage, and bold, italic, underline and strike-out exactly as they say.
QFont FontFromMenuSettings(const MenuFontSettings& settings,
                           WindowsGeneration generation = kRunningWindowsGeneration);

// A Windows colour value (0x00BBGGRR) with every colour bit inverted and the red and blue
// bytes exchanged; applying it twice gives the colour back.
std::uint32_t InvertColor(std::uint32_t colour);

} // namespace organizer
