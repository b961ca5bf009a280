/*
 * Builds an Office-like ribbon out of plain Qt widgets and paints its background itself. Groups
 * stack command buttons in a grid, pages line groups up, and the bar ties a tab bar to a stack of
 * pages whose contents may be built only when first needed. An event filter on the whole
 * application turns Alt, F10 and typed letters into key tips: one list of targets holds the
 * current level, and labels are remade from it whenever the list or the typed letters change. The
 * quick access toolbar is a single widget moved between two holders, rebuilt when its items or
 * names change. Style, frame and toolbar settings all end in a few functions that recompute what
 * is visible from the stored state, so setters can be called in any order.
 */
#include "editor/ribbon/ribbon_bar.h"

#include "platform/window_position.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace zysedit {

// The grid has the stretch factor and the caption has none, so extra height goes to the buttons
// and the caption stays at the bottom edge.
RibbonGroup::RibbonGroup(const QString& title, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ribbonGroup"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 2, 4, 0);
    outer->setSpacing(1);
    grid_ = new QGridLayout;
    grid_->setSpacing(1);
    outer->addLayout(grid_, 1);
    auto* caption = new QLabel(title, this);
    caption->setAlignment(Qt::AlignCenter);
    caption->setObjectName(QStringLiteral("ribbonGroupCaption"));
    outer->addWidget(caption);
}

// A large button spans the three rows that small items stack in, so it needs a column with nothing
// in it yet. With two small items in column 0, row_ is 2: newColumn() moves to column 1, the
// button takes it, and column_ ends at 2 with row_ still 0 for whatever comes next.
QToolButton* RibbonGroup::addLarge(QAction* action) {
    if (row_ > 0)
        newColumn();
    auto* button = new QToolButton(this);
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIconSize(QSize(32, 32));
    button->setAutoRaise(true);
    button->setProperty("ribbonLarge", true);
    if (action->menu())
        button->setPopupMode(QToolButton::InstantPopup);
    grid_->addWidget(button, 0, column_, 3, 1);
    ++column_;
    return button;
}

QToolButton* RibbonGroup::addSmall(QAction* action) {
    auto* button = new QToolButton(this);
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setIconSize(QSize(16, 16));
    button->setAutoRaise(true);
    if (action->menu())
        button->setPopupMode(QToolButton::InstantPopup);
    // Goes through addWidget() so that buttons and other widgets share one row counter and stack
    // in the order they are added.
    addWidget(button);
    return button;
}

// Fills the current column from the top. row_ runs from 0 to 2 between calls: the third widget
// brings it to 3, and newColumn() at once puts it back to 0 and steps to the next column.
void RibbonGroup::addWidget(QWidget* widget) {
    widget->setParent(this);
    grid_->addWidget(widget, row_, column_);
    if (++row_ == 3)
        newColumn();
}

// Does nothing while the current column is empty, so calling it twice, or right after a third
// small item or a large button, leaves no blank column.
void RibbonGroup::newColumn() {
    if (row_ == 0)
        return;
    row_ = 0;
    ++column_;
}

RibbonPage::RibbonPage(QWidget* parent) : QWidget(parent) {
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(2, 2, 2, 2);
    row_->setSpacing(2);
    // This stretch stays the last item of the row and pushes the groups to the left.
    row_->addStretch(1);
}

RibbonGroup* RibbonPage::addGroup(const QString& title) {
    auto* group = new RibbonGroup(title, this);
    // Inserts before the closing stretch. With two groups the row has three items, so the new
    // group goes in at index 2 and the stretch moves to 3.
    row_->insertWidget(row_->count() - 1, group);
    return group;
}

namespace {

// The text is only a symbol, so the purpose is given both as tool tip and as accessible name. The
// object name matters too: placeQuickAccess() finds the window buttons by it.
QToolButton* captionButton(const QString& text, const QString& name, const QString& purpose,
                           QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(purpose);
    button->setAccessibleName(purpose);
    button->setAutoRaise(true);
    return button;
}

} // namespace

