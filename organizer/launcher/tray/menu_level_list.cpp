#include "organizer/launcher/tray/menu_level_list.h"

#include "platform/codec.h"
#include "platform/widgets/menu_caption_style.h"
#include "platform/widgets/split_menu.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionMenuItem>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QVBoxLayout>

namespace launcher {

namespace {

// How much of the screen's height the list takes at most.
constexpr double kScreenShare = 0.6;
// Width of the menu's border that the list leaves visible.
constexpr int kBorder = 1;
// Rows measured for the list's width: the widest of them sets it for all.
constexpr int kMeasuredRows = kMaxMenuItems;

MenuEntry::Kind kindOf(const QModelIndex& index) {
    return MenuEntry::Kind(index.data(MenuLevelModel::KindRole).toInt());
}

// Paints each row as the menu item it stands for.
class MenuRowDelegate : public QStyledItemDelegate {
public:
    MenuRowDelegate(int maxIconWidth, QObject* parent)
        : QStyledItemDelegate(parent), maxIconWidth_(maxIconWidth) {}

    QStyleOptionMenuItem menuOption(const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
        const QWidget* widget = option.widget;
        QStyleOptionMenuItem opt;
        opt.initFrom(widget);
        opt.rect = option.rect;
        opt.state = QStyle::State_None;
        if (widget->window()->isActiveWindow())
            opt.state |= QStyle::State_Active;
        const MenuEntry::Kind kind = kindOf(index);
        if (index.data(MenuLevelModel::ItemEnabledRole).toBool())
            opt.state |= QStyle::State_Enabled;
        else
            opt.palette.setCurrentColorGroup(QPalette::Disabled);
        if (kind != MenuEntry::Separator && (option.state & QStyle::State_Selected))
            opt.state |= QStyle::State_Selected;
        opt.font = widget->font();
        opt.fontMetrics = QFontMetrics(opt.font);
        opt.checkType = QStyleOptionMenuItem::NotCheckable;
        opt.menuItemType = kind == MenuEntry::Separator ? QStyleOptionMenuItem::Separator
                           : kind == MenuEntry::Submenu ? QStyleOptionMenuItem::SubMenu
                                                        : QStyleOptionMenuItem::Normal;
        if (kind != MenuEntry::Separator) {
            opt.text = index.data(Qt::DisplayRole).toString();
            if (index.data(MenuLevelModel::ImageRole).toInt() != miNone)
                opt.icon = index.data(Qt::DecorationRole).value<QIcon>();
        }
        opt.maxIconWidth = maxIconWidth_;
        opt.menuRect = widget->rect();
        return opt;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QStyleOptionMenuItem opt = menuOption(option, index);
        const QWidget* widget = option.widget;
        widget->style()->drawControl(QStyle::CE_MenuItem, &opt, painter, widget);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QStyleOptionMenuItem opt = menuOption(option, index);
        const QWidget* widget = option.widget;
        const int iconSize = widget->style()->pixelMetric(QStyle::PM_SmallIconSize, &opt, widget);
        QSize contents(
            opt.fontMetrics
                .boundingRect(QRect(), Qt::TextSingleLine | Qt::TextShowMnemonic, opt.text)
                .width(),
            qMax(opt.fontMetrics.height(), iconSize));
        // Every row is as high as an item, separators included: the rows share one height.
        if (opt.menuItemType == QStyleOptionMenuItem::Separator) {
            QStyleOptionMenuItem item = opt;
            item.menuItemType = QStyleOptionMenuItem::Normal;
            return widget->style()->sizeFromContents(QStyle::CT_MenuItem, &item, contents, widget);
        }
        return widget->style()->sizeFromContents(QStyle::CT_MenuItem, &opt, contents, widget);
    }

private:
    int maxIconWidth_;
};

} // namespace

// --- model

MenuLevelModel::MenuLevelModel(ConnectionMenuModel menu, QList<int> levelSlots,
                               std::function<QIcon(int)> iconFor, QObject* parent)
    : QAbstractListModel(parent), menu_(std::move(menu)), slots_(std::move(levelSlots)),
      iconFor_(std::move(iconFor)) {}

int MenuLevelModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(slots_.size());
}

