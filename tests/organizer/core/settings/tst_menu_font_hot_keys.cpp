/*
 * Pins the hot key table, the menu font sizes and the colour inversion to fixed values. The hot
 * key tests go from index to name and code and back again, which makes the order of the table as
 * binding as its codes. The font tests do the same for percentages, list positions and point sizes
 * in two Windows generations, and check the QFont built from them. The tests share no state and
 * can run in any order.
 */
#include "tests/support/wayfold_test.h"

#include "organizer/core/settings/hot_keys.h"
#include "organizer/core/settings/menu_font.h"

#include <set>

using namespace organizer;

class TestMenuFontAndHotKeys : public QObject {
    Q_OBJECT
private slots:
    // In these codes the low byte is the key and the high byte adds up the modifiers: 0x20 Shift,
    // 0x40 Ctrl, 0x80 Alt. Ctrl+Alt+A is therefore 0xC0 over 0x41, 0xC041. The rows mostly sit at
    // the ends of each run of keys, where a shifted table shows first.
    void hotKeyTable_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::addColumn<uint>("code");
        QTest::newRow("none") << 0 << "None" << 0u;
        QTest::newRow("Ctrl+A") << 1 << "Ctrl+A" << 0x4041u;
        QTest::newRow("Ctrl+F") << 6 << "Ctrl+F" << 0x4046u;
        QTest::newRow("Ctrl+Z") << 26 << "Ctrl+Z" << 0x405Au;
        QTest::newRow("Ctrl+Alt+A") << 27 << "Ctrl+Alt+A" << 0xC041u;
        QTest::newRow("Ctrl+Alt+Z") << 52 << "Ctrl+Alt+Z" << 0xC05Au;
        // Plain and Shift function keys end at F11 and take 11 places (53 to 63, 80 to 90); with
        // Ctrl or Ctrl+Shift they reach F12 and take 12 (64 to 75, 91 to 102).
        QTest::newRow("F1") << 53 << "F1" << 0x70u;
        QTest::newRow("F11") << 63 << "F11" << 0x7Au;
        QTest::newRow("Ctrl+F1") << 64 << "Ctrl+F1" << 0x4070u;
        QTest::newRow("Ctrl+F12") << 75 << "Ctrl+F12" << 0x407Bu;
        QTest::newRow("Ctrl+Insert") << 76 << "Ctrl+Insert" << 0x402Du;
        QTest::newRow("Ctrl+Delete") << 77 << "Ctrl+Delete" << 0x402Eu;
        QTest::newRow("Ctrl+Page Up") << 78 << "Ctrl+Page Up" << 0x4021u;
        QTest::newRow("Ctrl+Page Down") << 79 << "Ctrl+Page Down" << 0x4022u;
        QTest::newRow("Shift+F1") << 80 << "Shift+F1" << 0x2070u;
        QTest::newRow("Shift+F11") << 90 << "Shift+F11" << 0x207Au;
        QTest::newRow("Ctrl+Shift+F1") << 91 << "Ctrl+Shift+F1" << 0x6070u;
        QTest::newRow("Ctrl+Shift+F12") << 102 << "Ctrl+Shift+F12" << 0x607Bu;
        QTest::newRow("Alt+Insert") << 103 << "Alt+Insert" << 0x802Du;
        QTest::newRow("Alt+Delete") << 104 << "Alt+Delete" << 0x802Eu;
        QTest::newRow("Alt+Home") << 105 << "Alt+Home" << 0x8024u;
        QTest::newRow("Alt+End") << 106 << "Alt+End" << 0x8023u;
        QTest::newRow("Alt+Page Up") << 107 << "Alt+Page Up" << 0x8021u;
        QTest::newRow("Alt+Page Down") << 108 << "Alt+Page Down" << 0x8022u;
    }

    void hotKeyTable() {
        QFETCH(int, index);
        QFETCH(QString, name);
        QFETCH(uint, code);
        // The organizer:: prefix is needed because this slot has the same name and would hide the
        // function.
        QCOMPARE(int(organizer::hotKeyTable().size()), kHotKeyCount);
        QCOMPARE(organizer::hotKeyTable()[size_t(index)].name, name);
        QCOMPARE(organizer::hotKeyTable()[size_t(index)].code, code);
        QCOMPARE(HotKeyIndex(code), index);
        QCOMPARE(hotKeyCodeAt(index), code);
    }

    void hotKeyCodesAreUniqueAndUnknownCodesAreNone() {
        std::set<std::uint32_t> codes;
        for (const auto& entry : organizer::hotKeyTable())
            codes.insert(entry.code);
        // A set drops duplicates, so equal counts prove that no code occurs twice; otherwise
        // HotKeyIndex() could not lead back to both entries.
        QCOMPARE(int(codes.size()), kHotKeyCount);
        QCOMPARE(HotKeyIndex(0x407C), 0); // Ctrl+F13
        QCOMPARE(HotKeyIndex(0x7B), 0);   // F12 is not offered
        // The last index is 108, so 109 and -1 lie just outside the table on either side; both
        // give the code of "None".
        QCOMPARE(hotKeyCodeAt(109), 0u);
        QCOMPARE(hotKeyCodeAt(-1), 0u);
    }

    void sizePositions_data() {
        QTest::addColumn<int>("percent");
        QTest::addColumn<bool>("vista");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("points");
        QTest::newRow("100 before Vista") << 100 << false << 3 << 8;
        QTest::newRow("100 on Vista") << 100 << true << 4 << 9;
        // 113 is in neither table. It falls back to the position of 100 percent, which is 3 before
        // Vista and 4 on Vista.
        QTest::newRow("113 before Vista") << 113 << false << 3 << 8;
        QTest::newRow("113 on Vista") << 113 << true << 4 << 9;
        // The same number can be known in one generation and unknown in the other: 62 is the first
        // entry before Vista, while on Vista it lies between 56 and 67 and falls back.
        QTest::newRow("62 before Vista") << 62 << false << 0 << 5;
        QTest::newRow("62 on Vista is unknown") << 62 << true << 4 << 9;
        QTest::newRow("400 on Vista") << 400 << true << 15 << 36;
        QTest::newRow("450 before Vista") << 450 << false << 15 << 36;
        QTest::newRow("156 on Vista") << 156 << true << 8 << 14;
    }

    void sizePositions() {
        QFETCH(int, percent);
        QFETCH(bool, vista);
        QFETCH(int, position);
        QFETCH(int, points);
        const auto generation =
            vista ? WindowsGeneration::VistaAndLater : WindowsGeneration::BeforeVista;
        QCOMPARE(MenuFontSizePosition(percent, generation), position);
        MenuFontSettings settings;
        settings.name = "Verdana";
        settings.sizePercent = percent;
        QCOMPARE(FontFromMenuSettings(settings, generation).pointSize(), points);
    }

    // Every position of both tables: percentage and point size go together.
    void percentTablesByPosition() {
        // The percentages are the point sizes relative to 8 points before Vista and 9 points from
        // Vista on. Halves are cut off in the first table (9 / 8 = 112.5 gives 112), while the
        // second is rounded to the nearest (16 / 9 = 177.8 gives 178).
        const int before[] = {62,  75,  87,  100, 112, 125, 137, 150,
                              175, 200, 225, 250, 275, 300, 350, 450};
        const int vista[] = {56,  67,  78,  89,  100, 111, 122, 133,
                             156, 178, 200, 222, 244, 267, 311, 400};
        const int points[] = {5, 6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 28, 36};
        // The arrays above hold 16 entries each, so a larger kMenuFontSizeCount would read past
        // their ends; extend them together with it.
        for (int position = 0; position < kMenuFontSizeCount; ++position) {
            QCOMPARE(kMenuFontPointSizes[size_t(position)], points[position]);
            QCOMPARE(menuFontPercentAt(position, WindowsGeneration::BeforeVista), before[position]);
            QCOMPARE(menuFontPercentAt(position, WindowsGeneration::VistaAndLater),
                     vista[position]);
            QCOMPARE(MenuFontSizePosition(before[position], WindowsGeneration::BeforeVista),
                     position);
            QCOMPARE(MenuFontSizePosition(vista[position], WindowsGeneration::VistaAndLater),
                     position);
        }
    }

    void fontFromMenuSettingsTakesEveryStyle() {
        // The flags are bold, italic, underline and strike-out in this order. The second set below
        // reverses all four, so each style is seen both on and off.
        MenuFontSettings settings{"DejaVu Sans", 133, true, false, true, true};
        const QFont font = FontFromMenuSettings(settings);
        QCOMPARE(font.family(), QString("DejaVu Sans"));
        // Without a generation argument the Vista table applies here: 133 is its position 7, 12
        // points. Before Vista 133 is unknown and would give 8.
        QCOMPARE(font.pointSize(), 12);
        QVERIFY(font.bold());
        QVERIFY(!font.italic());
        QVERIFY(font.underline());
        QVERIFY(font.strikeOut());
        settings = {"DejaVu Sans", 100, false, true, false, false};
        const QFont plain = FontFromMenuSettings(settings);
        QVERIFY(!plain.bold() && plain.italic() && !plain.underline() && !plain.strikeOut());
        QCOMPARE(menuFontPercentAt(4), 100);
        // 16 is one past the last position and gives 100 percent instead of reading outside the
        // table.
        QCOMPARE(menuFontPercentAt(16), 100);
    }

    void invertColor_data() {
        QTest::addColumn<uint>("colour");
        QTest::addColumn<uint>("inverted");
        QTest::newRow("black") << 0x000000u << 0xFFFFFFu;
        // The lowest byte is red. Inverting alone would turn 0x0000FF into 0xFFFF00; the expected
        // value also has its outer bytes swapped. Likewise 0x123456 becomes 0xEDCBA9 and then
        // 0xA9CBED.
        QTest::newRow("red gives yellow") << 0x0000FFu << 0x00FFFFu;
        QTest::newRow("mixed") << 0x00123456u << 0x00A9CBEDu;
        QTest::newRow("high byte dropped") << 0xFF000005u << 0x00FAFFFFu;
    }

    void invertColor() {
        QFETCH(uint, colour);
        QFETCH(uint, inverted);
        QCOMPARE(InvertColor(colour), inverted);
        // Two inversions and two swaps cancel out, so the colour returns, apart from the high byte
        // that the first call dropped; hence the mask.
        QCOMPARE(InvertColor(InvertColor(colour)), colour & 0xFFFFFFu);
    }
};

WAYFOLD_TEST(TestMenuFontAndHotKeys)
#include "tst_menu_font_hot_keys.moc"
