/*
 * Builds the fixed list of hot keys once and translates between a position in it and a key code.
 * The order of the calls in buildTable() is the order of the list, so an entry added in the middle
 * shifts the position of those after it. HotKeyIndex() and hotKeyCodeAt() both fall back to 0,
 * which as a position and as a code means "None".
 */
#include "organizer/core/settings/hot_keys.h"

namespace organizer {

namespace {

constexpr std::uint32_t kVkF1 = 0x70;
constexpr std::uint32_t kVkInsert = 0x2D;
constexpr std::uint32_t kVkDelete = 0x2E;
constexpr std::uint32_t kVkPageUp = 0x21;
constexpr std::uint32_t kVkPageDown = 0x22;
constexpr std::uint32_t kVkEnd = 0x23;
constexpr std::uint32_t kVkHome = 0x24;

std::vector<HotKeyEntry> buildTable() {
    std::vector<HotKeyEntry> table;
    // kHotKeyCount has to follow the calls below: 1 + 26 + 26 + 11 + 12 + 4 + 11 + 12 + 6 = 109.
    table.reserve(kHotKeyCount);
    table.push_back({QStringLiteral("None"), 0});
    const auto letters = [&](const QString& prefix, std::uint32_t modifiers) {
        // The virtual-key codes of the letters equal their capital ASCII codes, so Ctrl+A is
        // 0x4000 + 0x41 = 0x4041.
        for (char c = 'A'; c <= 'Z'; ++c)
            table.push_back({prefix + QLatin1Char(c), modifiers + std::uint32_t(c)});
    };
    const auto functionKeys = [&](const QString& prefix, std::uint32_t modifiers, int last) {
        // Function keys have consecutive codes: Ctrl+Shift+F12 is 0x6000 + 0x70 + 12 - 1 = 0x607B.
        for (int n = 1; n <= last; ++n)
            table.push_back({prefix + QStringLiteral("F%1").arg(n), modifiers + kVkF1 + n - 1});
    };
    letters(QStringLiteral("Ctrl+"), kHotKeyCtrl);
    letters(QStringLiteral("Ctrl+Alt+"), kHotKeyCtrl + kHotKeyAlt);
    // Stops at F11, as the Shift group does; the groups with Ctrl go on to F12.
    functionKeys(QString(), 0, 11);
    functionKeys(QStringLiteral("Ctrl+"), kHotKeyCtrl, 12);
    table.push_back({QStringLiteral("Ctrl+Insert"), kHotKeyCtrl + kVkInsert});
    table.push_back({QStringLiteral("Ctrl+Delete"), kHotKeyCtrl + kVkDelete});
    table.push_back({QStringLiteral("Ctrl+Page Up"), kHotKeyCtrl + kVkPageUp});
    table.push_back({QStringLiteral("Ctrl+Page Down"), kHotKeyCtrl + kVkPageDown});
    functionKeys(QStringLiteral("Shift+"), kHotKeyShift, 11);
    functionKeys(QStringLiteral("Ctrl+Shift+"), kHotKeyCtrl + kHotKeyShift, 12);
    table.push_back({QStringLiteral("Alt+Insert"), kHotKeyAlt + kVkInsert});
    table.push_back({QStringLiteral("Alt+Delete"), kHotKeyAlt + kVkDelete});
    table.push_back({QStringLiteral("Alt+Home"), kHotKeyAlt + kVkHome});
    table.push_back({QStringLiteral("Alt+End"), kHotKeyAlt + kVkEnd});
    table.push_back({QStringLiteral("Alt+Page Up"), kHotKeyAlt + kVkPageUp});
    table.push_back({QStringLiteral("Alt+Page Down"), kHotKeyAlt + kVkPageDown});
    return table;
}

} // namespace

const std::vector<HotKeyEntry>& hotKeyTable() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const std::vector<HotKeyEntry> table = buildTable();
    return table;
}

int HotKeyIndex(std::uint32_t code) {
    const auto& table = hotKeyTable();
    for (size_t i = 0; i < table.size(); ++i) {
        // The whole code must match, modifiers included, and no code occurs twice in the table:
        // 0xC041 gives only Ctrl+Alt+A, at position 27.
        if (table[i].code == code)
            return int(i);
    }
    return 0;
}

std::uint32_t hotKeyCodeAt(int index) {
    const auto& table = hotKeyTable();
    if (index < 0 || size_t(index) >= table.size())
        return 0;
    return table[size_t(index)].code;
}

} // namespace organizer