// Creates the parts first and applies state last. setDrawsFrame() and placeQuickAccess() use both
// holders, the toolbar and the caption buttons, and applyStyle() uses the title, tabs, pages and
// application button, so these must exist before the calls at the end. The toolbar has no buttons
// yet; they come with the first items, names or layout given to the bar.
RibbonBar::RibbonBar(QWidget* window) : QWidget(window), window_(window) {
    setObjectName(QStringLiteral("Ribbon"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);

    // Caption strip: quick access toolbar (above), title, window buttons.
    caption_ = new QWidget(this);
    caption_->setObjectName(QStringLiteral("ribbonCaption"));
    captionRow_ = new QHBoxLayout(caption_);
    captionRow_->setContentsMargins(4, 0, 0, 0);
    qatAboveHolder_ = new QWidget(caption_);
    auto* aboveRow = new QHBoxLayout(qatAboveHolder_);
    aboveRow->setContentsMargins(0, 0, 0, 0);
    captionRow_->addWidget(qatAboveHolder_);
    title_ = new QLabel(caption_);
    title_->setObjectName(QStringLiteral("ribbonTitle"));
    title_->setAlignment(Qt::AlignCenter);
    captionRow_->addWidget(title_, 1);
    QToolButton* minimize =
        captionButton(QStringLiteral("_"), "ribbonMinimize", QStringLiteral("Minimize"), caption_);
    QToolButton* maximize = captionButton(QStringLiteral("\u25A1"), "ribbonMaximize",
                                          QStringLiteral("Maximize"), caption_);
    QToolButton* close =
        captionButton(QStringLiteral("\u2715"), "ribbonClose", QStringLiteral("Close"), caption_);
    connect(minimize, &QToolButton::clicked, window_, &QWidget::showMinimized);
    connect(maximize, &QToolButton::clicked, window_,
            [this] { window_->isMaximized() ? window_->showNormal() : window_->showMaximized(); });
    connect(close, &QToolButton::clicked, window_, &QWidget::close);
    captionRow_->addWidget(minimize);
    captionRow_->addWidget(maximize);
    captionRow_->addWidget(close);
    caption_->installEventFilter(this);
    title_->installEventFilter(this);
    column_->addWidget(caption_);

    // Tab row: application button and tabs.
    auto* tabRowWidget = tabRowWidget_ = new QWidget(this);
    tabRowWidget->setObjectName(QStringLiteral("ribbonTabRow"));
    tabRow_ = new QHBoxLayout(tabRowWidget);
    tabRow_->setContentsMargins(0, 0, 0, 0);
    tabRow_->setSpacing(2);
    appButton_ = new QToolButton(tabRowWidget);
    appButton_->setObjectName(QStringLiteral("ribbonApplicationButton"));
    appButton_->setText(QStringLiteral("ZYS"));
    appButton_->setToolTip(QStringLiteral("Application menu"));
    appButton_->setAccessibleName(QStringLiteral("Application menu"));
    connect(appButton_, &QToolButton::clicked, this, &RibbonBar::openApplicationMenu);
    // Alt+F opens what the application button opens, as its key tip "F" does.
    auto* appKey = new QShortcut(QKeySequence(QStringLiteral("Alt+F")), window_);
    connect(appKey, &QShortcut::activated, this, [this] {
        if (appButton_->isVisible())
            openApplicationMenuByKey();
    });
    tabRow_->addWidget(appButton_);
    tabs_ = new QTabBar(tabRowWidget);
    tabs_->setObjectName(QStringLiteral("ribbonTabs"));
    tabs_->setDrawBase(false);
    tabs_->setExpanding(false);
    tabRow_->addWidget(tabs_, 1);
    column_->addWidget(tabRowWidget);

    pages_ = new QStackedWidget(this);
    pages_->setObjectName(QStringLiteral("ribbonPages"));
    // Room for the edge lines the ribbon paints above and below the page.
    pages_->setContentsMargins(0, 1, 0, 1);
    column_->addWidget(pages_);
    // The page is filled before it becomes the current one, so it is never switched to while still
    // empty. The range check also covers the -1 that QTabBar reports when it has no current tab.
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
        if (index < 0 || index >= tabPages_.size())
            return;
        fillPage(tabPages_.at(index).first);
        pages_->setCurrentWidget(tabPages_.at(index).second);
        emit tabChanged(tabPages_.at(index).first);
    });

    qatBelowHolder_ = new QWidget(this);
    auto* belowRow = new QHBoxLayout(qatBelowHolder_);
    belowRow->setContentsMargins(2, 0, 0, 0);
    column_->addWidget(qatBelowHolder_);

    // Parented to the bar only for now; placeQuickAccess() below moves it into the holder that
    // matches qatBelow_.
    qat_ = new QWidget(this);
    qat_->setObjectName(QStringLiteral("quickAccessToolbar"));
    qatRow_ = new QHBoxLayout(qat_);
    qatRow_->setContentsMargins(0, 0, 0, 0);
    qatRow_->setSpacing(0);
    setDrawsFrame(false);
    placeQuickAccess();
    applyStyle();
    // On the application rather than on the window, because keys and clicks go to whichever child
    // widget has the focus or lies under the mouse, and the key tips must see them before that
    // child does.
    qApp->installEventFilter(this);
}

// Paints behind the child widgets: the caption colour under the strip and the tab row, then the
// page with a line of one pixel at its top and bottom. For a page 100 pixels high the brush covers
// the 98 rows between the lines.
void RibbonBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(caption_->geometry(), look_.caption);
    painter.fillRect(tabRowWidget_->geometry(), look_.caption);
    const QRect page = pages_->geometry();
    // Two edge lines need two rows; a lower page gets neither lines nor background.
    if (page.height() < 2)
        return;
    painter.fillRect(page.adjusted(0, 1, 0, -1), look_.pageBrush(page.adjusted(0, 1, 0, -1)));
    painter.fillRect(QRect(page.left(), page.top(), page.width(), 1), look_.pageEdge);
    painter.fillRect(QRect(page.left(), page.bottom(), page.width(), 1), look_.pageEdge);
}

