#pragma once
// The launcher's pictures: the menu's image list (20 x 20 pixels, indices of MenuImage)
// and the tray icon's two images (normal, busy). The fixed items take the desktop's
// pictures by their freedesktop names where one fits; the connection kinds and the tray
// icon are the suite's own.
#include <QIcon>

namespace launcher {

QIcon menuImageIcon(int index); // a null icon for -1 and unused indices
QIcon trayIconImage(int index); // 0 normal, 1 busy

} // namespace launcher
