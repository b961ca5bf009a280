/*
 * Checks three separate pieces of the desktop code: a menu whose items can both run and open a
 * submenu, the table from Windows virtual keys to X11 keysyms, and the global hot key where it
 * cannot be registered. The menu test shows a real popup and clicks at computed points, so it
 * depends on the item geometry that exists only once the menu is laid out. The other two need no
 * window.
 */
#include "platform/global_hot_key.h"
#include "platform/widgets/split_menu.h"
#include "tests/support/wayfold_test.h"

#include <QAction>
#include <QSignalSpy>

using namespace platform;

class SplitMenuHotKeyTest : public QObject {
    Q_OBJECT
private slots:
    void splitItemRunsFromItsTextAndOpensFromItsArrow() {
        SplitMenu menu;
        auto* sub = new SplitMenu(&menu);
        sub->setTitle(QStringLiteral("Servers"));
        sub->addAction(QStringLiteral("web1"));
        QAction* split = menu.addMenu(sub);
        SplitMenu::setSplitButton(split, true);
        auto* plainSub = new SplitMenu(&menu);
        plainSub->setTitle(QStringLiteral("Snippets"));
        plainSub->addAction(QStringLiteral("s"));
        QAction* plain = menu.addMenu(plainSub);
        QSignalSpy splitRuns(split, &QAction::triggered);
        QSignalSpy plainRuns(plain, &QAction::triggered);

        menu.popup(QPoint(10, 10));
        QTRY_VERIFY(menu.isVisible());
        const QRect item = menu.actionGeometry(split);
        // Five pixels in from the left edge lies on the text, two pixels in from the right edge
        // lies on the arrow.
        QVERIFY(menu.runsAt(QPoint(item.left() + 5, item.center().y())));
        QVERIFY(!menu.runsAt(QPoint(item.right() - 2, item.center().y())));
        const QRect plainItem = menu.actionGeometry(plain);
        // Without the split flag even the middle of a submenu item does not run it.
        QVERIFY(!menu.runsAt(plainItem.center()));

        // The arrow is clicked first because running the item closes the menu, which the second
        // click then proves.
        QTest::mouseClick(&menu, Qt::LeftButton, {}, QPoint(item.right() - 2, item.center().y()));
        QCOMPARE(splitRuns.size(), 0);
        QTest::mouseClick(&menu, Qt::LeftButton, {}, QPoint(item.left() + 5, item.center().y()));
        QCOMPARE(splitRuns.size(), 1);
        QTRY_VERIFY(!menu.isVisible());

        menu.popup(QPoint(10, 10));
        QTRY_VERIFY(menu.isVisible());
        QTest::mouseClick(&menu, Qt::LeftButton, {}, plainItem.center());
        QCOMPARE(plainRuns.size(), 0);
        menu.hide();
    }

    void keysyms_data() {
        QTest::addColumn<uint>("vk");
        QTest::addColumn<uint>("keysym");
        // Letters map to the lower-case keysym: 'A' is 0x41 and gives 0x61.
        QTest::newRow("A") << uint('A') << 0x61u;
        QTest::newRow("Z") << uint('Z') << 0x7au;
        QTest::newRow("F1") << 0x70u << 0xffbeu;
        QTest::newRow("F12") << 0x7bu << 0xffc9u;
        QTest::newRow("Page Up") << 0x21u << 0xff55u;
        QTest::newRow("Page Down") << 0x22u << 0xff56u;
        // Home and End need their own entries: 0x23 gives 0xff57 but the next key, 0x24, gives
        // 0xff50, so no single offset fits.
        QTest::newRow("Home") << 0x24u << 0xff50u;
        QTest::newRow("End") << 0x23u << 0xff57u;
        QTest::newRow("Insert") << 0x2du << 0xff63u;
        QTest::newRow("Delete") << 0x2eu << 0xffffu;
        QTest::newRow("unknown") << 0xE5u << 0u;
    }
    void keysyms() {
        QFETCH(uint, vk);
        QTEST(uint(keysymForVirtualKey(vk)), "keysym");
    }

    void noHotKeyWithoutX11() {
        auto hotKey = createGlobalHotKey();
        // A refused key must leave hotKey() at 0, while setting 0, which means no key, still
        // succeeds.
        QVERIFY(!hotKey->setHotKey(kShortcutCtrl | 'W'));
        QCOMPARE(hotKey->hotKey(), 0u);
        QVERIFY(hotKey->setHotKey(0));
    }
};

WAYFOLD_TEST(SplitMenuHotKeyTest)
#include "tst_split_menu_hot_key.moc"