// Builds the first level of tips: application button, visible tabs, then toolbar buttons. The tab
// targets share one widget, the tab bar, so placeKeyTips() can tell them apart only by their
// order, which must stay that of the visible tabs.
void RibbonBar::showKeyTips(bool show) {
    if (!show) {
        setKeyTipTargets(TipLevel::None, {});
        return;
    }
    QList<KeyTipTarget> targets;
    if (appButton_->isVisible())
        targets.append({QStringLiteral("F"), appButton_, [this] { openApplicationMenuByKey(); }});
    for (int i = 0; i < tabPages_.size(); ++i) {
        if (!tabs_->isTabVisible(i))
            continue;
        const QString name = tabPages_.at(i).first;
        // The tab's tip stands on the tab bar; the label is placed from the tab's rect.
        targets.append({keyTips_.value(name), tabs_, [this, name] {
                            setCurrentTab(name);
                            showCommandKeyTips();
                        }});
    }
    int number = 0;
    for (QToolButton* button :
         qat_->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        // The toolbar's menu button has no default action and so gets no number. Hidden buttons
        // are passed over because a rebuild leaves the old ones as hidden children until the event
        // loop deletes them. Numbers stop at 9, since a tip is typed one digit at a time and "10"
        // would begin with "1".
        if (!button->defaultAction() || !qat_->isVisible() || button->isHidden() || number == 9)
            continue;
        targets.append({QString::number(++number), button, [button] { button->click(); }});
    }
    setKeyTipTargets(TipLevel::Tabs, targets);
}

// The order comes from the widgets' positions, so the layouts must be up to date when this is
// called; showCommandKeyTips() activates them first.
QList<QWidget*> RibbonBar::tipCommands() const {
    QList<QWidget*> commands;
    QWidget* page = pages_->currentWidget();
    if (!page)
        return commands;
    for (auto* group : page->findChildren<RibbonGroup*>(QString(), Qt::FindDirectChildrenOnly)) {
        QList<QWidget*> inGroup;
        for (QWidget* child :
             group->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (qobject_cast<QToolButton*>(child) || qobject_cast<QComboBox*>(child) ||
                qobject_cast<QLineEdit*>(child))
                inGroup << child;
        }
        // Column by column, each from the top, as the group shows them.
        std::stable_sort(inGroup.begin(), inGroup.end(), [](QWidget* a, QWidget* b) {
            return a->x() != b->x() ? a->x() < b->x() : a->y() < b->y();
        });
        commands << inGroup;
    }
    // Puts the groups in order from left to right, as findChildren() gives them in order of
    // creation. Two commands of one group compare as equal, and the stable sort then keeps the
    // order found for them above.
    std::stable_sort(commands.begin(), commands.end(), [](QWidget* a, QWidget* b) {
        return a->parentWidget() != b->parentWidget() &&
               a->parentWidget()->x() < b->parentWidget()->x();
    });
    return commands;
}

namespace {

// Takes the first text it finds: for a tool button the action's or its own text, otherwise
// accessible name, tool tip and at last the object name without a leading "dx", so that "dxFont"
// gives "Font".
QString commandCaption(const QWidget* widget) {
    if (auto* button = qobject_cast<const QToolButton*>(widget))
        return button->defaultAction() ? button->defaultAction()->text() : button->text();
    if (!widget->accessibleName().isEmpty())
        return widget->accessibleName();
    if (!widget->toolTip().isEmpty())
        return widget->toolTip();
    QString name = widget->objectName();
    return name.startsWith(QLatin1String("dx")) ? name.mid(2) : name;
}

// A "keyTip" property on the action wins over one on the button, so a tip set on an action follows
// it to whatever button shows it. With neither set the result is an empty string.
QString givenKeyTip(const QWidget* widget) {
    if (auto* button = qobject_cast<const QToolButton*>(widget); button && button->defaultAction())
        if (const QVariant tip = button->defaultAction()->property("keyTip"); tip.isValid())
            return tip.toString();
    return widget->property("keyTip").toString();
}

// The pointer may be null because the targets hold guarded pointers and the command can be deleted
// while its tip is shown. A disabled command shows a grey tip, and typing that tip does nothing
// here.
void runCommand(QWidget* widget) {
    if (!widget || !widget->isEnabled())
        return;
    if (auto* button = qobject_cast<QToolButton*>(widget)) {
        // showMenu() returns only when the menu is closed. keyTipKey() has taken the tips away
        // before it gets here, so none stay on screen behind the open menu.
        if (button->popupMode() == QToolButton::InstantPopup && button->menu())
            button->showMenu();
        else
            button->click();
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        combo->setFocus(Qt::ShortcutFocusReason);
        combo->showPopup();
    } else {
        widget->setFocus(Qt::ShortcutFocusReason);
    }
}

} // namespace

