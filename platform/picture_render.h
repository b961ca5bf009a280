#pragma once
// How a bundled SVG picture becomes pixels: drawn whole into a transparent image of the
// size asked for. The build draws the common sizes beforehand with this same function
// (tools/render_pictures.cpp), so a prepared picture and one drawn at run time are alike.
#include <QImage>
#include <QPainter>
#include <QSize>
#include <QSvgRenderer>

namespace platform {

inline QImage RenderPicture(QSvgRenderer& renderer, const QSize& size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(0x00000000);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    return image;
}

} // namespace platform
