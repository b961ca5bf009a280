/*
 * Carries numbered messages between threads as Qt events. postWindowMessage queues a WindowMessage
 * for the target, and MessageDispatcher looks up its number and runs the handler in the thread
 * that calls dispatch.
 */
#include "testterm/core/window_messages.h"

#include <QCoreApplication>

namespace kestrum {

QEvent::Type WindowMessage::eventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void postWindowMessage(QObject* target, int number, std::uintptr_t wParam) {
    // The event queue owns the event and deletes it after delivery, so it must be on the heap.
    QCoreApplication::postEvent(target, new WindowMessage(number, wParam));
}

void MessageDispatcher::setHandler(int number, const Handler& handler) {
    // An empty handler is never stored, since calling one would throw.
    if (handler)
        m_handlers.insert(number, handler);
    else
        m_handlers.remove(number);
}

bool MessageDispatcher::dispatch(int number, std::uintptr_t wParam) const {
    const auto it = m_handlers.constFind(number);
    if (it == m_handlers.constEnd())
        return false;
    // A copy: the handler may replace itself or others while it runs.
    const Handler handler = *it;
    handler(wParam);
    return true;
}

bool MessageDispatcher::dispatch(QEvent* event) const {
    if (event->type() != WindowMessage::eventType())
        return false;
    const auto* message = static_cast<WindowMessage*>(event);
    return dispatch(message->number(), message->wParam());
}

} // namespace kestrum
