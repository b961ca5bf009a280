/*
 * Holds ten fixed items made once in the constructor and, behind them, connection items that each
 * rebuild throws away and makes again from the records. Connection sub-menus are filled lazily:
 * fillMenu makes one level and leaves the parent slot as a property on each new sub-menu, and
 * fillSubmenus redeems those slots when the menu above opens. A level too long for single items
 * becomes a list action, whose rows ask for their sub-menus through fillDetachedSubmenu. Clicks
 * from items and list rows leave through the same signal, carrying the item's name.
 */
#include "organizer/launcher/tray/tray_menu.h"

#include "organizer/launcher/launcher_settings.h"
#include "organizer/launcher/tray/menu_images.h"
#include "organizer/launcher/tray/menu_level_list.h"
#include "platform/codec.h"
#include "platform/widgets/menu_release_guard.h"
#include "platform/widgets/split_menu.h"

#include <QAction>

namespace launcher {

namespace {

struct FixedItem {
    const char* name; // null: a separator
    const char* caption;
    const char* hint;
    int image;
    bool visible;
};

// The slot of a connection sub-menu whose items are still to be made.
constexpr char kPendingSlot[] = "wayfoldPendingSlot";

// Array order is menu order. Entries marked false are created all the same and only hidden, so
// they keep their place and fixedItem can find them.
constexpr FixedItem kFixedItems[] = {
    {"pmnExit", "Exit", "Exit Wayfold", miExit, true},
    {"pmnConfigure", "Configure ...", "Open Wayfold Configuration Utility", miConfigure, true},
    {"pmnUpgrade", "New Version Details ...", "", miUpgrade, false},
    {nullptr, nullptr, nullptr, 0, true},
    {"pmnZentyr", "Zentyr", "Start Zentyr", miZentyr, true},
    {nullptr, nullptr, nullptr, 0, true},
    {"pmnCygWin", "CygWin", "Start CygWin in Zentyr", miCygwin, false},
    {nullptr, nullptr, nullptr, 0, true},
    {"pmnIPaddress", "IP Addresses", "", miNone, false},
    {nullptr, nullptr, nullptr, 0, true},
};

} // namespace

TrayMenu::TrayMenu(QObject* parent) : QObject(parent) {
    menu_ = std::make_unique<platform::SplitMenu>();
    menu_->setObjectName(QStringLiteral("MM"));
    for (const FixedItem& item : kFixedItems) {
        QAction* action = nullptr;
        if (!item.name) {
            action = menu_->addSeparator();
        } else if (QByteArray(item.name) == "pmnIPaddress") {
            // This sub-menu starts empty and carries no pending slot, so fillSubmenus passes over
            // it.
            auto* sub = new platform::SplitMenu(menu_.get());
            sub->setTitle(QString::fromLatin1(item.caption));
            action = menu_->addMenu(sub);
        } else {
            action = menu_->addAction(QString::fromLatin1(item.caption));
        }
        if (item.name) {
            action->setObjectName(QString::fromLatin1(item.name));
            action->setStatusTip(QString::fromLatin1(item.hint));
            action->setToolTip(QString::fromLatin1(item.hint));
            action->setIcon(menuImageIcon(item.image));
        }
        action->setVisible(item.visible);
        fixed_.append(action);
    }
    // Opening a menu makes the items one level further down; its own items exist by then.
    connect(menu_.get(), &QMenu::aboutToShow, this, [this] { fillSubmenus(menu_.get()); });
    // The right click that opens the menu must not also choose "Exit", the item that
    // lies under the pointer where the menu opens.
    new platform::MenuReleaseGuard(menu_.get());
}

TrayMenu::~TrayMenu() {
    clearConnectionItems();
}

QMenu* TrayMenu::menu() const {
    return menu_.get();
}

QAction* TrayMenu::fixedItem(const char* name) const {
    for (QAction* a : fixed_)
        if (a->objectName() == QLatin1String(name))
            return a;
    return nullptr;
}

// The actions are taken out of the menu before they are deleted, and the list is emptied last so
// that no freed pointer stays behind for the next call.
void TrayMenu::clearConnectionItems() {
    for (QAction* a : std::as_const(connectionItems_)) {
        menu_->removeAction(a);
        // The action of a sub-menu belongs to that QMenu and dies with it, so `a` must not be
        // deleted or used after this branch. Plain items, separators and a list action are deleted
        // directly.
        if (QMenu* sub = a->menu())
            delete sub; // its actions and sub-menus go with it
        else
            delete a;
    }
    connectionItems_.clear();
}

// The old items go first because their pending slots index the old records. Model, options and
// font must all be replaced before fillMenu, which reads them.
void TrayMenu::rebuild(const VTDataArray& nodes, const MenuOptions& options, const QFont& font,
                       int dblClickAction) {
    clearConnectionItems();
    // Separators have no object name and are skipped. Resetting the font here also takes back the
    // bold mark of an earlier rebuild, so markDefaultAction has to come after this loop.
    for (QAction* a : std::as_const(fixed_))
        if (a->objectName().startsWith(QLatin1String("pmn")))
            a->setFont(font);
    markDefaultAction(dblClickAction, font);

    model_ = ConnectionMenuModel(nodes, options);
    options_ = options;
    font_ = font;
    // fillMenu appends at the end, so whatever lies from this index on is a connection item. With
    // the ten fixed items and three top-level records, indexes 10 to 12 are recorded; a list level
    // adds a single action.
    const int before = int(menu_->actions().size());
    fillMenu(menu_.get(), -1);
    const QList<QAction*> all = menu_->actions();
    for (int i = before; i < all.size(); ++i)
        connectionItems_.append(all[i]);
    // A menu already on the screen does not emit aboutToShow again, so its sub-menus are filled
    // here as well.
    fillSubmenus(menu_.get());
}

QIcon TrayMenu::iconFor(int image) {
    auto it = icons_.find(image);
    if (it == icons_.end())
        it = icons_.insert(image, menuImageIcon(image));
    return *it;
}

void TrayMenu::markDefaultAction(int dblClickAction, const QFont& font) {
    QAction* mark = nullptr;
    switch (dblClickAction) {
    case dcaConfigure:
        mark = fixedItem("pmnConfigure");
        break;
    case dcaStartZentyr:
        mark = fixedItem("pmnZentyr");
        break;
    case dcaStartCygwin:
        mark = fixedItem("pmnCygWin");
        break;
    default:
        break;
    }
    if (!mark)
        return;
    menu_->setDefaultAction(mark);
    QFont bold = font;
    // Inverting keeps the mark visible with either font: bold in a regular menu, regular in a bold
    // one.
    bold.setBold(!font.bold());
    mark->setFont(bold);
}

void TrayMenu::fillSubmenus(QMenu* menu) {
    const QList<QAction*> actions = menu->actions();
    for (QAction* a : actions) {
        QMenu* sub = a->menu();
        if (!sub)
            continue;
        // Validity is tested, not the number, because slot 0 is a real parent.
        const QVariant pending = sub->property(kPendingSlot);
        if (!pending.isValid())
            continue;
        // An invalid QVariant removes the dynamic property, so a later aboutToShow finds nothing
        // pending and the items are not added twice.
        sub->setProperty(kPendingSlot, QVariant());
        fillMenu(sub, pending.toInt());
    }
}

// A list row's sub-menu is not reachable through the actions of the menu holding the list, so
// fillSubmenus on that menu cannot find it. It is therefore filled directly, and hooked up for the
// levels beneath it.
void TrayMenu::fillDetachedSubmenu(QMenu* menu, int parentSlot) {
    fillMenu(menu, parentSlot);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { fillSubmenus(menu); });
}

