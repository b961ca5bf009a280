/*
 * Splits "address:port" texts and steers the keyboard through two boxes and a button by means of
 * one event filter. Moving the focus on with Enter also takes it from the address box, and that
 * loss of focus triggers the split.
 */
#include "testterm/widgets/address_boxes.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace kestrum {

AddressPort splitAddressPort(const QString& text) {
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return {text, QString(), false};
    return {text.left(colon), text.mid(colon + 1), true};
}

AddressBoxKeys::AddressBoxKeys(QLineEdit* address, QLineEdit* port, QWidget* connectButton)
    : QObject(address), m_address(address), m_port(port), m_button(connectButton) {
    address->installEventFilter(this);
    port->installEventFilter(this);
    connectButton->installEventFilter(this);
}

void AddressBoxKeys::splitAddress() {
    const AddressPort split = splitAddressPort(m_address->text());
    if (!split.hadPort)
        return;
    m_port->setText(split.port);
    m_address->setText(split.address);
}

bool AddressBoxKeys::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_address && event->type() == QEvent::FocusOut) {
        splitAddress();
        // Passing the event on lets the line edit do its own focus handling.
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    if (watched == m_address) {
        m_port->setFocus(Qt::TabFocusReason);
    } else if (watched == m_port) {
        // The focus moves even to a button that is not a QAbstractButton; only the click below
        // needs that type.
        m_button->setFocus(Qt::TabFocusReason);
    } else if (auto* button = qobject_cast<QAbstractButton*>(m_button);
               watched == m_button && button != nullptr) {
        // Enter on the focused button presses it, as Space does.
        if (button->isEnabled())
            button->click();
    } else {
        return false;
    }
    return true; // Enter itself is swallowed
}

} // namespace kestrum
