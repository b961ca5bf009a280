/*
 * Checks how overlong menu captions are cut, from the pixel limit through the shortened text to
 * the size of a real menu. The caption style is installed for the whole application before the
 * first test and the earlier style is set again after the last. The table-driven tests call the
 * platform functions directly, while the final one builds menus and measures them under the
 * installed style.
 */
#include "tests/support/wayfold_test.h"

#include "platform/widgets/menu_caption_style.h"
#include "platform/widgets/split_menu.h"

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleFactory>

class MenuCaptionStyleTest : public QObject {
    Q_OBJECT

    QString before_;

private slots:
    void initTestCase() {
        // Read before the install replaces the style. Only the name is kept, because QApplication
        // deletes a style when another is set; cleanupTestCase() creates a new one from it.
        before_ = QApplication::style()->name();
        platform::installMenuCaptionStyle();
    }
    void cleanupTestCase() { QApplication::setStyle(QStyleFactory::create(before_)); }

    // The limit is the smaller of sixty characters and a third of the screen, but at least twelve
    // characters. Width 7 on 900 pixels gives min(420, 300) = 300; width 10 on 200 gives 66,
    // raised to 120. An unknown screen drops the third, and a zero character width counts as 1.
    void limitFollowsFontAndScreen_data() {
        QTest::addColumn<int>("character");
        QTest::addColumn<int>("screen");
        QTest::addColumn<int>("limit");
        QTest::newRow("sixty characters on a wide screen") << 7 << 1920 << 420;
        QTest::newRow("a third of a narrow screen") << 7 << 900 << 300;
        QTest::newRow("screen unknown") << 7 << 0 << 420;
        QTest::newRow("never below twelve characters") << 10 << 200 << 120;
        QTest::newRow("no character width") << 0 << 1280 << 60;
    }
    void limitFollowsFontAndScreen() {
        QFETCH(int, character);
        QFETCH(int, screen);
        QFETCH(int, limit);
        QCOMPARE(platform::menuCaptionLimit(character, screen), limit);
    }

    void captionsShortenedInTheMiddle_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("shortened");
        QTest::newRow("short name") << QStringLiteral("web1") << false;
        QTest::newRow("3000 characters")
            << QStringLiteral("Start-%1-End").arg(QString(3000, u'x')) << true;
        QTest::newRow("long name with a shortcut")
            << QStringLiteral("Begin%1Finish\tCtrl+R").arg(QString(500, u'y')) << true;
    }
    void captionsShortenedInTheMiddle() {
        QFETCH(QString, caption);
        QFETCH(bool, shortened);
        const QFontMetrics metrics(QApplication::font());
        // A fixed screen width keeps the limit independent of the display the test runs on.
        const int limit = platform::menuCaptionLimit(metrics.averageCharWidth(), 1280);
        const QString shown = platform::shownMenuCaption(caption, metrics, limit);
        QCOMPARE(platform::menuCaptionShortened(caption, metrics, limit), shortened);
        if (!shortened) {
            QCOMPARE(shown, caption);
            return;
        }
        // Only the part before the tab is held to the limit; the shortcut after it must survive
        // whole, so "\tCtrl+R" still ends the shown caption.
        const qsizetype tab = caption.indexOf(u'\t');
        const QString label = tab < 0 ? caption : caption.left(tab);
        const QString shownLabel = tab < 0 ? shown : shown.left(shown.indexOf(u'\t'));
        QVERIFY(metrics.horizontalAdvance(shownLabel) <= limit);
        QVERIFY(shownLabel.contains(QChar(0x2026)));
        QVERIFY(shownLabel.startsWith(label.left(4)));
        QVERIFY(shownLabel.endsWith(label.right(4)));
        if (tab >= 0)
            QVERIFY(shown.endsWith(caption.mid(tab)));
    }

    // A menu with a very long caption stays narrow, while its item keeps the whole text
    // (its accessible name) and a sub-menu's row keeps its arrow inside the menu.
    void menuKeepsAUsableWidth() {
        platform::SplitMenu menu;
        const QString longName = QStringLiteral("Start-%1-End").arg(QString(3000, u'x'));
        menu.addAction(QStringLiteral("Alpha"));
        QAction* item = menu.addAction(longName);
        // The parent owns the sub-menu, since addMenu() does not take ownership.
        auto* sub = new platform::SplitMenu(&menu);
        sub->setTitle(QStringLiteral("Group-%1").arg(QString(3000, u'g')));
        sub->addAction(QStringLiteral("Inner"));
        QAction* subItem = menu.addMenu(sub);
        const QFontMetrics metrics(menu.font());
        const int limit = platform::menuCaptionLimitFor(metrics, &menu);
        // Room for what surrounds the text: with 16 pixel icons this allows 164 pixels beyond the
        // limit.
        const int decorations = menu.style()->pixelMetric(QStyle::PM_SmallIconSize) * 4 + 100;
        QVERIFY2(menu.sizeHint().width() <= limit + decorations,
                 qPrintable(QString::number(menu.sizeHint().width())));
        // The menu is never shown, so it gets its size by hand before the row is compared with its
        // area.
        menu.resize(menu.sizeHint());
        QVERIFY(menu.rect().contains(menu.actionGeometry(subItem)));
        QCOMPARE(item->text(), longName);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&menu);
        QVERIFY(accessible);
        // Children count from zero in action order, so 1 is the long item after "Alpha".
        QCOMPARE(accessible->child(1)->text(QAccessible::Name), longName);
    }
};

WAYFOLD_TEST(MenuCaptionStyleTest)

#include "tst_menu_caption_style.moc"
