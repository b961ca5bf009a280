/*
 * Makes a text label work as a link for mouse, keyboard and screen reader. All three routes end in
 * activate(), which emits clicked() only while the label is enabled. The enter, leave, focus and
 * change handlers work out the underline from hovered_, the focus and the enabled state before
 * they pass the event on to QLabel.
 */
#include "organizer/viewer/link_label.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>

namespace viewer {

namespace {

// What a screen reader meets: a link named by its text, its press action following it.
class LinkAccessible : public QAccessibleWidget {
public:
    explicit LinkAccessible(LinkLabel* link) : QAccessibleWidget(link, QAccessible::Link) {}

    QString text(QAccessible::Text t) const override {
        // An accessible name set on the label wins; the visible text stands in only when there is
        // none.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<const LinkLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override {
        return widget()->isEnabled() ? QStringList{pressAction()} : QStringList{};
    }

    void doAction(const QString& action) override {
        if (action == pressAction())
            static_cast<LinkLabel*>(widget())->activate();
    }
};

QAccessibleInterface* linkAccessible(const QString& className, QObject* object) {
    // Qt asks with the class name from the meta-object, namespace included, so this string must
    // follow a renaming. Null leaves the object to other factories.
    if (className == QLatin1String("viewer::LinkLabel") && object != nullptr)
        return new LinkAccessible(static_cast<LinkLabel*>(object));
    return nullptr;
}

} // namespace

LinkLabel::LinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    // A static local is initialised once, so only the first label made installs the factory.
    static const bool factory = [] {
        QAccessible::installFactory(linkAccessible);
        return true;
    }();
    Q_UNUSED(factory);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    QPalette p = palette();
    // The Disabled group keeps its own colour, so a disabled link looks different.
    p.setColor(QPalette::Active, QPalette::WindowText, QColor(56, 74, 136));
    p.setColor(QPalette::Inactive, QPalette::WindowText, QColor(56, 74, 136));
    setPalette(p);
}

void LinkLabel::activate() {
    if (isEnabled())
        emit clicked();
}

void LinkLabel::setUnderlined(bool underlined) {
    QFont f = font();
    f.setUnderline(underlined);
    setFont(f);
}

void LinkLabel::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    setUnderlined(isEnabled());
    QLabel::enterEvent(event);
}

void LinkLabel::leaveEvent(QEvent* event) {
    hovered_ = false;
    setUnderlined(hasFocus() && isEnabled());
    QLabel::leaveEvent(event);
}

void LinkLabel::focusInEvent(QFocusEvent* event) {
    setUnderlined(isEnabled());
    QLabel::focusInEvent(event);
}

void LinkLabel::focusOutEvent(QFocusEvent* event) {
    // Focus may go while the mouse is still over the text; hovered_ then keeps the underline.
    setUnderlined(hovered_ && isEnabled());
    QLabel::focusOutEvent(event);
}

void LinkLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        setUnderlined(false);
    QLabel::changeEvent(event);
}

void LinkLabel::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        activate();
        event->accept();
        return;
    default:
        QLabel::keyPressEvent(event);
    }
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing the button outside the label abandons the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        activate();
    QLabel::mouseReleaseEvent(event);
}

} // namespace viewer
