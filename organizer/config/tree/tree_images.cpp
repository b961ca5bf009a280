/*
 * Builds the tree's node images once, as a list whose positions are the image indexes themselves.
 * TreeImages draws the plain set through nodeImage, then appends a faded copy of each image but
 * the first, and TreePane hands the list to the model when node icons are shown.
 */
#include "organizer/config/tree/tree_images.h"

#include "organizer/core/tree/node_data.h"
#include "organizer/core/tree/tree_rules.h"
#include "organizer/shared-ui/connection_pictures.h"

namespace config {

namespace {

using organizer::ConnectionPicture;

constexpr qreal kFadedOpacity = 0.4;

// The picture of one image index of the unfaded set.
QIcon nodeImage(int index) {
    switch (index) {
    case 0: // RootNode, this computer
        return organizer::connectionIcon(ConnectionPicture::Computer);
    case organizer::imgEmptyMacro:
        return organizer::connectionIcon(ConnectionPicture::EmptyMacro);
    case organizer::imgSnippet:
        return organizer::connectionIcon(ConnectionPicture::Snippet);
    case 3: // a separator line
        return organizer::connectionIcon(ConnectionPicture::Separator);
    case organizer::imgHidden: // left out of the launcher's menu
        return organizer::connectionIcon(ConnectionPicture::Hidden);
    case organizer::imgSnippetOrphan:
        return organizer::connectionIcon(ConnectionPicture::SnippetOrphan);
    case organizer::imgNormal:
        return organizer::connectionIcon(ConnectionPicture::Macro);
    case organizer::imgOrphan:
        return organizer::connectionIcon(ConnectionPicture::Orphan);
    // The scheduled variants are sums of two constants; a sum equal to another case label would
    // not compile.
    case organizer::imgNormal + organizer::imgScheduledOffset:
        return organizer::connectionIcon(ConnectionPicture::Macro, true);
    case organizer::imgOrphan + organizer::imgScheduledOffset:
        return organizer::connectionIcon(ConnectionPicture::Orphan, true);
    // An index without a picture still yields an empty icon, so the images after it keep their
    // positions.
    default:
        return {};
    }
}

} // namespace

const QList<QIcon>& TreeImages() {
    static const QList<QIcon> images = [] {
        constexpr int kInds = organizer::kFadedImageOffset + 1; // 0-9
        QList<QIcon> list;
        for (int index = 0; index < kInds; ++index)
            list << nodeImage(index);
        // Starting at 1 makes the offset work out: the plain set fills 0-9, so the faded copy of
        // image 1 lands at 10, which is 1 + kFadedImageOffset.
        for (int index = 1; index < kInds; ++index)
            list << organizer::fadedIcon(nodeImage(index), kFadedOpacity);
        return list;
    }();
    return images;
}

} // namespace config
