/*
 * Finds a picture in the table written by the build and unpacks its pixels. Each query goes
 * through the same binary search, so the table must stay sorted by the byte order of its paths.
 * The table is only read, and nothing is cached: asking twice for a picture unpacks it twice.
 */
#include "platform/prerendered_pictures.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

const PrerenderedEntry* entryOf(const QString& path) {
    const QByteArray key = path.toUtf8();
    const PrerenderedEntry* end = kPrerenderedPictures + kPrerenderedPictureCount;
    const PrerenderedEntry* found = std::lower_bound(
        kPrerenderedPictures, end, key, [](const PrerenderedEntry& e, const QByteArray& k) {
            return std::strcmp(e.path, k.constData()) < 0;
        });
    // The search gives the first path not less than the key, which may be another path or the end.
    // The end is tested first because it must not be dereferenced.
    return found != end && key == found->path ? found : nullptr;
}

} // namespace

std::optional<QSize> prerenderedDefaultSize(const QString& path) {
    const PrerenderedEntry* entry = entryOf(path);
    if (!entry)
        return std::nullopt;
    return QSize(entry->defaultWidth, entry->defaultHeight);
}

QImage prerenderedPicture(const QString& path, const QSize& size) {
    const PrerenderedEntry* entry = entryOf(path);
    if (!entry)
        return {};
    for (int i = 0; i < entry->sizeCount; ++i) {
        const PrerenderedSize& each = entry->sizes[i];
        // Only an exact match counts; nothing is scaled from a neighbouring size.
        if (each.width != size.width() || each.height != size.height())
            continue;
        const QByteArray pixels = qUncompress(each.compressed, each.compressedLength);
        const qsizetype rowBytes = qsizetype(each.width) * 4;
        // A 16 x 16 picture must unpack to 16 * 4 * 16 = 1024 bytes. Failed unpacking gives an
        // empty array and so a null image.
        if (pixels.size() != rowBytes * each.height)
            return {};
        QImage image(each.width, each.height, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < each.height; ++y)
            std::memcpy(image.scanLine(y), pixels.constData() + y * rowBytes, size_t(rowBytes));
        return image;
    }
    return {};
}

QList<QSize> prerenderedSizes(const QString& path) {
    QList<QSize> sizes;
    if (const PrerenderedEntry* entry = entryOf(path))
        for (int i = 0; i < entry->sizeCount; ++i)
            sizes.append(QSize(entry->sizes[i].width, entry->sizes[i].height));
    return sizes;
}

} // namespace platform
