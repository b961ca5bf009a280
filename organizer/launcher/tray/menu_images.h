#pragma once
// The launcher's pictures: the menu's image list (20 x 20 pixels, indices of MenuImage)
// and the tray icon's two images (normal, busy). Drawn at run time.
#include <QIcon>

namespace launcher {

QIcon MenuImageIcon(int index); // a null icon for -1 and unused indices
QIcon TrayIconImage(int index); // 0 normal, 1 busy

} // namespace launcher
