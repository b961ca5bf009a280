/*
 * Keeps the full path as the label's text and shortens it only while painting, so each repaint
 * after a resize starts again from the whole string.
 */
#include "testterm/widgets/path_label.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace kestrum {

PathLabel::PathLabel(QWidget* parent) : QLabel(parent) {
    // Keeps a path that contains something like "<b>" from being read as rich text.
    setTextFormat(Qt::PlainText);
    // Ignored makes layouts disregard the width the full text would ask for.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void PathLabel::setPath(const QString& path) {
    setText(path);
    setToolTip(path);
}

QSize PathLabel::minimumSizeHint() const {
    return {fontMetrics().horizontalAdvance(QStringLiteral("/…/")),
            QLabel::minimumSizeHint().height()};
}

void PathLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideMiddle, area.width());
    style()->drawItemText(&painter, area, int(alignment()), palette(), isEnabled(), shown,
                          foregroundRole());
}

} // namespace kestrum
