#pragma once
// How the build draws a bundled SVG picture at the common sizes beforehand
// (render_pictures.cpp): whole, into a transparent image of the size asked for, as
// Qt's SVG picture reader draws the other sizes at run time (widgets/icons.cpp).
#include <QImage>
#include <QPainter>
#include <QSize>
#include <QSvgRenderer>

namespace platform {

inline QImage renderPicture(QSvgRenderer& renderer, const QSize& size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(0x00000000);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    return image;
}

} // namespace platform
