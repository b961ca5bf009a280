/*
 * Checks how a flat list of records with levels becomes the tray's connection menu. One group of
 * tests covers the look of a single record, meaning its image and whether it can run. The others
 * build whole menus and compare them through a compact text form, which shows nesting, entry kinds
 * and slots in one string. The last links menu item names back to slots, so that a clicked item
 * can be traced to its record.
 */
#include "organizer/launcher/tray/tray_menu_model.h"
#include "tests/support/wayfold_test.h"

using namespace launcher;
using organizer::rVTNodeData;

namespace {

// The default macro is not blank, so a node made from level and name alone is runnable; tests
// wanting a dead entry must pass an empty macro.
rVTNodeData node(qint32 level, const QByteArray& name, const QByteArray& macro = "m",
                 quint8 flags = 0, const QByteArray& schedule = {}) {
    rVTNodeData d;
    d.Level = level;
    d.Name = name;
    d.Macro = macro;
    d.Flags = flags;
    d.Schedule = schedule;
    return d;
}

// The model as text: kind letter, slot, children in brackets.
QString shape(const QList<MenuEntry>& entries) {
    // Works depth first, calling itself for each sub-menu. A sub-menu in slot 0 holding one item
    // in slot 1, followed by an item in slot 2, reads "s0[i1] i2".
    QStringList parts;
    for (const MenuEntry& e : entries) {
        const QChar kind = e.kind == MenuEntry::Separator ? '-'
                           : e.kind == MenuEntry::Item    ? 'i'
                                                          : 's';
        QString part = kind + QString::number(e.slot);
        if (e.kind == MenuEntry::Submenu)
            part += '[' + shape(e.children) + ']';
        parts << part;
    }
    return parts.join(' ');
}

} // namespace

class TrayMenuModelTest : public QObject {
    Q_OBJECT
private slots:
    void images_data() {
        QTest::addColumn<QByteArray>("macro");
        QTest::addColumn<int>("flags");
        QTest::addColumn<QByteArray>("schedule");
        QTest::addColumn<int>("image");
        QTest::addColumn<bool>("runnable");
        QTest::newRow("macro") << QByteArray("login") << 0 << QByteArray() << 18 << true;
        QTest::newRow("scheduled by flag")
            << QByteArray("login") << 0x10 << QByteArray() << 19 << true;
        QTest::newRow("scheduled by old marker")
            << QByteArray("login") << 0 << QByteArray("=1 * * * *") << 19 << true;
        QTest::newRow("snippet flag") << QByteArray("x") << 0x02 << QByteArray() << 17 << false;
        QTest::newRow("snippet marker any case")
            << QByteArray("a $snippet$") << 0 << QByteArray() << 17 << false;
        // 0x06 sets the snippet bit 0x02 and the orphan bit 0x04 together; the snippet's image and
        // its not being runnable must win.
        QTest::newRow("snippet beats orphan")
            << QByteArray("x") << 0x06 << QByteArray() << 17 << false;
        QTest::newRow("orphan") << QByteArray("x") << 0x04 << QByteArray() << 20 << true;
        QTest::newRow("orphan marker scheduled")
            << QByteArray("$Orphan$") << 0x10 << QByteArray() << 21 << true;
        QTest::newRow("blank macro") << QByteArray(" \r\n ") << 0 << QByteArray() << -1 << false;
        // A blank macro normally makes a record not runnable, as in the row above, but the orphan
        // flag is enough to keep it runnable.
        QTest::newRow("empty orphan still runs")
            << QByteArray() << 0x04 << QByteArray() << 20 << true;
    }
    void images() {
        QFETCH(QByteArray, macro);
        QFETCH(int, flags);
        QFETCH(QByteArray, schedule);
        const NodeLook look = lookOf(node(1, "n", macro, quint8(flags), schedule));
        QTEST(look.image, "image");
        QTEST(look.runnable, "runnable");
    }

