/*
 * Small factories that create a Qt control, set its object name and return it. The parent passed
 * in owns the control, so callers keep plain pointers and delete nothing. Placing it in a layout
 * is left to the caller.
 */
#include "testterm/widgets/form_builders.h"

#include <QCheckBox>
#include <QComboBox>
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
    // Where Courier New is not installed, the hint makes Qt look for another fixed-pitch font.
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
    // Has to follow addItems: an empty list has no entry to select. An index of -1 leaves nothing
    // selected.
    list->setCurrentIndex(index);
    return list;
}

QLabel* makeLabel(QWidget* parent, const QString& caption, const QString& name) {
    auto* label = new QLabel(caption, parent);
    // Captions that nobody looks up by name stay unnamed.
    if (!name.isEmpty())
        label->setObjectName(name);
    return label;
}

} // namespace kestrum
