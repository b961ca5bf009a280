#include "organizer/core/settings/hot_keys.h"

namespace organizer {

namespace {

constexpr std::uint32_t VkF1 = 0x70;
constexpr std::uint32_t VkInsert = 0x2D;
constexpr std::uint32_t VkDelete = 0x2E;
constexpr std::uint32_t VkPageUp = 0x21;
constexpr std::uint32_t VkPageDown = 0x22;
constexpr std::uint32_t VkEnd = 0x23;
constexpr std::uint32_t VkHome = 0x24;

std::vector<HotKeyEntry> buildTable() {
    std::vector<HotKeyEntry> table;
    table.reserve(HotKeyCount);
    table.push_back({QStringLiteral("None"), 0});
    const auto letters = [&](const QString& prefix, std::uint32_t modifiers) {
        for (char c = 'A'; c <= 'Z'; ++c)
            table.push_back({prefix + QLatin1Char(c), modifiers + std::uint32_t(c)});
    };
    const auto functionKeys = [&](const QString& prefix, std::uint32_t modifiers, int last) {
        for (int n = 1; n <= last; ++n)
            table.push_back({prefix + QStringLiteral("F%1").arg(n), modifiers + VkF1 + n - 1});
    };
    letters(QStringLiteral("Ctrl+"), HotKeyCtrl);
    letters(QStringLiteral("Ctrl+Alt+"), HotKeyCtrl + HotKeyAlt);
    functionKeys(QString(), 0, 11);
    functionKeys(QStringLiteral("Ctrl+"), HotKeyCtrl, 12);
    table.push_back({QStringLiteral("Ctrl+Insert"), HotKeyCtrl + VkInsert});
    table.push_back({QStringLiteral("Ctrl+Delete"), HotKeyCtrl + VkDelete});
    table.push_back({QStringLiteral("Ctrl+Page Up"), HotKeyCtrl + VkPageUp});
    table.push_back({QStringLiteral("Ctrl+Page Down"), HotKeyCtrl + VkPageDown});
    functionKeys(QStringLiteral("Shift+"), HotKeyShift, 11);
    functionKeys(QStringLiteral("Ctrl+Shift+"), HotKeyCtrl + HotKeyShift, 12);
    table.push_back({QStringLiteral("Alt+Insert"), HotKeyAlt + VkInsert});
    table.push_back({QStringLiteral("Alt+Delete"), HotKeyAlt + VkDelete});
    table.push_back({QStringLiteral("Alt+Home"), HotKeyAlt + VkHome});
    table.push_back({QStringLiteral("Alt+End"), HotKeyAlt + VkEnd});
    table.push_back({QStringLiteral("Alt+Page Up"), HotKeyAlt + VkPageUp});
    table.push_back({QStringLiteral("Alt+Page Down"), HotKeyAlt + VkPageDown});
    return table;
}

} // namespace

const std::vector<HotKeyEntry>& HotKeyTable() {
    static const std::vector<HotKeyEntry> table = buildTable();
    return table;
}

int HotKeyIndex(std::uint32_t code) {
    const auto& table = HotKeyTable();
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i].code == code)
            return int(i);
    }
    return 0;
}

std::uint32_t HotKeyCodeAt(int index) {
    const auto& table = HotKeyTable();
    if (index < 0 || size_t(index) >= table.size())
        return 0;
    return table[size_t(index)].code;
}

} // namespace organizer
