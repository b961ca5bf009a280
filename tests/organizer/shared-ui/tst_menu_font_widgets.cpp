/*
 * Gives a window's menus a font and a size in percent, then checks which widgets took it, and
 * checks that a failed settings write opens an error box. The menus are told apart by object name
 * alone, so each widget here is named to fall inside or outside the PM/MN rule. The box check
 * reads a recorder shared by the whole process and has to clear it first.
 */
#include "tests/support/wayfold_test.h"

#include "organizer/shared-ui/menu_font_widgets.h"
#include "platform/widgets/message_box.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

using namespace organizer;

class TestMenuFontWidgets : public QObject {
    Q_OBJECT
private slots:
    void menuComponentsTakeTheMenuFont() {
        QMainWindow window;
        auto* bar = new QMenuBar(&window);
        bar->setObjectName("MainMenu"); // not a PM/MN name
        window.setMenuBar(bar);
        // A child of the bar, which is itself skipped for its name: the search must go on below
        // widgets that do not match.
        auto* file = new QMenu(bar);
        file->setObjectName("mnFile");
        auto* tree = new QMenu(&window);
        tree->setObjectName("PMTree");
        auto* other = new QMenu(&window);
        other->setObjectName("EditPopup");
        auto* button = new QPushButton(&window);
        button->setObjectName("PMButton"); // has no menu font
        const QFont otherFont = other->font();
        const QFont buttonFont = button->font();
        const qreal base = QApplication::font("QMenu").pointSizeF();

        ApplyMenuFont(&window, "DejaVu Serif", 8, true, false); // 156 percent
        for (QMenu* menu : {file, tree}) {
            QCOMPARE(menu->font().family(), QString("DejaVu Serif"));
            QVERIFY(menu->font().bold());
            QVERIFY(!menu->font().italic());
            QCOMPARE(menu->property(kMenuFontPercentProperty).toInt(), 156);
            QCOMPARE(menu->font().pointSizeF(), base * 1.56);
        }
        QCOMPARE(other->font(), otherFont);
        QCOMPARE(button->font(), buttonFont);
        QVERIFY(!bar->property(kMenuFontPercentProperty).isValid());

        // The percentage applies to the application's QMenu size, not to the menu's present one:
        // the result is base * 2.0, not base * 1.56 * 2.0. Family and weight stay from the earlier
        // call.
        SetMenuFontPercent(&window, 200);
        QCOMPARE(tree->property(kMenuFontPercentProperty).toInt(), 200);
        QCOMPARE(tree->font().pointSizeF(), base * 2.0);
        QCOMPARE(tree->font().family(), QString("DejaVu Serif"));
        QVERIFY(tree->font().bold());
        QCOMPARE(other->font(), otherFont);
    }

    void failedWriteIsShown() {
        platform::box_test::clear();
        // A default-constructed result stands for success and must open no box.
        reportSettingsWriteError(nullptr, SettingsWriteResult{});
        QVERIFY(platform::box_test::records().isEmpty());
        reportSettingsWriteError(nullptr, platform::fail("disk full", "ProxyPort"));
        QCOMPARE(platform::box_test::records().size(), 1);
        const auto box = platform::box_test::last();
        QCOMPARE(box.kind, platform::BoxKind::Error);
        QVERIFY(box.text.contains("ProxyPort"));
        QVERIFY(box.text.contains("disk full"));
    }
};

WAYFOLD_TEST(TestMenuFontWidgets)
#include "tst_menu_font_widgets.moc"
