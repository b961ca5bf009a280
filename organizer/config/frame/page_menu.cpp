/*
 * Adds the Page submenu to the View menu and keeps the item of the current page disabled. Picking
 * an item switches the tab widget, whose currentChanged signal leads back to updateItems; until
 * the pages are built, updateItems assumes page 0. The View menu must exist before the constructor
 * runs.
 */
#include "organizer/config/frame/page_menu.h"

#include "organizer/config/main_form.h"
#include "organizer/config/pages/node_pages_panel.h"

#include <QAction>
#include <QMenu>
#include <QTabWidget>

namespace config {

PageMenu::PageMenu(TMainForm& form) : QObject(&form), form_(form) {
    QMenu* view = form.menu(organizer::MenuId::View);
    auto* menu = new QMenu(QStringLiteral("Page"), view);
    menu->setObjectName(QStringLiteral("mnPage"));
    // value(0) yields null for an empty menu, and insertMenu then appends instead of failing.
    view->insertMenu(view->actions().value(0), menu);
    form.commands().add(organizer::Command::Page, menu->menuAction());
    static constexpr std::array<const char*, 4> kCaptions{"Macro", "Popup", "Colors", "Schedule"};
    // The index serves as item slot, caption index and tab index alike, so the captions must stay
    // in tab order.
    for (int page = 0; page < int(items_.size()); ++page) {
        QAction* item = menu->addAction(QString::fromLatin1(kCaptions[page]));
        item->setObjectName(QStringLiteral("MnPage") + QString::fromLatin1(kCaptions[page]));
        connect(item, &QAction::triggered, this, [this, page] { showPage(page); });
        items_[page] = item;
    }
    form.nodePagesPanel().whenBuilt(this, [this] {
        connect(form_.nodePages(), &QTabWidget::currentChanged, this, &PageMenu::updateItems);
        updateItems();
    });
    updateItems();
}

void PageMenu::showPage(int page) {
    form_.nodePages()->setCurrentIndex(page);
    form_.RequestCommandUpdate();
}

void PageMenu::updateItems() {
    // Pages not made yet open on the Macro page.
    const int current = form_.nodePagesPanel().isBuilt() ? form_.nodePages()->currentIndex() : 0;
    for (int page = 0; page < int(items_.size()); ++page)
        items_[page]->setEnabled(page != current);
}

} // namespace config
