/*
 * Switches the splitter between tree hidden, tree maximized and both panes shown, and replaces the
 * splitter handle's own dragging. Hide and maximize save the tree's width once and restore puts it
 * back. For a drag, the event filter records the pointer's offset from the press, and applyDrag
 * turns it into a clamped width when the pointer pauses or the button is released. The constructor
 * needs a splitter that already holds both panes and a form whose View and Toolbars menus exist.
 */
#include "organizer/config/frame/tree_panel_states.h"

#include "organizer/config/main_form.h"
#include "organizer/core/settings/menu_font.h"
#include "organizer/core/tree/command_states.h"
#include "platform/system_colors.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMouseEvent>
#include <QSplitter>
#include <QTimer>

namespace config {

using organizer::Command;

TreePanelStates::TreePanelStates(TMainForm& form, QSplitter& splitter)
    : QObject(&form), form_(form), splitter_(splitter), tree_(splitter.widget(0)),
      pages_(splitter.widget(1)) {
    QMenu* view = form.menu(organizer::MenuId::View);
    auto* menu = new QMenu(QStringLiteral("Connection Tree"), view);
    menu->setObjectName(QStringLiteral("mnConnectionTree"));
    view->insertMenu(form.menu(organizer::MenuId::Toolbars)->menuAction(), menu);
    auto* group = new QActionGroup(menu);
    const auto add = [&](Command command, const char* name, const char* text,
                         void (TreePanelStates::*slot)()) {
        QAction* action = menu->addAction(QString::fromLatin1(text));
        action->setObjectName(QString::fromLatin1(name));
        action->setCheckable(true);
        group->addAction(action);
        form.commands().add(command, action);
        // triggered fires for a user's choice but not for setChecked(), so the slots can set the
        // check marks without calling one another.
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    hide_ = add(Command::TreeHide, "MnVTHide", "Hide", &TreePanelStates::hide);
    maximize_ = add(Command::TreeMaximize, "MnVTMaximize", "Maximize", &TreePanelStates::maximize);
    restore_ = add(Command::TreeRestore, "MnVTRestore", "Restore", &TreePanelStates::restore);
    restore_->setChecked(true);
    restore_->setEnabled(false);

    dragTimer_ = new QTimer(this);
    dragTimer_->setObjectName(QStringLiteral("SplitterTimer"));
    dragTimer_->setSingleShot(true);
    dragTimer_->setInterval(kSplitterDragMs);
    connect(dragTimer_, &QTimer::timeout, this, &TreePanelStates::applyDrag);
    // handle(1) is the handle between the two panes; handle(0) is one that QSplitter keeps hidden.
    splitter.handle(1)->installEventFilter(this);
    splitter.handle(1)->setAttribute(Qt::WA_Hover);
}

int TreePanelStates::treePanelWidth() const {
    return splitter_.sizes().value(0);
}

void TreePanelStates::setTreePanelWidth(int width) {
    // With a splitter 703 wide and a handle of 3, a width of 200 leaves 500 for the pages.
    const int total = splitter_.width() - splitter_.handleWidth();
    splitter_.setSizes({width, qMax(0, total - width)});
}

void TreePanelStates::rememberWidth() {
    // 0 means nothing is saved. Going from hidden straight to maximized must keep the first value,
    // because the tree's current width is no longer the one to restore.
    if (rememberedWidth_ == 0)
        rememberedWidth_ = tree_->isVisible() ? tree_->width() : treePanelWidth();
}

void TreePanelStates::hide() {
    rememberWidth();
    hide_->setEnabled(false);
    maximize_->setEnabled(true);
    restore_->setEnabled(true);
    hide_->setChecked(true);
    pages_->show();
    tree_->hide();
    form_.ShowSelectionState();
}

void TreePanelStates::maximize() {
    rememberWidth();
    maximize_->setEnabled(false);
    hide_->setEnabled(true);
    restore_->setEnabled(true);
    maximize_->setChecked(true);
    tree_->show();
    pages_->hide();
    form_.RequestCommandUpdate();
}

void TreePanelStates::restore() {
    restore_->setEnabled(false);
    hide_->setEnabled(true);
    maximize_->setEnabled(true);
    restore_->setChecked(true);
    tree_->show();
    pages_->show();
    // Both panes are shown first, as a hidden pane takes no room in the splitter. Clearing the
    // saved width afterwards lets the next hide or maximize save a new one.
    setTreePanelWidth(rememberedWidth_);
    rememberedWidth_ = 0;
    form_.ShowSelectionState();
}

void TreePanelStates::applyDrag() {
    // A release can come while the timer still runs; stopping it prevents a second pass.
    dragTimer_->stop();
    const int width = treePanelWidth();
    const int wanted =
        organizer::clampTreePanelWidth(width, offset_, splitter_.width(), splitter_.handleWidth());
    if (wanted != width)
        setTreePanelWidth(wanted);
    offset_ = 0;
}

void TreePanelStates::invertSplitterColor() {
    QPalette palette = splitter_.palette();
    const QColor color = palette.color(QPalette::Window);
    palette.setColor(QPalette::Window,
                     platform::colorFromRef(organizer::InvertColor(platform::colorRef(color))));
    splitter_.setPalette(palette);
}

bool TreePanelStates::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        dragging_ = true;
        pressX_ = qRound(mouse->position().x());
        offset_ = 0;
        // Consuming the press keeps QSplitterHandle from starting its own drag.
        return true;
    }
    case QEvent::MouseMove:
        if (!dragging_)
            break;
        // The handle moves with the panel, so the offset stays relative to the press.
        offset_ = qRound(static_cast<QMouseEvent*>(event)->position().x()) - pressX_;
        // Each move restarts the single-shot timer, so while the button is down the panes move
        // only after the pointer has rested for kSplitterDragMs.
        dragTimer_->start();
        return true;
    case QEvent::MouseButtonRelease:
        if (!dragging_)
            break;
        offset_ = qRound(static_cast<QMouseEvent*>(event)->position().x()) - pressX_;
        applyDrag();
        dragging_ = false;
        return true;
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
        // Enter and leave make the same call, so the colour depends on these events coming in
        // pairs.
        invertSplitterColor();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace config
