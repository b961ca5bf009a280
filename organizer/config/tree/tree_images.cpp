#include "organizer/config/tree/tree_images.h"

#include "organizer/core/tree/node_data.h"
#include "organizer/core/tree/tree_rules.h"
#include "organizer/shared-ui/connection_pictures.h"

namespace config {

namespace {

using organizer::ConnectionPicture;

constexpr qreal FadedOpacity = 0.4;

// The picture of one image index of the unfaded set.
QIcon nodeImage(int index) {
    switch (index) {
    case 0: // RootNode, this computer
        return organizer::ConnectionIcon(ConnectionPicture::Computer);
    case organizer::imgEmptyMacro:
        return organizer::ConnectionIcon(ConnectionPicture::EmptyMacro);
    case organizer::imgSnippet:
        return organizer::ConnectionIcon(ConnectionPicture::Snippet);
    case 3: // a separator line
        return organizer::ConnectionIcon(ConnectionPicture::Separator);
    case organizer::imgHidden: // left out of the launcher's menu
        return organizer::ConnectionIcon(ConnectionPicture::Hidden);
    case organizer::imgSnippetOrphan:
        return organizer::ConnectionIcon(ConnectionPicture::SnippetOrphan);
    case organizer::imgNormal:
        return organizer::ConnectionIcon(ConnectionPicture::Macro);
    case organizer::imgOrphan:
        return organizer::ConnectionIcon(ConnectionPicture::Orphan);
    case organizer::imgNormal + organizer::imgScheduledOffset:
        return organizer::ConnectionIcon(ConnectionPicture::Macro, true);
    case organizer::imgOrphan + organizer::imgScheduledOffset:
        return organizer::ConnectionIcon(ConnectionPicture::Orphan, true);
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
            list << nodeImage(index);
        for (int index = 1; index < kinds; ++index)
            list << organizer::FadedIcon(nodeImage(index), FadedOpacity);
        return list;
    }();
    return images;
}

} // namespace config
