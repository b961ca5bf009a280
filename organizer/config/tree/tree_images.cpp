#include "organizer/config/tree/tree_images.h"

#include "organizer/core/node_data.h"
#include "organizer/core/tree_rules.h"
#include "organizer/shared-ui/badge_images.h"

namespace config {

namespace {

using organizer::ConnectionBadge;

constexpr qreal FadedOpacity = 0.4;

// The picture of one image index of the unfaded set.
QPixmap nodeImage(int index, qreal opacity) {
    constexpr int size = TreeImageSize;
    const auto badge = [&](const QColor& fill, const char* letter, bool clock = false) {
        return organizer::DrawBadge(fill, QString::fromLatin1(letter), clock, size, opacity);
    };
    const auto connection = [&](ConnectionBadge kind, bool scheduled = false) {
        return organizer::DrawConnectionBadge(kind, scheduled, size, opacity);
    };
    switch (index) {
    case 0: // RootNode, this computer
        return badge(QColor(60, 90, 160), "C");
    case organizer::imgEmptyMacro:
        return badge(QColor(150, 150, 150), "M");
    case organizer::imgSnippet:
        return connection(ConnectionBadge::Snippet);
    case 3: // a separator line
        return badge(QColor(120, 120, 120), "-");
    case organizer::imgHidden: // left out of the launcher's menu
        return badge(QColor(90, 90, 90), "H");
    case organizer::imgSnippetOrphan:
        return badge(QColor(130, 70, 170), "S");
    case organizer::imgNormal:
        return connection(ConnectionBadge::Macro);
    case organizer::imgOrphan:
        return connection(ConnectionBadge::Orphan);
    case organizer::imgNormal + organizer::imgScheduledOffset:
        return connection(ConnectionBadge::Macro, true);
    case organizer::imgOrphan + organizer::imgScheduledOffset:
        return connection(ConnectionBadge::Orphan, true);
    default:
        return {};
    }
}

} // namespace

const QList<QIcon>& TreeImages() {
    static const QList<QIcon> images = [] {
        constexpr int kinds = organizer::FadedImageOffset + 1; // 0-9
        QList<QIcon> list;
        for (int index = 0; index < kinds; ++index)
            list << QIcon(nodeImage(index, 1.0));
        for (int index = 1; index < kinds; ++index)
            list << QIcon(nodeImage(index, FadedOpacity));
        return list;
    }();
    return images;
}

} // namespace config
