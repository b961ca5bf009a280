/*
 * Assembles a group box with address, port and button in one horizontal row, and gives its owner
 * plain text and state calls in place of the widgets. Clicks leave as the row's own buttonClicked
 * signal; the row never changes its caption or enabled state by itself, so the owner sets these
 * after each change of the link.
 */
#include "testterm/widgets/address_row.h"

#include "testterm/pictures.h"
#include "testterm/widgets/address_boxes.h"
#include "testterm/widgets/form_builders.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kestrum {

AddressRow::AddressRow(QWidget* parent, const AddressRowNames& names)
    : QGroupBox(names.caption, parent), m_layout(new QHBoxLayout(this)),
      m_address(makeEdit(this, names.address, kModuleIpDefault)),
      m_port(makeEdit(this, names.port, kTelnetPortDefault)),
      m_button(makeButton(this, names.button, names.buttonCaption, openPicture())) {
    m_button->setToolTip(names.buttonHint);
    m_address->setAccessibleName(QStringLiteral("Module IP"));
    m_port->setAccessibleName(QStringLiteral("Port"));
    m_layout->addWidget(makeLabel(this, QStringLiteral("Module IP")));
    m_layout->addWidget(m_address, 2);
    m_layout->addWidget(makeLabel(this, QStringLiteral("Port")));
    m_layout->addWidget(m_port, 1);
    m_layout->addWidget(m_button);
    // No pointer is kept because the address box is the filter's parent and deletes it.
    new AddressBoxKeys(m_address, m_port, m_button);
    // Signal to signal: a click is forwarded without a slot in between.
    connect(m_button, &QPushButton::clicked, this, &AddressRow::buttonClicked);
}

QString AddressRow::address() const {
    return m_address->text();
}

void AddressRow::setAddress(const QString& address) {
    m_address->setText(address);
}

QString AddressRow::port() const {
    return m_port->text();
}

void AddressRow::setPort(const QString& port) {
    m_port->setText(port);
}

void AddressRow::setBoxesEnabled(bool enabled) {
    m_address->setEnabled(enabled);
    m_port->setEnabled(enabled);
}

void AddressRow::setButtonEnabled(bool enabled) {
    m_button->setEnabled(enabled);
}

void AddressRow::showButton(const QString& caption, bool linkOpen) {
    m_button->setText(caption);
    m_button->setIcon(linkOpen ? closePicture() : openPicture());
}

// The index counts layout items. After construction they are label 0, address 1, label 2, port 3
// and button 4, so index 0 lands before "Module IP". The row becomes the control's parent and
// deletes it with itself.
void AddressRow::insertControl(int index, QWidget* control, int stretch) {
    control->setParent(this);
    m_layout->insertWidget(index, control, stretch);
}

void AddressRow::addControl(QWidget* control, int stretch) {
    control->setParent(this);
    m_layout->addWidget(control, stretch);
}

} // namespace kestrum
