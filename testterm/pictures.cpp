/*
 * Paints small pictures with QPainter at run time and hands them out as icons and pixmaps. The
 * button icons and the lamps pass through one helper that looks in the application-wide
 * QPixmapCache and paints only on a miss, while the logo is painted anew at each call. Pixmaps
 * need a running QGuiApplication, so the picture functions must not be called before it exists.
 */
#include "testterm/pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>

namespace kestrum {

namespace {

// A new QPixmap holds undefined pixels; without the fill, whatever a drawing leaves untouched
// would show them.
QPixmap transparentPixmap(int width, int height) {
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A picture is drawn once and then taken from the pixmap cache: the pages show the same
// lamps and button pictures many times, and the lamps change with every modem line.
QPixmap cachedPicture(const QString& key, QPixmap (*draw)()) {
    QPixmap pixmap;
    // The cache may drop a picture at any time, so a miss just draws it again. The key alone
    // identifies the picture: two drawings under one key would be served for each other.
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = draw();
        QPixmapCache::insert(key, pixmap);
    }
    return pixmap;
}

QPixmap drawOpenPicture() {
    QPixmap pixmap = transparentPixmap(16, 16);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2e, 0x9d, 0x3a));
    QPainterPath arrow;
    arrow.moveTo(4, 2);
    arrow.lineTo(13, 8);
    arrow.lineTo(4, 14);
    arrow.closeSubpath();
    p.drawPath(arrow);
    return pixmap;
}

QPixmap drawClosePicture() {
    QPixmap pixmap = transparentPixmap(16, 16);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xc0, 0x20, 0x20), 3));
    p.drawLine(4, 4, 12, 12);
    p.drawLine(12, 4, 4, 12);
    return pixmap;
}

QPixmap drawLampPicture(bool lit) {
    QPixmap pixmap = transparentPixmap(14, 14);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.setBrush(lit ? QColor(0x30, 0xe0, 0x30) : QColor(0x30, 0x50, 0x30));
    // The circle spans 1 to 13 in a 14-pixel picture, which leaves room for the half of the
    // outline that falls outside it.
    p.drawEllipse(QRectF(1, 1, 12, 12));
    return pixmap;
}

} // namespace

QString makerWebAddress() {
    return QStringLiteral("https://www.norvik.example/");
}

QString makerWebDomain() {
    return QStringLiteral("www.norvik.example");
}

QPixmap logoPicture() {
    QPixmap pixmap = transparentPixmap(96, 32);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x1f, 0x4e, 0x79));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(0, 0, 96, 32), 6, 6);
    // Text is drawn with the pen, which was switched off for the rectangle.
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(16);
    p.setFont(font);
    p.drawText(QRect(0, 0, 96, 32), Qt::AlignCenter, QStringLiteral("NORVIK"));
    return pixmap;
}

QIcon openPicture() {
    return QIcon(cachedPicture(QStringLiteral("kestrum-open"), drawOpenPicture));
}

QIcon closePicture() {
    return QIcon(cachedPicture(QStringLiteral("kestrum-close"), drawClosePicture));
}

QPixmap lampPicture(bool lit) {
    // Only a lambda without captures converts to the plain function pointer cachedPicture takes,
    // so each state is written out as a constant.
    return lit ? cachedPicture(QStringLiteral("kestrum-lamp-lit"),
                               [] { return drawLampPicture(true); })
               : cachedPicture(QStringLiteral("kestrum-lamp-dark"),
                               [] { return drawLampPicture(false); });
}

} // namespace kestrum
