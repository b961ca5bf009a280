/*
 * Checks the tray menu against the model it is built from, and the list that takes the place of a
 * level with more than kMaxMenuItems entries. rebuild takes a flat node array whose order and
 * Level values form the tree; menus below the first sub-menus are filled when the menu above them
 * opens. The describe overloads turn a list, a menu and a model into one text form, so whole trees
 * compare as strings. The later tests pop the menu up, work it by keys and mouse, and watch
 * connectionItemTriggered, which carries an "M_<node index>" name.
 */
#include "organizer/launcher/tray/menu_level_list.h"
#include "organizer/launcher/tray/tray_menu.h"
#include "organizer/launcher/tray/tray_menu_model.h"
#include "platform/codec.h"
#include "platform/widgets/split_menu.h"
#include "tests/support/wayfold_test.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSignalSpy>

using namespace launcher;
using organizer::rVTNodeData;

namespace {

// Builds one node for the flat array. The default macro "m" makes it runnable, so a test passes an
// empty macro where it wants an item that has nothing to run.
rVTNodeData node(qint32 level, const QByteArray& name, const QByteArray& macro = "m",
                 quint8 flags = 0) {
    rVTNodeData d;
    d.Level = level;
    d.Name = name;
    d.Macro = macro;
    d.Flags = flags;
    return d;
}

// Picks the actions made from nodes by their "M_" name prefix, separators among them. The fixed
// items and the action that holds a list have other names and drop out, so a level shown as a list
// yields an empty result.
QList<QAction*> connectionItems(const QMenu* menu) {
    QList<QAction*> out;
    for (QAction* a : menu->actions())
        if (a->objectName().startsWith(QLatin1String("M_")))
            out << a;
    return out;
}

// Writes one entry as kind letter, name, caption, tag and flags. An enabled plain item "M_0" with
// caption "A", tag 0 and an icon becomes "iM_0(A,0,icon)"; a disabled one gets ",off" after the
// tag. The describe overloads share it, so a difference in their texts is a difference in the
// entries.
QString entryText(const QString& name, char kind, const QString& caption, int tag, bool enabled,
                  bool split, bool icon) {
    return QStringLiteral("%1%2(%3,%4%5%6%7)")
        .arg(QChar(kind))
        .arg(name, caption)
        .arg(tag)
        .arg(enabled ? "" : ",off", split ? ",split" : "", icon ? ",icon" : "");
}

// Declared ahead because the list and menu versions call each other: a list row can open a menu,
// and a menu can hold a list.
QString describe(QMenu* menu);

// The rows of a level shown as a list, opening every row's sub-menu.
QString describe(MenuLevelList* list) {
    QStringList parts;
    const MenuLevelModel* model = list->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        const auto kind = MenuEntry::Kind(index.data(MenuLevelModel::KindRole).toInt());
        // The same three letters as in the other overloads: "-" for a separator, "i" for an item,
        // "s" for an entry with a sub-menu.
        const char letter = kind == MenuEntry::Separator ? '-'
                            : kind == MenuEntry::Item    ? 'i'
                                                         : 's';
        QString part =
            entryText(index.data(MenuLevelModel::ItemNameRole).toString(), letter,
                      index.data().toString(), index.data(MenuLevelModel::TagRole).toInt(),
                      index.data(MenuLevelModel::ItemEnabledRole).toBool(),
                      index.data(MenuLevelModel::SplitRole).toBool(),
                      !index.data(Qt::DecorationRole).value<QIcon>().isNull());
        // submenuAt gives null for a row without children, and such a row gets no bracketed part.
        if (QMenu* sub = list->submenuAt(row))
            part += '[' + describe(sub) + ']';
        parts << part;
    }
    return parts.join(' ');
}

