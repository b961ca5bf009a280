/*
 * Paints the badges with QPainter: DrawConnectionBadge() picks colour and letter for a kind, and
 * DrawBadge() draws them.
 */
#include "organizer/shared-ui/badge_images.h"

#include <QPainter>

namespace organizer {

QPixmap DrawBadge(const QColor& fill, const QString& letter, bool clock, int size, qreal opacity) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Set before the first shape, so that square, letter and clock fade alike.
    p.setOpacity(opacity);
    p.setPen(fill.darker(160));
    p.setBrush(fill);
    // The inset keeps the outline inside the picture: at size 20 the square runs from 1.5 to 18.5.
    p.drawRoundedRect(QRectF(1.5, 1.5, size - 3, size - 3), 4, 4);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(size * 11 / 20);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, letter);
    if (clock) {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(255, 230, 120));
        // At size 20 the clock face spans 10.5 to 18.5, and its hand goes from the centre at 14.5
        // up to 11.5.
        p.drawEllipse(QRectF(size - 9.5, size - 9.5, 8, 8));
        p.drawLine(QPointF(size - 5.5, size - 5.5), QPointF(size - 5.5, size - 8.5));
    }
    return pixmap;
}

QPixmap DrawConnectionBadge(ConnectionBadge kind, bool scheduled, int size, qreal opacity) {
    switch (kind) {
    case ConnectionBadge::Snippet:
        return DrawBadge(QColor(200, 150, 30), QStringLiteral("S"), scheduled, size, opacity);
    case ConnectionBadge::Macro:
        return DrawBadge(QColor(50, 120, 200), QStringLiteral("M"), scheduled, size, opacity);
    case ConnectionBadge::Orphan:
        return DrawBadge(QColor(130, 70, 170), QStringLiteral("O"), scheduled, size, opacity);
    }
    // Reached only by a value outside the enum, which gives a null pixmap.
    return {};
}

} // namespace organizer
