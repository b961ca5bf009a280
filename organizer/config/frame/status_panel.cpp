/*
 * Implements a label that can shrink below its text and then paints a shortened form of it. The
 * size hints tell the layout how far it may shrink, and paintEvent picks between QLabel's own
 * painting and a cut at word ends.
 */
#include "organizer/config/frame/status_panel.h"

#include "organizer/core/common/text_fit.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace config {

StatusPanel::StatusPanel(int designWidth, int minimum, QWidget* parent)
    : QLabel(parent), designWidth_(designWidth), minimum_(minimum) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QSize StatusPanel::sizeHint() const {
    const QSize text = QLabel::sizeHint();
    // With a design width of 120, text 150 wide asks for 150.
    return {qMax(designWidth_, text.width()), text.height()};
}

QSize StatusPanel::minimumSizeHint() const {
    // QLabel's own minimum would follow the text and keep the panel from shrinking.
    return {minimum_, QLabel::minimumSizeHint().height()};
}

void StatusPanel::paintEvent(QPaintEvent* event) {
    const QRect room = contentsRect();
    const QFontMetrics metrics(font());
    const QString whole = text();
    if (metrics.horizontalAdvance(whole) <= room.width()) {
        QLabel::paintEvent(event);
        return;
    }
    const QString shown =
        organizer::wholeWordsThatFit(whole, room.width(), [&metrics](const QString& part) {
            return metrics.horizontalAdvance(part);
        });
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    style()->drawItemText(&painter, room, int(alignment()), option.palette, isEnabled(), shown,
                          foregroundRole());
}

} // namespace config
