#pragma once
// The bundled pictures as the build drew them at the sizes menus, toolbars and the
// ribbon use: a window shows its commands' pictures without parsing and drawing an SVG
// file for each of them at start.
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include <optional>

namespace platform {

// The size the picture's file gives itself, when the build prepared that picture.
std::optional<QSize> prerenderedDefaultSize(const QString& path);
// The picture at `path` (":/icons/….svg") drawn by the build at `size`; a null image
// when the build drew none of that size.
QImage prerenderedPicture(const QString& path, const QSize& size);
// The sizes the build drew the picture at; empty when it prepared none.
QList<QSize> prerenderedSizes(const QString& path);

// What the build writes for each picture (prerendered_pictures_data.cpp).
struct PrerenderedSize {
    int width;
    int height;
    const unsigned char* compressed; // qCompress of the ARGB32 premultiplied pixels
    int compressedLength;
};
struct PrerenderedEntry {
    const char* path; // sorted by path
    int defaultWidth;
    int defaultHeight;
    const PrerenderedSize* sizes;
    int sizeCount;
};
extern const PrerenderedEntry kPrerenderedPictures[];
extern const int kPrerenderedPictureCount;

} // namespace platform