MenuEntry MenuLevelModel::entryAt(int row) const {
    return menu_.entryAt(slots_[row]);
}

QVariant MenuLevelModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= slots_.size())
        return {};
    const MenuEntry e = entryAt(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return e.kind == MenuEntry::Separator ? QString() : platform::fromCodePage(e.caption);
    case Qt::DecorationRole:
        return e.kind == MenuEntry::Separator || !iconFor_ ? QIcon() : iconFor_(e.image);
    case ItemNameRole:
        return e.objectName();
    case SlotRole:
        return e.slot;
    case TagRole:
        return e.tag;
    case KindRole:
        return int(e.kind);
    case ImageRole:
        return e.image;
    case RunnableRole:
        return e.runnable;
    case ItemEnabledRole:
        return e.kind == MenuEntry::Separator || e.enabled;
    case SplitRole:
        return e.splitButton();
    default:
        return {};
    }
}

Qt::ItemFlags MenuLevelModel::flags(const QModelIndex& index) const {
    if (!index.isValid() || kindOf(index) == MenuEntry::Separator)
        return Qt::ItemNeverHasChildren;
    // Disabled items can still be highlighted, as in a menu; running them is refused.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

// --- view

MenuLevelView::MenuLevelView(QWidget* parent) : QListView(parent) {
    setUniformItemSizes(true); // one row measured for all: nothing grows with the level
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // The menu's own panel shows through, so the rows look like the items around them.
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
}

int MenuLevelView::visibleRowsFor(int rowHeight, int available) {
    return qMax(1, int(available * kScreenShare) / qMax(1, rowHeight));
}

QSize MenuLevelView::sizeHint() const {
    const int rows = model() ? model()->rowCount() : 0;
    if (rows == 0)
        return QListView::sizeHint();
    if (sizeHint_.isValid())
        return sizeHint_;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    int width = 0;
    int rowHeight = 0;
    for (int row = 0; row < qMin(rows, kMeasuredRows); ++row) {
        const QSize size = itemDelegate()->sizeHint(option, model()->index(row, 0));
        width = qMax(width, size.width());
        rowHeight = qMax(rowHeight, size.height());
    }
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const int shown = qMin(rows, visibleRowsFor(rowHeight, available.height()));
    if (shown < rows)
        width += verticalScrollBar()->sizeHint().width();
    sizeHint_ = QSize(qMin(width, available.width() / 2), shown * rowHeight);
    return sizeHint_;
}

bool MenuLevelView::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return QListView::viewportEvent(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    const QString caption = index.data(Qt::DisplayRole).toString();
    if (index.isValid() &&
        platform::menuCaptionShortened(caption, fontMetrics(),
                                       platform::menuCaptionLimitFor(fontMetrics(), this)))
        QToolTip::showText(help->globalPos(), caption, viewport(), visualRect(index));
    else
        QToolTip::hideText();
    return true;
}

int MenuLevelView::nextRow(int row, int step) const {
    const int rows = model()->rowCount();
    for (row += step; row >= 0 && row < rows; row += step)
        if (kindOf(model()->index(row, 0)) != MenuEntry::Separator)
            return row;
    return -1;
}

bool MenuLevelView::onArrow(const QModelIndex& index, const QPoint& pos) const {
    const QRect item = visualRect(index);
    const int arrow = style()->pixelMetric(QStyle::PM_MenuHMargin, nullptr, this) + 20;
    if (layoutDirection() == Qt::RightToLeft)
        return pos.x() <= item.left() + arrow;
    return pos.x() >= item.right() - arrow;
}

void MenuLevelView::choose(int row, bool fromArrow) {
    const QModelIndex index = model()->index(row, 0);
    switch (kindOf(index)) {
    case MenuEntry::Separator:
        return;
    case MenuEntry::Submenu:
        if (index.data(MenuLevelModel::SplitRole).toBool() && !fromArrow)
            emit runRequested(row);
        else
            emit submenuRequested(row, false);
        return;
    case MenuEntry::Item:
        if (index.data(MenuLevelModel::ItemEnabledRole).toBool() &&
            index.data(MenuLevelModel::RunnableRole).toBool())
            emit runRequested(row);
        return;
    }
}

void MenuLevelView::keyPressEvent(QKeyEvent* event) {
    const int current = currentIndex().isValid() ? currentIndex().row() : -1;
    const int rows = model()->rowCount();
    int target = -2; // -2: not a move
    switch (event->key()) {
    case Qt::Key_Up:
        target = current < 0 ? nextRow(rows, -1) : nextRow(current, -1);
        break;
    case Qt::Key_Down:
        target = current < 0 ? nextRow(-1, 1) : nextRow(current, 1);
        break;
    case Qt::Key_Home:
        target = nextRow(-1, 1);
        break;
    case Qt::Key_End:
        target = nextRow(rows, -1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (current >= 0)
            choose(current, false);
        event->accept();
        return;
    case Qt::Key_Right:
        if (current >= 0 && kindOf(currentIndex()) == MenuEntry::Submenu) {
            emit submenuRequested(current, true);
            event->accept();
            return;
        }
        event->ignore();
        return;
    case Qt::Key_Left:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        event->ignore(); // the menu closes or moves on, as from any of its items
        return;
    default:
        QListView::keyPressEvent(event);
        return;
    }
    if (target < 0) {
        // Past the list's first or last row: the menu moves on to its items around it.
        clearSelection();
        setCurrentIndex(QModelIndex());
        event->ignore();
        return;
    }
    setCurrentIndex(model()->index(target, 0));
    event->accept();
}

void MenuLevelView::enterEvent(QEnterEvent* event) {
    setFocus(Qt::MouseFocusReason); // keys now move through the rows
    emit mouseEntered();
    QListView::enterEvent(event);
}

void MenuLevelView::leaveEvent(QEvent* event) {
    emit mouseLeft();
    QListView::leaveEvent(event);
}

void MenuLevelView::focusInEvent(QFocusEvent* event) {
    // Reached by the keyboard from the menu's items: the first row is the current one, as
    // the next item would be.
    if (event->reason() == Qt::TabFocusReason && !currentIndex().isValid()) {
        const int first = nextRow(-1, 1);
        if (first >= 0)
            setCurrentIndex(model()->index(first, 0));
    }
    QListView::focusInEvent(event);
}

void MenuLevelView::mouseMoveEvent(QMouseEvent* event) {
    // The row under the mouse is highlighted, as a menu item is.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && kindOf(index) != MenuEntry::Separator && index != currentIndex()) {
        setCurrentIndex(index);
        emit rowHovered(index.row());
    }
    QListView::mouseMoveEvent(event);
}

void MenuLevelView::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    QListView::mousePressEvent(event);
}

