/*
 * Ties labels to the input controls that follow them in a layout, so that a screen reader has a
 * name for each pair. An application-wide event filter reacts to a widget's show event and walks
 * its layout tree, where one helper picks a label still without a buddy, another picks the input
 * next to it, and the two are joined. The buddy link is also the record of work done: a label that
 * has one is passed over when the widget shows again.
 */
#include "platform/widgets/accessible_names.h"

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace platform {

namespace {

// A control whose name comes from a label beside it (buttons and check boxes carry
// their own caption).
bool takesLabel(const QWidget* widget) {
    // Only an explicit hide counts here; a control whose window is not on screen yet still
    // qualifies.
    return widget != nullptr && !widget->isHidden() &&
           (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QComboBox*>(widget) ||
            qobject_cast<const QAbstractSpinBox*>(widget) ||
            qobject_cast<const QAbstractSlider*>(widget) ||
            qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget) ||
            qobject_cast<const QAbstractItemView*>(widget));
}

bool hasLabel(const QWidget* widget) {
    if (!widget->accessibleName().isEmpty())
        return true;
    const QWidget* parent = widget->parentWidget();
    if (parent == nullptr)
        return false;
    // Only labels with the same parent widget as the control are searched.
    for (const QObject* child : parent->children()) {
        const auto* label = qobject_cast<const QLabel*>(child);
        if (label != nullptr && label->buddy() == widget)
            return true;
    }
    return false;
}

QLabel* freeLabel(QLayoutItem* item) {
    // A caption row (the caption and a marker beside it) counts by its first item.
    if (item != nullptr && item->layout() != nullptr && item->layout()->count() > 0)
        item = item->layout()->itemAt(0);
    auto* label = item != nullptr ? qobject_cast<QLabel*>(item->widget()) : nullptr;
    return label != nullptr && label->buddy() == nullptr && !label->text().trimmed().isEmpty()
               ? label
               : nullptr;
}

// The first widget not hidden in a nested layout decides: if it is a button, the result is null
// and a later edit is not tried. Spacers and layouts nested deeper are stepped over.
QWidget* firstInput(QLayoutItem* item) {
    if (item == nullptr)
        return nullptr;
    if (QWidget* widget = item->widget())
        return takesLabel(widget) ? widget : nullptr;
    if (QLayout* layout = item->layout()) {
        for (int i = 0; i < layout->count(); ++i) {
            QLayoutItem* inner = layout->itemAt(i);
            if (inner->widget() != nullptr && !inner->widget()->isHidden())
                return firstInput(inner);
        }
    }
    return nullptr;
}

QString spokenName(const QWidget* widget);

// The edit inside an editable combo box is a control of its own to a screen reader.
void nameComboEdit(QWidget* widget) {
    // An edit that already has a name keeps it. The box may have got its label only a moment ago,
    // so pair() calls this after setting the buddy.
    auto* combo = qobject_cast<QComboBox*>(widget);
    if (combo == nullptr || combo->lineEdit() == nullptr ||
        !combo->lineEdit()->accessibleName().isEmpty())
        return;
    const QString name = spokenName(combo);
    if (!name.isEmpty())
        combo->lineEdit()->setAccessibleName(name);
}

// A name or buddy set elsewhere wins over the label found by position. Either argument may be
// null; a combo box without a label can still pass its own name to its edit.
void pair(QLabel* label, QWidget* field) {
    if (label != nullptr && field != nullptr && !hasLabel(field)) {
        label->setBuddy(field);
        // A list or a tree tells only a name of its own, no buddy's.
        if (qobject_cast<QAbstractItemView*>(field) != nullptr)
            field->setAccessibleName(label->text().remove(QLatin1Char('&')).trimmed());
    }
    if (field != nullptr)
        nameComboEdit(field);
}

void nameLayout(QLayout* layout) {
    if (layout == nullptr)
        return;
    if (auto* form = qobject_cast<QFormLayout*>(layout)) {
        for (int row = 0; row < form->rowCount(); ++row)
            pair(freeLabel(form->itemAt(row, QFormLayout::LabelRole)),
                 firstInput(form->itemAt(row, QFormLayout::FieldRole)));
    } else if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        for (int row = 0; row < grid->rowCount(); ++row) {
            for (int column = 0; column < grid->columnCount(); ++column) {
                QLayoutItem* item = grid->itemAtPosition(row, column);
                QLabel* label = freeLabel(item);
                if (label == nullptr)
                    continue;
                int r = 0, c = 0, rowSpan = 1, columnSpan = 1;
                // Only the spans are used. A label in column 0 spanning two columns has its field
                // looked for in column 2, and failing that, in the row just below the label's
                // span.
                grid->getItemPosition(grid->indexOf(item), &r, &c, &rowSpan, &columnSpan);
                QWidget* field = firstInput(grid->itemAtPosition(row, column + columnSpan));
                if (field == nullptr)
                    field = firstInput(grid->itemAtPosition(row + rowSpan, column));
                pair(label, field);
            }
        }
    } else if (qobject_cast<QBoxLayout*>(layout) != nullptr) {
        // Each neighbouring pair is tried: with label, edit, button, the label gets the edit, and
        // the edit is no label for the button.
        for (int i = 0; i + 1 < layout->count(); ++i)
            pair(freeLabel(layout->itemAt(i)), firstInput(layout->itemAt(i + 1)));
    }
    // Nested layouts come after their parent's own pairs, so a caption row's label is first
    // offered the field beside the row. Items that are not layouts give null, which returns at
    // once.
    for (int i = 0; i < layout->count(); ++i)
        nameLayout(layout->itemAt(i)->layout());
}

// The text a screen reader gives a control: its own name, else its buddy label's text.
QString spokenName(const QWidget* widget) {
    if (!widget->accessibleName().isEmpty())
        return widget->accessibleName();
    if (const QWidget* parent = widget->parentWidget()) {
        for (const QObject* child : parent->children()) {
            const auto* label = qobject_cast<const QLabel*>(child);
            if (label != nullptr && label->buddy() == widget)
                return label->text().remove(QLatin1Char('&')).trimmed();
        }
    }
    return {};
}

// Runs the naming on each widget that shows, and returns false so that the event still reaches the
// widget.
class NamingWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType())
            nameControlsFromLabels(static_cast<QWidget*>(watched));
        return false;
    }
};

} // namespace

void nameControlsFromLabels(QWidget* widget) {
    nameLayout(widget->layout());
    // Covers a combo box that shows without having been reached through a layout.
    nameComboEdit(widget);
}

void installAccessibleNames() {
    auto* app = QCoreApplication::instance();
    // The application owns the filter and deletes it at its own end.
    app->installEventFilter(new NamingWatch(app));
}

} // namespace platform
