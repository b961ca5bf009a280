#include "testterm/widgets/form_builders.h"

#include "testterm/pictures.h"
#include "testterm/widgets/address_boxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kestrum {

QPlainTextEdit* makeWindow(QWidget* parent, const QString& name, bool readOnly) {
    auto* edit = new QPlainTextEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(readOnly);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    edit->setFont(font);
    return edit;
}

QLineEdit* makeEdit(QWidget* parent, const QString& name, const QString& text) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    return edit;
}

QCheckBox* makeCheck(QWidget* parent, const QString& name, const QString& caption) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption,
                        const QIcon& icon) {
    auto* button = new QPushButton(icon, caption, parent);
    button->setObjectName(name);
    return button;
}

QComboBox* makeList(QWidget* parent, const QString& name, const QStringList& items, int index,
                    bool editable) {
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->setEditable(editable);
    list->addItems(items);
    list->setCurrentIndex(index);
    return list;
}

QLabel* makeLabel(QWidget* parent, const QString& caption, const QString& name) {
    auto* label = new QLabel(caption, parent);
    if (!name.isEmpty())
        label->setObjectName(name);
    return label;
}

AddressRow makeAddressRow(QWidget* parent, const AddressRowNames& names) {
    AddressRow row;
    auto* group = new QGroupBox(names.caption, parent);
    row.group = group;
    row.layout = new QHBoxLayout(group);
    row.address = makeEdit(group, names.address, kModuleIpDefault);
    row.port = makeEdit(group, names.port, kTelnetPortDefault);
    row.button = makeButton(group, names.button, names.buttonCaption, openPicture());
    row.button->setToolTip(names.buttonHint);
    row.address->setAccessibleName(QStringLiteral("Module IP"));
    row.port->setAccessibleName(QStringLiteral("Port"));
    row.layout->addWidget(makeLabel(group, QStringLiteral("Module IP")));
    row.layout->addWidget(row.address, 2);
    row.layout->addWidget(makeLabel(group, QStringLiteral("Port")));
    row.layout->addWidget(row.port, 1);
    row.layout->addWidget(row.button);
    new AddressBoxKeys(row.address, row.port, row.button);
    return row;
}

} // namespace kestrum