void MenuLevelView::mouseReleaseEvent(QMouseEvent* event) {
    // Only a click that began here counts: the release of the click that opened the menu
    // must not run the row under it.
    const bool pressedHere = pressed_;
    pressed_ = false;
    QListView::mouseReleaseEvent(event);
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    if (pressedHere && event->button() == Qt::LeftButton && index.isValid())
        choose(index.row(), onArrow(index, pos));
}

// --- the action in the menu

MenuLevelList::MenuLevelList(ConnectionMenuModel menu, QList<int> levelSlots,
                             const MenuOptions& options, const QFont& font,
                             std::function<QIcon(int)> iconFor,
                             std::function<void(QMenu*, int)> fillSubmenu, QMenu* parent)
    : QWidgetAction(parent), fillSubmenu_(std::move(fillSubmenu)) {
    // The menu lays its widgets over its border: the list keeps clear of it at the sides
    // and at the bottom, where it always ends the menu.
    auto* holder = new QWidget; // the menu takes it over
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(kBorder, 0, kBorder, kBorder);
    layout->setSpacing(0);
    view_ = new MenuLevelView(holder);
    layout->addWidget(view_);
    // The menu hands the focus to its widget when the keyboard reaches it.
    holder->setFocusPolicy(Qt::StrongFocus);
    holder->setFocusProxy(view_);
    view_->setObjectName(QStringLiteral("connectionList"));
    view_->setFont(font);
    model_ = new MenuLevelModel(std::move(menu), std::move(levelSlots), std::move(iconFor), view_);
    const int iconWidth =
        options.hideIcons
            ? 0
            : view_->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view_) + 4;
    view_->setItemDelegate(new MenuRowDelegate(iconWidth, view_));
    view_->setModel(model_);
    setDefaultWidget(holder);
    connect(view_, &MenuLevelView::runRequested, this, &MenuLevelList::run);
    connect(view_, &MenuLevelView::submenuRequested, this, &MenuLevelList::openSubmenu);
    connect(view_, &MenuLevelView::rowHovered, this, &MenuLevelList::hover);
    // Under the mouse the list is the menu's active entry, so no item above stays lit;
    // leaving it puts its row out unless that row's sub-menu is open.
    connect(view_, &MenuLevelView::mouseEntered, this, [this] {
        if (QMenu* menu = hostMenu())
            menu->setActiveAction(this);
    });
    connect(view_, &MenuLevelView::mouseLeft, this, [this] {
        hoverDelay_.stop();
        if (!openSubmenu_ || !openSubmenu_->isVisible()) {
            view_->clearSelection();
            view_->setCurrentIndex(QModelIndex());
        }
    });
    hoverDelay_.setSingleShot(true);
    hoverDelay_.setInterval(
        view_->style()->styleHint(QStyle::SH_Menu_SubMenuPopupDelay, nullptr, parent));
    connect(&hoverDelay_, &QTimer::timeout, this, [this] {
        if (view_->isVisible() && view_->currentIndex().row() == hoverRow_)
            openSubmenu(hoverRow_, false);
    });
    // The rows' sub-menus are menus of their own: they go when the list's menu goes.
    connect(parent, &QMenu::aboutToHide, this, [this] {
        hoverDelay_.stop();
        for (QMenu* sub : std::as_const(submenus_))
            sub->hide();
    });
}