void RibbonBar::showCommandKeyTips() {
    // The tab's groups are laid out before the tips are placed at their commands.
    if (QWidget* page = pages_->currentWidget(); page && page->layout()) {
        column_->activate();
        page->layout()->activate();
        for (auto* group : page->findChildren<RibbonGroup*>())
            group->layout()->activate();
    }
    // captions, fixed, tips and commands run in parallel: entry i of each belongs to the same
    // widget, and the loop below relies on there being a tip for each command.
    const QList<QWidget*> commands = tipCommands();
    QStringList captions, fixed;
    for (QWidget* command : commands) {
        captions << commandCaption(command);
        fixed << givenKeyTip(command);
    }
    const QStringList tips = commandKeyTips(captions, fixed);
    QList<KeyTipTarget> targets;
    for (int i = 0; i < commands.size(); ++i) {
        QPointer<QWidget> command = commands.at(i);
        targets.append({tips.at(i), command, [command] { runCommand(command); }});
    }
    setKeyTipTargets(TipLevel::Commands, targets);
}

// Searches the targets, not the labels, so a tip is still reported while typed letters hide its
// label. For the tab bar itself it gives the tip of the first visible tab, as the tabs share that
// widget.
QString RibbonBar::shownKeyTip(const QObject* target) const {
    for (const KeyTipTarget& each : tipTargets_) {
        if (each.widget == target)
            return each.tip;
        if (auto* button = qobject_cast<QToolButton*>(each.widget.data());
            button && button->defaultAction() == target)
            return each.tip;
    }
    return {};
}

// Level, targets and typed letters change together here, so letters typed at one level never carry
// over to the next. An empty list simply removes the labels.
void RibbonBar::setKeyTipTargets(TipLevel level, QList<KeyTipTarget> targets) {
    tipLevel_ = level;
    tipTargets_ = std::move(targets);
    typedTip_.clear();
    placeKeyTips();
}

// Makes the labels again from tipTargets_ and typedTip_. It is called after a change to either,
// and the labels hold no state of their own.
void RibbonBar::placeKeyTips() {
    qDeleteAll(keyTipLabels_);
    keyTipLabels_.clear();
    int tabIndexShown = -1;
    // The tab counter must move on for each tab target, even one whose label the typed letters
    // then rule out, so the prefix test comes after it. With tabs 0, 1 and 2 and tab 1 hidden, the
    // first tab target gets index 0 and the second index 2.
    for (const KeyTipTarget& target : tipTargets_) {
        QWidget* widget = target.widget;
        QRect place;
        if (widget == tabs_) {
            // The tabs' tips come in the order of the visible tabs.
            do
                ++tabIndexShown;
            while (tabIndexShown < tabs_->count() && !tabs_->isTabVisible(tabIndexShown));
            place = tabs_->tabRect(tabIndexShown).translated(tabs_->mapTo(this, QPoint(0, 0)));
        } else if (widget) {
            place = QRect(widget->mapTo(this, QPoint(0, 0)), widget->size());
        }
        // Drops targets whose widget is gone and those that no longer fit: after "F" the tips "FS"
        // and "FO" stay and "B" goes.
        if (!widget || !target.tip.startsWith(typedTip_, Qt::CaseInsensitive))
            continue;
        auto* tip = new QLabel(target.tip, this);
        const QString name =
            widget == tabs_ ? tabPages_.at(tabIndexShown).first : widget->objectName();
        tip->setObjectName(QStringLiteral("keyTip_") + name);
        // A screen reader hears the tip and what it runs.
        tip->setAccessibleName(target.tip);
        tip->setAccessibleDescription(widget == tabs_ ? titles_.value(name)
                                      : widget == appButton_
                                          ? appButton_->accessibleName()
                                          : commandCaption(widget).remove(QLatin1Char('&')));
        tip->setStyleSheet(widget->isEnabled()
                               ? QStringLiteral("background: #ffffe1; color: black; border: 1px "
                                                "solid #767676; padding: 0 3px;")
                               : QStringLiteral("background: #ffffe1; color: #8c8c8c; border: 1px "
                                                "solid #a0a0a0; padding: 0 3px;"));
        tip->adjustSize();
        // Under the middle of a tab or a large button; over the picture of a small one or
        // the start of a list, so that it leaves the captions around it readable.
        const bool small = widget != tabs_ && widget != appButton_ && widget->parentWidget() &&
                           widget->parentWidget() != qat_ &&
                           !widget->property("ribbonLarge").toBool();
        // For a small button at (100, 20) of size 60 by 22 and a tip 16 high, the tip starts at x
        // 100 and y 30 - 8 + 3 = 25. For a large one the tip is centred and lies half over the
        // lower edge.
        QPoint at = small ? QPoint(place.left(), place.center().y() - tip->height() / 2 + 3)
                          : QPoint(place.center().x() - tip->width() / 2,
                                   place.bottom() - tip->height() / 2);
        // The labels are children of the bar and would be cut off at its edges, so they are pushed
        // back inside: in a bar 800 wide a tip of 20 starts at 780 at most. The inner qMax keeps
        // the upper limit from going below 0 when the tip is larger than the bar.
        at.setX(qBound(0, at.x(), qMax(0, width() - tip->width())));
        at.setY(qBound(0, at.y(), qMax(0, height() - tip->height())));
        tip->move(at);
        tip->show();
        tip->raise();
        keyTipLabels_ << tip;
    }
}

