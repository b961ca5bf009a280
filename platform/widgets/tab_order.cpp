#include "platform/widgets/tab_order.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QWidget>

#include <vector>

namespace platform {

namespace {

// Controls whose tops lie this close stand in one row.
constexpr int kRowTolerance = 8;

bool takesTab(const QWidget* widget, const QWidget* root) {
    if (!(widget->focusPolicy() & Qt::TabFocus) || widget->focusProxy() != nullptr ||
        !widget->isVisibleTo(root))
        return false;
    // The parts of a combo box or a spin box are one control with it.
    for (const QWidget* up = widget->parentWidget(); up != nullptr && up != root;
         up = up->parentWidget()) {
        if (qobject_cast<const QComboBox*>(up) || qobject_cast<const QAbstractSpinBox*>(up))
            return false;
    }
    return true;
}

// The ancestors of `widget` up to `root`, the widget first.
std::vector<const QWidget*> chain(const QWidget* widget, const QWidget* root) {
    std::vector<const QWidget*> up;
    for (const QWidget* w = widget; w != nullptr && w != root; w = w->parentWidget())
        up.push_back(w);
    return up;
}

// Whether `a` comes before `b`: compared where they part, the child of their innermost
// common container that holds each.
bool before(const QWidget* a, const QWidget* b, const QWidget* root) {
    const std::vector<const QWidget*> upA = chain(a, root);
    const std::vector<const QWidget*> upB = chain(b, root);
    auto ia = upA.rbegin();
    auto ib = upB.rbegin();
    while (ia != upA.rend() && ib != upB.rend() && *ia == *ib) {
        ++ia;
        ++ib;
    }
    const QWidget* pa = ia != upA.rend() ? *ia : a;
    const QWidget* pb = ib != upB.rend() ? *ib : b;
    const QPoint at = pa->mapTo(root, QPoint(0, 0));
    const QPoint bt = pb->mapTo(root, QPoint(0, 0));
    if (std::abs(at.y() - bt.y()) > kRowTolerance)
        return at.y() < bt.y();
    return at.x() < bt.x();
}

class OrderWhenShown : public QObject {
public:
    explicit OrderWhenShown(QWidget* root) : QObject(root) { root->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            orderTabsByPlace(static_cast<QWidget*>(watched));
        return false;
    }
};

} // namespace

void orderTabsByPlace(QWidget* root) {
    std::vector<QWidget*> controls;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (!takesTab(widget, root))
            continue;
        // Insertion in place: the comparison need not be a strict order across rows.
        auto at = controls.begin();
        while (at != controls.end() && !before(widget, *at, root))
            ++at;
        controls.insert(at, widget);
    }
    for (size_t i = 1; i < controls.size(); ++i)
        QWidget::setTabOrder(controls[i - 1], controls[i]);
}

void orderTabsByPlaceWhenShown(QWidget* root) {
    new OrderWhenShown(root);
}

} // namespace platform