QMenu* MenuLevelList::hostMenu() const {
    return qobject_cast<QMenu*>(parent());
}

void MenuLevelList::hover(int row) {
    if (openSubmenu_ && openSubmenu_ != submenus_.value(row))
        openSubmenu_->hide();
    hoverRow_ = row;
    if (model_->entryAt(row).kind == MenuEntry::Submenu)
        hoverDelay_.start();
    else
        hoverDelay_.stop();
}

QMenu* MenuLevelList::submenuAt(int row) {
    if (row < 0 || row >= model_->rowCount())
        return nullptr;
    const MenuEntry e = model_->entryAt(row);
    if (e.kind != MenuEntry::Submenu)
        return nullptr;
    auto it = submenus_.find(row);
    if (it != submenus_.end())
        return *it;
    auto* sub = new platform::SplitMenu(view_);
    sub->setTitle(platform::fromCodePage(e.caption));
    sub->setFont(view_->font());
    sub->menuAction()->setObjectName(e.objectName());
    sub->installEventFilter(this);
    if (fillSubmenu_)
        fillSubmenu_(sub, e.slot);
    submenus_.insert(row, sub);
    return sub;
}

bool MenuLevelList::eventFilter(QObject* watched, QEvent* event) {
    // Left closes a row's sub-menu and returns to the list, as it does in a menu.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Left)
        if (auto* sub = qobject_cast<QMenu*>(watched); sub && submenus_.key(sub, -1) >= 0) {
            sub->hide();
            view_->setFocus(Qt::PopupFocusReason);
            return true;
        }
    return QWidgetAction::eventFilter(watched, event);
}

void MenuLevelList::run(int row) {
    const QString name =
        model_->data(model_->index(row, 0), MenuLevelModel::ItemNameRole).toString();
    platform::SplitMenu::closeMenuChain(view_);
    emit connectionChosen(name);
}

void MenuLevelList::openSubmenu(int row, bool byKeyboard) {
    QMenu* sub = submenuAt(row);
    if (!sub)
        return;
    hoverDelay_.stop();
    if (openSubmenu_ && openSubmenu_ != sub)
        openSubmenu_->hide();
    openSubmenu_ = sub;
    if (sub->isVisible())
        return;
    const QRect item = view_->visualRect(model_->index(row, 0));
    sub->popup(view_->viewport()->mapToGlobal(item.topRight()));
    if (!byKeyboard)
        return;
    // Opened from the keyboard: its first item is the current one, as in a menu.
    for (QAction* a : sub->actions())
        if (!a->isSeparator() && a->isVisible() && a->isEnabled()) {
            sub->setActiveAction(a);
            break;
        }
}

} // namespace launcher
