#include "organizer/config/frame/window_keys.h"

#include "organizer/config/main_form.h"
#include "organizer/core/tree/command_states.h"
#include "platform/keyboard_indicators.h"

#include <QApplication>
#include <QKeyEvent>

namespace config {

bool mayBeShortCut(const QKeyEvent& key) {
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return true;
    const int code = key.key();
    return (code >= Qt::Key_F1 && code <= Qt::Key_F35) || code == Qt::Key_Delete ||
           code == Qt::Key_Insert;
}

void showLockKeyPanels(TMainForm& window) {
    // Without X11 and its keyboard extension the panels stay empty.
    const std::optional<platform::LockKeys> keys = platform::readLockKeys();
    const organizer::LockKeyTexts texts =
        keys ? organizer::lockKeyPanelTexts(keys->num, keys->caps, keys->scroll)
             : organizer::LockKeyTexts{};
    window.setPanelText(4, QString::fromLatin1(texts.num));
    window.setPanelText(5, QString::fromLatin1(texts.caps));
    window.setPanelText(6, QString::fromLatin1(texts.scroll));
}

WindowKeys::WindowKeys(TMainForm& window) : QObject(&window), window_(window) {
    qApp->installEventFilter(this);
}

bool WindowKeys::eventFilter(QObject* watched, QEvent* event) {
    // A key that may be a command's short cut finds the commands as they are now: an
    // update still waiting for its timer runs first (Ctrl+V right after a click).
    if (event->type() == QEvent::ShortcutOverride && window_.isActiveWindow() &&
        window_.commandUpdateWaiting() && !window_.TreeBusy &&
        mayBeShortCut(*static_cast<QKeyEvent*>(event)))
        window_.CommandUpdate();
    // The window sees every key release first (the lock keys and the command update).
    if (event->type() == QEvent::KeyRelease && window_.isActiveWindow()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_CapsLock || key == Qt::Key_NumLock || key == Qt::Key_ScrollLock)
            showLockKeyPanels(window_);
        window_.RequestCommandUpdate();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace config