// Matches typed letters against the tips of the current level. With the tips "FS" and "B", typing
// F matches nothing whole but begins "FS", so it is kept; S then completes "FS" and runs it. A
// letter that fits no tip is ignored and what was typed before stays. A whole match runs at once,
// even when longer tips begin with it, so no tip should be the start of another on the same level.
void RibbonBar::keyTipKey(QKeyEvent* key) {
    if (key->key() == Qt::Key_Escape) {
        if (!typedTip_.isEmpty()) {
            typedTip_.clear();
            placeKeyTips();
        } else {
            // With nothing typed, Escape goes from the commands back to the tabs, and from the
            // tabs to no tips.
            showKeyTips(tipLevel_ == TipLevel::Commands);
        }
        return;
    }
    if (key->key() == Qt::Key_Backspace && !typedTip_.isEmpty()) {
        typedTip_.chop(1);
        placeKeyTips();
        return;
    }
    const QString typed = key->text().toUpper();
    if (typed.isEmpty() || !typed.at(0).isPrint())
        return; // a modifier or a key of no tip: the tips stay
    const QString sofar = typedTip_ + typed;
    bool prefix = false;
    for (const KeyTipTarget& target : tipTargets_) {
        if (target.tip.compare(sofar, Qt::CaseInsensitive) == 0) {
            // Copied because the next line replaces tipTargets_ and destroys the target this
            // function belongs to. The tips are cleared before the call, not after it: a tab's
            // function puts up the command tips, which a later clearing would remove again.
            const auto run = target.run;
            setKeyTipTargets(TipLevel::None, {});
            run(); // may show the next level of tips
            return;
        }
        prefix = prefix || target.tip.startsWith(sofar, Qt::CaseInsensitive);
    }
    if (prefix) {
        typedTip_ = sofar;
        placeKeyTips();
    }
}

// Adds the tab in hidden or shown state alike to tabPages_ and the tab bar, always at the end, so
// one index serves both. The page starts empty; its groups are added by the caller or by a
// function given to fillWhenShown().
RibbonPage* RibbonBar::addTab(const QString& objectName, const QString& title,
                              const QString& keyTip) {
    auto* page = new RibbonPage(pages_);
    page->setObjectName(objectName);
    pages_->addWidget(page);
    // Must come before tabs_->addTab(): the tab bar makes its first tab current and signals that
    // at once, and the handler looks the page up in this list.
    tabPages_.append({objectName, page});
    keyTips_.insert(objectName, keyTip);
    titles_.insert(objectName, title);
    const int index = tabs_->addTab(title);
    tabs_->setTabToolTip(index, QStringLiteral("%1 (Alt+%2)").arg(title, keyTip));
    auto* shortcut = new QShortcut(QKeySequence(QStringLiteral("Alt+") + keyTip), window_);
    // The shortcut exists even while the tab is hidden, so that is checked on each use. The tab is
    // selected first because the command tips are taken from the current page.
    connect(shortcut, &QShortcut::activated, this, [this, objectName] {
        if (!isTabVisible(objectName))
            return;
        setCurrentTab(objectName);
        showCommandKeyTips();
    });
    return page;
}

void RibbonBar::fillWhenShown(const QString& objectName,
                              const std::function<void(RibbonPage*)>& fill) {
    unfilled_.insert(objectName, fill);
    // The current tab, such as the first one added, sends no further change signal, so its page
    // would stay empty if it were not filled here.
    if (currentTab() == objectName)
        fillPage(objectName);
}

// The result is also used as an index into the tab bar, which holds as long as tabs are added to
// both lists in the same order and not moved in one alone.
int RibbonBar::tabIndex(const QString& objectName) const {
    for (int i = 0; i < tabPages_.size(); ++i) {
        if (tabPages_.at(i).first == objectName)
            return i;
    }
    return -1;
}

// take() removes the function before it is called, so it runs once for each registration, and a
// fill function that asks for its own page() does not start itself again. A name without one gives
// an empty function, which is skipped.
void RibbonBar::fillPage(const QString& objectName) {
    const int index = tabIndex(objectName);
    const auto fill = unfilled_.take(objectName);
    if (fill && index >= 0)
        fill(tabPages_.at(index).second);
}

// Fills the page even if its tab has never been shown, so the caller can find its groups. An
// unknown name gives null.
RibbonPage* RibbonBar::page(const QString& objectName) {
    fillPage(objectName);
    const int index = tabIndex(objectName);
    return index >= 0 ? tabPages_.at(index).second : nullptr;
}