    void itemsAndSubmenus() {
        const VTDataArray nodes{node(1, "A"),         node(2, "A1"),   node(3, "A1a"),
                                node(2, "A2", "", 0), node(1, "-sep"), node(1, "Snip", "s", 0x02),
                                node(2, "S1"),        node(1, "B")};
        const QList<MenuEntry> model = buildConnectionMenuModel(nodes, {});
        // Slots are positions in the flat list, counted through all levels and including the
        // separator: "-sep" is the fifth record and so has slot 4. This comparison comes first
        // because QCOMPARE leaves the test on failure, so the indexing below runs only on a tree
        // of this shape.
        QCOMPARE(shape(model), QStringLiteral("s0[s1[i2] i3] -4 s5[i6] i7"));
        QVERIFY(model[0].splitButton());
        QCOMPARE(model[0].objectName(), QStringLiteral("M_0"));
        QCOMPARE(model[0].tag, 1);
        // A2 sits in slot 3 but has tag 2: the tag follows the record's level, not its position.
        QCOMPARE(model[0].children[1].tag, 2);
        QVERIFY(!model[0].children[1].enabled); // empty macro: not runnable
        QVERIFY(!model[2].splitButton());       // a snippet with children: plain sub-menu
        QVERIFY(model[2].enabled);
        QCOMPARE(model[2].image, int(miSnippet));
        QCOMPARE(model[1].caption, QByteArray("-sep"));
    }

    void hideIconsAndMissingEmulator() {
        const VTDataArray nodes{node(1, "A"), node(2, "A1"), node(1, "B"), node(1, "C", "", 0)};
        MenuOptions options;
        options.hideIcons = true;
        options.emulatorExists = false;
        const QList<MenuEntry> model = buildConnectionMenuModel(nodes, options);
        for (const MenuEntry& e : model)
            QCOMPARE(e.image, int(miNone));
        QVERIFY(model[0].enabled && model[0].splitButton()); // runnable sub-menus stay clickable
        QVERIFY(!model[0].children[0].enabled);              // runnable leaves are disabled
        QVERIFY(!model[1].enabled);
        // Without the emulator the entry is disabled but keeps its runnable mark, so the two
        // fields must not be merged into one.
        QVERIFY(model[1].runnable);
    }

    void nothingOfTheFileGoesMissing_data() {
        QTest::addColumn<QList<int>>("levels");
        QTest::addColumn<QList<bool>>("separators");
        QTest::addColumn<QString>("shape");
        // A record named like a separator but followed by a deeper one must become a sub-menu,
        // since a separator line could not hold its child.
        QTest::newRow("separator with children")
            << QList<int>{1, 2, 1} << QList<bool>{true, false, false} << "s0[i1] i2";
        // Going from level 1 to 3 creates no filler menu for level 2; both deeper records become
        // direct children of slot 0.
        QTest::newRow("level jump of two")
            << QList<int>{1, 3, 3, 1} << QList<bool>{false, false, false, false} << "s0[i1 i2] i3";
        // With no parent before them, the level 2 records land at the top beside the level 1
        // record.
        QTest::newRow("first record below the top")
            << QList<int>{2, 2, 1} << QList<bool>{false, false, false} << "i0 i1 i2";
        // The step from level 4 back to 2 closes two sub-menus at once, so slot 4 becomes a
        // sibling of slot 1 inside slot 0.
        QTest::newRow("climb of several levels")
            << QList<int>{1, 2, 3, 4, 2, 1} << QList<bool>{false, false, false, false, false, false}
            << "s0[s1[s2[i3]] i4] i5";
        QTest::newRow("separator inside a sub-menu")
            << QList<int>{1, 2, 2, 1} << QList<bool>{false, true, false, false} << "s0[-1 i2] i3";
    }
    void nothingOfTheFileGoesMissing() {
        QFETCH(QList<int>, levels);
        QFETCH(QList<bool>, separators);
        VTDataArray nodes;
        // Both lists are read with the same index, so a row needs one separator flag for each
        // level.
        for (int i = 0; i < levels.size(); ++i)
            nodes << node(levels[i], separators[i] ? "-----" : "n" + QByteArray::number(i));
        QTEST(shape(buildConnectionMenuModel(nodes, {})), "shape");
    }

    void itemNames() {
        // Inverse of objectName, which gives "M_0" for slot 0. Since 0 is a valid slot, names
        // without a number or with another prefix must yield -1.
        QCOMPARE(slotOfItemName("M_12"), 12);
        QCOMPARE(slotOfItemName("M_"), -1);
        QCOMPARE(slotOfItemName("pmnExit"), -1);
    }
};

WAYFOLD_TEST(TrayMenuModelTest)
#include "tst_tray_menu_model.moc"
