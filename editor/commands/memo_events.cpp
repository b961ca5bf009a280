#include "editor/commands/memo_events.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QWheelEvent>

#include <Qsci/qsciscintilla.h>

namespace zysedit {

QPoint contextMenuPoint(const QWidget* window, const QWidget* editor, QPoint offset) {
    return window->frameGeometry().topLeft() + editor->mapTo(window, QPoint(0, 0)) + offset;
}

MemoEvents::MemoEvents(QWidget* window, QsciScintilla* memo, QMenu* contextMenu)
    : QObject(memo), window_(window), memo_(memo), viewport_(memo->viewport()),
      contextMenu_(contextMenu) {
    // The editor's own menu gives way to the window's.
    memo_->setContextMenuPolicy(Qt::NoContextMenu);
    memo_->installEventFilter(this);
    viewport_->installEventFilter(this);
}

void MemoEvents::setInsertState(bool insert) {
    insert_ = insert;
    // The control's overwrite mode replaces the character after the caret but never a
    // line break, so typing at a line's end never joins two lines.
    memo_->setOverwriteMode(!insert);
    emit insertStateChanged(insert);
}

void MemoEvents::openContextMenu(QPoint screenPoint) {
    if (contextMenuOpening)
        contextMenuOpening();
    contextMenu_->popup(screenPoint);
}

void MemoEvents::watchWheel(QWidget* widget) {
    widget->installEventFilter(this);
    for (QWidget* child : widget->findChildren<QWidget*>())
        child->installEventFilter(this);
}

bool MemoEvents::wheelTurned(const QWheelEvent& wheel) {
    if (!wheelState || !wheelDecided)
        return false;
    WheelInput input = wheelState();
    input.delta = wheel.angleDelta().y();
    input.onlyControl = wheel.modifiers() == Qt::ControlModifier && wheel.buttons() == Qt::NoButton;
    const WheelDecision decision = decideWheel(input);
    wheelDecided(decision);
    return decision.handled;
}

bool MemoEvents::eventFilter(QObject* watched, QEvent* event) {
    // Of the widgets that only lend their wheel, nothing else is handled here.
    if (watched != memo_ && watched != viewport_) {
        if (event->type() == QEvent::Wheel && wheelTurned(*static_cast<QWheelEvent*>(event)))
            return true;
        return QObject::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence sequence(QKeyCombination(key->modifiers(), Qt::Key(key->key())));
        if (watched == memo_ && commandKey && commandKey(sequence)) {
            event->ignore();
            return true;
        }
        break;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        const auto mods = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier |
                                              Qt::AltModifier | Qt::MetaModifier);
        if (key->key() == Qt::Key_Insert && mods == Qt::NoModifier) {
            setInsertState(!insert_);
            if (refresh)
                refresh();
            return true;
        }
        // A letter with Alt that no command took is a command the user missed, not text:
        // the control would type the letter. AltGr and Ctrl+Alt still type what they give.
        if ((mods & Qt::AltModifier) && !(mods & (Qt::ControlModifier | Qt::MetaModifier)) &&
            !key->text().isEmpty() && key->text().at(0).isPrint())
            return true;
        if (key->key() == Qt::Key_Menu) {
            openContextMenu(
                contextMenuPoint(window_, memo_, QPoint(memo_->width() / 4, memo_->height() / 4)));
            return true;
        }
        break;
    }
    case QEvent::KeyRelease:
        // A lock key may have changed the keyboard's indicators.
        emit keyReleased();
        [[fallthrough]];
    case QEvent::FocusIn:
        if (watched == memo_ && refresh)
            refresh();
        break;
    case QEvent::FocusOut:
        if (watched == memo_) {
            if (focusLeft)
                focusLeft();
            if (refresh)
                refresh();
        }
        break;
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            const QPoint inEditor =
                static_cast<QWidget*>(watched)->mapTo(memo_, mouse->position().toPoint());
            openContextMenu(contextMenuPoint(window_, memo_, inEditor));
        }
        if (refresh)
            refresh();
        break;
    }
    case QEvent::Wheel:
        if (wheelTurned(*static_cast<QWheelEvent*>(event)))
            return true;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zysedit