void RibbonBar::setTabVisible(const QString& objectName, bool visible) {
    if (const int index = tabIndex(objectName); index >= 0)
        tabs_->setTabVisible(index, visible);
}

bool RibbonBar::isTabVisible(const QString& objectName) const {
    const int index = tabIndex(objectName);
    return index >= 0 && tabs_->isTabVisible(index);
}

// The page follows through the tab bar's change signal, which fills and shows it; an unknown name
// changes nothing.
void RibbonBar::setCurrentTab(const QString& objectName) {
    if (const int index = tabIndex(objectName); index >= 0)
        tabs_->setCurrentIndex(index);
}

QString RibbonBar::currentTab() const {
    const int index = tabs_->currentIndex();
    return index >= 0 && index < tabPages_.size() ? tabPages_.at(index).first : QString();
}

void RibbonBar::setApplicationButtonVisible(bool visible) {
    appButton_->setVisible(visible);
}

// Opens first and sets the focus after. That works for the menu because popup() returns at once,
// leaving time to mark its first entry.
void RibbonBar::openApplicationMenuByKey() {
    openApplicationMenu();
    // The same test as in openApplicationMenu(), so the focus goes to what was really opened.
    // backstage_ is called a second time here and has to return the same view as before, not a new
    // one.
    if (styleTraits(style_).backstage && backstage_) {
        // The view's first enabled command.
        QWidget* backstage = backstage_();
        for (auto* button : backstage->findChildren<QToolButton*>()) {
            // Tool buttons take only the Tab focus by default, so this finds those that were given
            // the strong policy on purpose.
            if (button->focusPolicy() == Qt::StrongFocus && button->isEnabled()) {
                button->setFocus(Qt::ShortcutFocusReason);
                break;
            }
        }
        return;
    }
    if (applicationMenu_ && !applicationMenu_->actions().isEmpty())
        applicationMenu_->setActiveAction(applicationMenu_->actions().constFirst());
}

// The back-stage view needs both a style that uses it and a function that makes it; without
// either, the menu opens if one is set.
void RibbonBar::openApplicationMenu() {
    if (styleTraits(style_).backstage && backstage_) {
        QWidget* backstage = backstage_();
        backstage->show();
        backstage->raise();
        backstage->setFocus();
        return;
    }
    if (!applicationMenu_)
        return;
    // Under the button, counted from where the window system has the window: the
    // toolkit's own idea of the window's place lags behind until the window manager's
    // notice arrives, and a menu placed from it opens at the screen's corner.
    const QPoint below = appButton_->mapTo(window_, QPoint(0, appButton_->height()));
    const QPoint origin = platform::windowPositionOnScreen(window_->windowHandle())
                              .value_or(window_->mapToGlobal(QPoint(0, 0)));
    // With the window at (300, 200) and the button's lower left corner at (0, 46) inside it, the
    // menu opens at (300, 246).
    applicationMenu_->popup(origin + below);
}

// The bar keeps the pointers and reads the actions again on each rebuild, so they must live as
// long as they are in this list. Their object names are what the list of shown names refers to.
void RibbonBar::setQuickAccessItems(const QList<QAction*>& items) {
    qatItems_ = items;
    rebuildQuickAccess();
}

void RibbonBar::setQuickAccessShown(const QStringList& names) {
    qatShown_ = names;
    rebuildQuickAccess();
}

// qatBuilt_ is part of the test because the members start with default values: a first layout
// equal to them would otherwise count as unchanged and leave the toolbar without buttons. The
// comparison has to come before the assignments. No signal is sent, unlike for changes made
// through the menu.
void RibbonBar::applyLayout(const RibbonLayout& layout) {
    // The start applies the default layout and then the stored one, mostly the same: the
    // toolbar is made again only when its buttons or its menu change.
    const bool unchanged =
        qatBuilt_ && qatShown_ == layout.quickAccessShown && qatBelow_ == layout.quickAccessBelow;
    qatShown_ = layout.quickAccessShown;
    qatBelow_ = layout.quickAccessBelow;
    if (!unchanged)
        rebuildQuickAccess();
    placeQuickAccess();
}

void RibbonBar::setQuickAccessVisible(bool visible) {
    qatVisible_ = visible;
    placeQuickAccess();
}

void RibbonBar::setQuickAccessBelow(bool below) {
    if (qatBelow_ == below)
        return;
    qatBelow_ = below;
    // The buttons stay the same, but the menu's last entry names the opposite place and has to be
    // made again.
    rebuildQuickAccess();
    placeQuickAccess();
    emit quickAccessChanged();
}

