#include "organizer/launcher/tray/tray_menu.h"
#include "organizer/launcher/tray/tray_menu_model.h"
#include "platform/codec.h"
#include "platform/split_menu.h"
#include "tests/support/wayfold_test.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

using namespace launcher;
using organizer::rVTNodeData;

namespace {

rVTNodeData node(qint32 level, const QByteArray& name, const QByteArray& macro = "m",
                 quint8 flags = 0) {
    rVTNodeData d;
    d.Level = level;
    d.Name = name;
    d.Macro = macro;
    d.Flags = flags;
    return d;
}

QList<QAction*> connectionItems(const QMenu* menu) {
    QList<QAction*> out;
    for (QAction* a : menu->actions())
        if (a->objectName().startsWith(QLatin1String("M_")))
            out << a;
    return out;
}

QString entryText(const QString& name, char kind, const QString& caption, int tag, bool enabled,
                  bool split, bool icon) {
    return QStringLiteral("%1%2(%3,%4%5%6%7)")
        .arg(QChar(kind))
        .arg(name, caption)
        .arg(tag)
        .arg(enabled ? "" : ",off", split ? ",split" : "", icon ? ",icon" : "");
}

// The menu as a user finds it, opening every sub-menu in turn.
QString describe(QMenu* menu) {
    emit menu->aboutToShow();
    QStringList parts;
    for (QAction* a : connectionItems(menu)) {
        const char kind = a->isSeparator() ? '-' : a->menu() ? 's' : 'i';
        QString part = entryText(a->objectName(), kind, a->isSeparator() ? QString() : a->text(),
                                 a->data().toInt(), a->isEnabled(),
                                 platform::SplitMenu::isSplitButton(a), !a->icon().isNull());
        if (a->menu())
            part += '[' + describe(a->menu()) + ']';
        parts << part;
    }
    return parts.join(' ');
}

QString describe(const QList<MenuEntry>& entries) {
    QStringList parts;
    for (const MenuEntry& e : entries) {
        const char kind = e.kind == MenuEntry::Separator ? '-'
                          : e.kind == MenuEntry::Item    ? 'i'
                                                         : 's';
        QString part = entryText(
            e.objectName(), kind,
            e.kind == MenuEntry::Separator ? QString() : platform::fromCodePage(e.caption), e.tag,
            e.kind == MenuEntry::Separator || e.enabled, e.splitButton(), e.image != miNone);
        if (e.kind == MenuEntry::Submenu)
            part += '[' + describe(e.children) + ']';
        parts << part;
    }
    return parts.join(' ');
}

} // namespace

class TrayMenuTest : public QObject {
    Q_OBJECT
private slots:
    void subMenusAreMadeWhenTheMenuAboveOpens() {
        TrayMenu menu;
        menu.rebuild({node(1, "A"), node(2, "B"), node(3, "C"), node(4, "D"), node(1, "E")}, {},
                     QApplication::font(), 0);
        const QList<QAction*> top = connectionItems(menu.menu());
        QCOMPARE(top.size(), 2);
        // The top level's sub-menus are complete at once, deeper ones wait.
        QMenu* a = top[0]->menu();
        QCOMPARE(connectionItems(a).size(), 1);
        QMenu* b = connectionItems(a)[0]->menu();
        QVERIFY(b->actions().isEmpty());
        emit a->aboutToShow();
        QCOMPARE(connectionItems(b).size(), 1);
        QCOMPARE(connectionItems(b)[0]->objectName(), QStringLiteral("M_2"));
        QMenu* c = connectionItems(b)[0]->menu();
        QVERIFY(c->actions().isEmpty());
        // Showing a menu again adds nothing.
        emit a->aboutToShow();
        QCOMPARE(connectionItems(b).size(), 1);
        emit b->aboutToShow();
        QCOMPARE(connectionItems(c)[0]->objectName(), QStringLiteral("M_3"));
        QVERIFY(!connectionItems(c)[0]->menu());
    }

    void openedMenusHoldTheModelsItems_data() {
        QTest::addColumn<VTDataArray>("nodes");
        QTest::addColumn<bool>("hideIcons");
        QTest::addColumn<bool>("emulatorExists");
        const VTDataArray mixed{node(1, "A"),
                                node(2, "A1"),
                                node(3, "A1a", "", 0),
                                node(5, "A1a deep"),
                                node(2, "A2", "x", organizer::nfOrphan),
                                node(1, "-----"),
                                node(2, "under the separator"),
                                node(1, "Snip", "s", organizer::nfSnippet),
                                node(2, "S1"),
                                node(3, "-"),
                                node(1, "B \xe9", "", 0)};
        QTest::newRow("mixed") << mixed << false << true;
        QTest::newRow("no icons, no emulator") << mixed << true << false;
        VTDataArray chains;
        for (int c = 0; c < 3; ++c)
            for (int level = 1; level <= 40; ++level)
                chains << node(level, "n" + QByteArray::number(level));
        QTest::newRow("chains") << chains << false << true;
    }
    void openedMenusHoldTheModelsItems() {
        QFETCH(VTDataArray, nodes);
        QFETCH(bool, hideIcons);
        QFETCH(bool, emulatorExists);
        MenuOptions options;
        options.hideIcons = hideIcons;
        options.emulatorExists = emulatorExists;
        TrayMenu menu;
        menu.rebuild(nodes, options, QApplication::font(), 0);
        QCOMPARE(describe(menu.menu()), describe(BuildConnectionMenuModel(nodes, options)));
    }

    void itemsOfOneLookShareTheirIcon() {
        TrayMenu menu;
        menu.rebuild({node(1, "A"), node(1, "B"), node(2, "C")}, {}, QApplication::font(), 0);
        const QList<QAction*> top = connectionItems(menu.menu());
        QCOMPARE(top[0]->icon().cacheKey(), top[1]->icon().cacheKey());
        QCOMPARE(top[0]->icon().cacheKey(), connectionItems(top[1]->menu())[0]->icon().cacheKey());
    }
};

WAYFOLD_TEST(TrayMenuTest)
#include "tst_tray_menu.moc"
