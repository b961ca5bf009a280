#pragma once
// The shortcuts the tray menu's hot key can take, in the order of the settings window's
// list. A code is the virtual-key code plus 0x2000 for Shift, 0x4000 for Ctrl and 0x8000
// for Alt; 0 is "None".
#include <QString>

#include <cstdint>
#include <vector>

namespace organizer {

constexpr std::uint32_t kHotKeyShift = 0x2000;
constexpr std::uint32_t kHotKeyCtrl = 0x4000;
constexpr std::uint32_t kHotKeyAlt = 0x8000;

struct HotKeyEntry {
    QString name; // as the list shows it: "Ctrl+Alt+A", "Shift+F3", "Alt+Page Up"
    std::uint32_t code;
};

constexpr int kHotKeyCount = 109;

// The 109 entries, "None" first.
const std::vector<HotKeyEntry>& hotKeyTable();

// Position 0..108 of `code` in the table; 0 ("None") when it is not there.
int HotKeyIndex(std::uint32_t code);
// Code at `index`; 0 for an index outside the table.
std::uint32_t hotKeyCodeAt(int index);

} // namespace organizer
