#pragma once
// The connection tree's node images ("TreeImages"), by image index: the node kinds 0-9
// and, 9 higher, the faded set that cut nodes show (RootNode's image is never faded).
#include <QIcon>
#include <QList>

namespace config {

inline constexpr int kTreeImageSize = 16;

// Every image of the list, drawn once and shared afterwards.
const QList<QIcon>& TreeImages();

} // namespace config