// The menu as a user finds it, opening every sub-menu in turn.
QString describe(QMenu* menu) {
    // Sends the signal a real opening would send, because it fills the sub-menus one level further
    // down. Without it the deeper menus would be read while still empty and the text would fall
    // short of the model's.
    emit menu->aboutToShow();
    for (QAction* a : menu->actions())
        if (auto* list = qobject_cast<MenuLevelList*>(a))
            return describe(list); // a level shown as a list is the menu's only connection entry
    QStringList parts;
    for (QAction* a : connectionItems(menu)) {
        // The separator test comes first, so an action that is one gets "-" whatever else it
        // holds.
        const char kind = a->isSeparator() ? '-' : a->menu() ? 's' : 'i';
        // A separator's text is left out here and in the model's version, so a caption such as
        // "-----" cannot make the two differ.
        QString part = entryText(a->objectName(), kind, a->isSeparator() ? QString() : a->text(),
                                 a->data().toInt(), a->isEnabled(),
                                 platform::SplitMenu::isSplitButton(a), !a->icon().isNull());
        if (a->menu())
            part += '[' + describe(a->menu()) + ']';
        parts << part;
    }
    return parts.join(' ');
}

// The expected side of the comparison: walks the model's entries and their children directly, with
// no widget involved.
QString describe(const QList<MenuEntry>& entries) {
    QStringList parts;
    for (const MenuEntry& e : entries) {
        const char kind = e.kind == MenuEntry::Separator ? '-'
                          : e.kind == MenuEntry::Item    ? 'i'
                                                         : 's';
        // Captions are stored as code page bytes and are converted before they are compared with
        // the menu's text. A separator counts as enabled whatever its enabled field holds, so it
        // never gets ",off" on this side.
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
    // Pins down how far ahead sub-menus are filled. For the chain A, B, C, D, the menu of A is
    // ready after rebuild, that of B is filled when A opens, and that of C when B opens.
    void subMenusAreMadeWhenTheMenuAboveOpens() {
        TrayMenu menu;
        menu.rebuild({node(1, "A"), node(2, "B"), node(3, "C"), node(4, "D"), node(1, "E")}, {},
                     QApplication::font(), 0);
        // Five nodes but two entries: A and E are at level 1, while B, C and D hang below A.
        const QList<QAction*> top = connectionItems(menu.menu());
        QCOMPARE(top.size(), 2);
        // The top level's sub-menus are complete at once, deeper ones wait.
        QMenu* a = top[0]->menu();
        // Filled without any signal, because A belongs to the top level.
        QCOMPARE(connectionItems(a).size(), 1);
        QMenu* b = connectionItems(a)[0]->menu();
        QVERIFY(b->actions().isEmpty());
        emit a->aboutToShow();
        QCOMPARE(connectionItems(b).size(), 1);
        // The number in the name is the node's index in the array, so C, the third node, is "M_2"
        // at whatever depth it sits.
        QCOMPARE(connectionItems(b)[0]->objectName(), QStringLiteral("M_2"));
        QMenu* c = connectionItems(b)[0]->menu();
        QVERIFY(c->actions().isEmpty());
        // Showing a menu again adds nothing.
        emit a->aboutToShow();
        QCOMPARE(connectionItems(b).size(), 1);
        emit b->aboutToShow();
        QCOMPARE(connectionItems(c)[0]->objectName(), QStringLiteral("M_3"));
        // D has no deeper node after it, so it is a plain item without a sub-menu.
        QVERIFY(!connectionItems(c)[0]->menu());
    }

    // Node arrays for the comparison of the built menu with its model, with options that switch
    // icons off and take the emulator away.
    void openedMenusHoldTheModelsItems_data() {
        QTest::addColumn<VTDataArray>("nodes");
        QTest::addColumn<bool>("hideIcons");
        QTest::addColumn<bool>("emulatorExists");
        // Small but awkward: a level that jumps from 3 to 5, an orphan, nodes below a separator, a
        // snippet with a child, a separator inside a sub-menu, items without a macro, and a name
        // with a byte outside ASCII.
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
        // Three chains of 40 nested levels each, so describe has to open menus one after another
        // down to the deepest.
        for (int c = 0; c < 3; ++c)
            for (int level = 1; level <= 40; ++level)
                chains << node(level, "n" + QByteArray::number(level));
        QTest::newRow("chains") << chains << false << true;
        // Levels too long for a menu: every entry kind among them, some with sub-menus.
        VTDataArray wide;
        // Each pass adds exactly one level 1 node, so the top level has kMaxMenuItems + 200
        // entries; the children added in cases 1 and 2 do not count towards it.
        for (int i = 0; i < kMaxMenuItems + 200; ++i) {
            const QByteArray n = QByteArray::number(i);
            switch (i % 9) {
            case 0:
                wide << node(1, "-");
                break;
            case 1:
                wide << node(1, "snip " + n, "s", organizer::nfSnippet) << node(2, "in " + n);
                break;
            case 2:
                wide << node(1, "parent " + n) << node(2, "child " + n) << node(3, "grandchild");
                break;
            case 3:
                wide << node(1, "empty " + n, "");
                break;
            default:
                // The "&" marks a shortcut letter in Qt menu texts, so the caption shows whether
                // list and model treat it alike. Of these hosts those with i divisible by 4 are
                // scheduled: 4 is, 5 is not.
                wide << node(1, "host &" + n, "m", i % 4 == 0 ? organizer::nfScheduled : 0);
            }
        }
        QTest::newRow("wide top level") << wide << false << true;
        QTest::newRow("wide, no icons, no emulator") << wide << true << false;
        // Puts the long level two menus down, below A and A1, where the list is made on opening
        // and not by rebuild itself. B then follows as an ordinary entry at the top.
        VTDataArray wideBelow{node(1, "A"), node(2, "A1")};
        for (int i = 0; i < kMaxMenuItems + 1; ++i)
            wideBelow << node(3, "leaf " + QByteArray::number(i));
        wideBelow << node(1, "B");
        QTest::newRow("wide sub-menu") << wideBelow << false << true;
        // Exactly kMaxMenuItems entries, the longest level that still stays a plain menu.
        VTDataArray justEnough;
        for (int i = 0; i < kMaxMenuItems; ++i)
            justEnough << node(1, "n" + QByteArray::number(i));
        QTest::newRow("as many as a menu holds") << justEnough << false << true;
    }
    // Builds the menu and the model from the same nodes and options and compares their texts.
    // describe opens the sub-menus on the way, so late filling is covered too.
    void openedMenusHoldTheModelsItems() {
        QFETCH(VTDataArray, nodes);
        QFETCH(bool, hideIcons);
        QFETCH(bool, emulatorExists);
        MenuOptions options;
        options.hideIcons = hideIcons;
        options.emulatorExists = emulatorExists;
        TrayMenu menu;
        menu.rebuild(nodes, options, QApplication::font(), 0);
        QCOMPARE(describe(menu.menu()), describe(buildConnectionMenuModel(nodes, options)));
    }

    // Walks over the limit in both directions on one TrayMenu, so leftovers of an earlier build
    // would show up as a list that should be gone or items that should not be there.
    void levelsUpToTheLimitStayMenus() {
        VTDataArray nodes;
        for (int i = 0; i < kMaxMenuItems; ++i)
            nodes << node(1, "n");
        TrayMenu menu;
        menu.rebuild(nodes, {}, QApplication::font(), 0);
        QCOMPARE(connectionItems(menu.menu()).size(), kMaxMenuItems);
        QVERIFY(!menu.menu()->findChild<MenuLevelView*>());
        // One node over the limit moves the whole level into the list; the first kMaxMenuItems do
        // not stay behind as menu items.
        nodes << node(1, "one more");
        menu.rebuild(nodes, {}, QApplication::font(), 0);
        QCOMPARE(connectionItems(menu.menu()).size(), 0);
        QCOMPARE(menu.menu()->actions().size(), 11); // the fixed items and the list
        auto* view = menu.menu()->findChild<MenuLevelView*>(QStringLiteral("connectionList"));
        QVERIFY(view);
        QCOMPARE(view->model()->rowCount(), kMaxMenuItems + 1);
        // A rebuild with a short level brings the items back.
        menu.rebuild({node(1, "A")}, {}, QApplication::font(), 0);
        QVERIFY(!menu.menu()->findChild<MenuLevelView*>());
        QCOMPARE(connectionItems(menu.menu()).size(), 1);
    }

    // Runs one long popup through keyboard, mouse and sub-menu use. The steps build on each other:
    // a step that runs an item closes the menu, and the next one calls open again.
    void listRowsAreChosenByKeyAndMouse() {
        // Rows 0..n-1: "n<i>", every tenth a separator, row 5 with children, row 7 a snippet.
        VTDataArray nodes;
        // Maps a list row to its node index. They part after row 5, whose child takes a place in
        // the array: row 5 is node 5, the child is node 6 and row 6 is node 7.
        QList<int> slotOfRow;
        for (int i = 0; i < kMaxMenuItems + 10; ++i) {
            slotOfRow << int(nodes.size());
            if (i % 10 == 0 && i > 0)
                nodes << node(1, "-");
            else if (i == 7)
                nodes << node(1, "snip", "s", organizer::nfSnippet);
            else
                nodes << node(1, "n" + QByteArray::number(i));
            if (i == 5)
                nodes << node(2, "child");
        }
        TrayMenu menu;
        QSignalSpy runs(&menu, &TrayMenu::connectionItemTriggered);
        menu.rebuild(nodes, {}, QApplication::font(), 0);
        QMenu* top = menu.menu();
        auto* view = top->findChild<MenuLevelView*>(QStringLiteral("connectionList"));
        QVERIFY(view);
        // Shows the menu and gives the list the focus, since the key clicks below go to the list
        // and not to the menu around it.
        const auto open = [&] {
            top->popup(QPoint(0, 0));
            QTRY_VERIFY(top->isVisible());
            QTRY_VERIFY(view->isVisible());
            view->setFocus();
        };
        const auto name = [&](int row) { return QStringLiteral("M_%1").arg(slotOfRow[row]); };

        // The keyboard: End, then up over a separator, Return runs the row and closes.
        open();
        // The level has kMaxMenuItems + 10 rows counted from 0, so the last one is kMaxMenuItems +
        // 9.
        QTest::keyClick(view, Qt::Key_End);
        QCOMPARE(view->currentIndex().row(), kMaxMenuItems + 9);
        QTest::keyClick(view, Qt::Key_Up);
        QTest::keyClick(view, Qt::Key_Up);
        QTest::keyClick(view, Qt::Key_Up);
        QCOMPARE(view->currentIndex().row(), kMaxMenuItems + 6);
        QTest::keyClick(view, Qt::Key_Return);
        // Exactly one signal for one key press. takeFirst also empties the spy, so the later
        // checks start again from zero.
        QCOMPARE(runs.size(), 1);
        QCOMPARE(runs.takeFirst().at(0).toString(), name(kMaxMenuItems + 6));
        QTRY_VERIFY(!top->isVisible());

        // Down from the top skips the separator at row 10; a snippet runs nothing.
        open();
        // Seven steps down from row 0 reach row 7, the snippet. Enter on it must leave the menu
        // open, so the next steps go on from there without another open.
        QTest::keyClick(view, Qt::Key_Home);
        for (int i = 0; i < 7; ++i)
            QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(view->currentIndex().row(), 7);
        QTest::keyClick(view, Qt::Key_Enter);
        QVERIFY(runs.isEmpty());
        QVERIFY(top->isVisible());
        // Three presses from row 7 go to 8, 9 and 11, since 10 is a separator.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(view->currentIndex().row(), 11);

        // Right opens a row's sub-menu; its item runs its own node.
        view->setCurrentIndex(view->model()->index(5, 0));
        QTest::keyClick(view, Qt::Key_Right);
        // The sub-menu becomes a child of the view once it is opened. The pointer is used again
        // further down, which relies on the same menu being shown each time.
        QMenu* sub = view->findChild<QMenu*>();
        QVERIFY(sub);
        QTRY_VERIFY(sub->isVisible());
        QCOMPARE(connectionItems(sub).size(), 1);
        // The child follows its parent directly in the array, so it is "M_6", the parent's index
        // plus one.
        QCOMPARE(connectionItems(sub)[0]->objectName(),
                 QStringLiteral("M_%1").arg(slotOfRow[5] + 1));
        // Left closes the sub-menu alone and leaves the list's menu open for the clicks that
        // follow.
        QTest::keyClick(sub, Qt::Key_Left);
        QTRY_VERIFY(!sub->isVisible());
        QVERIFY(top->isVisible());
        // A click on the row's text runs it (a split button), one on its arrow opens it.
        const QModelIndex five = view->model()->index(5, 0);
        // visualRect is in viewport coordinates and of use for a click when the row is in view,
        // hence the scroll first and the clicks on viewport().
        view->scrollTo(five);
        const QRect rect = view->visualRect(five);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          QPoint(rect.right() - 2, rect.center().y()));
        // Two pixels from the right edge lie on the arrow: the sub-menu opens and nothing runs.
        QTRY_VERIFY(sub->isVisible());
        QVERIFY(runs.isEmpty());
        sub->hide();
        // Thirty pixels from the left edge lie on the text, so the row's own node runs although it
        // has children.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          QPoint(rect.left() + 30, rect.center().y()));
        QCOMPARE(runs.size(), 1);
        QCOMPARE(runs.takeFirst().at(0).toString(), name(5));
        QTRY_VERIFY(!top->isVisible());

        // An item of a row's sub-menu runs and closes the list's menu too.
        open();
        view->setCurrentIndex(five);
        QTest::keyClick(view, Qt::Key_Right);
        QTRY_VERIFY(sub->isVisible());
        // No item is chosen first: opening by Right must already have made the sub-menu's first
        // item the active one.
        QTest::keyClick(sub, Qt::Key_Return);
        QCOMPARE(runs.size(), 1);
        QCOMPARE(runs.takeFirst().at(0).toString(), QStringLiteral("M_%1").arg(slotOfRow[5] + 1));
        QTRY_VERIFY(!sub->isVisible());
        QTRY_VERIFY(!top->isVisible());

        // A click far down the list runs that row.
        open();
        // A row near the end, beyond kMaxMenuItems, to show that rows are found correctly after
        // scrolling.
        const QModelIndex far = view->model()->index(kMaxMenuItems + 3, 0);
        view->scrollTo(far);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(far).center());
        QCOMPARE(runs.size(), 1);
        QCOMPARE(runs.takeFirst().at(0).toString(), name(kMaxMenuItems + 3));
        QTRY_VERIFY(!top->isVisible());
    }

    // Covers the border between the menu's own items and the list inside it, which should feel
    // like one menu to the keyboard, and the opening of sub-menus by hovering.
    void listTakesTheMenusKeysAndHover() {
        VTDataArray nodes;
        // The loop includes kMaxMenuItems itself, so the level has one entry too many and appears
        // as a list; row 3 alone has a child.
        for (int i = 0; i <= kMaxMenuItems; ++i) {
            nodes << node(1, "n" + QByteArray::number(i));
            if (i == 3)
                nodes << node(2, "child");
        }
        TrayMenu menu;
        menu.rebuild(nodes, {}, QApplication::font(), 0);
        QMenu* top = menu.menu();
        auto* view = top->findChild<MenuLevelView*>(QStringLiteral("connectionList"));
        top->popup(QPoint(0, 0));
        QTRY_VERIFY(view->isVisible());

        // Down from the last item above enters the list at its first row; Up from there
        // returns to that item.
        top->setActiveAction(menu.fixedItem("pmnZentyr"));
        QTest::keyClick(top, Qt::Key_Down);
        QTRY_VERIFY(view->hasFocus());
        QCOMPARE(view->currentIndex().row(), 0);
        QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(view->currentIndex().row(), 1);
        // Two presses from row 1: the first goes to row 0, the second leaves the list. The view
        // then has no current row, so menu and list do not both show a selection.
        QTest::keyClick(view, Qt::Key_Up);
        QTest::keyClick(view, Qt::Key_Up);
        QVERIFY(!view->currentIndex().isValid());
        QCOMPARE(top->activeAction(), menu.fixedItem("pmnZentyr"));

        // The mouse resting on a row with children opens its sub-menu, as on a menu item;
        // resting on a row without any opens nothing.
        const QModelIndex three = view->model()->index(3, 0);
        QTest::mouseMove(view->viewport(), view->visualRect(three).center());
        QTRY_COMPARE(view->currentIndex().row(), 3);
        QMenu* sub = nullptr;
        // The search is repeated inside the wait because the sub-menu may not exist until the
        // hover delay has run out.
        QTRY_VERIFY((sub = view->findChild<QMenu*>()) && sub->isVisible());
        QCOMPARE(connectionItems(sub).size(), 1);
        // Hidden before the next move, so a visible sub-menu afterwards could only have been
        // opened by resting on row 1.
        sub->hide();
        QTest::mouseMove(view->viewport(), view->visualRect(view->model()->index(1, 0)).center());
        QTRY_COMPARE(view->currentIndex().row(), 1);
        // Waits twice the style's own sub-menu delay, for example 512 ms for a delay of 256, so a
        // late opening would be seen. qMax keeps the wait above zero for styles that report no
        // delay.
        QTest::qWait(2 * qMax(1, view->style()->styleHint(QStyle::SH_Menu_SubMenuPopupDelay)));
        QVERIFY(!sub->isVisible());
        top->hide();
    }

    // With the emulator missing, Return and a click on a row must neither send the run signal nor
    // close the menu, unlike the same actions on a runnable row.
    void listRowsOfAMissingEmulatorDoNotRun() {
        VTDataArray nodes;
        for (int i = 0; i <= kMaxMenuItems; ++i)
            nodes << node(1, "n");
        MenuOptions options;
        options.emulatorExists = false;
        TrayMenu menu;
        QSignalSpy runs(&menu, &TrayMenu::connectionItemTriggered);
        menu.rebuild(nodes, options, QApplication::font(), 0);
        auto* view = menu.menu()->findChild<MenuLevelView*>(QStringLiteral("connectionList"));
        menu.menu()->popup(QPoint(0, 0));
        QTRY_VERIFY(view->isVisible());
        // The focus goes to the list so that Home and Return reach it and the check does not pass
        // merely because the keys went elsewhere.
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Home);
        QTest::keyClick(view, Qt::Key_Return);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(0, 0)).center());
        QVERIFY(runs.isEmpty());
        QVERIFY(menu.menu()->isVisible());
        menu.menu()->hide();
    }

    // Entries that look alike should share one icon and not each hold a copy. Equal cache keys
    // show that the QIcon data is the same, also between a plain item, an entry with a sub-menu
    // and an item inside it.
    void itemsOfOneLookShareTheirIcon() {
        TrayMenu menu;
        menu.rebuild({node(1, "A"), node(1, "B"), node(2, "C")}, {}, QApplication::font(), 0);
        const QList<QAction*> top = connectionItems(menu.menu());
        QCOMPARE(top[0]->icon().cacheKey(), top[1]->icon().cacheKey());
        // The sub-menu of B can be read without opening it, because the top level's sub-menus are
        // filled by rebuild.
        QCOMPARE(top[0]->icon().cacheKey(), connectionItems(top[1]->menu())[0]->icon().cacheKey());
    }
};

WAYFOLD_TEST(TrayMenuTest)
#include "tst_tray_menu.moc"
