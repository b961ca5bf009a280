/*
 * Draws a label's text justified in place of QLabel's own painting. A paint splits the text into
 * lines for the current width and font, then places each line character by character. No layout is
 * stored: the automatic height splits the text again when it is needed. With auto-size on, a
 * resize or a font change fits the height anew.
 */
#include "editor/dialogs/justified_label.h"

#include <QEvent>
#include <QPainter>

namespace zysedit {

TJstLabel::TJstLabel(QWidget* parent) : QLabel(parent) {
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TJstLabel::setAutoSize(bool on) {
    autoSize_ = on;
    AdjustBounds();
}

int TJstLabel::lineHeight() const {
    return fontMetrics().height(); // the height of "Wg"
}

QList<TLineObj> TJstLabel::lines() const {
    const QFontMetrics metrics = fontMetrics();
    return SplitLines(text(), contentsRect().width(),
                      [&metrics](const QString& s) { return metrics.horizontalAdvance(s); });
}

void TJstLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DoDrawText(painter, contentsRect());
}

void TJstLabel::DoDrawText(QPainter& painter, const QRect& rect) {
    painter.setFont(font());
    const int h = lineHeight();
    const QList<TLineObj> laidOut = lines();
    for (int j = 0; j < laidOut.size(); ++j) {
        // QRect::bottom() is inclusive, hence the + 1. In a rectangle 40 high with lines of 16,
        // the third line is cut to 32..40 and the fourth starts at 40, which ends the loop.
        const int top = qMin(rect.top() + h * j, rect.bottom() + 1);
        const int bottom = qMin(rect.top() + h * (j + 1), rect.bottom() + 1);
        if (top >= bottom)
            break;
        DrawLine(painter, QRect(QPoint(rect.left(), top), QPoint(rect.right(), bottom - 1)),
                 laidOut.at(j));
    }
}

void TJstLabel::DrawLine(QPainter& painter, const QRect& rect, const TLineObj& line) {
    if (line.Text.isEmpty())
        return;
    const QFontMetrics metrics(painter.font());
    QList<int> extents;
    extents.reserve(line.Text.size());
    // Entry i - 1 is the width of the first i characters together, not of one character.
    for (qsizetype i = 1; i <= line.Text.size(); ++i)
        extents << metrics.horizontalAdvance(line.Text.left(i));
    const QList<int> advances = drawAdvances(line, extents, rect.width());

    const auto output = [&](const QRect& r, const QColor& colour) {
        painter.save();
        painter.setClipRect(r);
        painter.setPen(colour);
        int x = r.left();
        const int baseline = r.top() + metrics.ascent();
        for (qsizetype i = 0; i < advances.size(); ++i) {
            painter.drawText(QPoint(x, baseline), QString(line.Text.at(i)));
            x += advances.at(i);
        }
        painter.restore();
    };
    if (isEnabled()) {
        output(rect, palette().color(QPalette::WindowText));
    } else {
        // The light copy goes first, one pixel right and down, so that the dark text lies over it.
        output(rect.translated(1, 1), palette().color(QPalette::Light));
        output(rect, palette().color(QPalette::Dark));
    }
}

void TJstLabel::AdjustBounds() {
    if (!autoSize_)
        return;
    const int margins = height() - contentsRect().height();
    setFixedHeight(lineHeight() * int(lines().size()) + margins);
}

void TJstLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    // Setting the height causes another resize, but the line count depends on the width, so the
    // second pass asks for the same height and the chain ends.
    AdjustBounds();
}

bool TJstLabel::event(QEvent* event) {
    const bool handled = QLabel::event(event);
    if (event->type() == QEvent::FontChange)
        AdjustBounds();
    return handled;
}

} // namespace zysedit