QMenu* RibbonBar::customizeMenu() {
    auto* menu = new QMenu(qat_);
    menu->setObjectName(QStringLiteral("quickAccessCustomize"));
    menu->addSection(QStringLiteral("Customize Quick Access Toolbar"));
    for (QAction* item : qatItems_) {
        QAction* toggle = menu->addAction(item->text().remove(QLatin1Char('&')));
        toggle->setObjectName(QStringLiteral("qat_") + item->objectName());
        toggle->setCheckable(true);
        // Set before toggled is connected; otherwise ticking the entry would rebuild the toolbar
        // while its menu is still being made.
        toggle->setChecked(qatShown_.contains(item->objectName()));
        const QString name = item->objectName();
        connect(toggle, &QAction::toggled, this, [this, name](bool on) {
            QStringList shown;
            // Keep the toolbar in the items' own order.
            for (QAction* each : qatItems_) {
                const QString n = each->objectName();
                // The toggled item follows its new state and the others keep theirs. With items A,
                // B, C and A and C shown, ticking B gives A, B, C rather than A, C, B. A stored
                // name that matches no item is dropped here.
                if (n == name ? on : qatShown_.contains(n))
                    shown << n;
            }
            qatShown_ = shown;
            rebuildQuickAccess();
            emit quickAccessChanged();
        });
    }
    menu->addSeparator();
    QAction* place = menu->addAction(qatBelow_ ? QStringLiteral("Show Above the Ribbon")
                                               : QStringLiteral("Show Below the Ribbon"));
    place->setObjectName(QStringLiteral("qatPlace"));
    connect(place, &QAction::triggered, this, [this] { setQuickAccessBelow(!qatBelow_); });
    return menu;
}

// Replaces the buttons and the menu with new ones made from qatItems_, qatShown_ and qatBelow_.
// Where the toolbar stands is left to placeQuickAccess().
void RibbonBar::rebuildQuickAccess() {
    qatBuilt_ = true;
    // The customisation menu may be open while it changes the toolbar: the old buttons
    // and their menu go once control returns to the event loop.
    while (QLayoutItem* item = qatRow_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        // takeAt() hands the layout item over to the caller, and deleting it does not delete the
        // widget it held.
        delete item;
    }
    for (QAction* action : qatItems_) {
        if (!qatShown_.contains(action->objectName()))
            continue;
        auto* button = new QToolButton(qat_);
        button->setObjectName(QStringLiteral("qatButton_") + action->objectName());
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setIconSize(QSize(16, 16));
        button->setAutoRaise(true);
        qatRow_->addWidget(button);
    }
    auto* more = new QToolButton(qat_);
    more->setObjectName(QStringLiteral("quickAccessMore"));
    more->setText(QStringLiteral("\u25BE"));
    more->setToolTip(QStringLiteral("Customize Quick Access Toolbar"));
    more->setAccessibleName(more->toolTip());
    more->setAutoRaise(true);
    more->setPopupMode(QToolButton::InstantPopup);
    QMenu* menu = customizeMenu();
    // The button becomes the menu's parent, since setMenu() does not take ownership; the menu then
    // goes when the button is deleted. The flags are passed along because setParent() without them
    // would turn the popup into an ordinary child widget.
    menu->setParent(more, menu->windowFlags());
    more->setMenu(menu);
    qatRow_->addWidget(more);
}

// Works out from qatVisible_, qatBelow_ and drawsFrame_ what is shown, so it can be called again
// after any of them changes.
void RibbonBar::placeQuickAccess() {
    // Above the ribbon the toolbar shares the caption strip, or has a row of its own when
    // the desktop draws the frame.
    QWidget* holder = qatBelow_ ? qatBelowHolder_ : qatAboveHolder_;
    if (qat_->parentWidget() != holder) {
        qat_->setParent(holder);
        holder->layout()->addWidget(qat_);
    }
    // Comes after the move, because setParent() hides a widget.
    qat_->setVisible(qatVisible_);
    qatBelowHolder_->setVisible(qatVisible_ && qatBelow_);
    qatAboveHolder_->setVisible(qatVisible_ && !qatBelow_);
    // With the ribbon's own frame the strip is always there. Without it, the strip is only a row
    // for the toolbar and goes when the toolbar is hidden or below.
    caption_->setVisible(drawsFrame_ || (qatVisible_ && !qatBelow_));
    title_->setVisible(drawsFrame_);
    for (const char* name : {"ribbonMinimize", "ribbonMaximize", "ribbonClose"}) {
        if (auto* button = caption_->findChild<QToolButton*>(QString::fromLatin1(name)))
            button->setVisible(drawsFrame_);
    }
}

void RibbonBar::setColorScheme(ColorScheme scheme) {
    scheme_ = scheme;
    applyStyle();
}

void RibbonBar::setRibbonStyle(RibbonStyle style) {
    style_ = style;
    applyStyle();
}

// Joins scheme and look, as in "Silver2010"; a scheme other than black or silver counts as blue.
QString RibbonBar::styleSheetName() const {
    const char* scheme = scheme_ == ColorScheme::Black    ? "Black"
                         : scheme_ == ColorScheme::Silver ? "Silver"
                                                          : "Blue";
    return QStringLiteral("%1%2").arg(QLatin1String(scheme)).arg(styleTraits(style_).ribbonStyle);
}