void TrayMenu::addLevelList(QMenu* parent, QList<int> levelSlots) {
    auto* list = new MenuLevelList(
        model_, std::move(levelSlots), options_, font_,
        [this](int image) { return iconFor(image); },
        [this](QMenu* sub, int slot) { fillDetachedSubmenu(sub, slot); }, parent);
    list->setObjectName(QStringLiteral("connectionListAction"));
    // Signal to signal: a chosen row is reported just like a clicked item.
    connect(list, &MenuLevelList::connectionChosen, this, &TrayMenu::connectionItemTriggered);
    parent->addAction(list);
}

void TrayMenu::fillMenu(QMenu* parent, int parentSlot) {
    QList<int> levelSlots = model_.slotsBelow(parentSlot);
    // The limit counts the entries of this level alone, separators included: 1000 still become
    // items, 1001 become a list.
    if (levelSlots.size() > kMaxMenuItems) {
        addLevelList(parent, std::move(levelSlots));
        return;
    }
    QList<QAction*> actions;
    actions.reserve(levelSlots.size());
    for (int slot : std::as_const(levelSlots)) {
        const MenuEntry e = model_.entryAt(slot);
        QAction* action = nullptr;
        const QString caption = platform::fromCodePage(e.caption);
        switch (e.kind) {
        case MenuEntry::Separator:
            action = new QAction(parent);
            action->setSeparator(true);
            break;
        case MenuEntry::Item:
            action = new QAction(caption, parent);
            break;
        case MenuEntry::Submenu: {
            auto* sub = new platform::SplitMenu(parent);
            sub->setTitle(caption);
            sub->setFont(font_);
            // Only the slot is stored; the items follow when the menu above opens or is rebuilt.
            sub->setProperty(kPendingSlot, e.slot);
            connect(sub, &QMenu::aboutToShow, this, [this, sub] { fillSubmenus(sub); });
            action = sub->menuAction();
            platform::SplitMenu::setSplitButton(action, e.splitButton());
            break;
        }
        }
        action->setObjectName(e.objectName());
        action->setData(e.tag);
        actions.append(action);
        // A separator keeps its name and tag but needs no font, icon or click handler.
        if (e.kind == MenuEntry::Separator)
            continue;
        action->setFont(font_);
        action->setIcon(iconFor(e.image));
        action->setIconVisibleInMenu(e.image != miNone);
        action->setEnabled(e.enabled);
        // A sub-menu whose record does not run stays enabled so that it opens, but gets no
        // handler.
        if (e.runnable)
            connect(action, &QAction::triggered, this, [this, action] {
                // A menu closes the menus it hangs from before its item runs, but not the
                // list whose row opened it: that one goes here, before the run may ask.
                platform::SplitMenu::closeMenuChain(qobject_cast<QWidget*>(action->parent()));
                emit connectionItemTriggered(action->objectName());
            });
    }
    parent->addActions(actions);
}

} // namespace launcher
