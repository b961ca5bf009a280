/*
 * Picks the bundled picture for a connection kind and makes faded copies of an icon. The kind and
 * the schedule flag become a picture name, which the platform layer turns into an icon; fading
 * works on whatever icon it is given and leaves the drawing to a callback.
 */
#include "organizer/shared-ui/connection_pictures.h"

#include "platform/widgets/icons.h"

#include <QPainter>
#include <QPixmap>

namespace organizer {

namespace {

QString pictureName(ConnectionPicture kind, bool scheduled) {
    switch (kind) {
    case ConnectionPicture::Computer:
        return QStringLiteral("wayfold-node-computer");
    case ConnectionPicture::EmptyMacro:
        return QStringLiteral("wayfold-node-empty");
    case ConnectionPicture::Snippet:
        return QStringLiteral("wayfold-node-snippet");
    case ConnectionPicture::SnippetOrphan:
        return QStringLiteral("wayfold-node-snippet-orphan");
    case ConnectionPicture::Separator:
        return QStringLiteral("wayfold-node-separator");
    case ConnectionPicture::Hidden:
        return QStringLiteral("wayfold-node-hidden");
    case ConnectionPicture::Macro:
        return scheduled ? QStringLiteral("wayfold-node-macro-scheduled")
                         : QStringLiteral("wayfold-node-macro");
    case ConnectionPicture::Orphan:
        return scheduled ? QStringLiteral("wayfold-node-orphan-scheduled")
                         : QStringLiteral("wayfold-node-orphan");
    }
    // Reached only by a value outside the enum, which yields an empty name. The switch has no
    // default, so a compiler can point out a new kind left without a picture.
    return {};
}

} // namespace

QIcon connectionIcon(ConnectionPicture kind, bool scheduled) {
    return platform::bundledIcon(pictureName(kind, scheduled));
}

QIcon fadedIcon(const QIcon& icon, qreal opacity) {
    // Drawn when a cut node first shows it: most trees never show one.
    return platform::iconOnDemand([icon, opacity] {
        // The callback can run after fadedIcon has returned, so it holds its own copies of the
        // icon and the opacity.
        QIcon faded;
        for (const int size : {16, 20, 22, 24, 32}) {
            QPixmap pixmap(size, size);
            pixmap.fill(Qt::transparent);
            QPainter painter(&pixmap);
            painter.setOpacity(opacity);
            icon.paint(&painter, pixmap.rect());
            // The painter must let go of the pixmap before the pixmap is copied into the icon.
            painter.end();
            faded.addPixmap(pixmap);
        }
        return faded;
    });
}

} // namespace organizer