// Derives the whole look from scheme_ and style_, so both setters only store their value and call
// this.
void RibbonBar::applyStyle() {
    const RibbonStyleTraits traits = styleTraits(style_);
    look_ = ribbonLookOf(scheme_, traits.ribbonStyle);
    // A new style sheet or palette reaches every control below it again: the start
    // applies the stored scheme and style one after the other, mostly the look in use.
    if (tabs_->styleSheet() != look_.tabSheet)
        tabs_->setStyleSheet(look_.tabSheet);
    if (appButton_->styleSheet() != look_.appButtonSheet)
        appButton_->setStyleSheet(look_.appButtonSheet);
    const auto setColour = [](QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
        if (widget->palette().color(role) == colour)
            return;
        QPalette palette = widget->palette();
        palette.setColor(role, colour);
        widget->setPalette(palette);
    };
    setColour(title_, QPalette::WindowText, look_.tabText);
    // The group captions are the page's only texts in the window's text colour.
    setColour(pages_, QPalette::WindowText, look_.text);
    // The caption and page colours in look_ are used only when painting, so the bar has to be
    // asked to repaint.
    update();
    appButton_->setProperty("glyph", QString::fromLatin1(traits.glyph));
    appButton_->setText(traits.ribbonStyle == 2010 ? QStringLiteral("File")
                                                   : QStringLiteral("\u25CF"));
    appButton_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tabs_->setDocumentMode(traits.aeroTabs);
}

// Changing a window flag hides the window, so whether it was visible is read beforehand, and a
// window not yet shown stays hidden. When window_ is embedded in another widget the flag is left
// alone and only the caption strip changes.
void RibbonBar::setDrawsFrame(bool on) {
    drawsFrame_ = on;
    if (window_->isWindow()) {
        const bool shown = window_->isVisible();
        window_->setWindowFlag(Qt::FramelessWindowHint, on);
        if (shown) {
            // The window comes back as a new native window: where it was, and with the
            // keyboard focus it had.
            window_->show();
            window_->raise();
            window_->activateWindow();
        }
    }
    placeQuickAccess();
    emit frameChanged(on);
}

void RibbonBar::setDocumentName(const QString& name) {
    appButton_->setProperty("documentName", name);
}

void RibbonBar::setWindowTitleText(const QString& title) {
    windowTitle_ = title;
    title_->setText(title);
}

// Sees the events of the whole application. Key presses, key releases and mouse presses that
// belong to another window, or to an object that is no widget, are passed on untouched at the top.
// The rest first serve the key tips and then, with the ribbon's own frame, the caption strip, so a
// click there both hides the tips and starts a move.
bool RibbonBar::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease ||
        type == QEvent::MouseButtonPress) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() != window_)
            return QWidget::eventFilter(watched, event);
    }
    if (type == QEvent::MouseButtonPress && keyTipsShown()) {
        showKeyTips(false);
    } else if (type == QEvent::ShortcutOverride) {
        // A chord with Alt that a shortcut takes never reaches the window as a key press.
        if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Alt)
            altAlone_ = false;
        // While the tips are shown, a key is a tip's, not a shortcut's; a chord with Ctrl
        // or Alt leaves the tips for its shortcut.
        auto* key = static_cast<QKeyEvent*>(event);
        if (keyTipsShown() && key->key() != Qt::Key_Alt &&
            (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            showKeyTips(false);
        if (keyTipsShown() && key->key() != Qt::Key_Alt) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && widget->window() == window_) {
                // Accepting the override makes Qt send the key as an ordinary key press instead of
                // firing a shortcut, and that press then reaches keyTipKey() below.
                event->accept();
                return true;
            }
        }
    } else if (type == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->isAutoRepeat())
            return QWidget::eventFilter(watched, event);
        // Remembers whether Alt is the last key pressed. Alt pressed and released shows the tips;
        // with Alt, X, release, the X clears the flag and nothing happens.
        altAlone_ = key->key() == Qt::Key_Alt;
        if (keyTipsShown() && key->key() != Qt::Key_Alt) {
            keyTipKey(key);
            return true; // the key served the tips, not the editor
        }
        if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::NoModifier) {
            showKeyTips(true);
            return true;
        }
    } else if (type == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Alt && altAlone_ && !key->isAutoRepeat()) {
            // Cleared before toggling: a release that no widget accepts is offered to each parent
            // in turn and comes through here again, which would otherwise switch the tips straight
            // back.
            altAlone_ = false;
            showKeyTips(!keyTipsShown());
        }
    }
    // The caption strip moves and maximises the frameless window as a title bar does.
    if (drawsFrame_ && (watched == caption_ || watched == title_)) {
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            // The window system carries out the rest of the drag. There is no handle until the
            // native window has been made.
            if (QWindow* handle = window_->windowHandle())
                handle->startSystemMove();
            return true;
        }
        if (event->type() == QEvent::MouseButtonDblClick) {
            window_->isMaximized() ? window_->showNormal() : window_->showMaximized();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zysedit
